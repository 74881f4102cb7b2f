#pragma once
#include <cstdint>
#include <string>

namespace vr {

// A saved password of the vault. `user` and `pass` hold the plain account
// and password only while the vault is open (empty otherwise); the records
// file and `sealedUser`/`sealedPass` hold them encrypted (records/VaultCipher.h),
// or, in a vault not yet opened since the old Base64 codec, in that codec.
struct PassData {
  std::string guid;
  std::string name;
  std::string user;
  std::string pass;
  std::string url;
  int32_t category = 0;    // the `class` column: 0 local, 1 internet, 2 private, 3 other
  std::string sealedUser;  // the `user` column as stored
  std::string sealedPass;  // the `pass` column as stored
};

}  // namespace vr
