/*
 * Owns and reads the X11 CLIPBOARD selection through a hidden input-only window. OnEvent runs as
 * the window system's raw event filter: it answers SelectionRequests, drops ownership on
 * SelectionClear, and feeds INCR transfers on PropertyNotify deletions. Reading is synchronous:
 * GetText asks for a conversion and WaitFor takes only the matching events off Xlib's queue, each
 * wait bounded by kStepTimeout. Owned text is held twice: owned_ for local reads, and ownedShared_
 * shared with each transfer, so a transfer keeps its text after ownership changes.
 */
#include "platform/linux/X11Clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <string.h>

#include <algorithm>
#include <climits>

#include "platform/linux/X11ErrorTrap.h"
#include "platform/linux/X11Ptr.h"
#include "platform/linux/X11WindowSystem.h"

namespace vr {

namespace {

struct WaitKey {
  Window window;
  int type;
  Atom atom;
  int state;
};

// Atom and state are compared only for PropertyNotify; for other types only the window and type
// must match.
Bool MatchEvent(Display*, XEvent* ev, XPointer arg) {
  const WaitKey* k = reinterpret_cast<const WaitKey*>(arg);
  if (ev->type != k->type || ev->xany.window != k->window) return False;
  if (k->type == PropertyNotify)
    return ev->xproperty.atom == k->atom && ev->xproperty.state == k->state;
  return True;
}

}  // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::Create(X11WindowSystem& system) {
  Display* d = system.GetDisplay();
  // An unmapped input-only window: the selection's owner and the target of
  // conversions; it never shows.
  XSetWindowAttributes attrs{};
  attrs.event_mask = PropertyChangeMask;
  Window w = XCreateWindow(d, system.Root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                           CWEventMask, &attrs);
  if (!w) return nullptr;
  std::unique_ptr<X11Clipboard> clipboard(new X11Clipboard(system, w));
  X11Clipboard* self = clipboard.get();
  // The filter keeps a raw pointer to the clipboard; the destructor removes it first, before the
  // clipboard goes away.
  system.SetRawEventFilter([self](XEvent& ev) { return self->OnEvent(ev); });
  return clipboard;
}

X11Clipboard::X11Clipboard(X11WindowSystem& system, Window window)
    : system_(system), display_(system.GetDisplay()), window_(window) {
  // Interned in one round trip; the order of these names must match the assignments below.
  const char* names[] = {"CLIPBOARD",     "UTF8_STRING",    "TARGETS",
                         "TIMESTAMP",     "INCR",           "text/plain;charset=utf-8",
                         "_VR_CLIPBOARD", "_VR_TIME_PROBE", "x-kde-passwordManagerHint"};
  Atom atoms[std::size(names)];
  XInternAtoms(display_, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
               atoms);
  clipboard_ = atoms[0];
  utf8_ = atoms[1];
  targets_ = atoms[2];
  timestamp_ = atoms[3];
  incr_ = atoms[4];
  textPlain_ = atoms[5];
  property_ = atoms[6];
  timeProbe_ = atoms[7];
  passwordHint_ = atoms[8];
}

