// The widget window on the headless window system: layout, pages, month
// navigation, clock, theme backgrounds and placement from the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/AppControls.h"
#include "app/DayMonthArea.h"
#include "app/GlobalSetting.h"
#include "app/VeskoRiliWnd.h"
#include "calendar/CalendarData.h"
#include "pages/PagePass.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/app/WidgetWindowTest.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/CalendarPopups.h"
#include "views/DayCombox.h"
#include "views/DetailInfoDlg.h"
#include "views/UIRiliCtrl.h"
#include "views/UIRiliGrid.h"

namespace vr {
namespace {

using test::ReadFileText;
using test::TempFolder;

// Adds lookups by id and clicks that fire the click event and then run the loop until idle, so the
// click's effects are in place before the test checks them.
class MainWindowTest : public test::WidgetWindowTest {
 protected:
  UIControl* Find(const char* id) { return window_->FindById(id); }
  void Click(const char* id) {
    UIControl* c = Find(id);
    ASSERT_NE(c, nullptr) << id;
    c->FireEvent("click");
    sys_.RunUntilIdle();
  }
};

TEST_F(MainWindowTest, FreshDataFolder_Create_DefaultSizeCentredWithLayoutTable) {
  VeskoRiliWnd* w = Open();
  // Centred on the 1280 x 800 work area of the virtual screen.
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(316, 124, 647, 552));
  // The root fills the window inside a 1-px border (647-2 = 645, 552-2 = 550), and the top, page
  // and tool bands stack at y 0, 90 and 490 to fill that height (90+400+60 = 550).
  const struct {
    const char* id;
    UIRect rect;
  } cases[] = {
      {"idRootWnd", UIRect::FromXYWH(1, 1, 645, 550)},
      {"idtop", UIRect::FromXYWH(0, 0, 645, 90)},
      {"idrilipage", UIRect::FromXYWH(0, 90, 645, 400)},
      {"idtool", UIRect::FromXYWH(0, 490, 645, 60)},
      {"page1", UIRect::FromXYWH(0, 0, 645, 400)},
      {"page3", UIRect::FromXYWH(0, 0, 645, 400)},
      {"page4", UIRect::FromXYWH(0, 0, 645, 400)},
      {"idbirthdayarea", UIRect::FromXYWH(141, 37, 504, 363)},
      {"idtime", UIRect::FromXYWH(10, 10, 150, 40)},
      {"idday", UIRect::FromXYWH(15, 50, 400, 30)},
      {"idcaption", UIRect::FromXYWH(645 - 237, 10, 230, 24)},
      {"iddaymontharea", UIRect::FromXYWH(645 - 257, 50, 250, 30)},
      {"idrili", UIRect::FromXYWH(0, 0, 645, 400)},
  };
  for (const auto& c : cases) {
    UIControl* control = Find(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->Rect(), c.rect) << c.id;
  }
  // The month navigation is right-aligned: the next button ends at the right edge.
  EXPECT_EQ(Find("idbtnnext")->Rect().right, 250);
  EXPECT_EQ(Find("idmenu")->Rect().right, 230);
}

TEST_F(MainWindowTest, Today_Create_ShowsTodayClockAndDateLine) {
  VeskoRiliWnd* w = Open();
  // These texts expect Open to start at 14:05:09 on 2023-01-22.
  EXPECT_EQ(Find("idtime")->Text(), "14:05:09");
  EXPECT_EQ(Find("idday")->Text(), "2023年1月22日 兔年正月初一");
  EXPECT_EQ(Find("iddaycombox")->Text(), "2023/01");
  EXPECT_EQ(w->MonthArea()->ShownYear(), 2023);
  EXPECT_EQ(w->MonthArea()->ShownMonth(), 1);
  // OnSecond rewrites the clock text from the time it is given; the clock itself does not move.
  w->OnSecond(MakeTimeRecord(2023, 1, 22, 9, 0, 7));
  EXPECT_EQ(Find("idtime")->Text(), "09:00:07");
}

TEST_F(MainWindowTest, ShownMonth_StepMonth_KeepsDayWhereTheMonthHasIt) {
  DayMonthArea* area = Open()->MonthArea();
  // The day clamps to the target month's length: 2024-03-31 back gives 29 in leap February, and
  // 2025-01-31 on gives 28. Years roll at both ends, and stepping forward from 2100-12 stays put
  // because the grid ends there.
  const struct {
    int y, m, d;
    bool previous;
    int ey, em, ed;
  } cases[] = {
      {2024, 3, 31, true, 2024, 2, 29},  {2024, 12, 15, false, 2025, 1, 15},
      {2025, 1, 31, false, 2025, 2, 28}, {2024, 1, 10, true, 2023, 12, 10},
      {2100, 12, 1, false, 2100, 12, 1},  // the grid ends with 2100
  };
  for (const auto& c : cases) {
    area->ShowMonth(c.y, c.m, c.d);
    area->StepMonth(c.previous);
    EXPECT_EQ(area->ShownYear(), c.ey) << c.y << "-" << c.m;
    EXPECT_EQ(area->ShownMonth(), c.em) << c.y << "-" << c.m;
    EXPECT_EQ(area->ShownDay(), c.ed) << c.y << "-" << c.m;
  }
  area->ShowMonth(2024, 3, 31);
  // From 2024-03-31, prev shows February and two nexts reach April. Today returns to the opening
  // month, 2023/01.
  Click("idbtnprv");
  EXPECT_EQ(Find("iddaycombox")->Text(), "2024/02");
  Click("idbtnnext");
  Click("idbtnnext");
  EXPECT_EQ(Find("iddaycombox")->Text(), "2024/04");
  Click("idtoday");
  EXPECT_EQ(Find("iddaycombox")->Text(), "2023/01");
}

TEST_F(MainWindowTest, WheelOverTheGrid_TurnedAway_ShowsPreviousMonth) {
  VeskoRiliWnd* w = Open();
  // The window is shown and the pointer is put 300 px into it, over the grid, so the wheel events
  // reach the calendar.
  w->ShowHost(false);
  sys_.RunUntilIdle();
  const WinRect b = w->Native()->Bounds();
  sys_.MoveMouse({b.left + 300, b.top + 300});
  // One +120 notch turns back a month, 2023-01 to 2022-12. Two -120 notches then go forward to
  // 2023-02.
  sys_.Wheel(120);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->MonthArea()->ShownMonth(), 12);
  EXPECT_EQ(w->MonthArea()->ShownYear(), 2022);
  sys_.Wheel(-120);
  sys_.Wheel(-120);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->MonthArea()->ShownMonth(), 2);
}

