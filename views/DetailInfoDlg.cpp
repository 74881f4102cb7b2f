/*
 * Runs the one day detail panel: ShowDay creates its window on first use, places it beside the
 * owner at the owner's height and fills it, and a second click on the same day hides it. Fill puts
 * the text computed for shown_ into labels, lists the day's unfinished notes, lays out the middle
 * part by measured text heights and applies the colour scheme. shown_ is the shared state: year 0
 * means nothing is shown, and the settings and note observers refresh only while a day is shown
 * and the window exists.
 */
#include "views/DetailInfoDlg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/theme/ApplyThemeColor.h"
#include "app/theme/Theme.h"
#include "app/theme/UIMainBgnd.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/WindowPlacement.h"
#include "ui/render/HighlightMarkup.h"
#include "views/DayDetailText.h"
#include "views/NoteDetailItem.h"
#include "views/NoteEditorPresenter.h"
#include "views/RecordFailure.h"
#include "views/TextHeight.h"
#include "views/UINoteDetailButton.h"

namespace vr {
namespace {

// Only these four labels exist, so Fill shows at most the first four of the text's lines.
constexpr const char* kJieLabels[] = {"idjie1", "idjie2", "idjie3", "idjie4"};
// Width in pixels used both to measure the 宜 and 忌 texts and to size their labels.
constexpr int kTextWidth = 260;

// Built on first use and shared by every panel made with the one-argument constructor.
const Clock& ProcessClock() {
  static const SystemClock clock;
  return clock;
}

// The colour layer over the theme picture: black (dark scheme) or white at
// the bar opacity, its border 50 steps more opaque, opaque from 206 on.
std::string ColourLayer(bool dark, int32_t backalpha) {
  const int fill = BarAlphaByte(backalpha);
  // Opacity bytes above 205 would pass 255 after adding 50, so they get 255: fill 180 gives border
  // 230, fill 206 gives 255.
  const int border = fill >= 206 ? 255 : fill + 50;
  const char* rgb = dark ? "000000" : "ffffff";
  char text[64];
  // E.g. dark with fill 180 and border 230 gives "clr:clr=#B4000000|border=#E6000000".
  std::snprintf(text, sizeof text, "clr:clr=#%02X%s|border=#%02X%s", fill, rgb, border, rgb);
  return text;
}

}  // namespace

DetailInfoDlg::DetailInfoDlg(WindowSystem& system)
    : DetailInfoDlg(system, GetGlobalSetting(), GlobalNoteMgr(), ProcessClock()) {}

DetailInfoDlg::DetailInfoDlg(WindowSystem& system, GlobalSetting& settings, NoteMgr& records,
                             const Clock& clock)
    : UIHostWnd(system, kDocument), settings_(settings), records_(records), clock_(clock) {
  SetSizing(true);
  SetCaptionDrag(false);
  // Both registrations are undone in the destructor, so neither manager calls into a destroyed
  // panel.
  settings_.AddObserver(this);
  records_.AddNoteObserver(this);
}

DetailInfoDlg::~DetailInfoDlg() {
  settings_.RemoveObserver(this);
  records_.RemoveNoteObserver(this);
}

// --- Showing ----------------------------------------------------------------------------

WinPoint DetailInfoDlg::PlaceBeside(const WinRect& owner, const WinRect& workArea, int width,
                                    int height) {
  const WinRect r = BesideRect(owner, 0, 1, width, height, workArea);
  return WinPoint{r.left, r.top};
}

bool DetailInfoDlg::IsShown() const {
  // A visible window alone is not enough: HideDetail and a failed creation both set the year to 0.
  return Native() && Native()->IsVisible() && shown_.year != 0;
}

void DetailInfoDlg::ShowDay(UIWindowImp* owner, int year, int month, int day) {
  const CivilDate date{year, month, day};
  if (IsShown() && shown_ == date) {
    HideDetail();  // a second click on the day closes the panel
    return;
  }
  // Set before the window is made; a failed creation below resets it so the panel counts as
  // showing nothing.
  shown_ = date;
  const WinRect ownerBounds =
      owner && owner->Native() ? owner->Native()->Bounds() : WinRect::FromXYWH(0, 0, 0, 550);
  if (!Native()) {
    WindowParams params;
    params.bounds = WinRect::FromXYWH(0, 0, 100, 100);
    params.kind = WindowKind::kUtility;
    params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
    params.skipTaskbar = true;
    params.skipPager = true;
    params.title = "Vesko日历 详情";
    if (!CreateNative(params)) {
      shown_ = CivilDate{};
      return;
    }
    SetOwner(owner);
  }
  // At least 1 pixel high, even for a zero-height owner.
  const int h = std::max(ownerBounds.Height(), 1);
  const WinPoint at = PlaceBeside(ownerBounds, WorkAreaFor(ownerBounds), kWidth, h);
  Native()->SetBounds(WinRect::FromXYWH(at.x, at.y, kWidth, h));
  // The size message goes out before Fill, whose layout reads Width() and Height().
  SendWindowMessage(uimsg::kSize, 0, MakeLParam(kWidth, h));
  Fill();
  ShowHost(false);
  Invalidate(nullptr);
}

void DetailInfoDlg::HideDetail() {
  // Forgetting the day makes the next ShowDay for it show rather than hide, and makes note changes
  // be ignored.
  shown_ = CivilDate{};
  if (Native()) Native()->Hide();
}

// --- Filling ----------------------------------------------------------------------------

void DetailInfoDlg::OnCreated() {
  if (auto* root = dynamic_cast<UIMainBgnd*>(FindById("idRoot"))) root->ReloadSkin();
  list_ = dynamic_cast<UIScrollVertView*>(FindById("iddetail_list"));
  // Without the list, notes_ stays null and FillNotes and LayoutMiddle skip the list parts.
  if (!list_) return;
  notes_ = new NoteDetailItem();
  list_->AddItem(notes_);
}

void DetailInfoDlg::SetLabel(const char* id, const std::string& text) {
  UIControl* label = FindById(id);
  // Unchanged text is left alone, sparing a redraw.
  if (!label || label->Text() == text) return;
  label->SetText(text);
  label->Invalidate(nullptr);
}

void DetailInfoDlg::FillNotes() {
  if (!notes_ || !list_) return;
  std::vector<const NoteData*> notes;
  for (const auto& note : records_.Notes()) {
    const TimeRecord& t = note->time;
    // Only notes dated on the shown day and not finished are listed, in the records manager's
    // order.
    if (CivilDate{t.year, t.month, t.day} == shown_ && !note->IsFinished())
      notes.push_back(note.get());
  }
  notes_->Fill(notes, settings_.themeclr);
  list_->UpdateScroll();
}

namespace {

// Seconds since 1970 of a local time record (the process time zone).
int64_t LocalToEpoch(const TimeRecord& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // -1 lets mktime decide daylight saving from the time zone rules.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace

void DetailInfoDlg::Fill() {
  // Nothing is shown after HideDetail or before the first ShowDay.
  if (shown_.year == 0) return;
  FillNotes();
  // The clock's date is "today", deciding both the lines' prefix and whether the Beijing note is
  // added.
  const TimeRecord now = clock_.Now();
  const DayDetailText text = BuildDayDetailText(shown_, CivilDate{now.year, now.month, now.day},
                                                BirthdayNamesOn(records_, shown_));
  SetLabel("idday", text.day);
  SetLabel("idtitle", text.title);
  SetLabel("idlunardate", text.lunarDate);
  SetLabel("idxingzuo", text.xingzuo);
  SetLabel("idyi", text.yi);
  SetLabel("idji", text.ji);
  SetLabel("idtermtime", text.termMoment);
  std::string notice = text.notice;
  // The Beijing date note is only about the current day; it goes on its own line after the
  // computed notes.
  if (shown_ == CivilDate{now.year, now.month, now.day}) {
    const std::string beijing = BeijingDateNote(shown_, LocalToEpoch(now));
    if (!beijing.empty()) notice += (notice.empty() ? "" : "\n") + beijing;
  }
  SetLabel("idnotice", notice);
  const char* colour = settings_.themeclr ? "#ffffffff" : "#ff60656f";
  for (size_t i = 0; i < std::size(kJieLabels); ++i) {
    const std::string line =
        i < text.lines.size() ? BuildHighlightMarkup(text.lines[i], "12", colour) : std::string();
    SetLabel(kJieLabels[i], line);
  }
  // Layout comes after the labels are set because the heights are measured from their texts; the
  // theme is applied last.
  LayoutMiddle();
  ApplyTheme();
}

void DetailInfoDlg::LayoutMiddle() {
  const int w = Width(), h = Height();
  if (UIControl* layer = FindById("idrootclr")) layer->SetPos(0, 0, w, h);
  UIControl* yi = FindById("idyi");
  UIControl* ji = FindById("idji");
  // The notes under the zodiac line push the middle part down by their height.
  UIControl* notice = FindById("idnotice");
  const std::string noticeText = notice ? notice->Text() : "";
  // The notice is measured 280 wide plus 6 pixels; an empty notice takes no room and the middle
  // part starts at 230.
  const int n = noticeText.empty() ? 0 : TextHeight(noticeText, "12", 280) + 6;
  if (notice) notice->SetPos(10, 210, 280, n);
  // y is the notice height plus the 宜 height with 5 added, clamped to 25..100: with no notice,
  // text 40 high gives 45 and text 10 high gives 25.
  const int y = n + std::clamp(TextHeight(yi ? yi->Text() : "", "14", kTextWidth) + 5, 25, 100);
  // The 忌 text takes 25 to 60 pixels whatever its length.
  const int j = std::clamp(TextHeight(ji ? ji->Text() : "", "14", kTextWidth), 25, 60);
  if (yi) yi->SetPos(35, 230 + n, kTextWidth, y - n);
  if (UIControl* icon = FindById("idiconyi")) icon->SetPos(13, 233 + n, 16, 16);
  if (UIControl* icon = FindById("idiconji")) icon->SetPos(13, y + 238, 16, 16);
  if (ji) ji->SetPos(35, y + 235, kTextWidth, j);
  if (UIControl* area = FindById("idjiearea")) area->SetPos(10, y + j + 240, 280, 50);
  if (list_) {
    // The list takes what is left below: h 550, y 45, j 25 put it at 375 with height 170, ending 5
    // pixels above the bottom.
    list_->SetPos(1, y + j + 305, 298, std::max(0, h - y - j - 310));
    // An empty list sizes its placeholder to the viewport, then scrolls again to match.
    if (notes_ && notes_->RowCount() == 0) {
      notes_->FitEmpty(list_->Viewport()->Height());
      list_->UpdateScroll();
    }
  }
  Invalidate(nullptr);
}

void DetailInfoDlg::ApplyTheme() {
  const bool dark = settings_.themeclr;
  ApplySchemeBackdrop(Native(), dark);  // the colour layer is translucent
  if (UIControl* root = GetRelative(kFirstChild)) ApplyThemeColor(root, dark);
  if (UIControl* layer = FindById("idrootclr"))
    layer->SetAttribute("back", ColourLayer(dark, settings_.backalpha));
  Invalidate(nullptr);
}

// --- Input and changes ----------------------------------------------------------------------

void DetailInfoDlg::DeleteNote(const std::string& guid) {
  // The hold keeps the panel alive if it is closed or released while the question box runs its
  // loop.
  UIRefHold<DetailInfoDlg> self(this);  // the box runs a nested loop
  // 2 is the second button, "确定"; anything else cancels.
  if (MsgBoxQuest(this, "确定要删除记录吗?", "取消|确定") != 2) return;
  // The note may have been deleted while the box was open.
  if (!records_.FindNote(guid)) return;  // gone meanwhile
  // The panel hears of a deletion and refills; a refused one is told.
  // Told over the widget, as the pages tell theirs: a second box owned by the
  // panel would contend with it for the keyboard.
  if (!records_.DeleteNote(guid))
    TellRecordFailureLater(Owner() ? Owner() : this, records_, RecordAction::kDelete);
}

int DetailInfoDlg::OnNotify(const UIEvent& event) {
  // Events other than clicks are ignored; every event returns 1.
  if (event.name != "click") return 1;
  if (event.id == "btnclose") {
    HideDetail();
  } else if (event.id == "btn_note_detail_delete" && event.sender) {
    // The delete button sits inside the row's body button, which knows the note's guid.
    if (auto* body = dynamic_cast<UINoteDetailButton*>(event.sender->Parent()))
      DeleteNote(body->NoteGuid());
  } else if (event.id == "btn_note_detail") {
    auto* body = dynamic_cast<UINoteDetailButton*>(event.sender);
    // Without an editor set, a click on a row does nothing.
    if (body && noteEditor_) noteEditor_->EditNote(body->NoteGuid());
  }
  return 1;
}

bool DetailInfoDlg::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                        intptr_t* result) {
  if (msg == wndmsg::kClose) {
    // Closing only hides, so the same window and tree serve the next ShowDay.
    HideDetail();  // the one panel is kept for the next click
    *result = 0;
    return true;
  }
  if (msg == uimsg::kDestroy) {  // the tree goes with the window
    // The tree is destroyed with the window, so these pointers must not be used afterwards.
    list_ = nullptr;
    notes_ = nullptr;
  }
  return UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
}

void DetailInfoDlg::OnSettingChanged(const std::string& key) {
  // Without a window there is nothing to refresh; ShowDay fills anew anyway.
  if (!Native()) return;
  if (key == "themeclr") {
    // Fill ends with ApplyTheme, so the scheme's colours follow too.
    Fill();  // the lines' colours and the rows' looks follow the scheme
  } else if (key == "backalpha") {
    ApplyTheme();
  } else if (key == "theme") {
    if (auto* root = dynamic_cast<UIMainBgnd*>(FindById("idRoot"))) root->ReloadSkin();
    Invalidate(nullptr);
  }
}

bool DetailInfoDlg::OnNoteChanged(const NoteData* note, RecordChange) {
  // Returns true only when the list was refreshed, which tells OnNotesChanged to stop.
  if (!note || shown_.year == 0 || !Native()) return false;
  const TimeRecord& t = note->time;
  if (CivilDate{t.year, t.month, t.day} != shown_) return false;
  FillNotes();
  LayoutMiddle();  // an emptied list fits its picture without a scroll bar
  ApplyTheme();
  return true;
}

// The day's list is made again once, however many of its notes changed.
void DetailInfoDlg::OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange change) {
  // The first note on the shown day triggers a full refresh, so the rest need no check.
  for (const NoteData* note : notes)
    if (OnNoteChanged(note, change)) return;
}

}  // namespace vr
