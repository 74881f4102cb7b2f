/*
 * Tests the text helpers that the records code stores and reads. These include splitting on a
 * separator, reading leading integers, the date-time text form, and attribute strings of key=value
 * pairs. They also include the stored-text codec (Base64 under a permuted alphabet, with line
 * breaks), GUID text, and day-based time arithmetic. Most tests are tables of input and expected
 * output; sweeps over days or lengths check round trips. kNow is the time ParseTime falls back to
 * for anything it cannot read.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "records/AttrText.h"
#include "records/GuidText.h"
#include "records/StoredTextCodec.h"
#include "records/TextSplit.h"
#include "records/TimeMath.h"
#include "records/TimeText.h"

namespace vr {
namespace {

const TimeRecord kNow = MakeTimeRecord(2026, 7, 8, 10, 11, 12);

// ------------------------------------------------------------- splitting

struct SplitCase {
  const char* text;
  std::vector<std::string> pieces;
};

TEST(SplitText, Table_Split_KeepsInnerEmptiesDropsTrailingOne) {
  // An empty text gives no pieces, and one trailing separator adds nothing. "a||" still keeps one
  // empty piece, and "|" gives a single empty one.
  const SplitCase cases[] = {
      {"", {}},      {"a", {"a"}},       {"a|b", {"a", "b"}}, {"a||b", {"a", "", "b"}},
      {"a|", {"a"}}, {"a||", {"a", ""}}, {"|", {""}},         {"|a", {"", "a"}},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> got;
    for (auto p : SplitText(c.text, '|')) got.emplace_back(p);
    EXPECT_EQ(got, c.pieces) << c.text;
  }
}

TEST(ReadLeadingInt, Table_Read_TakesLeadingDigitsOnly) {
  // Leading spaces and a sign are accepted, and reading stops at the first non-digit. Out-of-range
  // values clamp to the int limits.
  const std::pair<const char*, int> cases[] = {{"12", 12},
                                               {"12abc", 12},
                                               {"abc", 0},
                                               {"", 0},
                                               {"-3", -3},
                                               {" 7", 7},
                                               {"+4x", 4},
                                               {"99999999999999", 2147483647},
                                               {"-99999999999999", -2147483647 - 1}};
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int, so
  // negating that literal would not give an int.
  for (auto [text, value] : cases) EXPECT_EQ(ReadLeadingInt(text), value) << text;
}

// ------------------------------------------------------------- time text

TEST(FormatTime, Record_Format_PadsEveryFieldButYear) {
  // Month, day and the time fields get two digits each; the year is printed as is, so 987 stays
  // three digits.
  EXPECT_EQ(FormatTime(MakeTimeRecord(2024, 3, 15, 9, 5, 0)), "2024/03/15 09:05:00");
  EXPECT_EQ(FormatTime(MakeTimeRecord(987, 12, 1, 23, 59, 59)), "987/12/01 23:59:59");
}

TEST(ParseTime, ShortForms_Parse_ReadLeadingIntegers) {
  // Single-digit fields parse the same as padded ones.
  const TimeRecord t = ParseTime("2024/3/5 8:7:6", kNow);
  EXPECT_EQ(t, MakeTimeRecord(2024, 3, 5, 8, 7, 6));
  // Weekdays count from Sunday as 0.
  EXPECT_EQ(t.dayOfWeek, 2);  // a Tuesday
}

struct ParseCase {
  const char* text;
  TimeRecord expected;
};

TEST(ParseTime, MalformedTexts_Parse_KeepTheCurrentTimeWhereUnread) {
  TimeRecord dateOnly = MakeTimeRecord(2024, 3, 5, 10, 11, 12);
  TimeRecord timeOnly = MakeTimeRecord(2026, 7, 8, 8, 7, 6);
  // A text must split by spaces into exactly a date piece and a time piece. Each piece replaces
  // the matching fields of kNow only when it has three parts, e.g. "2024/3/5 8:7" keeps 10:11:12
  // from kNow.
  const ParseCase cases[] = {
      {"2024/3/5", kNow},  // one piece: nothing read
      {"", kNow},
      {"2024/3/5 8:7:6 x", kNow},  // three pieces
      {"2024/3/5 8:7", dateOnly},  // the time piece has two parts
      {"2024/3 8:7:6", timeOnly},  // the date piece has two parts
      {"x/y/z 8:7:6", TimeRecord{0, 0, 0, 0, 8, 7, 6, 0}},
  };
  for (const ParseCase& c : cases) {
    const TimeRecord got = ParseTime(c.text, kNow);
    EXPECT_EQ(FormatTime(got), FormatTime(c.expected)) << c.text;
    // Unreadable digits read as 0 and give a year-0 date; such rows skip the weekday comparison.
    if (c.expected.year != 0) {
      EXPECT_EQ(got.dayOfWeek, c.expected.dayOfWeek) << c.text;
    }
  }
}

TEST(ParseTime, EveryDayOf2024_FormatThenParse_RoundTrips) {
  // A time near midnight checks that hours, minutes and seconds survive along with each date.
  for (TimeRecord t = MakeTimeRecord(2024, 1, 1, 23, 58, 7); t.year == 2024;
       t = ShiftSeconds(t, 86400)) {
    EXPECT_EQ(ParseTime(FormatTime(t), kNow), t);
  }
}

// ------------------------------------------------------------- attributes

TEST(ParseAttr, OddPieces_Parse_FollowTheSplittingRules) {
  // Each piece splits at its first '='. Pieces without one are dropped, and an empty key is kept.
  const AttrMap attr = ParseAttr("a=1=2|b|=3");
  EXPECT_EQ(attr, (AttrMap{{"a", "1=2"}, {"", "3"}}));
  // A repeated key keeps the later value.
  EXPECT_EQ(ParseAttr("k=1|k=2"), (AttrMap{{"k", "2"}}));
  EXPECT_TRUE(ParseAttr("").empty());
  EXPECT_TRUE(ParseAttr("|||nokey").empty());
}

TEST(FormatAttr, NoteKeys_Format_OrdersByKey) {
  AttrMap attr;
  SetAttrInt(attr, "show", 1);
  SetAttrInt(attr, "np", 2);
  SetAttrInt(attr, "nc", 1);
  SetAttrInt(attr, "nf", 0);
  // Keys come out in sorted order, whatever order they were set in.
  EXPECT_EQ(FormatAttr(attr), "nc=1|nf=0|np=2|show=1");
  EXPECT_EQ(ParseAttr(FormatAttr(attr)), attr);
  EXPECT_EQ(FormatAttr({}), "");
}

TEST(AttrInt, MissingOrText_Read_GivesZero) {
  const AttrMap attr = ParseAttr("nc=3|np=x");
  EXPECT_EQ(AttrInt(attr, "nc"), 3);
  // A value without leading digits reads as 0, and so does a missing key.
  EXPECT_EQ(AttrInt(attr, "np"), 0);
  EXPECT_EQ(AttrInt(attr, "nf"), 0);
}

// ------------------------------------------------------------- stored-text codec

std::string Base64Standard(const std::string& bytes) {
  // Maps each encoded symbol through its position in kAlphabet to the standard alphabet. '=', CR
  // and LF are not in the alphabet and pass through unchanged, so results compare with standard
  // Base64.
  static const char* kStd = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (char c : StoredTextCodec::Encode(bytes)) {
    const size_t i = StoredTextCodec::kAlphabet.find(c);
    out += i == std::string_view::npos ? c : kStd[i];
  }
  return out;
}

TEST(StoredTextCodec, Alphabet_IsAPermutationOfBase64) {
  // 64 distinct symbols form the same set as standard Base64 but in another order, so the codec is
  // Base64 with a permuted alphabet.
  std::set<char> symbols(StoredTextCodec::kAlphabet.begin(), StoredTextCodec::kAlphabet.end());
  EXPECT_EQ(symbols.size(), 64u);
  const std::string std64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  EXPECT_EQ(symbols, std::set<char>(std64.begin(), std64.end()));
  EXPECT_NE(StoredTextCodec::kAlphabet, std64);
}

TEST(StoredTextCodec, KnownTexts_Encode_MatchBase64UnderThePermutation) {
  // RFC 4648 test vectors, mapped back to the standard alphabet.
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (auto [text, base64] : cases) EXPECT_EQ(Base64Standard(text), base64) << text;
}

TEST(StoredTextCodec, LongTexts_Encode_BreakLineAfterEvery19thFullGroup) {
  // 57 bytes are 19 groups of 3, giving 76 symbols; the encoder then adds CR LF, for 78 in all.
  const std::string exact(57, 'x');     // exactly 19 full groups
  const std::string more(57 + 1, 'x');  // 19 full groups and a padded one
  const std::string two(114, 'x');      // 38 full groups
  const std::string e1 = StoredTextCodec::Encode(exact);
  EXPECT_EQ(e1.size(), 78u);
  EXPECT_EQ(e1.substr(76), "\r\n");
  const std::string e2 = StoredTextCodec::Encode(more);
  EXPECT_EQ(e2.substr(76, 2), "\r\n");
  // 58 bytes give 76 symbols, the break, then one byte padded to four symbols ending in '=', for
  // 82 in all.
  EXPECT_EQ(e2.size(), 82u);
  EXPECT_EQ(e2.back(), '=');
  const std::string e3 = StoredTextCodec::Encode(two);
  // 114 bytes make two lines of 76 symbols, each followed by CR LF, the last one included, for 156
  // in all.
  EXPECT_EQ(e3.size(), 156u);
  EXPECT_EQ(e3.substr(76, 2), "\r\n");
  EXPECT_EQ(e3.substr(154), "\r\n");
}

TEST(StoredTextCodec, ManyLengths_EncodeThenDecode_RoundTrips) {
  std::string text;
  // 300 lengths cover every remainder modulo 3, every padding case and inputs long enough to break
  // lines; n * 37 + 11 spreads the byte values.
  for (int n = 0; n < 300; ++n) {
    EXPECT_EQ(StoredTextCodec::Decode(StoredTextCodec::Encode(text)), text) << n;
    text += static_cast<char>(n * 37 + 11);
  }
  const std::string chinese = "密码：p@ss=word|你好";
  // UTF-8 text and the '=' and '|' separators survive the round trip.
  EXPECT_EQ(StoredTextCodec::Decode(StoredTextCodec::Encode(chinese)), chinese);
}

TEST(StoredTextCodec, BrokenInput_Decode_NeverFailsAndSkipsLineBreaks) {
  const std::string enc = StoredTextCodec::Encode("abcdef");
  // A CR LF inside the encoded text is skipped.
  EXPECT_EQ(StoredTextCodec::Decode(enc.substr(0, 4) + "\r\n" + enc.substr(4)), "abcdef");
  // Symbols outside the alphabet count as 0: "...." is three zero bytes.
  EXPECT_EQ(StoredTextCodec::Decode("...."), std::string(3, '\0'));
  EXPECT_EQ(StoredTextCodec::Decode("="), "");
  // Of the six symbols, the first four give "abc"; the two left over give 12 bits, enough for one
  // more byte.
  EXPECT_EQ(StoredTextCodec::Decode(enc.substr(0, 6)), "abcd");  // truncated final group
}

// ------------------------------------------------------------- GUID text

TEST(MakeGuidText, Fresh_Make_Has36CharactersThirdGroupLowerCase) {
  // 32 hex digits and 4 dashes, upper case except for the third group, which is lower case.
  const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string g = MakeGuidText();
    EXPECT_TRUE(std::regex_match(g, shape)) << g;
    seen.insert(g);
  }
  // 200 fresh GUIDs are expected to be all different.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(FormatGuid, KnownBytes_Format_UsesTheGuidPattern) {
  const unsigned char bytes[16] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0,
                                   0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89};
  // The bytes print in the order given, with no reordering of the first groups, and the third
  // group comes out in lower case.
  EXPECT_EQ(FormatGuid(bytes), "12345678-9ABC-def0-ABCD-EF0123456789");
}

// ------------------------------------------------------------- time arithmetic

TEST(ShiftSeconds, Sweep1900To2100_ShiftByADay_MatchesNextDate) {
  // The sweep starts at noon and runs to the end of 2100, crossing 1900 and 2100, which are not
  // leap years, and 2000, which is.
  TimeRecord t = MakeTimeRecord(1900, 1, 1, 12, 0, 0);
  int64_t days = DaysFromCivil(1900, 1, 1);
  while (t.year < 2101) {
    const TimeRecord next = ShiftSeconds(t, 86400);
    // DaysFromCivil gives a day count, so each shift by 86400 seconds must move it by exactly one.
    ASSERT_EQ(DaysFromCivil(next.year, next.month, next.day), days + 1) << FormatTime(t);
    ASSERT_TRUE(IsValidDate(next.year, next.month, next.day));
    ASSERT_EQ(next.dayOfWeek, (t.dayOfWeek + 1) % 7);
    t = next;
    ++days;
  }
}

TEST(ShiftSeconds, AcrossYearEnd_ShiftBack_RollsOver) {
  EXPECT_EQ(ShiftSeconds(MakeTimeRecord(2024, 1, 1, 0, 2, 0), -300),
            MakeTimeRecord(2023, 12, 31, 23, 57, 0));
  EXPECT_EQ(ShiftSeconds(MakeTimeRecord(2024, 3, 1, 0, 0, 0), -1),
            MakeTimeRecord(2024, 2, 29, 23, 59, 59));
  // Dates before 1970 shift back across a year end too.
  EXPECT_EQ(ShiftSeconds(MakeTimeRecord(1960, 1, 1, 0, 0, 0), -1),
            MakeTimeRecord(1959, 12, 31, 23, 59, 59));
  // 31 December 1969 is a Wednesday (3) and 1 January 1960 a Friday (5), with weekday 0 being
  // Sunday.
  EXPECT_EQ(DayOfWeek(1969, 12, 31), 3);
  EXPECT_EQ(DayOfWeek(1960, 1, 1), 5);
}

}  // namespace
}  // namespace vr
