#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/UILabel.h"

namespace vr {

// The first lines of a day's notes and birthdays inside a cell: pairs of
// (record identity, text), of which the first two texts are drawn, each on a
// strip of its own.
class UIRiliGridNoteDetail : public UILabel {
 public:
  using Line = std::pair<std::string, std::string>;
  // The strips a cell has room for; more lines are never kept.
  static constexpr size_t kMaxLines = 2;

  UIRiliGridNoteDetail();

  void SetLines(std::vector<Line> lines);
  const std::vector<Line>& Lines() const { return lines_; }
  void SetColours(uint32_t back, uint32_t text);  // ARGB

  const char* ClassName() const override { return "UIRiliGridNoteDetail"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~UIRiliGridNoteDetail() override = default;

 private:
  std::vector<Line> lines_;
  uint32_t back_ = 0;
  uint32_t text_ = 0;
};

}  // namespace vr
