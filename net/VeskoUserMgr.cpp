#include <mutex>

#include "net/LocalUser.h"
#include "net/VeskoUpdate.h"
#include "platform/OpenUrl.h"

namespace vr {

struct VeskoText {
  std::string text;
};

namespace {

// The account side of the library. There is no sign-in service of our own:
// the portrait shows the desktop user as a signed-in account (full name and
// picture), and the user centre is the configured site, opened in the
// browser. The delegate is called on the thread that sets it, the UI thread.
class VeskoUserMgr final : public IVeskoUserMgr {
 public:
  void SetDelegate(IVeskoUserMgrDel* del) override {
    del_ = del;
    if (!del_) return;
    user_ = ReadLocalUser(SystemUserSource());
    del_->OnUserStateChanged(kUserLoggedIn);
    del_->OnPortraitChanged();
  }
  VeskoTextHandle MakeString(const std::string& text) override { return new VeskoText{text}; }
  std::string GetText(VeskoTextHandle text) override { return text ? text->text : std::string(); }
  void ReleaseText(VeskoTextHandle text) override { delete text; }
  void OpenUserCenter(const std::string& address) override {
    (void)OpenUrl(address);  // http(s) only; the browser shows or not
  }
  void ShutdownUserMgr() override { del_ = nullptr; }
  VeskoTextHandle AvatarHandle() override { return MakeString(user_.avatarPath); }
  VeskoTextHandle NicknameHandle() override { return MakeString(user_.name); }

 private:
  IVeskoUserMgrDel* del_ = nullptr;
  LocalUser user_;
};

}  // namespace

IVeskoUserMgr* GetIVeskoUserMgr() {
  static VeskoUserMgr instance;
  return &instance;
}

}  // namespace vr
