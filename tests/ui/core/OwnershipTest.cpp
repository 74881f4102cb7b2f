/*
 * Checks the reference counting and teardown order of UI controls. Probe subclasses of the layout,
 * the background renderer and the control override DeleteThis to append their name to a log the
 * test owns, and then delete themselves. Each test can therefore read from the log which objects
 * were freed and in what order. The tests cover adopting versus sharing a reference, what a
 * released control frees, replacing a layout or background, children that detach while being
 * destroyed, and a sibling removed while its parent is passing on a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/ControlRegistry.h"
#include "ui/core/UIControl.h"
#include "ui/core/UILayout.h"
#include "ui/core/UIMsg.h"
#include "ui/render/UIRender.h"

namespace vr {
namespace {

using Log = std::vector<std::string>;

// A layout and a background that write their end into a log.
class ProbeLayout : public UILayout {
 public:
  ProbeLayout(Log& log, std::string name) : UILayout(0, 0), log_(log), name_(std::move(name)) {}

 protected:
  // Runs when the last reference goes; the name is pushed before delete this, while the members
  // are still alive.
  void DeleteThis() override {
    log_.push_back(name_);
    delete this;
  }

 private:
  // Refers to a log owned by the test, so the log must outlive every probe that can still log from
  // DeleteThis.
  Log& log_;
  std::string name_;
};

class ProbeRender : public UIRender {
 public:
  ProbeRender(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Draw(UIControl*, UIGraphics&) override {}
  void SetProp(const std::string&, const std::string&) override {}

 protected:
  void DeleteThis() override {
    log_.push_back(name_);
    delete this;
  }

 private:
  Log& log_;
  std::string name_;
};

// A control that logs its end and can react to messages while the tree changes.
class ProbeControl : public UIControl {
 public:
  ProbeControl(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  using UIControl::SetBack;
  using UIControl::SetLayout;

  // The probe's reactions run first, and the message is then always forwarded to
  // UIControl::HandleMessage so base handling still happens.
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    if (msg == uimsg::kDestroy && removeSelfOnDestroy) RemoveSelf();
    if (msg == uimsg::kShowWindow && removeOnShow) {
      // removeOnShow is cleared before RemoveSelf, so a second kShowWindow cannot remove the same
      // sibling again through a stale pointer.
      UIControl* doomed = removeOnShow;
      removeOnShow = nullptr;
      doomed->RemoveSelf();
    }
    // Logged after any removal, so the expected log shows both siblings as shown before the
    // removed one is freed.
    if (msg == uimsg::kShowWindow) log_.push_back(name_ + " shown");
    return UIControl::HandleMessage(msg, wparam, lparam, result);
  }

  // When set, the control detaches itself from its parent while being destroyed, which changes the
  // child list during the parent's teardown.
  bool removeSelfOnDestroy = false;
  // Non-owning pointer to a sibling that is detached on the next kShowWindow.
  UIControl* removeOnShow = nullptr;

 protected:
  void DeleteThis() override {
    log_.push_back(name_);
    delete this;
  }

 private:
  Log& log_;
  std::string name_;
};

// AdoptRef takes over the creator's reference without adding one, while ShareRef adds one. The
// count goes 1, 2, 1, and the control is freed only when the adopted pointer leaves scope.
TEST(UIRef, AdoptAndShare_Hold_CountOneReferencePerHolder) {
  Log log;
  auto* control = new ProbeControl(log, "c");  // the creator's reference
  {
    UIRefPtr<UIControl> adopted = AdoptRef<UIControl>(control);
    EXPECT_EQ(control->RefCount(), 1);
    {
      UIRefPtr<UIControl> shared = ShareRef<UIControl>(control);
      EXPECT_EQ(control->RefCount(), 2);
    }
    EXPECT_EQ(control->RefCount(), 1);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, Log{"c"});
}

TEST(Teardown, LayoutAndBackground_ControlReleased_LayoutGoesFirst) {
  Log log;
  auto* control = new ProbeControl(log, "control");
  control->SetBack(new ProbeRender(log, "back"));
  control->SetLayout(new ProbeLayout(log, "layout"));
  // Drops the only reference; the layout and background are logged after the control because they
  // are released inside its delete.
  control->Release();
  // The count reaches zero first; the layout then goes before the background.
  EXPECT_EQ(log, (Log{"control", "layout", "back"}));
}

TEST(Teardown, NewLayoutAndBackground_Set_OldOnesReleasedOnceAtOnce) {
  Log log;
  // Each replacement releases the previous object at once, so after two sets of each, only the
  // first two are logged and the current ones stay alive.
  UIRefPtr<ProbeControl> control(new ProbeControl(log, "control"));
  control->SetBack(new ProbeRender(log, "back 1"));
  control->SetLayout(new ProbeLayout(log, "layout 1"));
  control->SetBack(new ProbeRender(log, "back 2"));
  control->SetLayout(new ProbeLayout(log, "layout 2"));
  EXPECT_EQ(log, (Log{"back 1", "layout 1"}));
  // A null layout releases the current one and leaves the control with none.
  control->SetLayout(nullptr);
  EXPECT_EQ(control->Layout(), nullptr);
  EXPECT_EQ(log, (Log{"back 1", "layout 1", "layout 2"}));
}

// Each child calls RemoveSelf while being destroyed; the expected log shows every child freed
// exactly once, in insertion order, despite the list changing during the walk.
TEST(Teardown, ChildrenRemovingThemselvesWhenDestroyed_ParentReleased_EachGoesOnceInOrder) {
  Log log;
  auto* parent = new ProbeControl(log, "parent");
  for (const char* name : {"a", "b", "c"}) {
    auto* child = new ProbeControl(log, name);
    child->removeSelfOnDestroy = true;
    parent->AddChild(child);
  }
  parent->Release();
  EXPECT_EQ(log, (Log{"parent", "a", "b", "c"}));
}

TEST(Tree, ChildHeldElsewhere_RemoveSelf_LeavesTreeAndLivesOn) {
  Log log;
  UIRefPtr<UIControl> root(new UIControl());
  auto* child = new ProbeControl(log, "child");
  root->AddChild(child);
  // The tree holds one reference and held another, so RemoveSelf drops only the tree's, and the
  // child lives until held.reset() releases the last one.
  UIRefPtr<UIControl> held = ShareRef<UIControl>(child);
  ASSERT_EQ(child->RefCount(), 2);

  child->RemoveSelf();
  EXPECT_TRUE(root->Children().empty());
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(child->RefCount(), 1);
  EXPECT_TRUE(log.empty());
  held.reset();
  EXPECT_EQ(log, Log{"child"});
}

TEST(Tree, SiblingRemovedWhileParentShows_ShowWindow_RemovedOneStillReachedThenFreed) {
  Log log;
  UIRefPtr<UIControl> root(new UIControl());
  auto* first = new ProbeControl(log, "first");
  auto* second = new ProbeControl(log, "second");
  root->AddChild(first);
  root->AddChild(second);
  // first removes second while handling the show message, before second has received it.
  first->removeOnShow = second;

  root->SendMsg(uimsg::kShowWindow, 1, 0);
  // The walk holds every child it started with, so the removed sibling still
  // hears the message and goes only once the walk lets go of it.
  EXPECT_EQ(log, (Log{"first shown", "second shown", "second"}));
  ASSERT_EQ(root->Children().size(), 1u);
  EXPECT_EQ(root->Children().front(), first);
}

TEST(Tree, Children_CopiedToVector_SnapshotInPaintOrder) {
  UIRefPtr<UIControl> root(new UIControl());
  auto* a = new UIControl();
  auto* b = new UIControl();
  root->AddChild(a);
  root->AddChild(b);
  // Copying Children() gives an independent vector. SendToBack reorders the live list to b, a, the
  // copy keeps a, b, and no copy adds a reference.
  const std::vector<UIControl*> snapshot = root->Children();
  EXPECT_EQ(snapshot, (std::vector<UIControl*>{a, b}));
  b->SendToBack();
  EXPECT_EQ(snapshot, (std::vector<UIControl*>{a, b}));
  EXPECT_EQ(std::vector<UIControl*>(root->Children()), (std::vector<UIControl*>{b, a}));
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(b->RefCount(), 1);
}

}  // namespace
}  // namespace vr
