// Picking a picture: the desktop's picker program run as a child process
// (stand-in programs on PATH play zenity and kdialog), and our own picker
// window where neither is installed.
#include "app/PickImageFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ImagePickerDlg.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/app/PortalTestService.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempFolder.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using test::EnvGuard;
using test::TempFolder;

// Two label/pattern filters are passed to every pick, and the tests check how each picker receives
// them.
const std::vector<FileFilter> kFilters = {{"PNG", "*.png"}, {"JPG", "*.jpg"}};

// Splits a file into its lines without the newline characters, and returns nothing when the file
// cannot be opened.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PickImageFileTest : public ::testing::Test {
 protected:
  // PATH is set to bin_'s folder, so only the picker scripts written there can be found. bin_ is
  // declared before path_, so that folder exists when path_ is built.
  PickImageFileTest() : path_("PATH", bin_.Path().c_str()), loader_(EmbeddedPack()) {
    RegisterBuiltinFactories();
    SetResLoader(&loader_);
    // The owner window sits at 100,100 with size 400x300 and is shown, so pickers have a parent
    // window and tests can check its input state afterwards.
    owner_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 400, 300);
    EXPECT_TRUE(owner_->CreateNative(params));
    owner_->ShowHost(true);
    sys_.RunUntilIdle();
    // The picture file only has to exist; its bytes are never decoded.
    chosen_ = files_.Write("photo.png", "not decoded here");
  }
  ~PickImageFileTest() override {
    // The idle hook is cleared first, so a test's hook cannot act while the owner window closes.
    sys_.SetIdleHook(nullptr);
    owner_->CloseHost();
    owner_.reset();
    SetResLoader(nullptr);
  }

  // A stand-in picker program: records its arguments one per line, prints
  // `output` and exits with `status`.
  void FakePicker(const std::string& name, const std::string& output, int status) {
    // The script writes each argument on its own line into <name>.args, prints output exactly as
    // given (printf %s adds no newline) and exits with status.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                               files_.File(name + ".args") + "'\nprintf '%s' '" + output +
                               "'\nexit " + std::to_string(status) + "\n";
    const std::string path = bin_.Write(name, script);
    // Mode 0755 makes the script executable, so the search along PATH can run it.
    chmod(path.c_str(), 0755);
  }

  TempFolder bin_;
  TempFolder files_;
  EnvGuard path_;
  // No session bus unless a test starts its own: the desktop's real portal
  // must not open a chooser.
  EnvGuard noBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  EnvGuard noUserBus_{"XDG_RUNTIME_DIR", bin_.Path().c_str()};
  HeadlessWindowSystem sys_;
  ResLoaderMgr loader_;
  UIRefPtr<UIHostWnd> owner_;
  std::string chosen_;
};

TEST_F(PickImageFileTest, ZenityChoosesFile_Pick_ReturnsItWithFiltersPassed) {
  FakePicker("zenity", chosen_ + "\n", 0);
  FakePicker("kdialog", "/never", 0);
  // zenity, tried first, answers, so kdialog never runs and leaves no args file. The owner takes
  // input again after the pick.
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);
  const std::vector<std::string> args = Lines(files_.File("zenity.args"));
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[0], "--file-selection");
  // The filters come last, one argument each, in "label | pattern" form.
  EXPECT_EQ(args[args.size() - 2], "--file-filter=PNG | *.png");
  EXPECT_EQ(args.back(), "--file-filter=JPG | *.jpg");
  EXPECT_FALSE(std::filesystem::exists(files_.File("kdialog.args")));
  EXPECT_TRUE(owner_->InputEnabled());
}

TEST_F(PickImageFileTest, ZenityCancelled_Pick_EmptyAndNoOtherPicker) {
  // Exit 1 with no output is a cancel: the result is empty, no other picker is tried, and the
  // owner is the active window again.
  FakePicker("zenity", "", 1);
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), "");
  EXPECT_EQ(sys_.ActiveWindow(), owner_->Native()->Id());
}