TEST_F(MainWindowTest, ToolBar_PageButtonsAndCloseButtons_SwitchExactlyOnePage) {
  VeskoRiliWnd* w = Open();
  const struct {
    const char* button;
    const char* page;
    const char* close;
  } cases[] = {
      {"idbtnNote", "page2", "idcloseNote"},     {"idbtnBirthday", "page3", "idclosebirdday"},
      {"idbtnCalc", "page4", "idclosecalc"},     {"idbtnPassword", "page5", "idclosepass"},
      {"idbtnOnline", "page6", "idcloseonline"},
  };
  for (const auto& c : cases) {
    Click(c.button);
    EXPECT_EQ(w->CurrentPage(), c.page);
    for (const char* page : {"page1", "page2", "page3", "page4", "page5", "page6"}) {
      // Exactly one of the six pages is visible, the one the button opens.
      EXPECT_EQ(Find(page)->IsVisibleSelf(), std::string(page) == c.page) << c.button << page;
    }
    Click(c.close);
    EXPECT_EQ(w->CurrentPage(), "page1");
    EXPECT_TRUE(Find("page1")->IsVisibleSelf());
    EXPECT_FALSE(Find(c.page)->IsVisibleSelf());
  }
}

TEST_F(MainWindowTest, VaultPage_CodeTypedOnTheKeyboard_UnlocksUntilThePageIsLeft) {
  VeskoRiliWnd* w = Open("", Start::kCreateAndShow);
  ASSERT_NE(w->VaultPage(), nullptr);
  EXPECT_TRUE(w->VaultPage()->Locked());
  Click("idbtnPassword");
  for (char digit : std::string("480915")) {
    sys_.PressKey(digit);
    sys_.ReleaseKey(digit);
  }
  // The code is checked on a worker thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sys_.RunUntilIdle();
  } while (w->VaultPage()->Checking() && std::chrono::steady_clock::now() < deadline);
  EXPECT_FALSE(w->VaultPage()->Locked());
  // Another page and back: the vault locked itself when it was left.
  Click("idclosepass");
  EXPECT_TRUE(w->VaultPage()->Locked());
  Click("idbtnPassword");
  EXPECT_TRUE(w->VaultPage()->Locked());
}

