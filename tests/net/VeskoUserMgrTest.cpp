/*
 * Tests how the local account's display name and picture are read and how the user manager reports
 * the desktop user. Folders gives each test a fresh home folder and icons folder, and Source
 * builds a LocalUserSource pointing at them, so file lookups touch only temporary folders. The
 * user-manager test drives the manager from GetIVeskoUserMgr through a recording delegate.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "net/LocalUser.h"
#include "net/VeskoUpdate.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::TempFolder;

struct Folders {
  TempFolder home, icons;
  LocalUserSource Source(const std::string& login, const std::string& gecos) const {
    LocalUserSource s;
    s.login = login;
    s.gecos = gecos;
    s.home = home.Path();
    s.accountsServiceIcons = icons.Path();
    return s;
  }
};

// The name is the first comma-separated field of gecos; a blank or empty one falls back to the
// login, and invalid UTF-8 is replaced, e.g. byte 0xff becomes EF BF BD.
TEST(LocalUser, FullNameInGecos_ReadLocalUser_ShowsFullName) {
  Folders f;
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "张三,Room 1,,")).name, "张三");
  EXPECT_EQ(ReadLocalUser(f.Source("zs", " ,,,")).name, "zs");
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "")).name, "zs");
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "bad\xff")).name, "bad\xEF\xBF\xBD");
}

// With neither file there is no avatar; a .face in home is used, and an icon named after the login
// in the icons folder wins over it.
TEST(LocalUser, IconAndFace_ReadLocalUser_PrefersAccountsServiceIcon) {
  Folders f;
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "")).avatarPath, "");
  const std::string face = f.home.Write(".face", "png");
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "")).avatarPath, face);
  const std::string icon = f.icons.Write("zs", "png");
  EXPECT_EQ(ReadLocalUser(f.Source("zs", "")).avatarPath, icon);
}

// A folder named after the login is not taken as the picture, and a login that climbs out with
// ".." finds nothing even though the file it points at exists.
TEST(LocalUser, OddLoginOrFolder_ReadLocalUser_TakesNoFileOutsideTheRules) {
  Folders f;
  std::filesystem::create_directory(f.icons.File("dir"));  // a folder is no picture
  EXPECT_EQ(ReadLocalUser(f.Source("dir", "")).avatarPath, "");
  f.home.Write("secret", "x");
  // "../<home folder name>/secret" would leave the icons folder.
  const std::string escape = "../" + std::filesystem::path(f.home.Path()).filename().string();
  EXPECT_EQ(ReadLocalUser(f.Source(escape, "")).avatarPath, "");
}

// Records the library's calls on the delegate.
class RecordingDel final : public IVeskoUserMgrDel {
 public:
  std::vector<std::string> calls;
  VeskoTextHandle GetConfigValue(const std::string&) override { return nullptr; }
  void OnUserStateChanged(int32_t state) override {
    calls.push_back("state " + std::to_string(state));
  }
  void OnPortraitChanged() override { calls.push_back("portrait"); }
};

// Setting the delegate at once reports state 3 and a portrait change; the nickname and avatar
// handles give the same text ReadLocalUser finds for the system user, each handle is released, and
// the manager is shut down.
TEST(VeskoUserMgr, NoAccountService_SetDelegate_ReportsDesktopUserSignedIn) {
  RecordingDel del;
  IVeskoUserMgr* mgr = GetIVeskoUserMgr();
  mgr->SetDelegate(&del);
  EXPECT_EQ(del.calls, (std::vector<std::string>{"state 3", "portrait"}));
  VeskoTextHandle nick = mgr->NicknameHandle();
  EXPECT_EQ(mgr->GetText(nick), ReadLocalUser(SystemUserSource()).name);
  EXPECT_FALSE(mgr->GetText(nick).empty());
  mgr->ReleaseText(nick);
  VeskoTextHandle avatar = mgr->AvatarHandle();
  EXPECT_EQ(mgr->GetText(avatar), ReadLocalUser(SystemUserSource()).avatarPath);
  mgr->ReleaseText(avatar);
  mgr->ShutdownUserMgr();
}

}  // namespace
}  // namespace vr
