/*
 * Date picker built on its document. OnCreated finds the year and day scroll columns, fills the
 * year column once and selects date_. Select is the one place that changes the date: it clamps the
 * values, rebuilds the day column when the month's length changes, marks the chosen buttons
 * through their "select" attribute and scrolls to them. Clicks are told apart by the id prefix of
 * the button. Open makes the window on its first call and holds a reference until OnFinalMessage.
 * OK, Escape and loss of focus all end in Close.
 */
#include "views/YearMonthDayDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/VirtualKeys.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/UIMessages.h"
#include "ui/host/WindowPlacement.h"

namespace vr {
namespace {

constexpr const char* kYearPrefix = "idyear_";
constexpr const char* kMonthPrefix = "idmonth_";
constexpr const char* kDayPrefix = "idday_";
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// The year the list shows first, before the date is selected.
constexpr int kFirstShownYearIndex = 2023 - YearMonthDayDlg::kFirstYear;

// One button of the year or day column.
UIButton* MakeColumnButton(const std::string& id, const std::string& text) {
  auto* button = new UIButton();
  button->SetAttribute("id", id);
  button->SetAttribute("width", std::to_string(kButtonWidth));
  button->SetAttribute("height", std::to_string(kButtonHeight));
  button->SetAttribute("horz", "1");
  button->SetAttribute("vert", "1");
  button->SetAttribute("font", "14");
  button->SetAttribute("clr", "#ff60656f");
  button->SetAttribute("back", "clr:clr1=#5fc7dae9|clr2=#ffc7dae9");
  button->SetText(text);
  button->SetPos(0, 0, kButtonWidth, kButtonHeight);
  return button;
}

// The number after `prefix` in `id`, or -1 when `id` does not start with it.
int NumberAfter(const std::string& id, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  if (id.compare(0, n, prefix) != 0) return -1;
  // A shorter id fails the compare and gives -1. A non-numeric tail gives 0 from atoi, which
  // Select clamps (year to 1900, month and day to 1).
  return std::atoi(id.c_str() + n);
}

// Every child gets the attribute, so the old selection is cleared in the same pass as the new one
// is set.
void MarkSelected(UIControl* column, const std::string& selectedId) {
  if (!column) return;
  for (UIControl* button : column->Children()) {
    button->SetAttribute("select", button->Id() == selectedId ? "true" : "false");
  }
}

}  // namespace

YearMonthDayDlg::YearMonthDayDlg(WindowSystem& system) : UIHostWnd(system, kDocument) {
  SetCaptionDrag(false);
}

bool YearMonthDayDlg::Open(const CivilDate& date, const WinRect& field, UIWindowImp* parent,
                           Callback onOk) {
  // The callback and ok_ are reset on every call, so a reopened picker answers its latest caller.
  // date_ is set before the window exists so that OnCreated selects it.
  onOk_ = std::move(onOk);
  ok_ = false;
  date_ = date;
  if (!Native()) {
    WindowParams params;
    params.bounds = WinRect::FromXYWH(field.left, field.bottom, 100, 100);  // sized by the document
    params.kind = WindowKind::kDialog;
    // Owner id 0 when there is no parent or the parent has no window.
    params.owner = parent && parent->Native() ? parent->Native()->Id() : 0;
    params.skipTaskbar = true;
    params.skipPager = true;
    params.title = "选择日期";
    if (!CreateNative(params)) return false;
    SetOwner(parent);
    // The open picker holds itself; its window's end releases it.
    heldWhileOpen_ = true;
    // Taken only when the window is first made, so reopening never adds a second hold.
    // OnFinalMessage gives it back.
    AddRef();
  } else {
    // OnCreated does not run again for an existing window, so the new date is applied here.
    Select(date.year, date.month, date.day);
  }
  // Placed once its size is known: under the field, or over it near the
  // bottom of the screen.
  const WinRect b = Native()->Bounds();
  const WinRect below = WinRect::FromXYWH(field.left, field.bottom, b.Width(), b.Height());
  // The work area is looked up for the rectangle the picker would fill below the field, which ties
  // it to the field's screen.
  Native()->SetBounds(DropDownRect(field, field.left, b.Width(), b.Height(), WorkAreaFor(below)));
  ShowHost(true);
  Native()->TakeKeyboardFocus();
  return true;
}

void YearMonthDayDlg::OnCreated() {
  UIControl* years = FindById("idyear");
  UIControl* days = FindById("idday");
  // Null when the document lacks the element or it is another type. Every later use checks for
  // null.
  years_ = dynamic_cast<UIScrollVertView*>(years);
  days_ = dynamic_cast<UIScrollVertView*>(days);
  BuildYears();
  Select(date_.year, date_.month, date_.day);
}

void YearMonthDayDlg::BuildYears() {
  if (!years_) return;
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    years_->AddItem(
        MakeColumnButton(kYearPrefix + std::to_string(year), std::to_string(year) + "年"));
  }
  years_->UpdateScroll();
  years_->ScrollToIndex(kFirstShownYearIndex);
}

