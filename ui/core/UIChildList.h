#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

#include "ui/core/UIRefObj.h"

namespace vr {

class UIControl;

// A control's children as plain pointers, in paint order (the last is on
// top). The parent owns one reference to each; this is only a view of that
// list, so code that changes the tree while walking it copies it first into
// a std::vector<UIControl*> (which holds no references).
class UIChildList {
 public:
  using Refs = std::vector<UIRefPtr<UIControl>>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = UIControl*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = UIControl*;

    iterator() = default;
    explicit iterator(Refs::const_iterator at) : at_(at) {}
    UIControl* operator*() const { return at_->get(); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator&) const = default;

   private:
    Refs::const_iterator at_;
  };

  explicit UIChildList(const Refs& refs) : refs_(&refs) {}

  iterator begin() const { return iterator(refs_->begin()); }
  iterator end() const { return iterator(refs_->end()); }
  size_t size() const { return refs_->size(); }
  bool empty() const { return refs_->empty(); }
  UIControl* operator[](size_t i) const { return (*refs_)[i].get(); }
  UIControl* front() const { return refs_->front().get(); }
  UIControl* back() const { return refs_->back().get(); }
  // A snapshot of the pointers as they are now.
  operator std::vector<UIControl*>() const { return std::vector<UIControl*>(begin(), end()); }

 private:
  const Refs* refs_;
};

}  // namespace vr
