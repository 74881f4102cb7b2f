/*
 * Runs both sides of the seat's clipboard: text we own is offered through a data source and
 * written to each reader's pipe, and text another client owns is read from the offer the
 * compositor names as the selection. The data-device listener records each new offer in offers_
 * along with the types it announces, destroys offers that arrive with drags, and tracks the
 * current selection. ForgetOffer keeps offers_ and selection_ consistent when an offer goes. Offer
 * replaces any earlier source through DropSource, and the cancelled event drops ours when another
 * client takes the clipboard. Reads and writes both stop after kTimeout.
 */
#include "platform/wayland/WaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/UniqueFd.h"
#include "platform/wayland/WaylandWindowSystem.h"

namespace vr {
namespace {

// Best first; the last three are what X11 programs under XWayland offer.
const char* const kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                  "STRING"};
// Clipboard managers (KDE's, and those that follow it) keep no copy of a
// text offered with this type.
constexpr const char* kSecretHint = "x-kde-passwordManagerHint";

// Returns the milliseconds left for poll, clamped at zero once the deadline has passed;
// duration_cast truncates, so 0.4 ms left counts as 0 and is treated as expired.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::unique_ptr<WaylandClipboard> WaylandClipboard::Create(WaylandWindowSystem& system) {
  // The data device belongs to a seat and comes from the manager, so it cannot be made without
  // both.
  if (!system.DataDeviceManager() || !system.Seat()) return nullptr;
  wl_data_device* device =
      wl_data_device_manager_get_data_device(system.DataDeviceManager(), system.Seat());
  if (!device) return nullptr;
  return std::unique_ptr<WaylandClipboard>(new WaylandClipboard(system, device));
}

WaylandClipboard::WaylandClipboard(WaylandWindowSystem& system, wl_data_device* device)
    : system_(system), device_(device) {
  static const wl_data_device_listener kDevice = {
      // data_offer: a new offer; its types follow at once.
      [](void* d, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<WaylandClipboard*>(d);
        // operator[] inserts an empty type set, so the type events that follow find the offer;
        // type events for an offer not in the map are ignored.
        self->offers_[offer];
        static const wl_data_offer_listener kOffer = {
            [](void* d2, wl_data_offer* o, const char* type) {
              auto* me = static_cast<WaylandClipboard*>(d2);
              auto it = me->offers_.find(o);
              // Each type arrives in its own event, and the set drops any duplicates.
              if (it != me->offers_.end()) it->second.insert(type);
            },
            [](void*, wl_data_offer*, uint32_t) {}, [](void*, wl_data_offer*, uint32_t) {}};
        wl_data_offer_add_listener(offer, &kOffer, self);
      },
      // enter, leave, motion, drop: drags are not taken; their offers go.
      [](void* d, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
         wl_data_offer* offer) {
        // Only enter carries an offer, and a drag's offer is destroyed at once since nothing reads
        // it.
        if (offer) static_cast<WaylandClipboard*>(d)->ForgetOffer(offer);
      },
      [](void*, wl_data_device*) {},
      [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
      [](void*, wl_data_device*) {},
      // selection: the clipboard's new content (null: empty).
      [](void* d, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<WaylandClipboard*>(d);
        // The previous selection's offer is destroyed unless the compositor resends the same one;
        // a null offer leaves selection_ null.
        if (self->selection_ && self->selection_ != offer) self->ForgetOffer(self->selection_);
        self->selection_ = offer;
      }};
  // this is the listener data, so the clipboard must keep one address while the device lives;
  // copying is deleted and the destructor releases the device.
  wl_data_device_add_listener(device_, &kDevice, this);
}

WaylandClipboard::~WaylandClipboard() {
  // Order of teardown: our source first, then every offer still held, then the device itself,
  // which is released by request when the bound version supports it and otherwise only destroyed
  // on the client side.
  DropSource();
  while (!offers_.empty()) ForgetOffer(offers_.begin()->first);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device_)) >=
      WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
    wl_data_device_release(device_);
  else
    wl_data_device_destroy(device_);
  // Flushing sends the destroy requests now instead of leaving them for later traffic.
  system_.Flush();
}

void WaylandClipboard::ForgetOffer(wl_data_offer* offer) {
  // erase reports whether the offer was held, so an offer forgotten twice is destroyed only once.
  if (offers_.erase(offer)) wl_data_offer_destroy(offer);
  if (selection_ == offer) selection_ = nullptr;
}

void WaylandClipboard::DropSource() {
  if (source_) wl_data_source_destroy(source_);
  source_ = nullptr;
  owned_.clear();
}

