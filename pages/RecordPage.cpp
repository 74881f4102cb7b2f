/*
 * A base for pages that list records by class. It builds a column of class entries from specs,
 * keeps listed_ as the record pointers of the current rows, and registers itself as the scrolling
 * list's row source, so NewRow and FillRow build and fill rows by index from listed_. Subclasses
 * supply the records through FillClass, FillSearch and Counts, supply the row document and row
 * filling, and handle their own events in OnPageEvent. Each relisting runs ClearRows, then the
 * appends, then ListChanged, which pushes the row count to the list and refreshes the class counts
 * and the no-record picture.
 */
#include "pages/RecordPage.h"

#include <algorithm>
#include <string>

#include "app/theme/ApplyThemeColor.h"
#include "app/theme/Theme.h"
#include "pages/UINoteItem.h"
#include "pages/UIRecordListItem.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/IUIContainer.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/LayoutBuilder.h"

namespace vr {
namespace {

constexpr const char* kSearchEdit = "edit_searchNote";
constexpr const char* kSearchButton = "btn_searchNote";

}  // namespace

RecordPage::RecordPage(Ids ids, std::vector<ClassEntry> entries)
    : ids_(ids), specs_(std::move(entries)) {
  // The page answers its own buttons; the close button goes on to the window.
  SetReceivesChildEvents(true);
}

void RecordPage::BuildClassList() {
  UIControl* list = FindById(ids_.classList);
  // Builds only once: with no list control, or with entries already built, it returns, so a second
  // call adds no duplicates.
  if (!list || !entries_.empty()) return;
  int y = 0;
  for (const ClassEntry& spec : specs_) {
    // NewClassEntry is virtual, so a subclass can supply its own entry type; entries stack
    // downward, kHeight apart.
    UINoteItem* entry = NewClassEntry();
    entry->SetAttribute("id", spec.id);
    entry->SetText(spec.text);
    entry->SetWhiteText(white_);
    list->AddChild(entry);
    entry->SetPos(0, y, UINoteItem::kWidth, UINoteItem::kHeight);
    y += UINoteItem::kHeight;
    entries_.push_back(entry);
  }
}

UINoteItem* RecordPage::NewClassEntry() const { return new UINoteItem(); }

UINoteItem* RecordPage::Entry(int index) const {
  // Out-of-range indexes, including -1, give null.
  return index >= 0 && index < EntryCount() ? entries_[index] : nullptr;
}

// --- Classes and search ------------------------------------------------------------------

void RecordPage::SelectClass(int index) {
  // Every entry's mark is set, so only the entry at index ends up selected; an index out of range
  // clears all marks.
  for (int i = 0; i < EntryCount(); ++i) entries_[i]->SetItemSelected(i == index);
  selected_ = index;
  ClearRows();
  FillClass(index);
  ListChanged();
}

void RecordPage::Search(const std::string& text) {
  ClearRows();
  // An empty text leaves the list empty without asking the subclass; ListChanged still runs so the
  // counts and the no-record picture update.
  if (!text.empty()) FillSearch(text);
  ListChanged();
}

// --- Rows --------------------------------------------------------------------------------

RecordPage::~RecordPage() {
  // Detaches the page from the list before it is destroyed, so the list keeps no row source
  // pointing at it.
  if (UIScrollVertView* list = List()) list->SetRowSource(nullptr, 0);
}

UIScrollVertView* RecordPage::List() const {
  return dynamic_cast<UIScrollVertView*>(const_cast<RecordPage*>(this)->FindById(ids_.list));
}

UIScrollVertView* RecordPage::SourcedList() {
  UIScrollVertView* list = List();
  // The page registers as row source lazily, the first time a list is needed and has none; List()
  // itself changes nothing.
  if (list && !list->HasRowSource()) list->SetRowSource(this, RowHeight());
  return list;
}

UIRecordListItem* RecordPage::Row(int index) const {
  UIScrollVertView* list = List();
  // Only rows the list currently shows can be returned; other indexes give null.
  return list ? dynamic_cast<UIRecordListItem*>(list->ShownRow(index)) : nullptr;
}

UIRecordListItem* RecordPage::FindRow(const std::string& guid) const {
  UIScrollVertView* list = List();
  if (!list) return nullptr;
  for (UIControl* control : list->Content()->Children()) {
    auto* row = dynamic_cast<UIRecordListItem*>(control);
    // Matches by guid among the content's visible children only; hidden rows are skipped.
    if (row && row->IsVisibleSelf() && row->Guid() == guid) return row;
  }
  return nullptr;
}

void RecordPage::ClearRows() {
  // listed_ and the list's row count are reset together; FillRow ignores any index outside 0 to
  // RowCount() - 1.
  listed_.clear();
  if (UIScrollVertView* list = SourcedList()) list->SetRowCount(0);
}

void RecordPage::AppendRecord(void* record) { listed_.push_back(record); }

bool RecordPage::Listed(const void* record) const {
  // A linear search by pointer identity, not by record content.
  return std::find(listed_.begin(), listed_.end(), record) != listed_.end();
}

bool RecordPage::RemoveRecord(const void* record) {
  const auto at = std::find(listed_.begin(), listed_.end(), record);
  if (at == listed_.end()) return false;
  // Only the first matching pointer is erased, and the list's row count is not touched here.
  listed_.erase(at);
  return true;
}

UIControl* RecordPage::NewRow() {
  // Each row is built from the subclass's RowDocument; a result that is not a UIRecordListItem is
  // released, and null is returned.
  UIControl* built = BuildFromDocument(UIBuilder{Host()}, nullptr, RowDocument());
  auto* row = dynamic_cast<UIRecordListItem*>(built);
  if (!row) {
    if (built) built->Release();
    return nullptr;
  }
  // New rows take the current scheme and start with their operation controls hidden.
  ApplyThemeColor(row, white_);
  row->ShowOperations(false);
  return row;
}

void RecordPage::FillRow(UIControl* row, int index) {
  if (index < 0 || index >= RowCount()) return;
  // The static_cast relies on NewRow producing only UIRecordListItem rows.
  FillRecordRow(static_cast<UIRecordListItem*>(row), listed_[index]);
}

void RecordPage::ListChanged() {
  if (UIScrollVertView* list = SourcedList()) {
    list->SetRowCount(RowCount());
    list->Relayout();
  }
  Recount();
  ShowNoRecord();
  Invalidate(nullptr);
}

void RecordPage::Recount() {
  const std::vector<int> counts = Counts();
  // Only as many entries as both the class list and Counts() cover are updated; extra counts are
  // ignored.
  for (int i = 0; i < EntryCount() && i < static_cast<int>(counts.size()); ++i)
    entries_[i]->SetCount(counts[i]);
}

void RecordPage::ShowNoRecord() {
  // The picture is shown exactly when no rows are listed.
  if (UIControl* picture = FindById(ids_.noRecord)) picture->SetVisible(RowCount() == 0, true);
}

UIWindowImp* RecordPage::Window() const { return dynamic_cast<UIWindowImp*>(Host()); }

// --- Look --------------------------------------------------------------------------------

void RecordPage::ApplyTheme(bool white, int backalphaPercent) {
  white_ = white;
  const auto set = [this](const char* id, const char* name, const std::string& value) {
    // Missing controls are skipped, so the same theming serves pages that lack some of these ids.
    if (UIControl* c = FindById(id)) c->SetAttribute(name, value);
  };
  set("edit_container", "back",
      white ? "clr:clr=#04ffffff|border=#ffd8e6f0|round=4"
            : "clr:clr=#04ffffff|border=#ff60656f|round=4");
  set(kSearchEdit, "clrhint", white ? "#ffffffff" : "#ff60656f");
  set(kSearchEdit, "clr", white ? "#ffffffff" : "#ff1f2329");
  set("pagehead", "back", white ? "clr:clr=#1fffffff" : "clr:clr=#0f000000");
  set(ids_.classList, "back", white ? "clr:clr=#0fffffff" : "clr:clr=#07000000");
  set(ids_.area, "back", white ? "clr:clr=#07ffffff" : "clr:clr=#03000000");
  set(ids_.noRecord, "back",
      white ? "img:file=img\\white\\icon_norecord.png" : "img:file=img\\black\\icon_norecord.png");
  // The page's own background follows both the scheme and the alpha percent.
  SetAttribute("back", BarBackground(white, backalphaPercent));
  ApplyThemeColor(this, white);
  // Entries built later take white_ in BuildClassList.
  for (UINoteItem* entry : entries_) entry->SetWhiteText(white);
  Invalidate(nullptr);
}

void RecordPage::Layout(int w, int h) {
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    // A null id, or an id with no control, is skipped.
    if (UIControl* c = id ? FindById(id) : nullptr) c->SetPos(x, y, cw, ch);
  };
  place("pagehead", 0, 0, w, kHeadHeight);
  // The close button sits 30 pixels in from the right edge: a width of 800 gives x = 770.
  place(ids_.close, w - 30, 8, 20, 20);
  place(ids_.classList, 0, kHeadHeight + 1, kClassListWidth, h - kHeadHeight - 1);
  // The area fills what lies right of the class list and below the head, minus 1-pixel separators;
  // with w = 800 and a class-list width of 200, areaW = 599.
  const int areaW = w - kClassListWidth - 1, areaH = h - kHeadHeight - 1;
  place(ids_.area, kClassListWidth + 1, kHeadHeight + 1, areaW, areaH);
  place(ids_.add, areaW - 40, 6, 28, 28);
  place(ids_.list, 1, 41, areaW - 2, areaH - 41);
  place(ids_.noRecord, (w - 180) / 2 - 60, (h - 40) / 2 - 50, kNoRecordWidth, kNoRecordHeight);
  if (UIScrollVertView* list = List()) {
    // After resizing, the list refreshes its scroll range and then its rows.
    list->UpdateScroll();
    list->Relayout();
  }
}

