#pragma once
#include <memory>
#include <optional>
#include <string>

#include "records/VaultKey.h"

namespace vr {

// Where a vault key can be kept outside the records file: the desktop's
// Secret Service (GNOME Keyring, KWallet, KeePassXC), unlocked with the
// user's session. Every call answers at once: nothing here asks the user
// (a locked collection counts as unavailable).
class VaultKeyStore {
 public:
  virtual ~VaultKeyStore() = default;
  // Stores `key` under `vaultId`; false when no unlocked store answered.
  [[nodiscard]] virtual bool Store(const std::string& vaultId, const VaultKey& key) = 0;
  // The key stored under `vaultId`; nullopt when the store, its collection
  // or the item is not there or is locked.
  virtual std::optional<VaultKey> Lookup(const std::string& vaultId) = 0;
  // Removes what is stored under `vaultId` (best effort).
  virtual void Forget(const std::string& vaultId) = 0;
};

// The session bus's Secret Service through libsecret.
std::unique_ptr<VaultKeyStore> OpenSecretServiceKeyStore();

}  // namespace vr
