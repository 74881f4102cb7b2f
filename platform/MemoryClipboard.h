#pragma once
#include "platform/Clipboard.h"

namespace vr {

// A clipboard that lives in this process only: the headless backend's, and
// the fallback where no system clipboard can be reached.
class MemoryClipboard final : public Clipboard {
 public:
  [[nodiscard]] bool SetText(const std::string& utf8) override;
  [[nodiscard]] bool SetSecretText(const std::string& utf8) override;
  // Whether the text now held came through SetSecretText.
  bool HoldsSecret() const { return secret_; }
  std::optional<std::string> GetText() override { return text_; }
  bool MayHaveText() override { return text_.has_value(); }
  void Clear() {
    text_.reset();
    secret_ = false;
  }

 private:
  std::optional<std::string> text_;
  bool secret_ = false;
};

}  // namespace vr
