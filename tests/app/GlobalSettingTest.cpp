/*
 * Tests GlobalSetting, which loads the VeskoRiLi section of cfg.ini from a given folder into
 * public fields, writes each setter's key back to that file and then tells registered
 * GlobalSettingDel observers the key's name. Parameterized suites drive loading through clamped
 * integers, flags and damaged files, and drive setters through write-then-notify checks. Single
 * tests cover a file too large to read, a link to a device node and a folder that cannot be made.
 * The last group pins down observer order, duplicates, removal, and observers or stores destroyed
 * before or during a notification.
 */
#include "app/GlobalSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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

// Records every notification, with a name, into a shared log.
class Recorder : public GlobalSettingDel {
 public:
  // The log is held by reference, so it must outlive the recorder; several recorders sharing one
  // log show the order in which they were called.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnSettingChanged(const std::string& key) override {
    log_.push_back(name_ + ":" + key);
    // onCall runs after the entry is logged, so tests can read the file or destroy observers from
    // inside a notification.
    if (onCall) onCall();
  }
  std::function<void()> onCall;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(GlobalSetting, NoFile_Load_GivesDocumentedDefaults) {
  TempFolder dir;
  GlobalSetting s;
  // Load takes a folder, not a file: it creates the folder if needed and derives the cfg.ini path
  // inside it.
  s.Load(dir.File("data"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("data")));
  EXPECT_FALSE(s.FileExisted());
  EXPECT_FALSE(
      std::filesystem::exists(dir.File("data/cfg.ini")));  // created by the first write only
  EXPECT_EQ(s.Path(), dir.File("data/cfg.ini"));
  EXPECT_TRUE(s.themeclr);
  EXPECT_TRUE(s.blur);
  EXPECT_FALSE(s.engweek);
  EXPECT_TRUE(s.showlunar);
  EXPECT_EQ(s.firstdayofweek, 1);
  EXPECT_EQ(s.backalpha, 1);
  EXPECT_EQ(s.backimgalpha, 40);
  EXPECT_EQ(s.theme, "theme0");
  EXPECT_TRUE(s.autohide);
  EXPECT_FALSE(s.lockwnd);
  EXPECT_EQ(s.lastwndposx, -1);
  EXPECT_EQ(s.lastwndposy, -1);
  EXPECT_EQ(s.hideside, 0);
  EXPECT_TRUE(s.showline);
  EXPECT_FALSE(s.shownote);
  EXPECT_FALSE(s.jiered);
  EXPECT_FALSE(s.weekred);
  EXPECT_EQ(s.lastwndsizex, 647);
  EXPECT_EQ(s.lastwndsizey, 552);
  EXPECT_TRUE(s.notify);
}

TEST(GlobalSetting, FullFile_Load_ReadsEveryKey) {
  TempFolder dir;
  WriteFileText(
      dir.File("cfg.ini"),
      "[VeskoRiLi]\nthemeclr=0\nblur=0\nengweek=1\nshowlunar=0\nfirstdayofweek=0\nbackalpha=55\n"
      "backimgalpha=70\ntheme=theme4\nautohide=0\nlockwnd=1\nlastwndposx=120\nlastwndposy=-30\n"
      "hideside=3\nshowline=0\nshownote=1\njiered=1\nweekred=1\nlastwndsizex=800\nlastwndsizey="
      "600\nnotify=0\n");
  GlobalSetting s;
  // The folder holds a cfg.ini that sets every key to a non-default value, so each expectation
  // below proves the key was read rather than defaulted.
  s.Load(dir.Path());
  EXPECT_TRUE(s.FileExisted());
  EXPECT_FALSE(s.themeclr);
  EXPECT_FALSE(s.blur);
  EXPECT_TRUE(s.engweek);
  EXPECT_FALSE(s.showlunar);
  EXPECT_EQ(s.firstdayofweek, 0);
  EXPECT_EQ(s.backalpha, 55);
  EXPECT_EQ(s.backimgalpha, 70);
  EXPECT_EQ(s.theme, "theme4");
  EXPECT_FALSE(s.autohide);
  EXPECT_TRUE(s.lockwnd);
  EXPECT_EQ(s.lastwndposx, 120);
  EXPECT_EQ(s.lastwndposy, -30);
  EXPECT_EQ(s.hideside, 3);
  EXPECT_FALSE(s.showline);
  EXPECT_TRUE(s.shownote);
  EXPECT_TRUE(s.jiered);
  EXPECT_TRUE(s.weekred);
  EXPECT_EQ(s.lastwndsizex, 800);
  EXPECT_EQ(s.lastwndsizey, 600);
  EXPECT_FALSE(s.notify);
}