void RecordPage::Relayout() {
  // The base class relayout runs first, then this page places its own children for the current
  // size.
  UIControl::Relayout();
  Layout(Width(), Height());
}

// --- Events ------------------------------------------------------------------------------

// Enter on the list's selected row does what the row's open button does.
void RecordPage::OpenRow(int index) {
  UIRecordListItem* row = Row(index);
  // A row without the open control, or a page with no open id, does nothing.
  UIControl* open = row && ids_.open ? row->FindById(ids_.open) : nullptr;
  if (open) open->FireEvent("click");
}

bool RecordPage::OnChildEvent(const UIEvent& event) {
  const bool click = event.name == "click";
  // The close click returns false at once, so it travels on to the window.
  if (event.id == ids_.close) return false;
  if (event.name == "itemactivate" && event.sender == List()) {
    // For itemactivate, value1 carries the row index.
    OpenRow(event.value1);
    return true;
  }
  if (click) {
    for (int i = 0; i < EntryCount(); ++i) {
      if (event.sender != entries_[i]) continue;
      SelectClass(i);
      return true;
    }
  }
  const bool enter = event.id == kSearchEdit && event.name == UIEditCtrl::kNotifyEvent &&
                     event.value1 == en::kReturn;
  // Enter in the search edit or a click on the search button searches with the edit's current
  // text; with no edit found, the search text is "", which leaves the list empty.
  if (enter || (click && event.id == kSearchButton)) {
    auto* edit = dynamic_cast<UIEditCtrl*>(FindById(kSearchEdit));
    Search(edit ? edit->EditText() : std::string());
    return true;
  }
  // Events the base class does not handle go to the subclass.
  return OnPageEvent(event);
}

}  // namespace vr
