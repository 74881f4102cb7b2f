#pragma once
#include <string>

#include "ui/core/UIControl.h"

namespace vr {

// What the rows of the notes, birthdays and vault lists share: a 32-pixel
// tracked row that knows its record (by identity, and by pointer in its
// user data and that of its buttons), shows its date label and hides its
// operation buttons until the pointer is over it, and paints a light wash
// while hovered (#1fffffff) or pressed and selected (#3fffffff).
class UIRecordListItem : public UIControl {
 public:
  static constexpr int kHeight = 32;
  static constexpr uint32_t kHoverFill = 0x1fffffff;
  static constexpr uint32_t kPressedFill = 0x3fffffff;

  // `opId` and `dateId` name the operation group and the date label that
  // trade places under the pointer; empty ids swap nothing (the vault).
  UIRecordListItem(std::string opId, std::string dateId);

  // The record the row stands for; `record` is set as user data on the row
  // and on every button below it.
  void SetRecord(const std::string& guid, void* record);
  const std::string& Guid() const { return guid_; }
  // Operation group shown (pointer over the row) or the date shown.
  void ShowOperations(bool show);
  bool OperationsShown() const { return opsShown_; }

  // --- UIControl ---
  void OnStateChanged(uint32_t oldState, uint32_t newState) override;
  void Paint(UIGraphics& g) override;

 protected:
  ~UIRecordListItem() override = default;

 private:
  std::string opId_;
  std::string dateId_;
  std::string guid_;
  bool opsShown_ = false;
};

}  // namespace vr
