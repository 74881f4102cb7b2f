/*
 * Defining VR_CURL_TABLE first stops the header from turning the curl names into table calls here.
 * BindAll tries every listed name, with Bind before && so one failure skips none.
 */
#define VR_CURL_TABLE
#include "net/CurlCalls.h"

namespace vr {
namespace {

LateLibrary gLibcurl(VR_LIBCURL_SONAME);
CurlCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_CURL_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const CurlCalls* TryCurl(std::string* error) {
  if (gLibcurl.Load(BindAll)) return &gCalls;
  if (error) *error = gLibcurl.Error();
  return nullptr;
}

const CurlCalls& Curl() {
  if (const CurlCalls* calls = TryCurl()) return *calls;
  LateLibraryMissing(gLibcurl);
}

}  // namespace vr
