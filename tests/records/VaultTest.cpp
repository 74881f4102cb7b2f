/*
 * Tests the vault encryption of the records file end to end. The field cipher seals a value under
 * a key and a place string made of column and row. Lock rows either wrap that key with a code or
 * point to a Secret Service entry. NoteMgr opens, closes, re-codes and migrates a vault. Several
 * tests feed every byte of the data folder, or of stderr, to SecretScan, which looks for entries
 * and codes in plain, UTF-16 and Base64 forms. Each VaultTest gets a fresh temp folder and records
 * file, and WriteOldVault must run before Open when a test needs a file in the old codec.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "RecordsTestSupport.h"
#include "platform/CoreDumps.h"
#include "records/NoteMgr.h"
#include "records/StoredTextCodec.h"
#include "records/VaultCipher.h"
#include "records/VaultKeyStore.h"
#include "records/VaultLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestKeyring.h"

namespace vr {
namespace {

using test::RawDb;
namespace fs = std::filesystem;

// ------------------------------------------------------------- the field cipher

TEST(VaultCipher, Seal_OpenedOnlyWithItsKeyAndPlace) {
  // Seals one value under one key and place, then checks that Open gives the text back only for
  // that exact key and place. Another key, another column, another row guid, a changed symbol, a
  // truncated text or a value in the old StoredTextCodec form each give an empty result.
  auto key = VaultKey::Random();
  auto other = VaultKey::Random();
  ASSERT_TRUE(key && other);
  const std::string plain = "pa$$ 密码 \n end";
  const std::string sealed = vault_cipher::Seal(*key, "PassRecord.pass/G1", plain);
  ASSERT_TRUE(vault_cipher::IsSealed(sealed));
  EXPECT_EQ(sealed.find("pa$$"), std::string::npos);
  EXPECT_NE(sealed, vault_cipher::Seal(*key, "PassRecord.pass/G1", plain)) << "a fresh nonce";
  EXPECT_EQ(vault_cipher::Open(*key, "PassRecord.pass/G1", sealed), plain);
  EXPECT_FALSE(vault_cipher::Open(*other, "PassRecord.pass/G1", sealed));
  EXPECT_FALSE(vault_cipher::Open(*key, "PassRecord.user/G1", sealed)) << "another column";
  EXPECT_FALSE(vault_cipher::Open(*key, "PassRecord.pass/G2", sealed)) << "another row";
  std::string flipped = sealed;
  // The middle symbol always changes: an 'A' becomes 'B' and any other symbol becomes 'A'.
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(vault_cipher::Open(*key, "PassRecord.pass/G1", flipped));
  EXPECT_FALSE(vault_cipher::Open(*key, "PassRecord.pass/G1", sealed.substr(0, 20)));
  EXPECT_FALSE(vault_cipher::Open(*key, "PassRecord.pass/G1", StoredTextCodec::Encode(plain)));
  // An empty value is not refused: it seals and opens back to the empty string.
  EXPECT_EQ(vault_cipher::Open(*key, "c", vault_cipher::Seal(*key, "c", "")), "");
}

// ------------------------------------------------------------- the lock row

TEST(VaultLock, CodeLock_FormatParse_RightCodeUnwrapsWrongDoesNot) {
  auto key = VaultKey::Random();
  ASSERT_TRUE(key);
  // A key wrapped with a code the caller chose is not flagged defaultCode.
  auto lock = WrapKeyWithCode(*key, "271828", CheapestKdfCost());
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->defaultCode);
  // The test checks the row after a format and parse round trip, not the struct that came out of
  // the wrap.
  const LockRow parsed = ParseLockRow(FormatLockRow(*lock));
  ASSERT_EQ(parsed.kind, LockRow::Kind::kCode);
  auto unwrapped = UnwrapKey(parsed, "271828");
  ASSERT_TRUE(unwrapped);
  EXPECT_EQ(std::memcmp(unwrapped->Data(), key->Data(), VaultKey::kBytes), 0);
  // The wrong codes include the empty code and the right code with one extra digit, so a prefix of
  // the stored code does not count as a match.
  for (const char* wrong : {"271829", "", "480915", "2718280"})
    EXPECT_FALSE(UnwrapKey(parsed, wrong)) << wrong;
  EXPECT_TRUE(LockCodeMatches(parsed, "271828"));
  EXPECT_FALSE(LockCodeMatches(parsed, "480915"));
}

TEST(VaultLock, StoredTexts_Parse_KindsAndRefusals) {
  const KdfCost cheap = CheapestKdfCost();
  // This row form stores a vault id and something derived from the code, not a wrapped key; once
  // parsed it reports defaultCode true for this code and still matches only that code.
  auto ring = HashCodeForSecretService("abc123", "480915", cheap);
  ASSERT_TRUE(ring);
  const LockRow r = ParseLockRow(FormatLockRow(*ring));
  EXPECT_EQ(r.kind, LockRow::Kind::kSecretService);
  EXPECT_EQ(r.vaultId, "abc123");
  EXPECT_TRUE(r.defaultCode);
  EXPECT_TRUE(LockCodeMatches(r, "480915"));
  EXPECT_FALSE(LockCodeMatches(r, "480916"));

  // No stored text, or an encoded empty text, means the vault has no lock at all.
  EXPECT_EQ(ParseLockRow(std::nullopt).kind, LockRow::Kind::kNone);
  EXPECT_EQ(ParseLockRow(StoredTextCodec::Encode("")).kind, LockRow::Kind::kNone);
  // A text without the vr1 prefix is read as a code in the old codec and matched against its
  // decoded text.
  const LockRow legacy = ParseLockRow(StoredTextCodec::Encode("135790"));
  EXPECT_EQ(legacy.kind, LockRow::Kind::kLegacy);
  EXPECT_FALSE(legacy.defaultCode);
  EXPECT_TRUE(LockCodeMatches(legacy, "135790"));
  // A later or damaged format opens with no code and is not taken for the old codec.
  for (const char* odd : {"vr1:", "vr1:code:c:1:8192:AAAA:AAAA", "vr1:code:c:99999:8192::",
                          "vr1:code:c:1:99999999999999:AAAAAAAAAAAAAAAAAAAAAA==:AAAA", "vr2:x"}) {
    const LockRow row = ParseLockRow(std::string(odd));
    // Rows starting with "vr2:" fall through to the old codec reading rather than the code kind.
    if (std::string_view(odd).substr(0, 4) == "vr2:") {
      EXPECT_EQ(row.kind, LockRow::Kind::kLegacy) << "not ours: read as the old codec";
      continue;
    }
    // Any "vr1:" text stays the code kind, even with missing fields or out-of-range cost numbers,
    // and then matches no code, not even the empty one.
    EXPECT_EQ(row.kind, LockRow::Kind::kCode) << odd;
    EXPECT_FALSE(LockCodeMatches(row, "480915")) << odd;
    EXPECT_FALSE(LockCodeMatches(row, "")) << odd;
  }
}

// ------------------------------------------------------------- what the data folder gives away

// Every place in `bytes` a secret could be read by the decodings we know:
// plain UTF-8, UTF-16 (both orders), and inside any run of Base64 symbols
// decoded with the standard alphabet or ours, at every alignment.
class SecretScan {
 public:
  // Takes its own copy of the bytes so a scan can outlive the buffer it was built from.
  explicit SecretScan(std::string bytes) : bytes_(std::move(bytes)) {}

  // Where `secret` shows; empty when nowhere.
  std::string Find(const std::string& secret) const {
    // The result names the first encoding that reveals the secret. Base64 hits carry the first
    // four symbols of the alphabet, which tells the two alphabets apart.
    if (PlainHit(secret)) return "plain";
    for (bool bigEndian : {false, true})
      if (bytes_.find(Utf16(secret, bigEndian)) != std::string::npos) return "UTF-16";
    for (const std::string_view alphabet :
         {std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
          StoredTextCodec::kAlphabet}) {
      // Every run is decoded from each of its first four symbols. A run that starts in the middle
      // of a four-symbol group is still decoded on its group boundaries at one of these shifts.
      for (const std::string& run : Base64Runs(alphabet))
        for (size_t shift = 0; shift < 4; ++shift)
          if (Decode(run.substr(std::min(shift, run.size())), alphabet).find(secret) !=
              std::string::npos)
            return "Base64 " + std::string(alphabet.substr(0, 4));
    }
    return {};
  }

 private:
  // The standard Base64 symbols without '=', which marks the end of a run.
  static bool IsSymbol(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
  }
  // A plain hit counts unless it sits inside a long Base64 run (ciphertext
  // whose symbols happen to spell a short digit code).
  bool PlainHit(const std::string& secret) const {
    // Each occurrence is widened to the symbol run around it. For example, "271828" inside
    // "ab271828cd" sits in a 10-symbol run and counts as a hit, but inside a 40-symbol ciphertext
    // run it is ignored.
    for (size_t at = bytes_.find(secret); at != std::string::npos;
         at = bytes_.find(secret, at + 1)) {
      size_t from = at, to = at + secret.size();
      while (from > 0 && IsSymbol(bytes_[from - 1])) --from;
      while (to < bytes_.size() && IsSymbol(bytes_[to])) ++to;
      if (to - from < 24) return true;
    }
    return false;
  }
  // Writes two bytes per code point and drops anything above 0xFFFF, so only BMP texts are encoded
  // correctly.
  static std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out;
    for (char32_t c : CodePoints(utf8)) {
      const char lo = static_cast<char>(c & 0xff), hi = static_cast<char>(c >> 8);
      out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
  }
  // A '\0' is appended so the last run is flushed. CR and LF do not end a run, so line-wrapped
  // Base64 stays whole. Runs under 8 symbols are dropped.
  std::vector<std::string> Base64Runs(std::string_view alphabet) const {
    std::vector<std::string> runs;
    std::string run;
    for (char c : bytes_ + '\0') {
      if (alphabet.find(c) != std::string_view::npos && c != '\0') {
        run += c;
      } else if (c != '\r' && c != '\n') {
        if (run.size() >= 8) runs.push_back(run);
        run.clear();
      }
    }
    return runs;
  }
  // Each symbol adds 6 bits, and a byte is emitted whenever 8 or more are pending. Four symbols
  // give three bytes, while two symbols give one byte with 4 bits left over and discarded. Bits
  // shifted off the top of `value` are never needed, since only the newest pending bits are read.
  static std::string Decode(std::string_view run, std::string_view alphabet) {
    std::string out;
    unsigned bits = 0, value = 0;
    for (char c : run) {
      value = (value << 6) | static_cast<unsigned>(alphabet.find(c));
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out += static_cast<char>((value >> bits) & 0xff);
      }
    }
    return out;
  }
  // UTF-8 to code points (the texts used here are all in the BMP).
  static std::u32string CodePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      const int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
      char32_t cp = len == 1 ? c : c & (0x3f >> (len - 1));
      for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
      out += cp;
      i += len;
    }
    return out;
  }

  std::string bytes_;
};

// Concatenates every regular file under the folder, recursively, with a newline after each, so one
// SecretScan covers the database, its journal and any other file.
std::string EveryFileIn(const std::string& folder) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    all += '\n';
  }
  return all;
}

// Each entry is a guid plus literal name, user and password. Between them the three entries mix
// Chinese, spaces and symbols, so they differ in how each encoding represents them.
struct Entry {
  const char *guid, *name, *user, *pass;
};
constexpr Entry kEntries[] = {
    {"G1", "工作邮箱", "zhang.wei@corp.cn", "Mail#2025!xyz"},
    {"G2", "QQ", "号码10086123", "密码qq_pass!77"},
    {"G3", "银行", "carol-the-saver", "Bank$778 with spaces"},
};

// Builds a PassData from an Entry by copying its four fields one by one.
PassData ToPass(const Entry& e) {
  PassData p;
  p.guid = e.guid;
  p.name = e.name;
  p.user = e.user;
  p.pass = e.pass;
  return p;
}

class VaultTest : public ::testing::Test {
 protected:
  // Every manager gets the cheapest KDF cost before loading. A failed load is recorded with
  // EXPECT, not ASSERT, so the manager is still returned.
  std::unique_ptr<NoteMgr> Open(VaultKeyStore* keys = nullptr) {
    auto mgr = std::make_unique<NoteMgr>(clock, keys);
    mgr->SetKdfCost(CheapestKdfCost());
    EXPECT_EQ(mgr->LoadFile(path).status, OpenStatus::Opened);
    return mgr;
  }
  // A records file as the program wrote it before the vault was encrypted.
  void WriteOldVault(const std::string& code, int extraEntries = 0) {
    { auto init = Open(); }
    // The scoped Open above lets NoteMgr create the file and its tables, and it is closed before
    // RawDb writes rows behind its back.
    RawDb raw(path);
    ASSERT_TRUE(raw.Exec("BEGIN"));
    // Writes user and password in the old StoredTextCodec form, exactly as the old format kept
    // them. The extra rows get guids X0, X1 and so on, with texts "user<n>" and "pass<n>".
    for (const Entry& e : kEntries)
      ASSERT_TRUE(raw.Exec(std::string("insert into PassRecord VALUES('") + e.guid + "','" +
                           e.name + "','" + StoredTextCodec::Encode(e.user) + "','" +
                           StoredTextCodec::Encode(e.pass) + "','',1)"));
    for (int i = 0; i < extraEntries; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_TRUE(raw.Exec("insert into PassRecord VALUES('X" + n + "','x','" +
                           StoredTextCodec::Encode("user" + n) + "','" +
                           StoredTextCodec::Encode("pass" + n) + "','',0)"));
    }
    // The lock row holds the code in the old codec, so ParseLockRow reads it as the legacy kind.
    ASSERT_TRUE(
        raw.Exec("insert into LockRecord VALUES('" + StoredTextCodec::Encode(code) + "','admin')"));
    ASSERT_TRUE(raw.Exec("COMMIT"));
  }
  void ExpectEntriesPlain(const NoteMgr& mgr) {
    for (const Entry& e : kEntries) {
      PassData* p = mgr.FindPass(ToPass(e));
      ASSERT_NE(p, nullptr) << e.guid;
      EXPECT_EQ(p->user, e.user);
      EXPECT_EQ(p->pass, e.pass);
      EXPECT_EQ(p->name, e.name);
    }
  }
  // At least one entry is required so that an empty list cannot pass the check without testing
  // anything.
  void ExpectNothingDecrypted(const NoteMgr& mgr) {
    ASSERT_FALSE(mgr.Passes().empty());
    for (const auto& p : mgr.Passes()) {
      EXPECT_EQ(p->user, "") << p->guid;
      EXPECT_EQ(p->pass, "") << p->guid;
    }
  }
  // Nothing of the entries or `code` is readable anywhere in the folder.
  void ExpectNoSecretIn(const std::string& folder, const std::string& code) {
    const SecretScan scan(EveryFileIn(folder));
    for (const Entry& e : kEntries)
      for (const char* secret : {e.user, e.pass}) EXPECT_EQ(scan.Find(secret), "") << secret;
    EXPECT_EQ(scan.Find(code), "") << code;
  }

  // Each fixture owns a fresh temp folder, so every test starts from a missing records file.
  test::TempFolder tmp;
  std::string path = tmp.File("NoteMgr.db");
  // A fixed clock gives every manager the same time.
  ManualClock clock{MakeTimeRecord(2024, 3, 15, 10, 0, 0)};
};

// Exercises adds, a password change and its undo, and a code change. Old values and the old code
// have all passed through the file, and the copied folder must reveal none of them.
TEST_F(VaultTest, SavedEntries_CopyOfDataFolder_HoldsNoSecretInAnyKnownEncoding) {
  {
    auto mgr = Open();
    ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
    for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
    PassData changed = ToPass(kEntries[0]);
    changed.pass = "Mail#2026!xyz";
    ASSERT_TRUE(mgr->UpdatePass(changed));
    ASSERT_TRUE(mgr->UpdatePass(ToPass(kEntries[0])));
    ASSERT_TRUE(mgr->SetLockCode("271828"));
    // The scan itself finds what it looks for.
    const std::string inOurCodec = StoredTextCodec::Encode("x" + std::string(kEntries[1].pass));
    ASSERT_NE(SecretScan(inOurCodec).Find(kEntries[1].pass), "");
    mgr->CloseVault();
  }
  // The copy is made after the manager is destroyed, so it holds what is left on disk with no open
  // connection.
  const test::TempFolder copy;
  fs::copy(tmp.Path(), copy.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ExpectNoSecretIn(copy.Path(), "271828");
  // The intermediate password, replaced before the code change, must be gone from the folder as
  // well.
  EXPECT_EQ(SecretScan(EveryFileIn(copy.Path())).Find("Mail#2026!xyz"), "");
}

TEST_F(VaultTest, WrongCode_OpenVault_DecryptsNothingAndChangesNothing) {
  {
    auto mgr = Open();
    ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
    for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
    ASSERT_TRUE(mgr->SetLockCode("271828"));
    EXPECT_FALSE(mgr->IsDefaultLockCode());
    mgr->CloseVault();
    // Closing the vault clears every decrypted user and password in memory, and AddPass is then
    // refused.
    ExpectNothingDecrypted(*mgr);
    EXPECT_FALSE(mgr->AddPass(ToPass({"G9", "n", "u", "p"}))) << "closed: nothing stored";
  }
  // A snapshot of the sealed rows, used to show that failed openings write nothing.
  const auto before = RawDb(path).Rows("SELECT * FROM PassRecord");
  auto mgr = Open();
  EXPECT_FALSE(mgr->IsDefaultLockCode());
  // The wrong codes include the code the vault was first opened with, which no longer opens it
  // after SetLockCode.
  for (const char* wrong : {"480915", "271829", "", "000000"}) {
    EXPECT_EQ(mgr->OpenVault(wrong), NoteMgr::VaultResult::kWrongCode) << wrong;
    ExpectNothingDecrypted(*mgr);
    EXPECT_FALSE(mgr->VaultOpen());
  }
  EXPECT_EQ(RawDb(path).Rows("SELECT * FROM PassRecord"), before);
  EXPECT_EQ(mgr->OpenVault("271828"), NoteMgr::VaultResult::kOpened);
  ExpectEntriesPlain(*mgr);
}

// Changing the code must leave every sealed entry row identical and replace only the single lock
// row, because the same key is wrapped again under the new code.
TEST_F(VaultTest, CodeChange_SetLockCode_RewrapsTheKeyOnly) {
  auto mgr = Open();
  ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  EXPECT_TRUE(mgr->IsDefaultLockCode());
  for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
  RawDb raw(path);
  const auto entries = raw.Rows("SELECT * FROM PassRecord");
  const std::string lock = raw.One("SELECT lockpass FROM LockRecord");
  ASSERT_TRUE(mgr->SetLockCode("314159"));
  EXPECT_EQ(raw.Rows("SELECT * FROM PassRecord"), entries);
  EXPECT_NE(raw.One("SELECT lockpass FROM LockRecord"), lock);
  EXPECT_EQ(raw.One("SELECT count(*) FROM LockRecord"), "1");
  // The first manager is released before the reopen so the new one loads the file on its own.
  mgr.reset();
  auto again = Open();
  EXPECT_EQ(again->OpenVault("480915"), NoteMgr::VaultResult::kWrongCode);
  EXPECT_EQ(again->OpenVault("314159"), NoteMgr::VaultResult::kOpened);
  ExpectEntriesPlain(*again);
}

// Opening the vault turns process dumpability off, and closing it turns dumpability back on.
TEST_F(VaultTest, OpenVault_WhileOpen_ProcessNotDumpableUntilClosed) {
  auto mgr = Open();
  ASSERT_TRUE(IsDumpable());
  ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  EXPECT_FALSE(IsDumpable());
  mgr->CloseVault();
  EXPECT_TRUE(IsDumpable());
}

// Sends this process's stderr to a file for the guard's life.
class StderrToFile {
 public:
  // stderr is flushed first so earlier buffered output reaches the real stderr. fd 2 is saved with
  // dup and then pointed at the new 0600 file.
  explicit StderrToFile(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrToFile() { Restore(); }
  // Restores fd 2 at most once, since saved_ becomes -1, but rereads the file on every call, so
  // the destructor after an explicit Restore does nothing harmful.
  std::string Restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// Provokes two logged failures, a value that no longer decrypts and an update the database
// refuses, and then requires that stderr names neither secrets nor the new password.
TEST_F(VaultTest, FailuresReported_Stderr_NamesNoSecret) {
  StderrToFile err(tmp.File("stderr.txt"));
  {
    auto mgr = Open();
    ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
    for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
    RawDb raw(path);
    // A value moved into another row no longer opens there.
    ASSERT_TRUE(
        raw.Exec("UPDATE PassRecord SET pass=(SELECT pass FROM PassRecord WHERE guid='G2') WHERE "
                 "guid='G1'"));
    // The trigger aborts every update of PassRecord, so UpdatePass fails at the database.
    ASSERT_TRUE(
        raw.Exec("CREATE TRIGGER full BEFORE UPDATE ON PassRecord BEGIN "
                 "SELECT RAISE(ABORT,'disk full'); END"));
    PassData changed = ToPass(kEntries[2]);
    changed.pass = "Changed$Secret99";
    EXPECT_FALSE(mgr->UpdatePass(changed));
  }
  auto mgr = Open();
  ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  // The refused value is shown as empty while the other rows still decrypt.
  EXPECT_EQ(mgr->FindPass(ToPass(kEntries[0]))->pass, "") << "moved value refused";
  EXPECT_EQ(mgr->FindPass(ToPass(kEntries[1]))->pass, kEntries[1].pass);
  const std::string log = err.Restore();
  EXPECT_NE(log.find("updating a password entry failed"), std::string::npos) << log;
  EXPECT_NE(log.find("could not be decrypted"), std::string::npos) << log;
  const SecretScan scan(log);
  for (const Entry& e : kEntries)
    for (const char* secret : {e.user, e.pass}) EXPECT_EQ(scan.Find(secret), "") << secret;
  EXPECT_EQ(scan.Find("Changed$Secret99"), "");
}

// ------------------------------------------------------------- the vault of the old codec

TEST_F(VaultTest, OldCodecVault_FirstOpening_SameEntriesThenEncrypted) {
  // A file written in the old codec lists its entries before any code is given. Only the old code
  // opens it, and that first opening seals every field and the lock row.
  WriteOldVault("135790");
  {
    auto mgr = Open();
    ASSERT_EQ(mgr->Passes().size(), std::size(kEntries));
    EXPECT_FALSE(mgr->IsDefaultLockCode());
    ExpectNothingDecrypted(*mgr);
    EXPECT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kWrongCode);
    // Until the right code is given, the rows keep their old-codec form.
    EXPECT_EQ(RawDb(path).One("SELECT user FROM PassRecord WHERE guid='G1'"),
              StoredTextCodec::Encode(kEntries[0].user));
    ASSERT_EQ(mgr->OpenVault("135790"), NoteMgr::VaultResult::kOpened);
    ExpectEntriesPlain(*mgr);
    EXPECT_EQ(mgr->VaultKeyMode(), NoteMgr::KeyMode::kCode);
  }
  // Checked after the manager is gone, so what is on disk is examined rather than what is in
  // memory.
  RawDb raw(path);
  for (const auto& row : raw.Rows("SELECT user,pass FROM PassRecord"))
    for (const std::string& field : row) EXPECT_TRUE(vault_cipher::IsSealed(field)) << field;
  EXPECT_TRUE(vault_cipher::IsSealed(raw.One("SELECT lockpass FROM LockRecord")));
  // The old texts are gone from the file too, not only from its rows.
  ExpectNoSecretIn(tmp.Path(), "135790");
  auto again = Open();
  ASSERT_EQ(again->OpenVault("135790"), NoteMgr::VaultResult::kOpened);
  ExpectEntriesPlain(*again);
}

// The child opens (and so encrypts) the old vault and then waits to be
// killed; it says "R" just before and "D" once the opening returned.
[[noreturn]] void OpenInChild(const std::string& path, int reportFd) {
  // Runs in a forked child and reports failures only through exit codes 2, 3 and 4. _exit skips
  // the parent's atexit handlers and stdio buffers copied by fork, and pause keeps the child alive
  // until the parent kills it.
  ManualClock clock(MakeTimeRecord(2024, 3, 15, 10, 0, 0));
  NoteMgr mgr(clock);
  mgr.SetKdfCost(CheapestKdfCost());
  if (mgr.LoadFile(path).status != OpenStatus::Opened) _exit(2);
  if (write(reportFd, "R", 1) != 1) _exit(3);
  if (mgr.OpenVault("135790") != NoteMgr::VaultResult::kOpened) _exit(4);
  if (write(reportFd, "D", 1) != 1) _exit(3);
  for (;;) pause();
}

// Kills a child that is encrypting an old vault at later and later moments, then checks each time
// that the file still opens with the old code and every one of its 403 entries. Only a kill inside
// the transaction is required; a kill after it only ends the loop early.
TEST_F(VaultTest, OldCodecVault_KilledWhileEncrypting_StillOpensWithEveryEntry) {
  bool interrupted = false, finished = false;
  for (int attempt = 0; attempt < 80 && !(interrupted && finished); ++attempt) {
    fs::remove(path);
    // The 400 extra rows make the encrypting transaction long enough for a kill to land inside it.
    WriteOldVault("135790", 400);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Flushing before fork keeps buffered output from being written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      OpenInChild(path, fds[1]);
    }
    close(fds[1]);
    char said = 0;
    // The parent waits for "R" so it does not kill the child before the opening has started.
    ASSERT_EQ(read(fds[0], &said, 1), 1);
    ASSERT_EQ(said, 'R');
    // Kill ever later into the encryption, until one kill lands in its
    // transaction and one comes after it.
    std::this_thread::sleep_for(std::chrono::microseconds(250 * attempt * attempt));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A "D" written before the kill is still in the pipe after the child has died.
    const bool done = read(fds[0], &said, 1) == 1;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    // A non-empty rollback journal beside the file shows that the kill landed inside the
    // encrypting transaction.
    const bool hotJournal = fs::exists(path + "-journal") && fs::file_size(path + "-journal") > 0;
    interrupted |= hotJournal;
    finished |= done;

    auto mgr = Open();
    ASSERT_EQ(mgr->Passes().size(), std::size(kEntries) + 400);
    ASSERT_EQ(mgr->OpenVault("135790"), NoteMgr::VaultResult::kOpened) << "attempt " << attempt;
    ExpectEntriesPlain(*mgr);
    EXPECT_EQ(mgr->FindPass(ToPass({"X399", "", "", ""}))->pass, "pass399");
  }
  EXPECT_TRUE(interrupted) << "no kill landed inside the encrypting transaction";
}

// ------------------------------------------------------------- where the key lives

using test::TestKeyring;

// With a working keyring, the key is stored there and the lock row keeps no wrapped key. After the
// keyring stops, the right code gives kKeyUnavailable rather than kWrongCode.
TEST_F(VaultTest, SecretServiceUnlocked_FirstOpening_KeyInKeyringNotInFile) {
  TestKeyring keyring;
  if (!keyring.Start()) GTEST_SKIP() << "gnome-keyring-daemon or dbus-daemon missing";
  const std::unique_ptr<VaultKeyStore> keys = OpenSecretServiceKeyStore();
  {
    // The daemon needs a moment to claim its name: open as soon as it answers.
    auto mgr = Open(keys.get());
    // A probe key is stored repeatedly, for up to 15 s, until the store accepts it, and is then
    // removed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    auto probe = VaultKey::Random();
    while (!keys->Store("probe", *probe) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    keys->Forget("probe");
    ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
    EXPECT_EQ(mgr->VaultKeyMode(), NoteMgr::KeyMode::kSecretService);
    for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
    ASSERT_TRUE(mgr->SetLockCode("271828"));
  }
  const LockRow lock = ParseLockRow(RawDb(path).One("SELECT lockpass FROM LockRecord"));
  EXPECT_EQ(lock.kind, LockRow::Kind::kSecretService);
  EXPECT_TRUE(lock.wrappedKey.empty());
  ExpectNoSecretIn(tmp.Path(), "271828");
  {
    auto mgr = Open(keys.get());
    EXPECT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kWrongCode);
    ExpectNothingDecrypted(*mgr);
    ASSERT_EQ(mgr->OpenVault("271828"), NoteMgr::VaultResult::kOpened);
    ExpectEntriesPlain(*mgr);
  }
  // Without the keyring the right code opens nothing: the file alone never holds the key.
  keyring.Stop();
  auto mgr = Open(keys.get());
  EXPECT_EQ(mgr->OpenVault("271828"), NoteMgr::VaultResult::kKeyUnavailable);
  ExpectNothingDecrypted(*mgr);
  EXPECT_FALSE(mgr->VaultOpen());
}

// A private bus that has no service files cannot start a Secret Service, so the first opening
// falls back to wrapping the key with the code.
TEST_F(VaultTest, NoSecretService_FirstOpening_KeyWrappedByTheCode) {
  test::PrivateBus bus;
  if (!bus.Start(test::PrivateBus::Services::kNoServiceFiles)) GTEST_SKIP() << "no dbus-daemon";
  const std::unique_ptr<VaultKeyStore> keys = OpenSecretServiceKeyStore();
  {
    auto mgr = Open(keys.get());
    ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
    EXPECT_EQ(mgr->VaultKeyMode(), NoteMgr::KeyMode::kCode);
    for (const Entry& e : kEntries) ASSERT_TRUE(mgr->AddPass(ToPass(e)));
  }
  EXPECT_EQ(ParseLockRow(RawDb(path).One("SELECT lockpass FROM LockRecord")).kind,
            LockRow::Kind::kCode);
  auto mgr = Open(keys.get());
  EXPECT_EQ(mgr->OpenVault("480916"), NoteMgr::VaultResult::kWrongCode);
  ExpectNothingDecrypted(*mgr);
  ASSERT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  ExpectEntriesPlain(*mgr);
}

// ------------------------------------------------------------- permissions

TEST(DataFolderPermissions, LooseFolderAndFiles_Load_TightenedAndNewFilesPrivate) {
  // Loosens the modes of the data folder, a config file and a subfolder, and points XDG_DATA_HOME
  // at the temp home so Load uses this folder. Load must tighten them all and create the records
  // file with mode 0600.
  test::TempFolder home;
  const std::string folder = home.File("VeskoRiLi");
  ASSERT_TRUE(fs::create_directory(folder));
  chmod(folder.c_str(), 0755);
  const std::string ini = folder + "/cfg.ini";
  std::ofstream(ini) << "[VeskoRiLi]\n";
  chmod(ini.c_str(), 0664);
  ASSERT_TRUE(fs::create_directory(folder + "/cache"));
  chmod((folder + "/cache").c_str(), 0775);
  test::EnvGuard data("XDG_DATA_HOME", home.Path().c_str());
  ManualClock clock{MakeTimeRecord(2024, 3, 15, 10, 0, 0)};
  NoteMgr mgr(clock);
  ASSERT_EQ(mgr.Load().status, OpenStatus::Opened);
  // Masks the mode to 07777, which includes the setuid, setgid and sticky bits, so any such stray
  // bit also fails the check.
  const auto mode = [](const std::string& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(ini), 0600u);
  EXPECT_EQ(mode(folder + "/cache"), 0700u);
  EXPECT_EQ(mode(folder + "/NoteMgr.db"), 0600u);
}

}  // namespace
}  // namespace vr
