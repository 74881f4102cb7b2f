/*
 * Builds one window of the program on the headless screen, drives it with clicks and writes its
 * picture and control tree. RenderSnapshot loads any weather answers and dispatches on the window
 * name to a Render function, which creates the window, sets it up from the request and hands it to
 * Capture. Capture shows the window, runs the requested clicks through ClickControl while an idle
 * hook draws and answers message boxes and menus, and calls WriteFiles. WriteFiles saves the
 * window's PNG, paints the pop-ups above it onto it, flattens it over a backdrop and writes the
 * tree. SnapshotScreen forwards to the headless device, turning layout points into device points
 * for clicks.
 */
#include "app/snapshot/SnapshotWindows.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/DayMonthArea.h"
#include "app/GlobalSetting.h"
#include "app/ImportIcsDlg.h"
#include "app/SettingDlg.h"
#include "app/VeskoRiliWnd.h"
#include "app/snapshot/ControlTree.h"
#include "app/theme/Theme.h"
#include "pages/EditBirthdayDlg.h"
#include "pages/EditNoteDlg.h"
#include "pages/EditPassDlg.h"
#include "pages/PageCalc.h"
#include "pages/PagePass.h"
#include "pages/RemindDlg.h"
#include "pages/SetPassWordDlg.h"
#include "platform/CairoPtr.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/ScaledNativeWindow.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/UIMessages.h"
#include "ui/menu/SkinMenuWnd.h"
#include "views/DetailInfoDlg.h"
#include "views/UIRiliCtrl.h"
#include "views/ViewFlagDlg.h"
#include "views/YearMonthDayDlg.h"
#include "weather/FutureWeatherWnd.h"
#include "weather/SelectCityDlg.h"
#include "weather/WeatherMgr.h"