TEST_F(PickImageFileTest, ZenityAnswersMissingFile_Pick_Empty) {
  // A path that the picker reports but that does not exist is not accepted.
  FakePicker("zenity", files_.File("gone.png") + "\n", 0);
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), "");
}

// Saving: the pickers are asked to save (and confirm an overwrite) with the
// suggested name; a name not taken yet in an existing folder is a choice,
// one in a missing folder is not.
TEST_F(PickImageFileTest, SaveRequest_Pick_NewFileInExistingFolderChosen) {
  // A save pick passes, in order, the title, the start folder joined with the suggested name,
  // --save and --confirm-overwrite.
  FilePick pick;
  pick.title = "导出日历";
  pick.filters = {{"iCalendar", "*.ics"}};
  pick.save = true;
  pick.suggestedName = "Vesko日历.ics";
  pick.startFolder = files_.Path();
  const std::string fresh = files_.File("new.ics");
  FakePicker("zenity", fresh + "\n", 0);
  EXPECT_EQ(PickFile(owner_.get(), pick), fresh);
  const std::vector<std::string> args = Lines(files_.File("zenity.args"));
  ASSERT_GE(args.size(), 5u);
  EXPECT_EQ(args[1], "--title=导出日历");
  EXPECT_EQ(args[2], "--filename=" + files_.Path() + "/Vesko日历.ics");
  EXPECT_EQ(args[3], "--save");
  EXPECT_EQ(args[4], "--confirm-overwrite");
  // Even when saving, a path in a folder that does not exist is refused.
  FakePicker("zenity", files_.File("missing/new.ics") + "\n", 0);
  EXPECT_EQ(PickFile(owner_.get(), pick), "");
  // Opening wants an existing file.
  pick.save = false;
  FakePicker("zenity", fresh + "\n", 0);
  // new.ics was never created, so in open mode it fails the existence check.
  EXPECT_EQ(PickFile(owner_.get(), pick), "");
}

TEST_F(PickImageFileTest, OnlyKdialog_Pick_AsksItWithPatternNameFilter) {
  FakePicker("kdialog", chosen_ + "\n", 0);
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);
  const std::vector<std::string> args = Lines(files_.File("kdialog.args"));
  // The single filter argument holds both "pattern|label" entries separated by a newline, so Lines
  // splits it into args[4] and args[5].
  ASSERT_EQ(args.size(), 6u);  // the filter spans two lines
  EXPECT_EQ(args[2], "--getopenfilename");
  EXPECT_EQ(args[4], "*.png|PNG");
  EXPECT_EQ(args[5], "*.jpg|JPG");
}

TEST_F(PickImageFileTest, BrokenZenity_Pick_OwnPickerOpensAndTypedPathChosen) {
  // Exit 255 is not a cancel, so the built-in picker window opens instead.
  FakePicker("zenity", "", 255);
  // The hook acts only once the window titled 选择背景图片 is active. typed keeps it to one go: the path
  // is typed and Return pressed.
  sys_.SetIdleHook([this, typed = false]() mutable {
    const uint64_t active = sys_.ActiveWindow();
    if (typed || !active || sys_.Find(active)->Title() != "选择背景图片") return false;
    typed = true;
    sys_.TypeText(chosen_);
    sys_.PressKey(vk::kReturn);
    sys_.ReleaseKey(vk::kReturn);
    return true;
  });
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);
  EXPECT_TRUE(owner_->InputEnabled());
}

TEST_F(PickImageFileTest, NoPickerProgram_PickAndCancel_OwnPickerAnswersEmpty) {
  sys_.SetIdleHook([this] {
    const uint64_t active = sys_.ActiveWindow();
    HeadlessWindow* w = active ? sys_.Find(active) : nullptr;
    if (!w || w->Title() != "选择背景图片" || !w->IsVisible()) return false;
    const WinRect r = w->Bounds();
    // The offsets (252+60, 386+18) from the picker's corner land on its cancel button.
    sys_.Click(WinPoint{r.left + 252 + 60, r.top + 386 + 18});  // 取消
    return true;
  });
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), "");
}

