/*
 * Tests the INI reader and writer. Reads take a file, section and key and return the value, or the
 * caller's fallback when the file, section or key is missing or unreadable; ReadIniInt parses the
 * value's leading decimal with clamping. Writes change or add only the key's line and keep every
 * other byte, the BOM, the encoding and the line endings. They refuse names that could not read
 * back, and they replace the file so that concurrent readers and writers never see a partial
 * version. Special files in the path are neither read nor replaced.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Ini.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::ReadFileText;
using test::TempFolder;
using test::WriteFileText;

// Counts the entries directly in folder, not in subfolders; tests use it to show that no temporary
// or stray file was left.
size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(Ini, MissingFile_Read_GivesFallback) {
  TempFolder dir;
  EXPECT_EQ(ReadIniString(dir.File("none.ini"), "S", "k", "dflt"), "dflt");
  EXPECT_EQ(ReadIniInt(dir.File("none.ini"), "S", "k", -1), -1);
}

struct StringCase {
  const char* what;
  const char* content;
  const char* section;
  const char* key;
  const char* expected;
};

// Lets gtest print a case by its description in failure messages.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.what; }

class IniStringRead : public ::testing::TestWithParam<StringCase> {};

TEST_P(IniStringRead, File_ReadString_GivesExpected) {
  TempFolder dir;
  const StringCase& c = GetParam();
  WriteFileText(dir.File("a.ini"), c.content);
  EXPECT_EQ(ReadIniString(dir.File("a.ini"), c.section, c.key, "<none>"), c.expected) << c.what;
}

// Names match without case and ignore blanks around them; a value loses its outer blanks and then
// one matching pair of quotes. Only the first matching section and key count, so a key in a
// repeated section is not found. Invalid UTF-8 costs only the line that holds it, but a UTF-16 BOM
// on content that is not valid UTF-16 makes the whole file unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniStringRead,
    ::testing::Values(
        StringCase{"plain", "[S]\nk=v\n", "S", "k", "v"},
        StringCase{"blanks trimmed", "  [ S ]  \n\t k \t=  v w  \n", "S", "k", "v w"},
        StringCase{"names ignore case", "[vESKOrili]\nThemeClr=0\n", "VeskoRiLi", "themeclr", "0"},
        StringCase{"double quotes removed", "[S]\nk=\"  a b \"\n", "S", "k", "  a b "},
        StringCase{"single quotes removed", "[S]\nk='x'\n", "S", "k", "x"},
        StringCase{"unmatched quote kept", "[S]\nk=\"x\n", "S", "k", "\"x"},
        StringCase{"empty value", "[S]\nk=\n", "S", "k", ""},
        StringCase{"only first = splits", "[S]\nk=a=b\n", "S", "k", "a=b"},
        StringCase{"first key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        StringCase{"first section wins", "[S]\nx=1\n[T]\nk=t\n[S]\nk=2\n", "S", "k", "<none>"},
        StringCase{"key in other section", "[T]\nk=v\n", "S", "k", "<none>"},
        StringCase{"key before any section", "k=v\n[S]\n", "S", "k", "<none>"},
        StringCase{"comment lines skipped", "[S]\n;k=c\n#k=d\nk=v\n", "S", "k", "v"},
        StringCase{"crlf endings", "[S]\r\nk=v\r\n", "S", "k", "v"},
        StringCase{"no final newline", "[S]\nk=v", "S", "k", "v"},
        StringCase{"bom skipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        StringCase{"utf-8 value", "[S]\nk=北京\n", "S", "k", "北京"},
        StringCase{"invalid utf-8 elsewhere costs nothing", "[S]\nk=v\n\xC3\x28\n", "S", "k", "v"},
        StringCase{"invalid utf-8 value reads absent", "[S]\nk=\xC3\x28\n", "S", "k", "<none>"},
        StringCase{"broken utf-16 is unreadable", "\xFF\xFE[S]\nk=v", "S", "k", "<none>"}),
    [](const auto& info) { return test::NamePart(info.param.what); });

TEST(Ini, FileWithNulByte_Read_CostsOnlyItsKey) {
  TempFolder dir;
  // The explicit length of 15 keeps the embedded NULs, which a plain C string would stop at; it
  // ends at the second NUL, before the last newline.
  WriteFileText(dir.File("a.ini"), std::string("[S]\nk=v\0w\nj=1\n\0\n", 15));
  // The line holding the NUL reads as absent, while the next key still reads.
  EXPECT_EQ(ReadIniString(dir.File("a.ini"), "S", "k", "d"), "d");
  EXPECT_EQ(ReadIniInt(dir.File("a.ini"), "S", "j", 0), 1);
}

// Encodes text as UTF-16LE behind a little-endian byte order mark, low byte first for each code
// unit; characters outside the BMP are already two surrogate units in a u16string.
std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

TEST(Ini, Utf16File_ReadAndWrite_StaysUtf16WithEveryKey) {
  TempFolder dir;
  WriteFileText(dir.File("a.ini"), Utf16Le(u"[S]\r\ntheme=主题𝄞\r\nk=1\r\n"));
  EXPECT_EQ(ReadIniString(dir.File("a.ini"), "S", "theme", ""), "主题𝄞");
  // Rewriting a UTF-16 file keeps it UTF-16, with its CRLF endings and every other key, the
  // surrogate pair included.
  ASSERT_TRUE(WriteIniInt(dir.File("a.ini"), "S", "k", 2));
  EXPECT_EQ(ReadFileText(dir.File("a.ini")), Utf16Le(u"[S]\r\ntheme=主题𝄞\r\nk=2\r\n"));
}

TEST(Ini, LongValue_Read_IsCutTo1023CodePoints) {
  TempFolder dir;
  std::string value;
  // 2000 characters of three UTF-8 bytes each; the reader keeps 1023 whole code points, which is
  // 3069 bytes.
  for (int i = 0; i < 2000; ++i) value += "中";
  WriteFileText(dir.File("a.ini"), "[S]\nk=" + value + "\n");
  std::string read = ReadIniString(dir.File("a.ini"), "S", "k", "");
  EXPECT_EQ(read.size(), 1023u * 3);
  EXPECT_EQ(read, value.substr(0, 1023 * 3));
}

struct IntCase {
  const char* value;
  int32_t expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class IniIntRead : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntRead, Value_ReadInt_GivesLeadingDecimal) {
  TempFolder dir;
  WriteFileText(dir.File("a.ini"), std::string("[S]\nk=") + GetParam().value + "\n");
  EXPECT_EQ(ReadIniInt(dir.File("a.ini"), "S", "k", 77), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniIntRead,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"-1", -1}, IntCase{"+5", 5},
                                           IntCase{"  12", 12}, IntCase{"12abc", 12},
                                           IntCase{"1.9", 1}, IntCase{"abc", 0}, IntCase{"-", 0},
                                           IntCase{"", 77}, IntCase{"\"\"", 77}, IntCase{"0x10", 0},
                                           IntCase{"2147483647", INT32_MAX},
                                           IntCase{"99999999999999999999", INT32_MAX},
                                           IntCase{"-2147483648", INT32_MIN},
                                           IntCase{"-99999999999999999999", INT32_MIN}),
                         [](const auto& info) { return test::CaseName("text", info.param.value); });

TEST(Ini, NoFile_Write_CreatesSectionAndKey) {
  TempFolder dir;
  // A new file gets the section header and the key, with LF endings.
  ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "VeskoRiLi", "backalpha", 30));
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), "[VeskoRiLi]\nbackalpha=30\n");
  EXPECT_EQ(ReadIniInt(dir.File("c.ini"), "VeskoRiLi", "backalpha", 0), 30);
}

TEST(Ini, FileWithOtherSectionsAndComments_Write_KeepsEveryOtherLine) {
  TempFolder dir;
  const std::string before =
      "; user notes\r\n"
      "[Other]\r\n"
      "blur=7\r\n"
      "\r\n"
      "[VeskoRiLi]\r\n"
      "# hand-made comment\r\n"
      "unknown = keep me \r\n"
      "  Blur = 0\r\n"
      "theme=theme3\r\n"
      "\r\n"
      "[Tail]\r\n"
      "x=1";
  WriteFileText(dir.File("c.ini"), before);
  // blur matches Blur without case, so that line is rewritten in place as Blur=1, keeping the
  // file's spelling and losing its blanks. The new key lockwnd goes after the section's last
  // non-blank line. The new section goes at the end, after x=1 gets a line ending, and every added
  // line uses the file's CRLF.
  ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "VeskoRiLi", "blur", 1));
  ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "VeskoRiLi", "lockwnd", 1));
  ASSERT_TRUE(WriteIniString(dir.File("c.ini"), "New", "k", "北京"));
  EXPECT_EQ(ReadFileText(dir.File("c.ini")),
            "; user notes\r\n"
            "[Other]\r\n"
            "blur=7\r\n"
            "\r\n"
            "[VeskoRiLi]\r\n"
            "# hand-made comment\r\n"
            "unknown = keep me \r\n"
            "Blur=1\r\n"
            "theme=theme3\r\n"
            "lockwnd=1\r\n"
            "\r\n"
            "[Tail]\r\n"
            "x=1\r\n"
            "[New]\r\n"
            "k=北京\r\n");
}

TEST(Ini, FileWithBom_Write_KeepsBom) {
  TempFolder dir;
  WriteFileText(dir.File("c.ini"), "\xEF\xBB\xBF[S]\nk=1\n");
  // The UTF-8 BOM stays at the front of the rewritten file.
  ASSERT_TRUE(WriteIniString(dir.File("c.ini"), "S", "k", "2"));
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), "\xEF\xBB\xBF[S]\nk=2\n");
}

// A file with stray bytes keeps every byte outside the line written, and
// every other key reads as before.
TEST(Ini, FileWithBadBytes_Write_ChangesOnlyItsLine) {
  TempFolder dir;
  // The explicit length of 20 keeps the NUL inside the stray first line.
  const std::string head("\x01\x02\0garbage\xFF\n[S]\nk=9\n", 20);
  WriteFileText(dir.File("c.ini"), head + "bad=\xC3\x28\n");
  EXPECT_EQ(ReadIniInt(dir.File("c.ini"), "S", "k", 5), 9);
  // j is new, so it goes after the last line of section S, past the bad line.
  ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "S", "j", 3));
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), head + "bad=\xC3\x28\nj=3\n");
  // k already exists, so only its line changes and the bytes around it stay as they were.
  ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "S", "k", 4));
  EXPECT_EQ(ReadFileText(dir.File("c.ini")),
            std::string("\x01\x02\0garbage\xFF\n[S]\nk=4\n", 20) + "bad=\xC3\x28\nj=3\n");
}

// What cannot be read whole is never replaced by a one-key file: a file too
// large or in broken UTF-16 is moved aside first (and the writer says where),
// one that cannot be read at all stays and the write fails.
TEST(Ini, FileNotReadWhole_Write_KeepsItAside) {
  TempFolder dir;
  // One header line plus kIniMaxFileBytes of filler puts the file over the size limit.
  const std::string big = "[S]\nk=1\n" + std::string(kIniMaxFileBytes, ';');
  const std::string odd = "\xFF\xFE[S]\nk=v";                 // odd length: not UTF-16
  const std::string unpaired("\xFF\xFE\x00\xD8\x61\x00", 6);  // a lone high surrogate
  for (const std::string& content : {big, odd, unpaired}) {
    WriteFileText(dir.File("c.ini"), content);
    // Each such file is renamed to the path plus .unreadable, and a new file holding only the
    // written key takes its place.
    IniWrite w = WriteIniKey(dir.File("c.ini"), "S", "j", "3");
    ASSERT_TRUE(w.written);
    EXPECT_EQ(w.keptAside, dir.File("c.ini.unreadable"));
    EXPECT_EQ(ReadFileText(w.keptAside), content);
    EXPECT_EQ(ReadFileText(dir.File("c.ini")), "[S]\nj=3\n");
    // Removing the kept copy lets the next case start with no .unreadable file.
    std::filesystem::remove(w.keptAside);
  }
}

TEST(Ini, UnreadableFile_Write_FailsAndLeavesIt) {
  // With mode 0200 the writer cannot read the file, so the write must fail instead of overwriting
  // it; root would read it regardless.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder dir;
  WriteFileText(dir.File("c.ini"), "[S]\nk=1\n");
  ASSERT_EQ(chmod(dir.File("c.ini").c_str(), 0200), 0);
  EXPECT_FALSE(WriteIniInt(dir.File("c.ini"), "S", "j", 3));
  // Read permission is restored so the contents can be checked.
  ASSERT_EQ(chmod(dir.File("c.ini").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), "[S]\nk=1\n");
}

// A device node, FIFO, socket or folder in the file's place, or at the end of
// a symbolic link, is never replaced and never blocks the reader or writer.
class IniHostile : public ::testing::TestWithParam<test::HostileKind> {};

TEST_P(IniHostile, NotARegularFile_ReadAndWrite_LeaveItAndReturn) {
  TempFolder dir;
  const std::string node = dir.File("node");
  // Some kinds of node cannot be made in every environment; the test then skips.
  if (!test::MakeHostile(node, GetParam())) GTEST_SKIP() << "cannot make the node here";
  std::filesystem::create_symlink(node, dir.File("cfg.ini"));
  // Both the node itself and a symlink to it are tried; reads give the fallback 7, and writes fail
  // without keeping anything aside.
  for (const std::string& path : {node, dir.File("cfg.ini")}) {
    int32_t read = 0;
    IniWrite w;
    EXPECT_TRUE(test::FinishesWithin(
        [&] {
          read = ReadIniInt(path, "S", "k", 7);
          w = WriteIniKey(path, "S", "k", "1");
        },
        std::chrono::seconds(5), node))
        << path;
    EXPECT_EQ(read, 7);
    EXPECT_FALSE(w.written) << path;
    EXPECT_TRUE(w.keptAside.empty());
    EXPECT_TRUE(test::StillHostile(node, GetParam())) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("cfg.ini")));
  // Only the node and the link remain.
  EXPECT_EQ(EntriesIn(dir.Path()), 2u);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniHostile, ::testing::ValuesIn(test::AllHostileKinds()),
                         [](const auto& info) { return test::HostileKindName(info.param); });

// Found by fuzzing: a file whose only line ends in a lone carriage return.
// The new lines must be lines to the reader too.
TEST(Ini, LastLineEndsInLoneReturn_Write_KeyReadsBack) {
  TempFolder dir;
  // The file holds a BOM, then v and a lone CR.
  WriteFileText(dir.File("c.ini"), "\xEF\xBB\xBFv\r");
  ASSERT_TRUE(WriteIniString(dir.File("c.ini"), "S", "k", "va2t"));
  EXPECT_EQ(ReadIniString(dir.File("c.ini"), "S", "k", ""), "va2t");
  // The writer completes the last line by adding an LF after the CR, then appends the section and
  // key with LF endings.
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), "\xEF\xBB\xBFv\r\n[S]\nk=va2t\n");
}

// Also found by fuzzing: a key added inside an earlier section leaves the
// file's unterminated last line as it was.
TEST(Ini, KeyAddedToEarlierSection_Write_LastLineUntouched) {
  TempFolder dir;
  WriteFileText(dir.File("c.ini"), "[S]\r\n[T]\r\ne=1");
  ASSERT_TRUE(WriteIniString(dir.File("c.ini"), "S", "k", "v"));
  // The key goes right after [S] with the file's CRLF, and e=1 stays without a line ending.
  EXPECT_EQ(ReadFileText(dir.File("c.ini")), "[S]\r\nk=v\r\n[T]\r\ne=1");
}

TEST(Ini, ValueWithLineBreaks_Write_StaysOneLine) {
  TempFolder dir;
  // Each CR and each LF in the value becomes a space, so CR LF gives two spaces and no [T] section
  // is made.
  ASSERT_TRUE(WriteIniString(dir.File("c.ini"), "S", "k", "a\r\n[T]\nb=c"));
  EXPECT_EQ(ReadIniString(dir.File("c.ini"), "S", "k", ""), "a  [T] b=c");
  EXPECT_EQ(ReadIniString(dir.File("c.ini"), "T", "b", "none"), "none");
}

TEST(Ini, NamesThatCannotReadBack_Write_AreRefused) {
  TempFolder dir;
  // None of these names would read back the same: a key with =, an empty key, a key that reads as
  // a comment, and a section name with ]. None is written, and the file is never created.
  EXPECT_FALSE(WriteIniString(dir.File("c.ini"), "S", "a=b", "v"));
  EXPECT_FALSE(WriteIniString(dir.File("c.ini"), "S", "", "v"));
  EXPECT_FALSE(WriteIniString(dir.File("c.ini"), "S", ";k", "v"));
  EXPECT_FALSE(WriteIniString(dir.File("c.ini"), "S]x", "k", "v"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("c.ini")));
}

TEST(Ini, MissingFolder_Write_FailsAndCreatesNothing) {
  TempFolder dir;
  // The writer creates no folders on the way.
  EXPECT_FALSE(WriteIniString(dir.File("no/such/c.ini"), "S", "k", "v"));
  EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

TEST(Ini, ExistingFile_Write_KeepsModeAndLeavesNoTemporaryFile) {
  TempFolder dir;
  WriteFileText(dir.File("c.ini"), "[S]\nk=1\n");
  ASSERT_EQ(chmod(dir.File("c.ini").c_str(), 0640), 0);
  // Five rewrites keep mode 0640 and leave only the file itself in the folder.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteIniInt(dir.File("c.ini"), "S", "k", i));
  struct stat st {};
  ASSERT_EQ(stat(dir.File("c.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(Ini, SymlinkedFile_Write_ReplacesTargetAndKeepsLink) {
  TempFolder dir;
  WriteFileText(dir.File("real.ini"), "[S]\nk=1\n");
  std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
  // The write goes through the link to its target, and the link stays a link.
  ASSERT_TRUE(WriteIniInt(dir.File("link.ini"), "S", "k", 2));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(ReadFileText(dir.File("real.ini")), "[S]\nk=2\n");
}

// Readers racing a writer must always see one complete version of the file:
// every line intact and the big value all one letter at its full length.
TEST(Ini, ConcurrentReaders_WhileWriting_NeverSeeTornFile) {
  TempFolder dir;
  const std::string path = dir.File("c.ini");
  const std::string head = "; keep\n[Other]\nx=1\n[S]\n";
  const size_t kLen = 200000;
  // A 200000-letter value makes each write long, widening the span in which readers overlap it.
  WriteFileText(path, head + "big=" + std::string(kLen, 'a') + "\ntail=end\n");

  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!done.load()) {
        std::string s = ReadFileText(path);
        ++reads;
        // start is the value's first letter, after the head and big=. A read is whole when its
        // size is the head plus 4, the value and the 10-byte tail, when both ends match, and when
        // the first character that differs from that letter comes exactly kLen characters later.
        const size_t start = head.size() + 4;
        bool ok = s.size() == head.size() + 4 + kLen + 10 && s.compare(0, head.size(), head) == 0 &&
                  s.compare(s.size() - 10, 10, "\ntail=end\n") == 0 &&
                  s.find_first_not_of(s[start], start) == start + kLen;
        if (!ok) ++torn;
      }
    });
  }
  // The 60 writes cycle the value through the letters a to z.
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(
        WriteIniString(path, "S", "big", std::string(kLen, static_cast<char>('a' + i % 26))));
  done = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  // At least one read happened, so the check was not vacuous.
  EXPECT_GT(reads.load(), 0);
}

TEST(Ini, ConcurrentWritersOfDifferentKeys_AllKeysSurvive) {
  TempFolder dir;
  const std::string path = dir.File("c.ini");
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&, w] {
      // Four threads each write their own key 20 times; a write that read the file before another
      // finished replacing it would drop that other key.
      for (int i = 0; i < 20; ++i) EXPECT_TRUE(WriteIniInt(path, "S", "k" + std::to_string(w), i));
    });
  for (std::thread& t : writers) t.join();
  // Each key ends at the last value written to it, 19.
  for (int w = 0; w < 4; ++w) EXPECT_EQ(ReadIniInt(path, "S", "k" + std::to_string(w), -1), 19);
}

}  // namespace
}  // namespace vr
