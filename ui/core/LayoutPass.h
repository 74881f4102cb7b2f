#pragma once
#include <unordered_set>
#include <vector>

#include "ui/core/UIRefObj.h"

namespace vr {

class UIControl;

// Lays a newly built tree out once. The controls added are laid out in the
// order they were added (parents before their children), each unless it was
// laid out already during the pass: a parent's layout places its children,
// and a placement lays the placed control out. So a control deep in the tree
// is laid out once, not once for every ancestor.
class LayoutPass {
 public:
  LayoutPass() = default;
  LayoutPass(const LayoutPass&) = delete;
  LayoutPass& operator=(const LayoutPass&) = delete;

  // Keeps a reference until the pass has run.
  void Add(UIControl* control);
  void Run();

  // Told by a control whenever it is laid out (placed with SetPos, or
  // resized by SetPosDirect) while a pass runs on this thread.
  static void LaidOut(const UIControl* control);

 private:
  std::vector<UIRefPtr<UIControl>> order_;
  std::unordered_set<const UIControl*> pending_;
  static thread_local LayoutPass* running_;
};

}  // namespace vr
