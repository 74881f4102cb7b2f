// The gallery as a real X11 window on a private Xvfb: it maps, takes a
// synthetic click, paints, and its pixels on the server are not blank.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

using Clock = std::chrono::steady_clock;
// Every wait in this file ends after this bound: the line reader, the SIGTERM reaper and WaitFor.
// A hung gallery therefore fails the test instead of stalling it.
constexpr std::chrono::seconds kWatchdog{
    20};  // bound for every wait; a healthy run needs well under 1 s

const std::string kGallery = std::string(VR_BIN_DIR) + "/veskorili-gallery";

// The gallery process with its stdout on a pipe.
class GalleryProcess {
 public:
  // The child sends its stdout into the pipe, points DISPLAY at the private server and execs the
  // gallery in window mode. The parent keeps only the read end. started_ is taken before fork, so
  // the printed timing includes process creation.
  GalleryProcess(const std::string& display) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      setenv("DISPLAY", display.c_str(), 1);
      execl(kGallery.c_str(), kGallery.c_str(), "--window", static_cast<char*>(nullptr));
      // _exit rather than exit, so a failed exec does not run the forked copy's atexit handlers or
      // flush the test's duplicated stdio buffers.
      _exit(127);
    }
    // Closing the parent's write end lets read return 0 once the child's stdout closes. Without
    // it, WaitLine could only end by the watchdog.
    close(fds[1]);
    out_ = fds[0];
  }
  // A process already reaped by Terminate is not signalled again. Otherwise SIGKILL plus waitpid
  // leave no zombie behind.
  ~GalleryProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The first output line starting with `prefix`, or "" when none came in time.
  std::string WaitLine(const std::string& prefix) {
    const auto end = Clock::now() + kWatchdog;
    for (;;) {
      size_t nl;
      // Complete lines already buffered are consumed before reading more, and lines without the
      // prefix are discarded. For example, with "window 300 200\nframe 12\n" buffered and prefix
      // "frame ", the first line is dropped and the second returned. So callers must ask in the
      // order the gallery prints.
      while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (line.rfind(prefix, 0) == 0) return line;
      }
      if (Clock::now() >= end) return "";
      pollfd p{out_, POLLIN, 0};
      // The 50 ms poll keeps the deadline checked about twenty times a second while the child is
      // silent.
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t n = read(out_, buf, sizeof buf);
      // End of file (the child closed stdout) or a read error ends the wait with "".
      if (n <= 0) return "";
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }

  // Exit status after SIGTERM, -1 when it did not end in time.
  int Terminate() {
    kill(pid_, SIGTERM);
    const auto end = Clock::now() + kWatchdog;
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A signal death maps to 128 plus the signal, so a gallery killed outright by SIGTERM
        // yields 143, not the 0 the test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    // exited_ stays false here, so the destructor still SIGKILLs the process.
    return -1;
  }
  Clock::time_point Started() const { return started_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string buffer_;
  Clock::time_point started_;
};

std::string WindowName(Display* d, Window w) {
  char* name = nullptr;
  std::string out;
  if (XFetchName(d, w, &name) && name) out = name;
  if (name) XFree(name);
  return out;
}

// The viewable top-level window with that name, 0 when none.
Window FindViewable(Display* d, const std::string& name) {
  // Only direct children of the root are examined; deeper windows are never matched.
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
        WindowName(d, children[i]) == name) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

bool WaitFor(const std::function<bool()>& done) { return test::SleepUntil(done, kWatchdog); }

// Distinct colours in the window as the server holds it; optionally saved.
size_t DistinctColours(Display* d, Window w, int width, int height, const char* pngPath) {
  XImage* img = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!img) return 0;
  std::set<uint32_t> colours;
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Only the low 24 bits are kept, so pixels differing only in the top byte count as one
      // colour and the PNG gets plain RGB.
      const uint32_t p = static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFFu;
      colours.insert(p);
      // Rows are addressed by cairo's stride, which may exceed width × 4.
      reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] = p;
    }
  }
  // Required after writing the surface's memory directly and before cairo reads it to encode the
  // PNG.
  cairo_surface_mark_dirty(png);
  if (pngPath) cairo_surface_write_to_png(png, pngPath);
  cairo_surface_destroy(png);
  XDestroyImage(img);
  return colours.size();
}

TEST(GallerySmoke, GalleryWindow_UnderXvfb_MapsTakesClickAndPaints) {
  if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  std::string error;
  auto server = test::XvfbServer::Start(&error);
  ASSERT_NE(server, nullptr) << error;
  Display* d = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(d, nullptr);

  GalleryProcess gallery(server->DisplayName());
  int docWidth = 0, docHeight = 0;
  // "window" must be awaited before "frame": WaitLine drops the lines it skips.
  const std::string size = gallery.WaitLine("window ");
  ASSERT_EQ(std::sscanf(size.c_str(), "window %d %d", &docWidth, &docHeight), 2) << size;
  const std::string frame = gallery.WaitLine("frame ");
  ASSERT_FALSE(frame.empty()) << "no frame reported";
  Window w = 0;
  // w is assigned inside the predicate, so after success it holds the found window.
  ASSERT_TRUE(WaitFor([&] { return (w = FindViewable(d, "veskorili-gallery")) != 0; }));
  const auto mapped = Clock::now();
  XWindowAttributes attrs;
  ASSERT_TRUE(XGetWindowAttributes(d, w, &attrs));
  EXPECT_EQ(attrs.width, docWidth);  // the window takes the document root's size
  EXPECT_EQ(attrs.height, docHeight);

  // A press on the window's first row reaches a control of the tree.
  int x = 0, y = 0;
  Window child = 0;
  // XTest motion takes screen coordinates, so window-local (40,25) is translated against the root
  // first.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 40, 25, &x, &y, &child);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
  const std::string press = gallery.WaitLine("press ");
  // The gallery's report must start with the same window-local coordinates, showing the press
  // arrived unshifted.
  EXPECT_EQ(press.rfind("press 40 25 ", 0), 0u) << press;

  // When this variable is unset, no PNG is written; the colours are counted either way.
  const char* shot = std::getenv("VR_GALLERY_SCREENSHOT");
  EXPECT_GT(DistinctColours(d, w, attrs.width, attrs.height, shot), 20u)
      << "the window looks blank";
  std::printf(
      "gallery: %s (process start to first frame on screen, ms); mapped seen after %.1f ms\n",
      frame.c_str() + 6,
      std::chrono::duration<double, std::milli>(mapped - gallery.Started()).count());

  EXPECT_EQ(gallery.Terminate(), 0) << "SIGTERM must end the window loop cleanly";
  XCloseDisplay(d);
}

}  // namespace
}  // namespace vr