TEST_F(MainWindowTest, BarOpacity_ThemeSteps_UseOneAlphaByteEverywhere) {
  // backalpha=50 becomes the alpha byte 0x7F: 50 x 255 / 100 = 127.5, taken down to 127.
  // themeclr=1 gives black bars.
  Open("backalpha=50\nthemeclr=1\n");
  EXPECT_EQ(Find("idtop")->GetAttribute("back"), "clr:clr=#7F000000");
  EXPECT_EQ(Find("idtool")->GetAttribute("back"), "clr:clr=#7F000000");
  EXPECT_EQ(Find("page4")->GetAttribute("back"), "clr:clr=#7F000000");
  EXPECT_EQ(Find("page1")->GetAttribute("back"), "clr:clr=#7F000000");
  GlobalSetting& s = GetGlobalSetting();
  s.themeclr = false;
  // Notify passes on the named setting's change, and the bars are rebuilt white with the same
  // alpha byte.
  s.Notify("themeclr");
  EXPECT_EQ(Find("page4")->GetAttribute("back"), "clr:clr=#7Fffffff");
  EXPECT_EQ(Find("idtop")->GetAttribute("back"), "clr:clr=#7Fffffff");
  // The birthdays page colours its own parts for the scheme.
  EXPECT_EQ(Find("page3")->GetAttribute("back"), "clr:clr=#7Fffffff");
  EXPECT_EQ(Find("idbirthdayclass")->GetAttribute("back"), "clr:clr=#07000000");
  s.backalpha = 100;
  s.Notify("backalpha");
  // backalpha 100 maps to the full byte 0xFF.
  EXPECT_EQ(Find("idtool")->GetAttribute("back"), "clr:clr=#FFffffff");
  // The themed buttons switched to the dark pictures for the light bars.
  EXPECT_NE(Find("idbtnNote")->GetAttribute("back").find("img\\black\\"), std::string::npos);
}

// The resize grip in the bottom-right corner shows a mark of dots, light on
// the dark bars and dark on the light ones.
TEST_F(MainWindowTest, ResizeGrip_BothSchemes_MarkInTheSchemesTextColour) {
  VeskoRiliWnd* w = Open("backalpha=100\nthemeclr=1\n", Start::kCreateAndShow);
  const uint64_t id = w->Native()->Id();
  const UIControl* grip = Find("idUIReSizeCtrl");
  ASSERT_NE(grip, nullptr);
  UIPoint origin;
  grip->ScreenOrigin(&origin);
  const WinRect bounds = w->Native()->Bounds();
  // A dot's centre (12, 12) of the 16-pixel grip, and a bare spot beside it.
  const int x = origin.x - bounds.left, y = origin.y - bounds.top;
  auto brightness = [&](int dx, int dy) {
    const uint32_t p = sys_.ScreenPixel(id, x + dx, y + dy);
    // Brightness is the sum of the pixel's red, green and blue bytes (0 to 765); the top byte is
    // ignored.
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  };
  // On the dark bar the dot's centre must beat the bare spot 10 px to its left by more than 150;
  // on the light bar it must be darker by more than 150.
  EXPECT_GT(brightness(12, 12), brightness(2, 12) + 150) << "no light mark on the dark bar";
  GlobalSetting& s = GetGlobalSetting();
  s.themeclr = false;
  s.Notify("themeclr");
  sys_.RunUntilIdle();
  EXPECT_LT(brightness(12, 12) + 150, brightness(2, 12)) << "no dark mark on the light bar";
}