// One case per cfg.ini line; backalpha is the value expected after Load, including the fallback to
// the default of 1.
struct IntKeyCase {
  const char* line;  // the cfg.ini line, or "" for none
  int32_t backalpha;
};

// gtest uses this overload to print the parameter in failure messages instead of dumping raw
// bytes.
void PrintTo(const IntKeyCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class BackAlphaLoad : public ::testing::TestWithParam<IntKeyCase> {};

// Examples from the cases: 250 and 101 become 100, 0 becomes 1, and an empty value, a non-number
// or a missing line leave the default of 1.
TEST_P(BackAlphaLoad, StoredValue_Load_IsClamped) {
  TempFolder dir;
  WriteFileText(dir.File("cfg.ini"), std::string("[VeskoRiLi]\n") + GetParam().line + "\n");
  GlobalSetting s;
  s.Load(dir.Path());
  EXPECT_EQ(s.backalpha, GetParam().backalpha) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackAlphaLoad,
    ::testing::Values(IntKeyCase{"backalpha=0", 1}, IntKeyCase{"backalpha=250", 100},
                      IntKeyCase{"backalpha=101", 100}, IntKeyCase{"backalpha=100", 100},
                      IntKeyCase{"backalpha=1", 1}, IntKeyCase{"backalpha=60", 60},
                      IntKeyCase{"backalpha=-5", -5}, IntKeyCase{"backalpha=", 1},
                      IntKeyCase{"backalpha=abc", 1}, IntKeyCase{"", 1}),
    [](const auto& info) { return test::NamePart(info.param.line); });

struct FlagCase {
  const char* value;
  bool blur;     // default true
  bool lockwnd;  // default false
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class FlagLoad : public ::testing::TestWithParam<FlagCase> {};

// Both keys get the same text, so one case checks a key defaulting to true and one defaulting to
// false. For example, "7" gives true for both, "yes" and "-1" give false, and an empty value keeps
// each key's default.
TEST_P(FlagLoad, StoredValue_Load_IsTrueOnlyAboveZero) {
  TempFolder dir;
  WriteFileText(dir.File("cfg.ini"), std::string("[VeskoRiLi]\nblur=") + GetParam().value +
                                         "\nlockwnd=" + GetParam().value + "\n");
  GlobalSetting s;
  s.Load(dir.Path());
  EXPECT_EQ(s.blur, GetParam().blur) << GetParam().value;
  EXPECT_EQ(s.lockwnd, GetParam().lockwnd) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlagLoad,
    ::testing::Values(FlagCase{"1", true, true}, FlagCase{"7", true, true},
                      FlagCase{"0", false, false}, FlagCase{"-1", false, false},
                      FlagCase{"yes", false, false}, FlagCase{"", true, false}),
    [](const auto& info) { return test::CaseName("value", info.param.value); });

// cfg.ini files as users and other programs leave them. A change of one
// setting keeps every other setting the file held.
struct HostileCfgCase {
  const char* what;
  std::string content;
};

void PrintTo(const HostileCfgCase& c, std::ostream* os) { *os << c.what; }

// Builds the byte image of UTF-16LE text: the FF FE byte order mark, then each code unit written
// low byte first.
std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

class HostileCfg : public ::testing::TestWithParam<HostileCfgCase> {};

// Every case's file holds blur=0, theme=theme3 and lastwndsizex=700 around its damage; after one
// setter call, all three must survive on disk.
TEST_P(HostileCfg, OneSettingChanged_EveryOtherSettingStays) {
  TempFolder dir;
  WriteFileText(dir.File("cfg.ini"), GetParam().content);
  {
    GlobalSetting s;
    s.Load(dir.Path());
    // Confirms the damaged file was still read before anything is written, so a later pass cannot
    // come from defaults.
    ASSERT_FALSE(s.blur) << GetParam().what;
    std::vector<std::string> told;
    s.SetTroubleReporter([&](const std::string& text) { told.push_back(text); });
    s.SetShowNote(true);
    // A damaged but readable file is rewritten without any trouble report.
    EXPECT_TRUE(told.empty());
  }
  // A fresh object reloads from disk, so this checks what was written rather than what the first
  // object held in memory.
  GlobalSetting again;
  again.Load(dir.Path());
  EXPECT_FALSE(again.blur);
  EXPECT_EQ(again.theme, "theme3");
  EXPECT_EQ(again.lastwndsizex, 700);
  EXPECT_TRUE(again.shownote);
}

// The NUL case passes an explicit length of 34, covering the header, blur line, the NUL, its line
// break and the theme line; built from a plain C string, the text would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileCfg,
    ::testing::Values(
        HostileCfgCase{"a byte that is not UTF-8",
                       "[VeskoRiLi]\nblur=0\nnote=\xC3\x28\ntheme=theme3\nlastwndsizex=700\n"},
        HostileCfgCase{"a NUL byte", std::string("[VeskoRiLi]\nblur=0\n\0\ntheme=theme3\n", 34) +
                                         "lastwndsizex=700\n"},
        HostileCfgCase{"UTF-16 as Windows writes it",
                       Utf16Le(u"[VeskoRiLi]\r\nblur=0\r\ntheme=theme3\r\nlastwndsizex=700\r\n")},
        HostileCfgCase{"no final line break",
                       "[VeskoRiLi]\r\nblur=0\r\ntheme=theme3\r\nlastwndsizex=700"}),
    [](const auto& info) { return test::NamePart(info.param.what); });

// A file too large to read is moved aside, not overwritten, and the user is
// told where it went, once.
TEST(GlobalSetting, FileTooLargeToRead_Change_KeepsItAsideAndTellsOnce) {
  TempFolder dir;
  // The header plus kIniMaxFileBytes filler characters pushes the file past the read limit.
  const std::string big = "[VeskoRiLi]\nblur=0\n" + std::string(kIniMaxFileBytes, ';');
  WriteFileText(dir.File("cfg.ini"), big);
  GlobalSetting s;
  s.Load(dir.Path());
  s.SetShowNote(true);  // before the widget is there: told later
  std::vector<std::string> told;
  s.SetTroubleReporter([&](const std::string& text) { told.push_back(text); });
  // The problem found by the earlier setter is reported here, once, to the reporter that now
  // exists; the message must name the path the file was moved to.
  s.SetShowNote(false);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(dir.File("cfg.ini.unreadable")), std::string::npos) << told[0];
  EXPECT_EQ(ReadFileText(dir.File("cfg.ini.unreadable")), big);
  // The new file starts empty and holds only the key just written; the old blur=0 survives only in
  // the moved-aside copy.
  EXPECT_EQ(ReadFileText(dir.File("cfg.ini")), "[VeskoRiLi]\nshownote=0\n");
}

