#include "pages/UIPassListItem.h"

#include <algorithm>

#include "records/PassData.h"

namespace vr {

// No date to trade for the buttons: they show all the time.
UIPassListItem::UIPassListItem() : UIRecordListItem("", "") {}

void UIPassListItem::Fill(PassData& entry) {
  const auto set = [this](const char* id, const std::string& text) {
    if (UIControl* c = FindById(id)) {
      c->SetLiteralText(true);  // the user's own entries
      c->SetText(text);
      c->Invalidate(nullptr);
    }
  };
  set("idpass_it_name", entry.name);
  set("idpass_it_user", entry.user);
  set("idpass_it_pass", entry.pass);
  set("idpass_it_url", entry.url);
  SetRecord(entry.guid, &entry);
  Relayout();
  Invalidate(nullptr);
}

void UIPassListItem::Relayout() {
  UIRecordListItem::Relayout();
  const int w = Width();
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    if (UIControl* c = FindById(id)) c->SetPos(x, y, std::max(0, cw), ch);
  };
  // The texts end where the buttons start.
  const int textRight = w - 95;
  place("idpass_it_name", 15, 5, std::min(180, textRight - 15), 26);
  place("idpass_it_url", 200, 5, textRight - 200, 26);
  place("idpass_it_user", 57, 31, std::min(150, textRight - 57), 26);
  place("idpass_it_pass", 257, 31, textRight - 257, 26);
  place("idpass_it_op", w - 90, 15, 80, 32);
}

}  // namespace vr