void YearMonthDayDlg::BuildDays(int count) {
  if (!days_) return;
  // Old day buttons are removed first, so the column holds exactly `count` buttons.
  days_->Content()->RemoveAllChildren();
  for (int day = 1; day <= count; ++day) {
    days_->AddItem(MakeColumnButton(kDayPrefix + std::to_string(day), std::to_string(day) + "日"));
  }
  days_->UpdateScroll();
}

void YearMonthDayDlg::Select(int year, int month, int day) {
  year = std::clamp(year, kFirstYear, kLastYear);
  month = std::clamp(month, 1, 12);
  // Example: Select(2023, 2, 31) gives length 28, so day 28 and the title "2023/02/28".
  const int length = DaysInMonth(year, month);
  day = std::clamp(day, 1, length);
  date_ = CivilDate{year, month, day};
  if (UIControl* title = FindById("idtitle")) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%02d/%02d", year, month, day);
    title->SetText(text);
    title->Invalidate(nullptr);
  }
  if (days_) {
    // Rebuilt only when the count differs. Going from January to March keeps the 31 buttons.
    if (static_cast<int>(days_->Content()->Children().size()) != length) BuildDays(length);
    MarkSelected(days_->Content(), kDayPrefix + std::to_string(day));
    // Buttons start at day 1, so day d sits at index d - 1.
    days_->ScrollToIndex(day - 1);
  }
  if (years_) {
    MarkSelected(years_->Content(), kYearPrefix + std::to_string(year));
    years_->ScrollToIndex(year - kFirstYear);
  }
  // Month buttons come from the document. Ids that are not found are skipped.
  for (int m = 1; m <= 12; ++m) {
    if (UIControl* button = FindById(kMonthPrefix + std::to_string(m))) {
      button->SetAttribute("select", m == month ? "true" : "false");
    }
  }
  Invalidate(nullptr);
}

int YearMonthDayDlg::OnNotify(const UIEvent& event) {
  if (event.name != "click") return 1;  // "selectday" and the rest: nothing to do
  const std::string& id = event.id;
  // The other two parts are kept and reclamped. Picking 2023 while on 2024/02/29 gives 2023/02/28.
  if (int year = NumberAfter(id, kYearPrefix); year >= 0) {
    Select(year, date_.month, date_.day);
  } else if (int month = NumberAfter(id, kMonthPrefix); month >= 0) {
    Select(date_.year, month, date_.day);
  } else if (int day = NumberAfter(id, kDayPrefix); day >= 0) {
    Select(date_.year, date_.month, day);
  } else if (id == "btn_ok") {
    UIRefHold<YearMonthDayDlg> self(this);  // the callback may drop the opener's reference
    ok_ = true;
    if (onOk_) onOk_(date_);
    // ok_ is set before the callback so it can read Ok(). Closing comes after the callback.
    Close();
  }
  return 1;
}

void YearMonthDayDlg::Close() {
  if (Native()) CloseHost();
}

bool YearMonthDayDlg::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                          intptr_t* result) {
  const bool escape = msg == uimsg::kKeyDown && wparam == vk::kEscape;
  // A picker left for another window is given up, as a pop-up is.
  if (escape || msg == uimsg::kKillFocus) {
    // Keeps the object alive through Close, whose window end can release the open hold.
    UIRefHold<YearMonthDayDlg> self(this);
    Close();
    *result = 0;
    return true;
  }
  if (msg == uimsg::kDestroy) years_ = days_ = nullptr;  // the tree goes with the window
  return UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
}

void YearMonthDayDlg::OnFinalMessage() {
  // Only releases the hold taken in Open. A picker that never opened, or was already released,
  // does nothing here.
  if (!heldWhileOpen_) return;
  heldWhileOpen_ = false;
  Release();  // may delete this object: nothing is touched after
}

}  // namespace vr
