#include "ui/core/LayoutPass.h"

#include "ui/core/UIControl.h"

namespace vr {

thread_local LayoutPass* LayoutPass::running_ = nullptr;

void LayoutPass::Add(UIControl* control) { order_.push_back(ShareRef(control)); }

void LayoutPass::Run() {
  for (const UIRefPtr<UIControl>& c : order_) pending_.insert(c.get());
  // A layout may build another tree (with a pass of its own): the outer pass
  // goes on afterwards; what the inner one laid out is laid out again.
  LayoutPass* const outer = running_;
  running_ = this;
  for (const UIRefPtr<UIControl>& c : order_) {
    if (pending_.erase(c.get()) > 0) c->Relayout();
  }
  running_ = outer;
  pending_.clear();
  order_.clear();
}

void LayoutPass::LaidOut(const UIControl* control) {
  if (running_) running_->pending_.erase(control);
}

}  // namespace vr