// --- Ours ---------------------------------------------------------------------------

bool WaylandClipboard::Offer(const std::string& utf8, bool secret) {
  // Calling this again replaces the earlier offer, because the old source is destroyed and owned_
  // is cleared before the new text is stored.
  DropSource();
  source_ = wl_data_device_manager_create_data_source(system_.DataDeviceManager());
  if (!source_) return false;
  // owned_ is filled only once the source exists, so a failed create leaves it empty.
  owned_ = utf8;
  for (const char* type : kTextTypes) wl_data_source_offer(source_, type);
  // The hint type is added only for SetSecretText.
  if (secret) wl_data_source_offer(source_, kSecretHint);
  static const wl_data_source_listener kSource = {
      [](void*, wl_data_source*, const char*) {},
      // send: a reader wants the text through `fd`.
      [](void* d, wl_data_source*, const char* type, int32_t fd) {
        auto* self = static_cast<WaylandClipboard*>(d);
        // The fd is ours to close, and UniqueFd closes it when the lambda returns, which ends the
        // reader's stream.
        UniqueFd owned(fd);
        // A reader asking for the hint type receives a fixed marker and never the text.
        if (std::strcmp(type, kSecretHint) == 0)
          Send(fd, "secret");
        else
          Send(fd, self->owned_);
      },
      // cancelled: another owner took the clipboard.
      [](void* d, wl_data_source*) { static_cast<WaylandClipboard*>(d)->DropSource(); },
      [](void*, wl_data_source*) {}, [](void*, wl_data_source*) {},
      [](void*, wl_data_source*, uint32_t) {}};
  wl_data_source_add_listener(source_, &kSource, this);
  // Setting the selection needs the serial of a recent input event, which the window system
  // supplies.
  wl_data_device_set_selection(device_, source_, system_.InputSerial());
  system_.Flush();
  return true;
}

void WaylandClipboard::Send(int fd, const std::string& text) {
  // The reader may be slow or gone: the UI waits kTimeout at most, then the
  // reader gets what was written so far.
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;  // the reader closed its end
    pollfd p{fd, POLLOUT, 0};
    const int left = MillisecondsLeft(deadline);
    // The send ends when no time is left or when poll fails or times out, so a reader that drains
    // nothing keeps only what already fit in the pipe.
    if (left == 0 || poll(&p, 1, left) <= 0) return;
  }
}

// --- Theirs -------------------------------------------------------------------------

std::string WaylandClipboard::TextTypeOfSelection() const {
  if (!selection_) return {};
  auto it = offers_.find(selection_);
  if (it == offers_.end()) return {};
  // kTextTypes is walked in order of preference, so an owner offering both "text/plain" and
  // "UTF8_STRING" yields "UTF8_STRING".
  for (const char* type : kTextTypes)
    if (it->second.count(type)) return type;
  return {};
}

// This is true as soon as we own the clipboard or the selection offers a known text type; no text
// is read.
bool WaylandClipboard::MayHaveText() { return source_ || !TextTypeOfSelection().empty(); }

std::optional<std::string> WaylandClipboard::GetText() {
  // The send event for our own source is only dispatched after this function returns, so a read
  // through the compositor would only wait out kTimeout.
  if (source_) return owned_;
  const std::string type = TextTypeOfSelection();
  if (type.empty()) return std::nullopt;
  int ends[2];
  // O_CLOEXEC keeps both pipe ends out of any child process.
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  UniqueFd reader(ends[0]);
  UniqueFd writer(ends[1]);
  // The write end reaches the owner through the compositor, and the flush sends the request before
  // the wait begins.
  wl_data_offer_receive(selection_, type.c_str(), writer.get());
  system_.Flush();
  writer.reset();  // the owner holds its copy; the end of its text closes the pipe
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  char chunk[65536];
  for (;;) {
    pollfd p{reader.get(), POLLIN, 0};
    const int left = MillisecondsLeft(deadline);
    // On a timeout or a failure the partial text is dropped and nullopt is returned; text is
    // returned only at end of file or at the size cap.
    if (left == 0) return std::nullopt;
    const int ready = poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = read(reader.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
    // The text is capped at kMaxReadBytes: a 64 KiB chunk that takes the total past the cap is cut
    // back to exactly kMaxReadBytes.
    if (text.size() >= kMaxReadBytes) {
      text.resize(kMaxReadBytes);
      break;
    }
  }
  // An owner that closes at once gives an empty string, which differs from nullopt.
  return text;
}

}  // namespace vr