X11Clipboard::~X11Clipboard() {
  system_.SetRawEventFilter(nullptr);
  for (const Transfer& t : transfers_) XSelectInput(display_, t.requestor, NoEventMask);
  // Ownership is given up only if it is still ours, at the time it was taken, so a newer owner is
  // not cleared.
  if (owned_ && XGetSelectionOwner(display_, clipboard_) == window_) {
    XSetSelectionOwner(display_, clipboard_, None, ownedSince_);
  }
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

// --- Waiting on our own window ---------------------------------------------------------

bool X11Clipboard::WaitFor(int type, Atom atom, int state, XEvent* out) {
  WaitKey key{window_, type, atom, state};
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  // Flushed first, so the requests this wait depends on have reached the server.
  XFlush(display_);
  for (;;) {
    // Only the awaited event leaves the queue; everything else stays for the
    // window system's loop.
    if (XCheckIfEvent(display_, out, &MatchEvent, reinterpret_cast<XPointer>(&key))) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is rounded down to milliseconds; at zero or below the wait gives up.
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    // poll only wakes the loop when the connection has data; the event check above is then
    // repeated.
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

Time X11Clipboard::ServerTime() {
  // A zero-length append changes nothing but makes the server report the
  // current time in a PropertyNotify.
  XChangeProperty(display_, window_, timeProbe_, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent ev;
  // On timeout CurrentTime is used instead of a server timestamp.
  if (!WaitFor(PropertyNotify, timeProbe_, PropertyNewValue, &ev)) return CurrentTime;
  return ev.xproperty.time;
}

// --- Owning ----------------------------------------------------------------------------

bool X11Clipboard::SetText(const std::string& utf8) { return Own(utf8, false); }

bool X11Clipboard::SetSecretText(const std::string& utf8) { return Own(utf8, true); }

// A password held for other clients does not stay behind in freed memory.
void X11Clipboard::ForgetOwned() {
  // Only the secret text is wiped before it is released.
  if (owned_ && ownedSecret_) explicit_bzero(owned_->data(), owned_->size());
  owned_.reset();
  ownedShared_.reset();  // a transfer in progress keeps its own reference
  ownedSecret_ = false;
}

bool X11Clipboard::Own(const std::string& utf8, bool secret) {
  const Time t = ServerTime();
  XSetSelectionOwner(display_, clipboard_, window_, t);
  // The owner is read back because the server may not have given the selection; on failure the
  // previously owned text stays.
  if (XGetSelectionOwner(display_, clipboard_) != window_) return false;
  ForgetOwned();
  owned_ = utf8;
  ownedShared_ = std::make_shared<const std::string>(utf8);
  ownedSince_ = t;
  ownedSecret_ = secret;
  return true;
}

bool X11Clipboard::MayHaveText() {
  return owned_.has_value() || XGetSelectionOwner(display_, clipboard_) != None;
}

bool X11Clipboard::OnEvent(XEvent& ev) {
  switch (ev.type) {
    case SelectionRequest:
      // Returning true means the event was consumed and the window system does not process it
      // further.
      if (ev.xselectionrequest.owner != window_) return false;
      AnswerRequest(ev.xselectionrequest);
      return true;
    case SelectionClear:
      if (ev.xselectionclear.window != window_) return false;
      if (ev.xselectionclear.selection == clipboard_) {
        ForgetOwned();
      }
      return true;
    case PropertyNotify:
      // Property changes on our own window are swallowed. WaitFor takes the ones it needs off the
      // queue itself.
      if (ev.xproperty.window == window_) return true;
      if (ev.xproperty.state == PropertyDelete) {
        for (const Transfer& t : transfers_) {
          if (t.requestor == ev.xproperty.window && t.property == ev.xproperty.atom) {
            ContinueTransfer(ev.xproperty);
            return true;
          }
        }
      }
      return false;
    case DestroyNotify:
      for (const Transfer& t : transfers_) {
        if (t.requestor == ev.xdestroywindow.window) {
          DropTransfersTo(t.requestor);
          return true;
        }
      }
      return false;
    default:
      return ev.xany.window == window_;
  }
}

void X11Clipboard::AnswerRequest(const XSelectionRequestEvent& req) {
  // Obsolete clients name no property: the target doubles as one.
  const Atom property = req.property == None ? req.target : req.property;
  bool ok = false;
  {
    X11ErrorTrap trap(display_);  // the requestor may be gone already
    // Requests are refused for another selection, when nothing is owned, or when they are timed
    // before we took ownership.
    ok = req.selection == clipboard_ && ownedShared_ &&
         (req.time == CurrentTime || req.time >= ownedSince_) && ServeProperty(req, property);
    // The sync makes errors from writing to the requestor show up inside the trap; such an error
    // turns the answer into a refusal.
    XSync(display_, False);
    if (trap.Failed()) ok = false;
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display_;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  // A refused request is answered with property None.
  reply.xselection.property = ok ? property : None;
  reply.xselection.time = req.time;
  X11ErrorTrap trap(display_);
  XSendEvent(display_, req.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

bool X11Clipboard::ServeProperty(const XSelectionRequestEvent& req, Atom property) {
  if (req.target == targets_) {
    // KDE's hint, honoured by Klipper and other clipboard managers: a
    // password is not kept in their history.
    const Atom offered[] = {targets_, timestamp_, utf8_, textPlain_, passwordHint_};
    // The password hint is the last entry, so a non-secret owner offers four targets instead of
    // five.
    const int count = static_cast<int>(std::size(offered)) - (ownedSecret_ ? 0 : 1);
    XChangeProperty(display_, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), count);
    return true;
  }
  if (req.target == passwordHint_) {
    if (!ownedSecret_) return false;
    static constexpr char kSecret[] = "secret";
    XChangeProperty(display_, req.requestor, property, passwordHint_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kSecret),
                    static_cast<int>(sizeof kSecret - 1));
    return true;
  }
  if (req.target == timestamp_) {
    // Format-32 data is passed to Xlib as an array of long, whatever the width of long.
    const long t = static_cast<long>(ownedSince_);
    XChangeProperty(display_, req.requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&t), 1);
    return true;
  }
  if (req.target != utf8_ && req.target != textPlain_) return false;
  const std::string& text = *ownedShared_;
  // Text of at most kChunkBytes goes in one property, typed as the target that was asked for.
  if (text.size() <= kChunkBytes) {
    XChangeProperty(display_, req.requestor, property, req.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    return true;
  }
  // INCR: announce the size; each deletion of the property by the requestor
  // asks for the next chunk (ContinueTransfer), a zero-length one ends it.
  DropTransfersTo(req.requestor);
  // PropertyChangeMask reports the requestor's deletions; StructureNotifyMask reports its
  // DestroyNotify.
  XSelectInput(display_, req.requestor, PropertyChangeMask | StructureNotifyMask);
  const long size = static_cast<long>(text.size());
  XChangeProperty(display_, req.requestor, property, incr_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  transfers_.push_back(Transfer{req.requestor, property, ownedShared_, 0});
  return true;
}

void X11Clipboard::ContinueTransfer(const XPropertyEvent& p) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
    return t.requestor == p.window && t.property == p.atom;
  });
  if (it == transfers_.end()) return;
  const std::string& data = *it->data;
  // For text of two and a half chunks, the sends are full, full, half, then 0 bytes; the empty one
  // ends the transfer.
  const size_t n = std::min(kChunkBytes, data.size() - it->offset);
  X11ErrorTrap trap(display_);
  XChangeProperty(display_, it->requestor, it->property, utf8_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data() + it->offset),
                  static_cast<int>(n));
  it->offset += n;
  XSync(display_, False);
  // The transfer also ends when the requestor can no longer be written to; selection of its events
  // is then stopped.
  if (n == 0 || trap.Failed()) {
    const Window requestor = it->requestor;
    transfers_.erase(it);
    XSelectInput(display_, requestor, NoEventMask);
  }
  XFlush(display_);
}

void X11Clipboard::DropTransfersTo(Window requestor) {
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                  [&](const Transfer& t) { return t.requestor == requestor; }),
                   transfers_.end());
}

