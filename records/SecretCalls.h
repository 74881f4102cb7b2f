#pragma once
// libsecret (and libgcrypt under it) is opened when the keyring is first asked.
#include <libsecret/secret.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_SECRET_FUNCTIONS(X)        \
  X(secret_collection_for_alias_sync) \
  X(secret_collection_get_locked)     \
  X(secret_item_create_sync)          \
  X(secret_item_get_locked)           \
  X(secret_item_get_secret)           \
  X(secret_service_clear_sync)        \
  X(secret_service_get_type)          \
  X(secret_service_open_sync)         \
  X(secret_service_search_sync)       \
  X(secret_service_store_sync)        \
  X(secret_value_get)                 \
  X(secret_value_get_text)            \
  X(secret_value_new)                 \
  X(secret_value_unref)

// The table, TrySecret() (null if the library cannot be opened) and Secret().
VR_DECLARE_LATE_LIBRARY(Secret, SecretCalls, VR_SECRET_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_SECRET_TABLE
#define secret_collection_for_alias_sync (::vr::Secret().secret_collection_for_alias_sync)
#define secret_collection_get_locked (::vr::Secret().secret_collection_get_locked)
#define secret_item_create_sync (::vr::Secret().secret_item_create_sync)
#define secret_item_get_locked (::vr::Secret().secret_item_get_locked)
#define secret_item_get_secret (::vr::Secret().secret_item_get_secret)
#define secret_service_clear_sync (::vr::Secret().secret_service_clear_sync)
#define secret_service_get_type (::vr::Secret().secret_service_get_type)
#define secret_service_open_sync (::vr::Secret().secret_service_open_sync)
#define secret_service_search_sync (::vr::Secret().secret_service_search_sync)
#define secret_service_store_sync (::vr::Secret().secret_service_store_sync)
#define secret_value_get (::vr::Secret().secret_value_get)
#define secret_value_get_text (::vr::Secret().secret_value_get_text)
#define secret_value_new (::vr::Secret().secret_value_new)
#define secret_value_unref (::vr::Secret().secret_value_unref)
#endif