// cfg.ini linked (as dotfile managers do) to something that is not a regular
// file: the node stays, the setting lives in memory, the user hears it once.
TEST(GlobalSetting, LinkedToDeviceNode_Change_LeavesItAndTellsOnce) {
  TempFolder dir;
  const std::string node = dir.File("zero");
  // MakeHostile returns false when the node cannot be created, and the test is skipped rather than
  // failed.
  if (!test::MakeHostile(node, test::HostileKind::kCharDevice))
    GTEST_SKIP() << "device nodes need root";
  std::filesystem::create_symlink(node, dir.File("cfg.ini"));
  GlobalSetting s;
  s.Load(dir.Path());
  std::vector<std::string> told;
  s.SetTroubleReporter([&](const std::string& text) { told.push_back(text); });
  s.SetShowNote(true);
  // A second change after the first failure must not produce a second report.
  s.SetTheme("theme2");
  EXPECT_TRUE(s.shownote);
  EXPECT_EQ(told.size(), 1u);
  // The empty-check keeps a failure of the size check from reading told[0] out of range; the
  // message must contain the fixed marker text.
  EXPECT_NE(told.empty() ? std::string::npos : told[0].find("内存"), std::string::npos);
  EXPECT_TRUE(test::StillHostile(node, test::HostileKind::kCharDevice));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("cfg.ini")));
}