// --- Reading ---------------------------------------------------------------------------

bool X11Clipboard::ReadProperty(std::string* out, Atom* type) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* returned = nullptr;
  // Reading with delete tells an INCR owner to send the next chunk.
  const int status = XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True,
                                        AnyPropertyType, type, &format, &count, &after, &returned);
  XFreePtr<unsigned char> data(returned);
  if (status != Success) return false;
  if (data && format == 8) {
    // Bytes beyond kMaxReadBytes in total are dropped. For example, when out already holds
    // kMaxReadBytes, room is 0 and nothing is appended.
    const size_t room = kMaxReadBytes > out->size() ? kMaxReadBytes - out->size() : 0;
    out->append(reinterpret_cast<const char*>(data.get()), std::min<size_t>(count, room));
  }
  // A missing property still counts as success, with type None.
  return true;
}

std::optional<std::string> X11Clipboard::GetText() {
  const Window owner = XGetSelectionOwner(display_, clipboard_);
  if (owner == None) return std::nullopt;
  // When we own the selection, the text is served from memory without a round trip through the
  // server.
  if (owner == window_ && owned_) return owned_;
  // The property is deleted first, so old data is never read as the answer.
  XDeleteProperty(display_, window_, property_);
  XConvertSelection(display_, clipboard_, utf8_, property_, window_, CurrentTime);
  XEvent ev;
  // A property of None means the owner refused the conversion.
  if (!WaitFor(SelectionNotify, None, 0, &ev) || ev.xselection.property == None)
    return std::nullopt;
  // The owner's writing of the answer was reported before the answer itself;
  // that report must not count as the first INCR chunk below.
  WaitKey stale{window_, PropertyNotify, property_, PropertyNewValue};
  XEvent old;
  while (XCheckIfEvent(display_, &old, &MatchEvent, reinterpret_cast<XPointer>(&stale))) {
  }
  std::string text;
  Atom type = None;
  if (!ReadProperty(&text, &type)) return std::nullopt;
  // For INCR the first read, which held only the size, is discarded; each later read deletes the
  // property and so asks for the next chunk.
  if (type == incr_) {
    text.clear();
    for (;;) {
      if (!WaitFor(PropertyNotify, property_, PropertyNewValue, &ev)) return std::nullopt;
      const size_t before = text.size();
      Atom chunkType = None;
      if (!ReadProperty(&text, &chunkType)) return std::nullopt;
      if (chunkType == None) continue;   // not written yet
      if (text.size() == before) break;  // the empty chunk ends it (or the read limit was reached)
    }
  } else if (type != utf8_ && type != textPlain_) {
    return std::nullopt;
  }
  return text;
}

}  // namespace vr
