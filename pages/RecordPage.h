#pragma once
#include <string>
#include <vector>

#include "pages/UIRecordListItem.h"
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
class RecordPage : public UIControl {
 public:
  struct Ids {
    const char* classList;  // where the class entries go
    const char* area;       // the right-hand area with the search box and the list
    const char* list;       // the scrolling list of rows
    const char* noRecord;   // the picture shown while the list is empty
    const char* close;      // the head bar's close button (handled by the window)
    const char* add;        // the add button, right of the search box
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
  // A list builds at most this many rows (each row is a small tree of
  // controls; a crafted file with 200,000 notes would otherwise take
  // gigabytes). The rest is found by searching, as a line under the list says.
  static constexpr int kMaxListRows = 1000;
  bool RowsLeftOut() const { return leftOut_; }
  UIScrollVertView* List() const;
  int RowCount() const;
  UIRecordListItem* Row(int index) const;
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
  ~RecordPage() override = default;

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

  // True while the list has room for one more row; once it is full, the
  // page notes that rows were left out and the caller builds no row.
  bool RoomForRow();
  void ClearRows();
  void AppendRow(UIRecordListItem* row);
  bool RemoveRow(const std::string& guid);
  // After the rows changed: the list's layout, the counts and the picture.
  void ListChanged();
  // The window the page lives in (parent of its dialogs); null before it is in one.
  UIWindowImp* Window() const;

 private:
  void Recount();
  void ShowNoRecord();

  Ids ids_;
  std::vector<ClassEntry> specs_;
  std::vector<UINoteItem*> entries_;  // owned by the tree
  int selected_ = 0;
  bool white_ = true;
  bool leftOut_ = false;
  UIControl* leftOutLine_ = nullptr;  // owned by the tree; made when first needed
};

}  // namespace vr