// A regular file named "file" sits where a folder is needed, so file/sub can never be created.
TEST(GlobalSetting, FolderThatCannotBeMade_Load_GivesDefaultsAndSettersStillNotify) {
  TempFolder dir;
  WriteFileText(dir.File("file"), "x");
  GlobalSetting s;
  s.Load(dir.File("file/sub"));
  EXPECT_EQ(s.theme, "theme0");
  std::vector<std::string> log;
  Recorder r("a", log);
  s.AddObserver(&r);
  s.SetTheme("theme2");
  EXPECT_EQ(s.theme, "theme2");
  // With no usable folder, writes fail and report false, while setters still update memory and
  // notify.
  EXPECT_FALSE(s.WriteInt("blur", 0));
  EXPECT_EQ(log, std::vector<std::string>{"a:theme"});
}

struct SetterCase {
  const char* what;
  std::function<void(GlobalSetting&)> set;
  const char* key;
  const char* stored;
  std::function<bool(const GlobalSetting&)> reloaded;
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.what; }

class SetterWriteThrough : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterWriteThrough, Setter_Called_WritesKeyThenNotifiesIt) {
  TempFolder dir;
  const SetterCase& c = GetParam();
  GlobalSetting s;
  s.Load(dir.Path());
  std::vector<std::string> log;
  Recorder r("r", log);
  std::string seenInFile;
  r.onCall = [&] { seenInFile = ReadIniString(s.Path(), "VeskoRiLi", c.key, "<none>"); };
  s.AddObserver(&r);
  c.set(s);
  // Exactly one notification, named after the key the setter stores.
  EXPECT_EQ(log, std::vector<std::string>{std::string("r:") + c.key});
  EXPECT_EQ(seenInFile, c.stored) << "the key is written before observers run";
  GlobalSetting again;
  again.Load(dir.Path());
  EXPECT_TRUE(again.FileExisted());
  EXPECT_TRUE(c.reloaded(again)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetterWriteThrough,
    ::testing::Values(
        SetterCase{"shownote on", [](GlobalSetting& s) { s.SetShowNote(true); }, "shownote", "1",
                   [](const GlobalSetting& s) { return s.shownote; }},
        SetterCase{"shownote off", [](GlobalSetting& s) { s.SetShowNote(false); }, "shownote", "0",
                   [](const GlobalSetting& s) { return !s.shownote; }},
        SetterCase{"hideside", [](GlobalSetting& s) { s.SetHideSide(2); }, "hideside", "2",
                   [](const GlobalSetting& s) { return s.hideside == 2; }},
        SetterCase{"theme", [](GlobalSetting& s) { s.SetTheme("theme5"); }, "theme", "theme5",
                   [](const GlobalSetting& s) { return s.theme == "theme5"; }}),
    [](const auto& info) { return test::NamePart(info.param.what); });

// The file holds a comment, another section, a blank line and unknown keys in VeskoRiLi; writes
// must leave all of them byte for byte.
TEST(GlobalSetting, FileWithOtherSectionsAndComments_WriteInt_KeepsThem) {
  TempFolder dir;
  const std::string before =
      "; written by "
      "hand\n[VeskoSoft]\ndns=1.1.1.1\n\n[VeskoRiLi]\ncity=101010100\nblur=1\nfuture=keep\n";
  WriteFileText(dir.File("cfg.ini"), before);
  GlobalSetting s;
  s.Load(dir.Path());
  ASSERT_TRUE(s.WriteInt("blur", 0));
  ASSERT_TRUE(s.WriteInt("lastwndposx", -20));
  // An existing key is replaced in place, and a new key is appended at the end of its section.
  EXPECT_EQ(ReadFileText(dir.File("cfg.ini")),
            "; written by "
            "hand\n[VeskoSoft]\ndns=1.1.1.1\n\n[VeskoRiLi]\ncity=101010100\nblur=0\nfuture=keep\n"
            "lastwndposx=-20\n");
  // ReadString reads keys that GlobalSetting has no field for.
  EXPECT_EQ(s.ReadString("city", ""), "101010100");
}

TEST(GlobalSetting, ThreeObservers_Notify_CallsInRegistrationOrder) {
  GlobalSetting s;
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log), c("c", log);
  s.AddObserver(&b);
  s.AddObserver(&a);
  s.AddObserver(&c);
  // Registering an observer again neither duplicates its call nor moves it to the end.
  s.AddObserver(&b);  // already there: keeps its place
  s.Notify("lockwndpos");
  EXPECT_EQ(log, (std::vector<std::string>{"b:lockwndpos", "a:lockwndpos", "c:lockwndpos"}));
}

