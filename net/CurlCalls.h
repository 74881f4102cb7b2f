#pragma once
// libcurl (with TLS and what it brings) is opened at the first request or URL parse.
#include <curl/curl.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_CURL_FUNCTIONS(X) \
  X(curl_easy_cleanup)       \
  X(curl_easy_getinfo)       \
  X(curl_easy_init)          \
  X(curl_easy_perform)       \
  X(curl_easy_reset)         \
  X(curl_easy_setopt)        \
  X(curl_free)               \
  X(curl_global_init)        \
  X(curl_slist_append)       \
  X(curl_slist_free_all)     \
  X(curl_url)                \
  X(curl_url_cleanup)        \
  X(curl_url_get)            \
  X(curl_url_set)

// The table, TryCurl() (null if the library cannot be opened) and Curl().
VR_DECLARE_LATE_LIBRARY(Curl, CurlCalls, VR_CURL_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_CURL_TABLE
// curl.h wraps these two in macros of its own (type checks); the table's
// calls replace them.
#undef curl_easy_getinfo
#undef curl_easy_setopt
#define curl_easy_cleanup (::vr::Curl().curl_easy_cleanup)
#define curl_easy_getinfo (::vr::Curl().curl_easy_getinfo)
#define curl_easy_init (::vr::Curl().curl_easy_init)
#define curl_easy_perform (::vr::Curl().curl_easy_perform)
#define curl_easy_reset (::vr::Curl().curl_easy_reset)
#define curl_easy_setopt (::vr::Curl().curl_easy_setopt)
#define curl_free (::vr::Curl().curl_free)
#define curl_global_init (::vr::Curl().curl_global_init)
#define curl_slist_append (::vr::Curl().curl_slist_append)
#define curl_slist_free_all (::vr::Curl().curl_slist_free_all)
#define curl_url (::vr::Curl().curl_url)
#define curl_url_cleanup (::vr::Curl().curl_url_cleanup)
#define curl_url_get (::vr::Curl().curl_url_get)
#define curl_url_set (::vr::Curl().curl_url_set)
#endif