// --- The desktop's file-chooser portal ------------------------------------------------------

class PortalPickTest : public PickImageFileTest {
 protected:
  // PATH holds the system folders only within these braces, long enough to start the private bus
  // daemon. A missing daemon skips the test.
  void SetUp() override {
    {
      // The fixture's PATH holds only the stand-in pickers.
      EnvGuard systemPath("PATH", "/usr/local/bin:/usr/bin:/bin");
      if (!bus_.Start()) GTEST_SKIP() << "dbus-daemon is not installed";
    }
    // A zenity that would answer /never is in place, so ZenityRan can show whether a portal pick
    // fell back to it.
    FakePicker("zenity", "/never", 0);
  }
  std::function<void()> Pump() {
    return [this] { sys_.RunUntilIdle(); };
  }
  bool ZenityRan() const { return std::filesystem::exists(files_.File("zenity.args")); }

  test::PrivateBus bus_;
};

TEST_F(PortalPickTest, PortalAnswers_Pick_ItsFileWithFiltersAndParentPassed) {
  test::PortalTestService portal(bus_.Address(), Pump(), 0, "file://" + chosen_);
  ASSERT_TRUE(portal.Ready());
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);
  ASSERT_EQ(portal.Requests().size(), 1u);
  const auto& request = portal.Requests()[0];
  // The parent is expected as "x11:" followed by the owner's window id in lowercase hex.
  char parent[32];
  std::snprintf(parent, sizeof parent, "x11:%llx",
                static_cast<unsigned long long>(owner_->Native()->Id()));
  EXPECT_EQ(request.parent, parent);
  EXPECT_EQ(request.title, "选择背景图片");
  EXPECT_EQ(request.filters,
            (std::vector<std::pair<std::string, std::string>>{{"PNG", "*.png"}, {"JPG", "*.jpg"}}));
  EXPECT_FALSE(ZenityRan());
  EXPECT_TRUE(owner_->InputEnabled());
}

TEST_F(PortalPickTest, PortalAnswers_CancelledOrNoLocalFile_EmptyAndNoOtherPicker) {
  const struct {
    const char* name;
    guint32 response;
    std::string uri;
  } cases[] = {{"cancelled", 1, ""},
               {"missing file", 0, "file://" + files_.File("gone.png")},
               {"remote", 0, "https://example.invalid/a.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::PortalTestService portal(bus_.Address(), Pump(), c.response, c.uri);
    ASSERT_TRUE(portal.Ready());
    EXPECT_EQ(PickImageFile(owner_.get(), kFilters), "");
    EXPECT_EQ(portal.Requests().size(), 1u);
    EXPECT_FALSE(ZenityRan());
  }
}

TEST_F(PortalPickTest, NoPortalOrPortalFails_Pick_DesktopPickerAsked) {
  FakePicker("zenity", chosen_ + "\n", 0);
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);  // nothing owns the portal's name
  EXPECT_TRUE(ZenityRan());
  // Removing the args file lets ZenityRan show whether the second pick ran zenity again.
  std::filesystem::remove(files_.File("zenity.args"));
  // Response 2 is taken as a portal failure, so zenity is asked after the portal's one request.
  test::PortalTestService failing(bus_.Address(), Pump(), 2, "");
  ASSERT_TRUE(failing.Ready());
  EXPECT_EQ(PickImageFile(owner_.get(), kFilters), chosen_);
  EXPECT_EQ(failing.Requests().size(), 1u);
  EXPECT_TRUE(ZenityRan());
}

// --- Our own picker ------------------------------------------------------------------------

