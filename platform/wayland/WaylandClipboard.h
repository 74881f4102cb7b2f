#pragma once
#include <wayland-client.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/Clipboard.h"

namespace vr {

class WaylandWindowSystem;

// The clipboard of a Wayland seat (wl_data_device's selection). Our text is
// offered from a data source and written to whoever asks; another client's
// text is read through a pipe the compositor hands to its owner, waiting at
// most kTimeout (the owner may hang) and reading at most kMaxReadBytes.
// The compositor tells us the selection only while one of our surfaces has
// the keyboard, which is when an edit control pastes.
class WaylandClipboard final : public Clipboard {
 public:
  static constexpr size_t kMaxReadBytes = 64u << 20;
  static constexpr std::chrono::milliseconds kTimeout{2000};

  // Null when the compositor has no data device manager or no seat.
  static std::unique_ptr<WaylandClipboard> Create(WaylandWindowSystem& system);
  ~WaylandClipboard() override;
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  // --- Clipboard ---
  [[nodiscard]] bool SetText(const std::string& utf8) override { return Offer(utf8, false); }
  [[nodiscard]] bool SetSecretText(const std::string& utf8) override { return Offer(utf8, true); }
  std::optional<std::string> GetText() override;
  bool MayHaveText() override;

 private:
  WaylandClipboard(WaylandWindowSystem& system, wl_data_device* device);
  bool Offer(const std::string& utf8, bool secret);
  void DropSource();
  void ForgetOffer(wl_data_offer* offer);
  // The text type the selection's owner offers that we read best; empty
  // when it offers none.
  std::string TextTypeOfSelection() const;
  static void Send(int fd, const std::string& text);

  WaylandWindowSystem& system_;
  wl_data_device* device_;
  wl_data_source* source_ = nullptr;
  std::string owned_;                                       // what source_ gives
  std::map<wl_data_offer*, std::set<std::string>> offers_;  // and the types each offers
  wl_data_offer* selection_ = nullptr;
};

}  // namespace vr
