/*
 * Renders the gallery's popups with the headless window system into PNGs under `dir`: a combo
 * box's drop-down list and its owner, a two-level skin menu, and a warning message box. Combo
 * steps are driven directly, with RunUntilIdle letting each change paint. The menu and the message
 * box block in loops of their own, so an idle hook drives each from inside, doing one step per
 * call counted by `step` and returning false after its last step. `ok` gathers every save's
 * result, so one failed picture doesn't stop the rest.
 */
#include "ui/gallery/GalleryPopups.h"

#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboListWidget.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/host/UIHostWnd.h"
#include "ui/menu/MenuLoader.h"

namespace vr {

bool RenderGalleryPopups(const std::string& dir) {
  HeadlessWindowSystem sys;
  UIRefPtr<UIHostWnd> owner(new UIHostWnd(sys, ""));
  WindowParams params;
  params.bounds = WinRect::FromXYWH(100, 100, 520, 320);
  // Without a native owner there is nothing to attach the popups to or photograph, so the whole
  // run fails.
  if (!owner->CreateNative(params)) return false;
  owner->SetAttribute("back", "clr:clr=#fff4f6f9");
  owner->ShowHost(true);
  // Lets the shown owner paint before anything is photographed.
  sys.RunUntilIdle();
  bool ok = true;

  auto* combo = new UIComboBox();
  owner->AddChild(combo);
  combo->SetAttribute("pos", "20,20,160,28");
  combo->SetAttribute("back", "img\\combo\\body.png");
  combo->SetAttribute("thumb", "img\\combo\\arrow.png");
  combo->SetAttribute("clr", "#ff60656f");
  combo->SetAttribute("font", "14");
  combo->SetAttribute("data", "北京|上海|广州|深圳|杭州|成都|武汉|西安|南京|重庆");
  combo->SetCurSel(2);
  combo->DropDown();
  sys.RunUntilIdle();
  // The list is saved only when the drop-down produced a popup with a native window; the owner
  // picture is taken either way.
  if (combo->Popup() && combo->Popup()->Native()) {
    // The save comes before `&& ok` so every save still runs after an earlier one failed.
    ok = sys.SaveScreenPng(combo->Popup()->Native()->Id(), dir + "/combo_list.png") && ok;
  }
  ok = sys.SaveScreenPng(owner->Native()->Id(), dir + "/combo.png") && ok;
  combo->CloseUp();
  sys.RunUntilIdle();

  // The menu: hover the sub-menu item, photograph both levels, then cancel.
  int step = 0;
  sys.SetIdleHook([&] {
    switch (step++) {
      case 0:
        // Moves the pointer to (240, 279), the same point the next step asks for the window under.
        sys.MoveMouse(WinPoint{240, 200 + 67 + 12});
        return true;
      case 1: {
        const uint64_t top = sys.WindowAt(WinPoint{240, 279});
        ok = sys.SaveScreenPng(top, dir + "/menu.png") && ok;
        // Walks right in 4-pixel steps along y 290 until the point leaves the top menu's window,
        // stopping at x 900; the window 8 pixels further on is saved as the sub-menu only when one
        // exists there and differs from the top menu.
        int x = 240;
        while (x < 900 && sys.WindowAt(WinPoint{x, 290}) == top) x += 4;
        if (const uint64_t sub = sys.WindowAt(WinPoint{x + 8, 290}); sub && sub != top) {
          ok = sys.SaveScreenPng(sub, dir + "/menu_sub.png") && ok;
        }
        // Two Escape presses, one for each of the two menu levels that were open.
        sys.PressKey(vk::kEscape);
        sys.PressKey(vk::kEscape);
        return true;
      }
      default:
        return false;
    }
  });
  MenuLoader loader;
  loader.SetCallback([](SkinMenu& menu) { menu.CheckItem(102, true); });
  // Blocks in the menu's own loop until the idle hook above cancels it.
  loader.TrackSkinMenu(owner.get(), 200, 200, "xml\\gallerymenu.xml");

  // The message box: photograph it, then press its close button.
  step = 0;
  sys.SetIdleHook([&] {
    if (step++ > 0) return false;
    const uint64_t box = sys.ActiveWindow();
    ok = sys.SaveScreenPng(box, dir + "/msgbox.png") && ok;
    if (HeadlessWindow* w = sys.Find(box)) {
      const WinRect r = w->Bounds();
      // Clicks 20 pixels in from the box's top-right corner: bounds with right 600 and top 150
      // give a click at (580, 170).
      sys.Click(WinPoint{r.right - 20, r.top + 20});
    }
    return true;
  });
  MsgBoxWarn(owner.get(), "确定要删除这条记录吗？", "取消|删除");
  sys.SetIdleHook(nullptr);
  owner->CloseHost();
  return ok;
}

}  // namespace vr
