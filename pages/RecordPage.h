#pragma once
#include <string>
#include <vector>

#include "pages/UIRecordListItem.h"
#include "ui/controls/UIRowSource.h"
#include "ui/core/UIControl.h"

namespace vr {

class UINoteItem;
class UIScrollVertView;
class UIWindowImp;

// What the notes and birthdays pages (and the vault) share: a class list on
// the left whose entries show their counts, a search box and an add button
// over a scrolling list of rows, the "no record" picture while the list is
// empty, the colour scheme and the layout. The page kinds say which records
// belong to a class, match a search, and what their rows show.
//
// The list holds every matching record but row controls only for the rows
// in view (each row is a small tree of controls; 200,000 of them would take
// gigabytes); scrolling fills those controls with the records coming into view.
class RecordPage : public UIControl, private UIRowSource {
 public:
  struct Ids {
    const char* classList;  // where the class entries go
    const char* area;       // the right-hand area with the search box and the list
    const char* list;       // the scrolling list of rows
    const char* noRecord;   // the picture shown while the list is empty
    const char* close;      // the head bar's close button (handled by the window)
    const char* add;        // the add button, right of the search box
    const char* open;       // the row's button that opens its record (Enter on a selected row)
  };
  struct ClassEntry {
    const char* id;
    const char* text;
  };
  static constexpr int kHeadHeight = 36;
  static constexpr int kClassListWidth = 140;
  static constexpr int kNoRecordWidth = 160;
  static constexpr int kNoRecordHeight = 140;

  RecordPage(Ids ids, std::vector<ClassEntry> entries);

  // --- Classes and search ---
  void SelectClass(int index);
  int SelectedClass() const { return selected_; }
  // Lists every record matching `text` (none for an empty text); the class
  // entry stays marked.
  void Search(const std::string& text);
  UINoteItem* Entry(int index) const;
  int EntryCount() const { return static_cast<int>(entries_.size()); }

  // --- Rows ---
  UIScrollVertView* List() const;
  // The records listed, in view or not.
  int RowCount() const { return static_cast<int>(listed_.size()); }
  // The row showing listed record `index`; null while it is out of view.
  UIRecordListItem* Row(int index) const;
  // The row in view showing the record `guid`; null when there is none.
  UIRecordListItem* FindRow(const std::string& guid) const;

  // --- Look ---
  // The scheme (white text on dark bars, or dark text on light ones) and the
  // bars' opacity in percent; rows and entries follow.
  void ApplyTheme(bool white, int backalphaPercent);
  bool WhiteText() const { return white_; }
  void Layout(int w, int h);

  // --- UIControl ---
  void Relayout() override;
  bool OnChildEvent(const UIEvent& event) override;

 protected:
  ~RecordPage() override;

  // Builds the class entries; the page kinds call it once their records are known.
  void BuildClassList();
  // Rebuilds the rows for the selected class.
  virtual void FillClass(int index) = 0;
  // Rows for every record matching a non-empty text.
  virtual void FillSearch(const std::string& text) = 0;
  // The count of each class entry, in entry order.
  virtual std::vector<int> Counts() const = 0;
  // A click or notification below the page that is not the search's; true
  // when handled.
  virtual bool OnPageEvent(const UIEvent& event) = 0;
  // The height of the page's rows.
  virtual int RowHeight() const { return UIRecordListItem::kHeight; }
  // A new class entry of the page's kind (all paint alike).
  virtual UINoteItem* NewClassEntry() const;
  // The layout document of the page's rows.
  virtual const char* RowDocument() const = 0;
  // Shows `record` (one the page kind listed) in `row`, a row built from
  // RowDocument() that may have shown another record before.
  virtual void FillRecordRow(UIRecordListItem* row, void* record) = 0;

  // The records listed, by the page kind's own pointers (as rows keep them
  // in their user data); each must stay alive while it is listed.
  void ClearRows();
  void AppendRecord(void* record);
  bool Listed(const void* record) const;
  bool RemoveRecord(const void* record);
  // After the records listed or their contents changed: the rows in view
  // filled anew, the counts and the picture.
  void ListChanged();
  // The window the page lives in (parent of its dialogs); null before it is in one.
  UIWindowImp* Window() const;

 private:
  void Recount();
  void ShowNoRecord();
  void OpenRow(int index);
  // The list, taking its rows from this page from its first use on.
  UIScrollVertView* SourcedList();

  // --- UIRowSource ---
  UIControl* NewRow() override;
  void FillRow(UIControl* row, int index) override;

  Ids ids_;
  std::vector<ClassEntry> specs_;
  std::vector<UINoteItem*> entries_;  // owned by the tree
  int selected_ = 0;
  bool white_ = true;
  std::vector<void*> listed_;
};

}  // namespace vr
