// What one guess at the vault code costs: the Argon2id derivation that
// unwraps the vault key (no Secret Service) and the check of the code's hash
// (Secret Service mode), at the cost the program stores new locks with
// (kVaultKdfCost). Its figure is the price of each of the 10^6 codes in an
// offline search of a copied NoteMgr.db. Read the CPU column: on a busy
// machine the wall time also counts the waits for a core. Also the cost of sealing and opening
// one field, paid per entry when the vault opens.
#include <benchmark/benchmark.h>

#include <string>

#include "records/VaultCipher.h"
#include "records/VaultLock.h"

namespace {

void BM_WrongCodeGuess_CodeMode(benchmark::State& state) {
  auto key = vr::VaultKey::Random();
  auto lock = key ? vr::WrapKeyWithCode(*key, "271828", vr::kVaultKdfCost) : std::nullopt;
  if (!lock) {
    state.SkipWithError("no lock could be made");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(vr::UnwrapKey(*lock, "123456").has_value());
}
BENCHMARK(BM_WrongCodeGuess_CodeMode)->Unit(benchmark::kMillisecond);

void BM_WrongCodeGuess_SecretServiceMode(benchmark::State& state) {
  auto lock = vr::HashCodeForSecretService("bench", "271828", vr::kVaultKdfCost);
  if (!lock) {
    state.SkipWithError("no hash could be made");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(vr::LockCodeMatches(*lock, "123456"));
}
BENCHMARK(BM_WrongCodeGuess_SecretServiceMode)->Unit(benchmark::kMillisecond);

void BM_SealAndOpenField(benchmark::State& state) {
  auto key = vr::VaultKey::Random();
  if (!key) {
    state.SkipWithError("no key");
    return;
  }
  const std::string plain = "a password of twenty";
  for (auto _ : state) {
    const std::string sealed = vr::vault_cipher::Seal(*key, "PassRecord.pass/G", plain);
    benchmark::DoNotOptimize(vr::vault_cipher::Open(*key, "PassRecord.pass/G", sealed));
  }
}
BENCHMARK(BM_SealAndOpenField);

}  // namespace