namespace vr {

void SnapshotScreen::Click(WinPoint layout) {
  const DisplayScale s = windows_.Scale();
  // The device pixel whose centre lies in the layout pixel's centre span.
  device_.Click({(s.Edge(layout.x) + s.Edge(layout.x + 1)) / 2,
                 (s.Edge(layout.y) + s.Edge(layout.y + 1)) / 2});
}
bool SnapshotScreen::RunUntilIdle() { return device_.RunUntilIdle(); }
std::vector<uint64_t> SnapshotScreen::StackingOrder() const { return device_.StackingOrder(); }
HeadlessWindow* SnapshotScreen::Find(uint64_t id) const { return device_.Find(id); }
bool SnapshotScreen::SaveScreenPng(uint64_t window, const std::string& path) const {
  return device_.SaveScreenPng(window, path);
}
// The id must name an existing window, as those from StackingOrder do. A window of the scaled
// system holds a ScaledNativeWindow wrapper; unwrapping it gives the window's own handler, so the
// casts in RunningBox and MenuShowing can recognise a message box or a menu.
WindowHandler& SnapshotScreen::HandlerOf(uint64_t id) const {
  WindowHandler& handler = device_.Find(id)->Handler();
  if (auto* scaled = dynamic_cast<ScaledNativeWindow*>(&handler)) return scaled->Handler();
  return handler;
}
// A press and release of Escape; Capture uses it to close a menu once it has been drawn.
void SnapshotScreen::PressEscape() {
  device_.PressKey(vk::kEscape);
  device_.ReleaseKey(vk::kEscape);
}
// Capture installs its hook before the clicks and passes nullptr afterwards to remove it.
void SnapshotScreen::SetIdleHook(std::function<bool()> hook) {
  device_.SetIdleHook(std::move(hook));
}

namespace {

// The window as it looks on a desktop: its pixels (with their alpha) laid
// over an opaque backdrop, which is what a compositor or the self-blending
// without one shows.
bool FlattenOver(const std::string& png, uint32_t backdropRgb) {
  // The PNG just written for the window is read back; a missing or unreadable file makes the
  // flatten fail.
  CairoSurfacePtr window(cairo_image_surface_create_from_png(png.c_str()));
  if (cairo_surface_status(window.get()) != CAIRO_STATUS_SUCCESS) return false;
  const int w = cairo_image_surface_get_width(window.get());
  const int h = cairo_image_surface_get_height(window.get());
  // RGB24 has no alpha channel, so the result is opaque; painting the backdrop first and the
  // window over it with cairo's default operator blends each pixel over the colour.
  CairoSurfacePtr flat(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  {
    CairoPtr cr(cairo_create(flat.get()));
    // Each byte of the colour becomes a fraction: backdrop 0x336699 gives red 0x33/255 = 0.2,
    // green 0.4 and blue 0.6.
    cairo_set_source_rgb(cr.get(), ((backdropRgb >> 16) & 0xFF) / 255.0,
                         ((backdropRgb >> 8) & 0xFF) / 255.0, (backdropRgb & 0xFF) / 255.0);
    cairo_paint(cr.get());
    cairo_set_source_surface(cr.get(), window.get(), 0, 0);
    cairo_paint(cr.get());
  }
  // The flattened picture replaces the file it was read from.
  return cairo_surface_write_to_png(flat.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The stream's state after the flush reports whether opening and writing both worked.
  return static_cast<bool>(out.flush());
}

// Clicks the control with `id` at its centre through the window system.
void ClickControl(SnapshotScreen& system, UIHostWnd& window, const std::string& id) {
  UIControl* control = window.FindById(id);
  // An id with no control is skipped without error, and the following clicks still run.
  if (!control) return;
  UIPoint origin;
  control->ScreenOrigin(&origin);
  // Integer halves round down: a control 25 pixels wide at x 10 is clicked at x 22.
  system.Click({origin.x + control->Width() / 2, origin.y + control->Height() / 2});
  system.RunUntilIdle();
  // A code typed on the vault's keypad is checked on a worker thread.
  if (auto* vault = dynamic_cast<PagePass*>(window.FindById("page5"))) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (vault->Checking() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      system.RunUntilIdle();
    }
  }
}

// Draws the windows shown above `base` (pop-ups it opened) into its picture,
// which grows to hold a pop-up reaching past the window (a menu).
bool DrawPopupsOver(SnapshotScreen& system, uint64_t base, const std::string& png) {
  // The windows after base in the stacking order are treated as pop-ups over it; when base is
  // missing or last, the saved picture stays as it is.
  const std::vector<uint64_t> order = system.StackingOrder();
  auto it = std::find(order.begin(), order.end(), base);
  if (it == order.end() || it + 1 == order.end()) return true;
  CairoSurfacePtr picture(cairo_image_surface_create_from_png(png.c_str()));
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return false;
  const WinRect under = system.Find(base)->Bounds();
  // The union of the base's and every pop-up's bounds: a base 200 wide at x 100 with a menu
  // reaching x 400 gives a picture 300 wide starting at x 100.
  WinRect all = under;
  for (auto over = it + 1; over != order.end(); ++over)
    all = WinRect::Union(all, system.Find(*over)->Bounds());
  // Only when a pop-up reaches past the window is a larger surface made, starting transparent,
  // with the old picture copied at its offset inside the union.
  if (all != under) {
    CairoSurfacePtr larger(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, all.Width(), all.Height()));
    CairoPtr cr(cairo_create(larger.get()));
    cairo_set_source_surface(cr.get(), picture.get(), under.left - all.left, under.top - all.top);
    cairo_paint(cr.get());
    picture = std::move(larger);
  }
  // Each pop-up is saved to a temporary file beside the output, read back and painted at its
  // offset; one that fails to save or load is left out rather than failing the picture.
  const std::string part = png + ".part.png";
  for (++it; it != order.end(); ++it) {
    if (!system.SaveScreenPng(*it, part)) continue;
    CairoSurfacePtr popup(cairo_image_surface_create_from_png(part.c_str()));
    if (cairo_surface_status(popup.get()) != CAIRO_STATUS_SUCCESS) continue;
    const WinRect over = system.Find(*it)->Bounds();
    CairoPtr cr(cairo_create(picture.get()));
    cairo_set_source_surface(cr.get(), popup.get(), over.left - all.left, over.top - all.top);
    cairo_paint(cr.get());
  }
  // The temporary file is removed once all pop-ups are painted; the combined picture then replaces
  // the output.
  std::remove(part.c_str());
  return cairo_surface_write_to_png(picture.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Writes what the window and the windows over it show, and its tree.
bool WriteFiles(SnapshotScreen& system, UIHostWnd& window, const SnapshotRequest& r,
                std::string* error) {
  // kSchemeBackdrop takes the backdrop of the current colour scheme; the -1 from --backdrop none
  // fails the test below, so flattening is skipped and the alpha stays.
  const int64_t backdrop = r.backdrop == SnapshotRequest::kSchemeBackdrop
                               ? SchemeBackdrop(GetGlobalSetting().themeclr)
                               : r.backdrop;
  // The order matters: pop-ups are painted onto the saved window picture first, so the flatten
  // puts the backdrop under them as well.
  if (!system.SaveScreenPng(window.Native()->Id(), r.png) ||
      !DrawPopupsOver(system, window.Native()->Id(), r.png) ||
      (backdrop >= 0 && !FlattenOver(r.png, static_cast<uint32_t>(backdrop)))) {
    *error = "cannot write " + r.png;
    return false;
  }
  // The tree starts at the host's first child control, not at the host.
  if (!r.tree.empty() &&
      !WriteText(r.tree, ControlTreeJson(window.GetRelative(UIControl::kFirstChild)))) {
    *error = "cannot write " + r.tree;
    return false;
  }
  return true;
}

// The message box a click opened, if one is running.
UIMessageBox* RunningBox(SnapshotScreen& system) {
  for (uint64_t id : system.StackingOrder()) {
    // Only a box whose modal loop still runs counts, so a box already answered is not picked
    // again.
    auto* box = dynamic_cast<UIMessageBox*>(&system.HandlerOf(id));
    if (box && box->ModalRunning()) return box;
  }
  return nullptr;
}

// A pop-up menu a click opened, if one shows: its tracking loop runs until
// the menu closes.
bool MenuShowing(SnapshotScreen& system) {
  for (uint64_t id : system.StackingOrder()) {
    if (dynamic_cast<SkinMenuWnd*>(&system.HandlerOf(id))) return true;
  }
  return false;
}

// Shows the window, lets everything queued settle and writes the files. A
// click that opens a message box is drawn with the box over the window;
// the box is then answered with its first button. A click that opens a menu
// is drawn with the menu open, which Escape then closes.
bool Capture(SnapshotScreen& system, UIHostWnd& window, const SnapshotRequest& r,
             std::string* error) {
  // The window is shown and left idle first, so controls have screen positions before any click.
  window.ShowHost(false);
  system.RunUntilIdle();
  bool boxDrawn = false, ok = true;
  // A click that opens a message box or a menu stays inside its modal loop, and only this hook
  // runs meanwhile. At the first such box or menu it writes the files, so the picture shows it,
  // then closes it so the click returns. It returns true when it acted and false when there is
  // nothing to answer.
  system.SetIdleHook([&] {
    if (MenuShowing(system)) {
      // ok keeps the outcome of that first write; later menus or boxes are closed but not drawn.
      if (!boxDrawn) ok = WriteFiles(system, window, r, error);
      boxDrawn = true;
      system.PressEscape();
      return true;
    }
    UIMessageBox* box = RunningBox(system);
    // A box without buttons is left alone, since there is nothing to press.
    if (!box || box->Buttons().empty()) return false;
    if (!boxDrawn) ok = WriteFiles(system, window, r, error);
    boxDrawn = true;
    box->Buttons().front()->FireEvent("click");
    return true;
  });
  for (const std::string& id : r.clicks) ClickControl(system, window, id);
  // The hook captures locals by reference, so it is removed before Capture returns.
  system.SetIdleHook(nullptr);
  // Once a box or menu was drawn, the files are not overwritten with the state after it closed.
  if (boxDrawn) return ok;
  return WriteFiles(system, window, r, error);
}

// The date calculator with both results shown: from the --select date to
// today, and 100 days on from the --select date.
void FillCalculator(VeskoRiliWnd& window, const SnapshotRequest& r) {
  auto* calc = dynamic_cast<PageCalc*>(window.FindById("page4"));
  // Without page4 or a --select date the calculator is left untouched.
  if (!calc || r.selectYear <= 0) return;
  const CivilDate date{r.selectYear, r.selectMonth, r.selectDay};
  calc->SetDate(PageCalc::Field::Start, date);
  calc->SetDate(PageCalc::Field::OffsetStart, date);
  // The offset field gets 100 before computing, so the offset result lies 100 days after the date.
  if (UIControl* edit = calc->FindById("idcalc_edit_day")) edit->SetText("100");
  calc->ComputeDifference();
  calc->ComputeOffset();
}

bool RenderMain(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                std::string* error) {
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  if (!window->Create()) {
    *error = "the main window could not be built";
    return false;
  }
  // The native window is resized and kSize is sent with both sizes packed by MakeLParam, so the
  // window lays itself out for the new size.
  if (r.width > 0) {
    const WinRect b = window->Native()->Bounds();
    window->Native()->SetBounds(WinRect::FromXYWH(b.left, b.top, r.width, r.height));
    window->SendWindowMessage(uimsg::kSize, 0, MakeLParam(r.width, r.height));
  }
  if (!r.page.empty()) window->ShowPage(r.page);
  if (r.page == "page4") FillCalculator(*window, r);
  // The month and date are applied after the page; ShowDateLine also marks the selected date in
  // the month area.
  if (r.showYear > 0 && window->MonthArea())
    window->MonthArea()->ShowMonth(r.showYear, r.showMonth, 1);
  if (r.selectYear > 0 && window->Calendar()) {
    window->Calendar()->SelectDate(r.selectYear, r.selectMonth, r.selectDay);
    if (window->MonthArea())
      window->MonthArea()->ShowDateLine(r.selectYear, r.selectMonth, r.selectDay);
  }
  // The window is closed whether or not the capture succeeded.
  const bool ok = Capture(system, *window, r, error);
  window->CloseHost();
  return ok;
}

bool RenderSettings(SnapshotScreen& system, const SnapshotRequest& r, std::string* error) {
  UIRefPtr<SettingDlg> dialog = SettingDlg::Create(system, nullptr);
  if (!dialog) {
    *error = "the settings dialog could not be built";
    return false;
  }
  // Tabs are reached by clicking, so the dialog is shown and left idle first to give the tab a
  // screen position; any page other than page2 or page3 picks btn_setrili.
  if (!r.page.empty()) {
    // The dialog's pages are chosen by clicking their tab buttons.
    dialog->ShowHost(false);
    system.RunUntilIdle();
    const char* tabId = r.page == "page2"   ? "btn_setnormal"
                        : r.page == "page3" ? "btn_setsync"
                                            : "btn_setrili";
    // A missing tab leaves the dialog on the page it opened with.
    if (UIControl* tab = dialog->FindById(tabId)) {
      UIPoint origin;
      tab->ScreenOrigin(&origin);
      system.Click({origin.x + tab->Width() / 2, origin.y + tab->Height() / 2});
      system.RunUntilIdle();
    }
  }
  const bool ok = Capture(system, *dialog, r, error);
  dialog->CloseHost();
  return ok;
}

// The forecast window as the strip opens it, filled from the forecast cache.
bool RenderForecast(SnapshotScreen& system, const SnapshotRequest& r, std::string* error) {
  UIRefPtr<FutureWeatherWnd> wnd(FutureWeatherWnd::Create(system, nullptr, nullptr));
  if (!wnd) {
    *error = "the forecast window could not be built";
    return false;
  }
  // The window is told the forecast changed so it fills itself before the capture.
  wnd->OnForecastChanged();
  const bool ok = Capture(system, *wnd, r, error);
  wnd->CloseHost();
  return ok;
}

// The city dialog as it opens: the province and city of the live answer.
bool RenderCity(SnapshotScreen& system, const SnapshotRequest& r, std::string* error) {
  // The city list is read from city.xml in the program's folder.
  UIRefPtr<SelectCityDlg> dlg =
      SelectCityDlg::Create(system, nullptr, JoinPath(ProgramFolder(), "city.xml"));
  if (!dlg) {
    *error = "the city dialog could not be built";
    return false;
  }
  const bool ok = Capture(system, *dlg, r, error);
  dlg->CloseHost();
  return ok;
}

void LoadWeather(const SnapshotRequest& r) {
  // Nothing is loaded when neither file is given; a file ReadWholeFile cannot return yields an
  // empty answer for that part.
  if (r.weatherLive.empty() && r.weatherForecast.empty()) return;
  // The limit is 1 << 20 = 1048576 bytes per file.
  constexpr size_t kMax = 1 << 20;
  WeatherMgr::Instance().LoadAnswers(ReadWholeFile(r.weatherLive, kMax).value_or(""),
                                     ReadWholeFile(r.weatherForecast, kMax).value_or(""));
}

// The day detail panel of the selected day (today without one), beside a
// main window that is not shown.
bool RenderDetail(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                  std::string* error) {
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  if (!window->Create()) {
    *error = "the main window could not be built";
    return false;
  }
  const TimeRecord now = clock.Now();
  // Without --select the day is the clock's today, so --now decides it.
  const CivilDate day = r.selectYear > 0 ? CivilDate{r.selectYear, r.selectMonth, r.selectDay}
                                         : CivilDate{now.year, now.month, now.day};
  UIRefPtr<DetailInfoDlg> detail(
      new DetailInfoDlg(system, GetGlobalSetting(), GlobalNoteMgr(), clock));
  // The main window is created but never shown; it only serves as the panel's owner.
  detail->ShowDay(window.get(), day.year, day.month, day.day);
  // ShowDay returns nothing, so a missing native window is what shows that the panel was not
  // built.
  bool ok = detail->Native() != nullptr;
  if (!ok) *error = "the detail panel could not be built";
  if (ok) ok = Capture(system, *detail, r, error);
  // The panel is closed before the main window it belongs to.
  detail->CloseHost();
  window->CloseHost();
  return ok;
}

bool RenderFlags(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                 std::string* error) {
  const TimeRecord now = clock.Now();
  UIRefPtr<ViewFlagDlg> dialog(new ViewFlagDlg(system, GlobalNoteMgr()));
  // Without --show the list covers the clock's current month.
  if (!dialog->Create(nullptr, r.flag, r.showYear > 0 ? r.showYear : now.year,
                      r.showYear > 0 ? r.showMonth : now.month)) {
    *error = "the day-flag list could not be built";
    return false;
  }
  const bool ok = Capture(system, *dialog, r, error);
  dialog->CloseHost();
  return ok;
}

bool RenderSelectDay(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                     std::string* error) {
  const TimeRecord now = clock.Now();
  const CivilDate day = r.selectYear > 0 ? CivilDate{r.selectYear, r.selectMonth, r.selectDay}
                                         : CivilDate{now.year, now.month, now.day};
  UIRefPtr<YearMonthDayDlg> picker(new YearMonthDayDlg(system));
  // The picker opens against a fixed rectangle 120 by 30 at (100, 70).
  if (!picker->Open(day, WinRect::FromXYWH(100, 70, 120, 30), nullptr, nullptr)) {
    *error = "the date picker could not be built";
    return false;
  }
  const bool ok = Capture(system, *picker, r, error);
  // The picker may have closed itself during the clicks, so it is closed only while it still has a
  // native window.
  if (picker->Native()) picker->CloseHost();
  return ok;
}

// The note editor on a stored note or a new one, over a main window that is
// not shown.
bool RenderNoteEdit(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                    std::string* error) {
  const auto& notes = GlobalNoteMgr().Notes();
  // --record counts from 1 and 0 means a new note; a number above the count fails before any
  // window is made.
  if (r.record > static_cast<int>(notes.size())) {
    *error = "there is no note " + std::to_string(r.record);
    return false;
  }
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  UIRefPtr<EditNoteDlg> editor(new EditNoteDlg(system, GlobalNoteMgr(), clock));
  // notes[record - 1] maps --record 1 to the first note; the editor is loaded before it is
  // created.
  editor->Load(r.record > 0 ? notes[r.record - 1].get() : nullptr);
  // A new note takes the --select date when one is given.
  if (r.record == 0 && r.selectYear > 0)
    editor->SetDate(CivilDate{r.selectYear, r.selectMonth, r.selectDay});
  // The main window is made only as the editor's owner and is never shown; if either creation
  // fails nothing is captured.
  if (!window->Create() || !editor->Create(window.get())) {
    *error = "the note editor could not be built";
    return false;
  }
  const bool ok = Capture(system, *editor, r, error);
  editor->CloseHost();
  window->CloseHost();
  return ok;
}

// The birthday editor on a stored birthday or a new one (dated --select),
// over a main window that is not shown.
bool RenderBirthdayEdit(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                        std::string* error) {
  const auto& birthdays = GlobalNoteMgr().Birthdays();
  if (r.record > static_cast<int>(birthdays.size())) {
    *error = "there is no birthday " + std::to_string(r.record);
    return false;
  }
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  UIRefPtr<EditBirthdayDlg> editor(new EditBirthdayDlg(system, GlobalNoteMgr(), clock));
  // Same numbering as the note editor: --record 1 is the first birthday, 0 a new one.
  editor->Load(r.record > 0 ? birthdays[r.record - 1].get() : nullptr);
  if (r.record == 0 && r.selectYear > 0)
    editor->SetDate(CivilDate{r.selectYear, r.selectMonth, r.selectDay});
  if (!window->Create() || !editor->Create(window.get())) {
    *error = "the birthday editor could not be built";
    return false;
  }
  const bool ok = Capture(system, *editor, r, error);
  editor->CloseHost();
  window->CloseHost();
  return ok;
}

// The vault's entry editor on a stored entry or a new one, and its code
// change, over a main window that is not shown.
bool RenderPassEdit(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                    std::string* error) {
  // The entries are encrypted until the vault is opened with its code.
  if (!r.code.empty()) (void)GlobalNoteMgr().OpenVault(r.code);
  // The OpenVault result is ignored; the entries are read after the code, if any, has been tried.
  const auto& passes = GlobalNoteMgr().Passes();
  if (r.record > static_cast<int>(passes.size())) {
    *error = "there is no password entry " + std::to_string(r.record);
    return false;
  }
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  UIRefPtr<EditPassDlg> editor(new EditPassDlg(system, GlobalNoteMgr()));
  editor->Open(r.record > 0 ? passes[r.record - 1].get() : nullptr);
  if (!window->Create() || !editor->Create(window.get())) {
    *error = "the password editor could not be built";
    return false;
  }
  const bool ok = Capture(system, *editor, r, error);
  // The editor may already have closed during the clicks, so it is closed only while it has a
  // native window.
  if (editor->Native()) editor->CloseHost();
  window->CloseHost();
  return ok;
}

bool RenderSetPass(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                   std::string* error) {
  UIRefPtr<VeskoRiliWnd> window(new VeskoRiliWnd(system, clock));
  UIRefPtr<SetPassWordDlg> dialog(new SetPassWordDlg(system, GlobalNoteMgr()));
  if (!window->Create() || !dialog->Create(window.get())) {
    *error = "the code dialog could not be built";
    return false;
  }
  const bool ok = Capture(system, *dialog, r, error);
  if (dialog->Native()) dialog->CloseHost();
  window->CloseHost();
  return ok;
}

bool RenderRemind(SnapshotScreen& system, const SnapshotRequest& r, std::string* error) {
  const NoteMgr& records = GlobalNoteMgr();
  const int notes = static_cast<int>(records.Notes().size());
  // Notes come first, then birthdays: with 3 notes, --record 5 is index 4, the second birthday (4
  // - 3 = 1); --record 0 and 1 both pick the first record.
  const int index = r.record > 0 ? r.record - 1 : 0;
  const std::string guid = index < notes ? records.Notes()[index]->guid
                           : index - notes < static_cast<int>(records.Birthdays().size())
                               ? records.Birthdays()[index - notes]->guid
                               : std::string();
  ReminderContent content;
  // A record without reminder content fails, reported with its number counted from 1.
  if (!records.ReminderFor(guid, content)) {
    *error = "there is no record " + std::to_string(index + 1);
    return false;
  }
  UIRefPtr<RemindDlg> dialog(new RemindDlg(system, content));
  if (!dialog->Open(nullptr)) {
    *error = "the reminder window could not be built";
    return false;
  }
  const bool ok = Capture(system, *dialog, r, error);
  if (dialog->Native()) dialog->CloseHost();
  return ok;
}

// The import preview of a calendar file, its plan made at once (the program
// makes it on a worker while a progress line shows).
bool RenderImportIcs(SnapshotScreen& system, const SnapshotRequest& r, std::string* error) {
  UIRefPtr<ImportIcsDlg> dialog = ImportIcsDlg::Create(system, nullptr, r.ics);
  if (!dialog) {
    *error = "the import preview could not be built";
    return false;
  }
  const NoteMgr& records = GlobalNoteMgr();
  // The plan is made here on this thread from the file and the loaded notes and birthdays, then
  // handed to the dialog before the capture.
  dialog->ShowPlan(PlanIcsFile(r.ics, KnownRecords::From(records.Notes(), records.Birthdays())));
  const bool ok = Capture(system, *dialog, r, error);
  dialog->CloseHost();
  return ok;
}

}  // namespace

bool RenderSnapshot(SnapshotScreen& system, const Clock& clock, const SnapshotRequest& r,
                    std::string* error) {
  // Weather answers load before any window is built; window names match exactly, and an unknown
  // one fails with its name in the error.
  LoadWeather(r);
  if (r.window == "main") return RenderMain(system, clock, r, error);
  if (r.window == "settings") return RenderSettings(system, r, error);
  if (r.window == "forecast") return RenderForecast(system, r, error);
  if (r.window == "city") return RenderCity(system, r, error);
  if (r.window == "detail") return RenderDetail(system, clock, r, error);
  if (r.window == "flags") return RenderFlags(system, clock, r, error);
  if (r.window == "selectday") return RenderSelectDay(system, clock, r, error);
  if (r.window == "noteedit") return RenderNoteEdit(system, clock, r, error);
  if (r.window == "birthdayedit") return RenderBirthdayEdit(system, clock, r, error);
  if (r.window == "remind") return RenderRemind(system, r, error);
  if (r.window == "passedit") return RenderPassEdit(system, clock, r, error);
  if (r.window == "setpass") return RenderSetPass(system, clock, r, error);
  if (r.window == "importics") return RenderImportIcs(system, r, error);
  *error = "unknown window " + r.window;
  return false;
}

}  // namespace vr