TEST_F(MainWindowTest, NoteToggles_Click_StoreShownoteAndSwapButtons) {
  Open();
  // shownote starts off, so id_shownote2 is the visible button. Each click flips the setting,
  // stores it in cfg.ini and swaps which button shows.
  EXPECT_FALSE(Find("id_shownote1")->IsVisibleSelf());
  EXPECT_TRUE(Find("id_shownote2")->IsVisibleSelf());
  Click("id_shownote2");
  EXPECT_TRUE(GetGlobalSetting().shownote);
  EXPECT_NE(ReadFileText(data_.File("cfg.ini")).find("shownote=1"), std::string::npos);
  EXPECT_TRUE(Find("id_shownote1")->IsVisibleSelf());
  EXPECT_FALSE(Find("id_shownote2")->IsVisibleSelf());
  Click("id_shownote1");
  EXPECT_FALSE(GetGlobalSetting().shownote);
}

TEST_F(MainWindowTest, ForeignSettings_Create_SaneDefaultsAndNothingRewritten) {
  // None of these values is used as stored: the window still gets the default size and place, and
  // backalpha 250 gives the same full byte as 100.
  const std::string cfg =
      "theme=theme7\nbackalpha=250\nfirstdayofweek=9\nlastwndsizex=5\nlastwndsizey=99999\n";
  VeskoRiliWnd* w = Open(cfg);
  const std::string before = ReadFileText(data_.File("cfg.ini"));
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(316, 124, 647, 552));
  EXPECT_EQ(Find("idtop")->GetAttribute("back"), "clr:clr=#FF000000");
  // cfg.ini is compared byte for byte after opening, so the corrected values must not be written
  // back.
  EXPECT_EQ(ReadFileText(data_.File("cfg.ini")), before);
}

TEST_F(MainWindowTest, StoredPosition_Create_PulledOntoTheWorkArea) {
  // A 700-wide window at x 1000 would overrun the 1280-wide work area, so it moves to 1280-700 =
  // 580. y 20 and the size fit and are kept.
  VeskoRiliWnd* w = Open("lastwndposx=1000\nlastwndposy=20\nlastwndsizex=700\nlastwndsizey=600\n");
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(1280 - 700, 20, 700, 600));
  // 600 less the two border pixels leaves 598, and the 60-high tool bar sits at its bottom, 598-60
  // = 538 = 600-62. Its width is 700-2 = 698.
  EXPECT_EQ(Find("idtool")->Rect(), UIRect::FromXYWH(0, 600 - 62, 698, 60));
}

TEST_F(MainWindowTest, HideCommand_ShowFromOutside_ShowsAgain) {
  VeskoRiliWnd* w = Open();
  w->ShowHost(false);
  sys_.RunUntilIdle();
  // In this test, menu command 6 is the one that hides the window.
  w->RunMenuCommand(6);
  sys_.RunUntilIdle();
  EXPECT_FALSE(w->Native()->IsVisible());
  w->ShowFromOutside();
  sys_.RunUntilIdle();
  EXPECT_TRUE(w->Native()->IsVisible());
}

TEST_F(MainWindowTest, LockButton_Click_StoresLockAndSwapsButtonsInPlace) {
  VeskoRiliWnd* w = Open();
  // The row is right-aligned: the settings and menu buttons (24 px, 4 px
  // apart) end at 230, the shown one of lock and unlock left of them.
  const UIRect lockPlace = UIRect::FromXYWH(230 - 24 - 4 - 24 - 4 - 24, 0, 24, 24);
  EXPECT_EQ(Find("idmain_lock")->Rect(), lockPlace);
  Click("idmain_lock");
  EXPECT_TRUE(GetGlobalSetting().lockwnd);
  // While locked, the window cannot be dragged by its caption.
  EXPECT_FALSE(w->CaptionDrag());
  EXPECT_FALSE(Find("idmain_lock")->IsVisibleSelf());
  EXPECT_TRUE(Find("idmain_unlock")->IsVisibleSelf());
  // The unlock button takes the exact rect the lock had, so nothing else in the row moves.
  EXPECT_EQ(Find("idmain_unlock")->Rect(), lockPlace);
  Click("idmain_unlock");
  EXPECT_FALSE(GetGlobalSetting().lockwnd);
  EXPECT_TRUE(w->CaptionDrag());
  EXPECT_EQ(Find("idmain_lock")->Rect(), lockPlace);
}

