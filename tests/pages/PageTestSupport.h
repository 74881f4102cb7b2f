#pragma once
// What the pages' tests share: a data folder with its records file, the
// clock on Wednesday 12 May 2021 10:00, the resource pack, a headless window
// system with a widget-sized owner window, the page built from its layout
// into it, clicks, and answers to message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/theme/ThemeControls.h"
#include "pages/PageControls.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "records/NoteMgr.h"
#include "records/SqliteConnection.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/LayoutBuilder.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/ViewControls.h"

namespace vr::page_test {

inline NoteData MakeNote(const std::string& guid, const std::string& text, int nc, bool finished,
                         int remind = 0) {
  NoteData note(MakeTimeRecord(2021, 5, 12, 15));
  note.guid = guid;
  note.inf = text;
  note.remind = remind;
  note.attr["nc"] = std::to_string(nc);
  note.SetFinished(finished);
  return note;
}

// A birthday born on `date` at 08:00; `solar` false keeps it by the lunar date.
inline BirthdayData MakeBirthday(const std::string& guid, const std::string& name, int category,
                                 bool solar, const TimeRecord& date, int remind = 0) {
  BirthdayData birthday;
  birthday.time = MakeTimeRecord(date.year, date.month, date.day, 8);
  birthday.guid = guid;
  birthday.name = name;
  birthday.category = category;
  birthday.solar = solar;
  birthday.remind = remind;
  return birthday;
}

class PageTest : public ::testing::Test {
 protected:
  static constexpr WinRect kOwnerBounds = {600, 100, 600 + 645, 100 + 400};

  PageTest() : loader_(EmbeddedPack()) {
    RegisterBuiltinFactories();
    RegisterThemeControls();
    RegisterViewControls();
    RegisterPageControls();
    SetResLoader(&loader_);
    records_.LoadFile(DbPath());
    // The vault open on its first code, so entries can be stored; a cheap
    // derivation keeps the tests fast.
    records_.SetKdfCost(CheapestKdfCost());
    EXPECT_EQ(records_.OpenVault(NoteMgr::kDefaultLockCode), NoteMgr::VaultResult::kOpened);
    owner_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = kOwnerBounds;
    EXPECT_TRUE(owner_->CreateNative(params));
    owner_->ShowHost(true);
    sys_.RunUntilIdle();
  }
  ~PageTest() override {
    sys_.SetIdleHook(nullptr);
    if (owner_) owner_->CloseHost();
    owner_.reset();
    records_.Close();
    SetResLoader(nullptr);
  }

  std::string DbPath() const { return temp_.File("NoteMgr.db"); }

  // Builds a page's layout into the owner window, sized as on the widget.
  template <class Page>
  Page* BuildPage(const char* document) {
    UIControl* built = BuildFromDocument(UIBuilder{owner_.get()}, owner_.get(), document);
    auto* page = dynamic_cast<Page*>(built);
    EXPECT_NE(page, nullptr) << document;
    if (!page) return nullptr;
    page->SetVisible(true, true);
    page->SetPos(0, 0, kOwnerBounds.Width(), kOwnerBounds.Height());
    return page;
  }

  // Makes every statement of `kind` on `table` fail, as a full disk would.
  void Break(const std::string& table, const std::string& kind) {
    SqliteConnection raw = SqliteConnection::Open(DbPath());
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER fail_" + table + "_" + kind + " BEFORE " + kind + " ON " +
                         table + " BEGIN SELECT RAISE(ABORT,'disk full'); END"));
  }
  void Mend(const std::string& table, const std::string& kind) {
    SqliteConnection raw = SqliteConnection::Open(DbPath());
    ASSERT_TRUE(raw.Exec("DROP TRIGGER fail_" + table + "_" + kind));
  }

  void ClickAt(UIControl* control) {
    ASSERT_NE(control, nullptr);
    UIPoint origin;
    control->ScreenOrigin(&origin);
    sys_.Click({origin.x + control->Width() / 2, origin.y + control->Height() / 2});
    sys_.RunUntilIdle();
  }

  // The message box on top, if one is showing.
  // (Found by stacking, not activation: a box opened right after another
  // one closed shows before the owner's queued activation is handled.)
  UIMessageBox* TopBox() {
    const std::vector<uint64_t> order = sys_.StackingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      auto* box = dynamic_cast<UIMessageBox*>(&sys_.Find(*it)->Handler());
      if (box && box->ModalRunning()) return box;
    }
    return nullptr;
  }
  // Answers every message box that opens with the button at `position`
  // (1-based; its last button when it has fewer) and keeps their texts.
  void AnswerBoxes(int position) {
    sys_.SetIdleHook([this, position] {
      UIMessageBox* box = TopBox();
      if (!box) return false;
      UIControl* text = box->FindById("msgbox_text");
      boxTexts_.push_back(text ? text->Text() : "");
      const size_t count = box->Buttons().size();
      if (count == 0) return false;
      box->Buttons()[std::min(count, static_cast<size_t>(position)) - 1]->FireEvent("click");
      return true;
    });
  }

  test::TempFolder temp_;
  ManualClock clock_{MakeTimeRecord(2021, 5, 12, 10)};
  NoteMgr records_{clock_};
  ResLoaderMgr loader_;
  HeadlessWindowSystem sys_;
  UIRefPtr<UIHostWnd> owner_;
  std::vector<std::string> boxTexts_;
};

}  // namespace vr::page_test
