#pragma once
#include <atomic>
#include <cstdint>

namespace vr {

// Base of every reference-counted framework object (controls, layouts,
// renderers). The count starts at 1: the creator owns the first reference and
// hands it over (to a parent, an attribute) or drops it with Release().
class UIRefObj {
 public:
  UIRefObj() = default;
  UIRefObj(const UIRefObj&) = delete;
  UIRefObj& operator=(const UIRefObj&) = delete;

  void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object through DeleteThis() when the last reference goes.
  void Release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) DeleteThis();
  }
  int32_t RefCount() const { return refs_.load(std::memory_order_relaxed); }

 protected:
  virtual ~UIRefObj() = default;
  virtual void DeleteThis() { delete this; }

 private:
  std::atomic<int32_t> refs_{1};
};

// Holds one reference for the lifetime of a scope.
template <typename T>
class UIRefHold {
 public:
  explicit UIRefHold(T* obj) : obj_(obj) {
    if (obj_) obj_->AddRef();
  }
  ~UIRefHold() {
    if (obj_) obj_->Release();
  }
  UIRefHold(const UIRefHold&) = delete;
  UIRefHold& operator=(const UIRefHold&) = delete;
  T* get() const { return obj_; }

 private:
  T* obj_;
};

// Owns exactly one reference: a parent's hold on its children, a control's on
// its layout and background, and any code that creates detached trees.
// Construction adopts; AdoptRef and ShareRef below say which at a call site.
template <typename T>
class UIRefPtr {
 public:
  UIRefPtr() = default;
  // Adopts the caller's reference.
  explicit UIRefPtr(T* adopted) : obj_(adopted) {}
  ~UIRefPtr() { reset(); }
  UIRefPtr(UIRefPtr&& o) noexcept : obj_(o.obj_) { o.obj_ = nullptr; }
  UIRefPtr& operator=(UIRefPtr&& o) noexcept {
    if (this != &o) {
      reset();
      obj_ = o.obj_;
      o.obj_ = nullptr;
    }
    return *this;
  }
  UIRefPtr(const UIRefPtr&) = delete;
  UIRefPtr& operator=(const UIRefPtr&) = delete;

  void reset(T* adopted = nullptr) {
    if (obj_) obj_->Release();
    obj_ = adopted;
  }
  // Hands the reference to the caller, who releases it from now on.
  T* release() {
    T* o = obj_;
    obj_ = nullptr;
    return o;
  }
  T* get() const { return obj_; }
  T* operator->() const { return obj_; }
  T& operator*() const { return *obj_; }
  explicit operator bool() const { return obj_ != nullptr; }

 private:
  T* obj_ = nullptr;
};

// Takes over a reference the caller owns (the first one of a new object, or
// one handed over by a function documented to do so); the count stays.
template <typename T>
UIRefPtr<T> AdoptRef(T* owned) {
  return UIRefPtr<T>(owned);
}

// Adds a reference of its own to an object somebody else keeps alive.
template <typename T>
UIRefPtr<T> ShareRef(T* object) {
  if (object) object->AddRef();
  return UIRefPtr<T>(object);
}

}  // namespace vr