// The observer registered in the inner block is destroyed before Notify, so the store must have
// dropped it.
TEST(GlobalSetting, DestroyedObserver_Notify_IsNotCalled) {
  GlobalSetting s;
  std::vector<std::string> log;
  Recorder a("a", log);
  {
    Recorder gone("gone", log);
    s.AddObserver(&gone);
  }
  s.AddObserver(&a);
  s.Notify("theme");
  EXPECT_EQ(log, std::vector<std::string>{"a:theme"});
}

// a destroys b in the middle of the notification pass; b must be skipped, and c must still be
// called after it.
TEST(GlobalSetting, ObserverDestroyingLaterOne_Notify_SkipsIt) {
  GlobalSetting s;
  std::vector<std::string> log;
  Recorder a("a", log);
  auto b = std::make_unique<Recorder>("b", log);
  Recorder c("c", log);
  s.AddObserver(&a);
  s.AddObserver(b.get());
  s.AddObserver(&c);
  a.onCall = [&] { b.reset(); };
  s.Notify("blur");
  EXPECT_EQ(log, (std::vector<std::string>{"a:blur", "c:blur"}));
}

// a destroys itself while being notified; b still hears blur, and the second Notify reaches only
// b.
TEST(GlobalSetting, ObserverDestroyingItself_Notify_GoesOnWithTheRest) {
  GlobalSetting s;
  std::vector<std::string> log;
  auto a = std::make_unique<Recorder>("a", log);
  Recorder b("b", log);
  s.AddObserver(a.get());
  s.AddObserver(&b);
  a->onCall = [&] { a.reset(); };
  s.Notify("blur");
  s.Notify("jiered");
  EXPECT_EQ(log, (std::vector<std::string>{"a:blur", "b:blur", "b:jiered"}));
}

TEST(GlobalSetting, StoreDestroyedFirst_Observer_JoinsAnotherWithoutTouchingIt) {
  std::vector<std::string> log;
  Recorder r("r", log);
  {
    GlobalSetting s;
    s.AddObserver(&r);
  }
  // The dead store let r go: joining the next one must not reach back into
  // the old one (ASan reports any stale access), and r hears from the next.
  // `next` also goes before r, so r's own end must not touch it either.
  GlobalSetting next;
  next.AddObserver(&r);
  next.Notify("blur");
  EXPECT_EQ(log, std::vector<std::string>{"r:blur"});
}

// RemoveObserver drops only the given observer; b, added after it, is still called.
TEST(GlobalSetting, RemovedObserver_Notify_IsNotCalled) {
  GlobalSetting s;
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  s.AddObserver(&a);
  s.AddObserver(&b);
  s.RemoveObserver(&a);
  s.Notify("theme");
  EXPECT_EQ(log, std::vector<std::string>{"b:theme"});
}

}  // namespace
}  // namespace vr
