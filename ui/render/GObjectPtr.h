#pragma once
#include <glib-object.h>

#include <memory>

namespace vr {

// Sole owners for GLib memory: one GObject reference (Pango contexts, font
// maps and layouts, gdk-pixbuf loaders and iterators), or a block the
// library handed over to be released with g_free.

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct GFreeDeleter {
  void operator()(gpointer block) const { g_free(block); }
};
template <typename T>
using GMallocPtr = std::unique_ptr<T, GFreeDeleter>;

}  // namespace vr
