// The floor a month step is compared with (bench/compare_peers.py): a bare
// X11 window that paints a 6 × 7 month grid of 42 cells, each with a day
// number and a two-character Chinese day name, with Cairo and Pango into an
// image and pushes it with XPutImage. A wheel notch or click turns the month
// and repaints every cell; nothing else is drawn, cached or kept.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 645;
constexpr int kHeight = 400;
constexpr int kCols = 7;
constexpr int kRows = 6;

const char* const kDayNames[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
                                 "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六",
                                 "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三", "廿四",
                                 "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

void DrawText(cairo_t* cr, const char* text, const char* font, double x, double y, double w) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text, -1);
  pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// Paints the grid of month `month` (any number; it only shifts the first cell).
void Paint(cairo_surface_t* image, int month) {
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double cw = static_cast<double>(kWidth) / kCols;
  const double ch = static_cast<double>(kHeight) / kRows;
  const int first = (month * 3) % 7;
  for (int i = 0; i < kCols * kRows; ++i) {
    const double x = (i % kCols) * cw;
    const double y = (i / kCols) * ch;
    const int day = (i - first + 31) % 31 + 1;
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.98);
    cairo_rectangle(cr, x + 2, y + 2, cw - 4, ch - 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    DrawText(cr, std::to_string(day).c_str(), "Noto Sans CJK SC 15", x, y + 8, cw);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    DrawText(cr, kDayNames[(day + month) % 30], "Noto Sans CJK SC 9", x, y + 36, cw);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight,
                                      0, 0, WhitePixel(display, screen));
  XStoreName(display, window, "grid floor");
  const long pid = getpid();  // so that the measuring script finds the window
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, ExposureMask | ButtonPressMask | StructureNotifyMask);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XMapWindow(display, window);

  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  XImage* ximage = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                                kWidth, kHeight, 32, cairo_image_surface_get_stride(image));
  GC gc = XCreateGC(display, window, 0, nullptr);
  int month = 0;
  bool painted = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
      break;
    if (event.type == ButtonPress) {
      ++month;
      painted = false;
    }
    if ((event.type == Expose && event.xexpose.count == 0) || !painted) {
      if (event.type != Expose && event.type != ButtonPress) continue;
      if (!painted) Paint(image, month);
      painted = true;
      XPutImage(display, window, gc, ximage, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
  ximage->data = nullptr;  // owned by the Cairo surface
  XDestroyImage(ximage);
  cairo_surface_destroy(image);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