class ImagePickerDlgTest : public PickImageFileTest {
 protected:
  ImagePickerDlgTest() {
    // The folder gets a nested subfolder, pictures with upper- and lower-case extensions, a text
    // file, a hidden picture, and a picture one level down.
    std::filesystem::create_directories(files_.File("sub/deeper"));
    files_.Write("B.JPG", "x");
    files_.Write("a.png", "x");
    files_.Write("notes.txt", "x");
    files_.Write(".hidden.png", "x");
    files_.Write("sub/inner.jpg", "x");
    picker_.reset(new ImagePickerDlg(sys_, kFilters));
    WindowParams params;
    params.title = "选择背景图片";
    EXPECT_TRUE(picker_->CreateNative(params));
    picker_->ShowHost(true);
    sys_.RunUntilIdle();
  }
  ~ImagePickerDlgTest() override { picker_->CloseHost(); }
  // Clicks the listed row `index`.
  void ClickRow(int index) {
    UIControl* list = picker_->FindById("filelist");
    UIRect r;
    list->WindowRect(&r);
    const WinRect b = picker_->Native()->Bounds();
    // List rows are 30 px tall and start 1 px below the list's top. The click lands 40 px in, at
    // the row's middle (15).
    sys_.Click(WinPoint{b.left + r.left + 40, b.top + r.top + 1 + 30 * index + 15});
    sys_.RunUntilIdle();
  }

  UIRefPtr<ImagePickerDlg> picker_;
};

TEST_F(ImagePickerDlgTest, Folder_Show_FoldersFirstThenMatchingPicturesByName) {
  ASSERT_TRUE(picker_->ShowFolder(files_.Path()));
  // Folders come first, with a trailing slash. Files are kept by extension regardless of case
  // (B.JPG stays), the hidden and .txt files are left out, and names sort ignoring case: a.png,
  // B.JPG, photo.png.
  EXPECT_EQ(picker_->ListedNames(),
            (std::vector<std::string>{"sub/", "a.png", "B.JPG", "photo.png"}));
  // A folder that does not exist returns false, and the shown folder stays as it was.
  EXPECT_FALSE(picker_->ShowFolder(files_.File("absent")));
  EXPECT_EQ(picker_->Folder(), files_.Path());
}

TEST_F(ImagePickerDlgTest, Rows_ClickFolderThenUp_NavigatesDownAndBack) {
  ASSERT_TRUE(picker_->ShowFolder(files_.Path()));
  ClickRow(0);  // sub/
  EXPECT_EQ(picker_->Folder(), files_.File("sub"));
  EXPECT_EQ(picker_->ListedNames(), (std::vector<std::string>{"deeper/", "inner.jpg"}));
  const WinRect b = picker_->Native()->Bounds();
  // Window point (20+38, 56+16) lies on the button that goes up one folder.
  sys_.Click(WinPoint{b.left + 20 + 38, b.top + 56 + 16});  // 上一级
  sys_.RunUntilIdle();
  EXPECT_EQ(picker_->Folder(), files_.Path());
}

TEST_F(ImagePickerDlgTest, FileRow_DoubleClick_ChoosesIt) {
  ASSERT_TRUE(picker_->ShowFolder(files_.Path()));
  ClickRow(1);  // a.png: a single click only fills the edit
  EXPECT_EQ(picker_->Chosen(), "");
  ClickRow(1);  // the second click within the double-click time
  EXPECT_EQ(picker_->Chosen(), files_.File("a.png"));
  // ModalResult 1 marks a confirmed choice.
  EXPECT_EQ(picker_->ModalResult(), 1);
}

TEST_F(ImagePickerDlgTest, TypedPaths_Open_FolderShownRelativeFileChosenJunkIgnored) {
  ASSERT_TRUE(picker_->ShowFolder(files_.Path()));
  // Typed text is taken relative to the shown folder: a folder name enters that folder, text that
  // names nothing is ignored, and ../a.png from sub picks the file in the parent folder.
  picker_->Open("sub");
  EXPECT_EQ(picker_->Folder(), files_.File("sub"));
  picker_->Open("no such thing");
  EXPECT_EQ(picker_->Chosen(), "");
  picker_->Open("../a.png");
  EXPECT_EQ(picker_->Chosen(), files_.File("a.png"));
}

}  // namespace
}  // namespace vr
