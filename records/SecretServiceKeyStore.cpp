/*
 * Keeps vault keys in the desktop Secret Service through libsecret, behind the VaultKeyStore
 * interface. Every call opens a fresh connection with Open() and builds a one-entry attribute
 * table of the vault id under kSchema. It then creates, searches or clears the items that match.
 * The key travels as the Base64 text of its 32 bytes, and nothing here unlocks anything, so a
 * locked collection or item reads as failure.
 */
#include "records/SecretCalls.h"

#include <cstdio>

#include "records/VaultCipher.h"
#include "records/VaultKeyStore.h"

namespace vr {
namespace {

// Items carry the vault's random id, so two data folders keep two keys.
const SecretSchema kSchema = {
    "org.veskorili.Vault",
    SECRET_SCHEMA_NONE,
    {{"vault", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// The label given to the created item; lookups and removals match on the vault attribute only,
// never on this text.
constexpr char kLabel[] = "VeskoRiLi 密码管理 (vault key)";

template <class T>
struct GObjectFree {
  // Tolerates null so a GPtr can hold the result of a libsecret call that failed and returned
  // nothing.
  void operator()(T* p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectFree<T>>;

struct HashFree {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using Attributes = std::unique_ptr<GHashTable, HashFree>;

// The table has no free functions, so it owns neither key nor value; the value points into
// vaultId's buffer, which must outlive the table, as it does in each caller.
Attributes VaultAttributes(const std::string& vaultId) {
  Attributes attrs(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attrs.get(), const_cast<char*>("vault"), const_cast<char*>(vaultId.c_str()));
  return attrs;
}

// Reports the failure on stderr (its message names no secret) and frees it.
bool Failed(GError* error, const char* what) {
  // The error is freed only when one is set, so a caller can reuse the same GError* for its next
  // call after this returned false.
  if (!error) return false;
  std::fprintf(stderr, "vault: Secret Service %s: %s\n", what, error->message);
  g_error_free(error);
  return true;
}

class SecretServiceKeyStore final : public VaultKeyStore {
 public:
  bool Store(const std::string& vaultId, const VaultKey& key) override {
    GPtr<SecretService> service = Open();
    if (!service) return false;
    GError* error = nullptr;
    GPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (Failed(error, "default collection") || !collection) return false;
    // A locked collection would make the service ask the user for its
    // password; the vault then keeps its key under its code instead.
    if (secret_collection_get_locked(collection.get())) return false;
    std::string text = vault_cipher::ToBase64(
        std::string_view(reinterpret_cast<const char*>(key.Data()), VaultKey::kBytes));
    SecretValue* value = secret_value_new(text.c_str(), static_cast<gssize>(text.size()),
                                          "text/plain");  // copied into secure memory
    // Wiped right after secret_value_new, the only reader of this heap copy.
    WipeSecret(text);
    Attributes attrs = VaultAttributes(vaultId);
    // With SECRET_ITEM_CREATE_REPLACE an item already holding the same vault attribute is
    // replaced, so storing twice leaves one key per vault.
    GPtr<SecretItem> item(secret_item_create_sync(collection.get(), &kSchema, attrs.get(), kLabel,
                                                  value, SECRET_ITEM_CREATE_REPLACE, nullptr,
                                                  &error));
    secret_value_unref(value);
    return !Failed(error, "storing the vault key") && item;
  }

  std::optional<VaultKey> Lookup(const std::string& vaultId) override {
    GPtr<SecretService> service = Open();
    if (!service) return std::nullopt;
    GError* error = nullptr;
    Attributes attrs = VaultAttributes(vaultId);
    // No SECRET_SEARCH_UNLOCK: a locked item stays locked and answers nothing.
    GList* items = secret_service_search_sync(service.get(), &kSchema, attrs.get(),
                                              SECRET_SEARCH_LOAD_SECRETS, nullptr, &error);
    if (Failed(error, "looking up the vault key")) return std::nullopt;
    std::optional<VaultKey> key;
    // Stops at the first unlocked item whose text decodes to exactly 32 bytes; a malformed or
    // wrong-length value leaves key empty and the loop goes on.
    for (GList* it = items; it && !key; it = it->next) {
      auto* item = static_cast<SecretItem*>(it->data);
      if (secret_item_get_locked(item)) continue;
      // Filled because the search asked for SECRET_SEARCH_LOAD_SECRETS; null means no secret was
      // loaded for this item.
      SecretValue* value = secret_item_get_secret(item);
      if (!value) continue;
      gsize length = 0;
      const gchar* text = secret_value_get(value, &length);
      if (std::optional<std::string> bytes =
              vault_cipher::FromBase64(std::string_view(text, length))) {
        key = VaultKey::FromBytes(
            std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
        WipeSecret(*bytes);
      }
      secret_value_unref(value);
    }
    // Releases every item the search returned as well as the list itself.
    g_list_free_full(items, g_object_unref);
    return key;
  }

  void Forget(const std::string& vaultId) override {
    GPtr<SecretService> service = Open();
    if (!service) return;
    GError* error = nullptr;
    Attributes attrs = VaultAttributes(vaultId);
    // Removes every item of kSchema with this vault attribute; a failure is only reported.
    secret_service_clear_sync(service.get(), &kSchema, attrs.get(), nullptr, &error);
    (void)Failed(error, "removing a vault key");
  }

 private:
  // A connection of our own (not libsecret's shared one), closed after use.
  static GPtr<SecretService> Open() {
    GError* error = nullptr;
    // OPEN_SESSION sets up the session that secrets are transferred through, and LOAD_COLLECTIONS
    // loads the collection list when the connection opens.
    GPtr<SecretService> service(
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                 static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION |
                                                                 SECRET_SERVICE_LOAD_COLLECTIONS),
                                 nullptr, &error));
    if (error) {
      g_error_free(error);  // no session bus or no service: the code keeps the key
      return nullptr;
    }
    return service;
  }
};

}  // namespace

// Builds the store only; no connection is made until a method is called.
std::unique_ptr<VaultKeyStore> OpenSecretServiceKeyStore() {
  return std::make_unique<SecretServiceKeyStore>();
}

}  // namespace vr
