#pragma once
#include "pages/UIRecordListItem.h"

namespace vr {

struct PassData;

// One row of the vault's list (xml\passlistitem.xml), two lines high: the
// title and the web address, then the account and the password, each of the
// last three a copy label; the modify and delete buttons stay on the right.
class UIPassListItem : public UIRecordListItem {
 public:
  static constexpr const char* kDocument = "xml\\passlistitem.xml";
  static constexpr int kHeight = 62;

  UIPassListItem();

  // Shows `entry` (kept by pointer on the row and its buttons).
  void Fill(PassData& entry);

  // --- UIControl ---
  const char* ClassName() const override { return "UIPassListItem"; }
  void Relayout() override;

 protected:
  ~UIPassListItem() override = default;
};

}  // namespace vr