// The day detail panel and the year/month box as the window wires them.
class MainWindowPopupsTest : public MainWindowTest {
 protected:
  // Shows the opened window and runs the loop, so its bounds are real and screen clicks can reach
  // the cells.
  VeskoRiliWnd* OpenShown() {
    VeskoRiliWnd* w = Open();
    w->ShowHost(false);
    sys_.RunUntilIdle();
    return w;
  }
  void ClickDay(VeskoRiliWnd* w, const CivilDate& date) {
    UIRiliCtrl* grid = w->Calendar();
    // Scans all Rows()*7 cells for the date and clicks 10 px inside the matching cell's corner.
    // The test fails if the shown grid has no cell for that date.
    for (int i = 0; i < grid->Rows() * 7; ++i) {
      if (!(grid->Cell(i)->Date() == date)) continue;
      UIPoint at;
      grid->Cell(i)->ScreenOrigin(&at);
      sys_.Click({at.x + 10, at.y + 10});
      sys_.RunUntilIdle();
      return;
    }
    ADD_FAILURE() << "no cell for the date";
  }
};

TEST_F(MainWindowPopupsTest, DayClicked_Grid_DetailBesideTheWindowUntilClickedAgainOrMoved) {
  VeskoRiliWnd* w = OpenShown();
  ClickDay(w, {2023, 1, 22});
  DetailInfoDlg* detail = w->Popups()->Detail();
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->IsShown());
  EXPECT_EQ(detail->ShownDate(), (CivilDate{2023, 1, 22}));
  const WinRect b = w->Native()->Bounds();
  // The panel opens left of the window: 300 wide at b.left-300, one pixel lower than the window's
  // top, and 552 high like the window.
  EXPECT_EQ(detail->Native()->Bounds(), WinRect::FromXYWH(b.left - 300, b.top + 1, 300, 552));
  EXPECT_EQ(detail->FindById("idtitle")->Text(), "2023年01月 【兔年】正月初一");
  // Clicking the same day a second time hides the panel.
  ClickDay(w, {2023, 1, 22});
  EXPECT_FALSE(detail->IsShown());

  ClickDay(w, {2023, 1, 5});
  EXPECT_TRUE(detail->IsShown());
  // Dragging the window by its caption: the panel hides as the move begins.
  w->BeginCaptionMove(300, 5);
  sys_.RunUntilIdle();
  EXPECT_FALSE(detail->IsShown());
  w->SendLeftButtonUp(300, 5);
}

TEST_F(MainWindowPopupsTest, MonthPickedInTheBox_Drop_CalendarShowsItWithTheDayKept) {
  VeskoRiliWnd* w = OpenShown();
  w->MonthArea()->ShowMonth(2024, 3, 31);
  auto* combo = static_cast<DayCombox*>(Find("iddaycombox"));
  // Picking February while 2024-03-31 is shown clamps the day to 29, and the grid shows 2024-02-29
  // too.
  combo->OnMonthPicked(2);
  EXPECT_EQ(w->MonthArea()->ShownMonth(), 2);
  EXPECT_EQ(w->MonthArea()->ShownDay(), 29);
  EXPECT_EQ(w->Calendar()->ShownDate(), (CivilDate{2024, 2, 29}));
  // The year is passed as an offset from 1900 (2023-1900 = 123). 2023 has no February 29, so the
  // day becomes 28.
  combo->OnYearPicked(2023 - 1900);
  EXPECT_EQ(w->Calendar()->ShownDate(), (CivilDate{2023, 2, 28}));
  EXPECT_EQ(combo->Text(), "2023/02");
}

}  // namespace
}  // namespace vr
