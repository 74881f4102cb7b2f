// The one UTF-8 codec under both of its policies: replace (display) and
// refuse (judging a file), on the malformed forms RFC 3629 rules out.
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

// Each row fixes what both decoders, the validity check and the sanitizer must do with one byte
// string.
struct CodecCase {
  const char* name;
  std::string bytes;
  std::u32string lossy;  // the display policy: one U+FFFD per bad byte
  bool valid;            // the file policy: accepted or refused
};

class Utf8Codec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Utf8Codec, Bytes_DecodeUnderBothPolicies_ReplaceOrRefuse) {
  const CodecCase& c = GetParam();
  EXPECT_EQ(DecodeUtf8Lossy(c.bytes), c.lossy);
  EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  const std::optional<std::u32string> strict = DecodeUtf8Strict(c.bytes);
  EXPECT_EQ(strict.has_value(), c.valid);
  // When the strict decoder accepts, its result must equal the lossy one, because there was
  // nothing to replace.
  if (strict) {
    EXPECT_EQ(*strict, c.lossy);
  }
  // Whatever came in, what goes out again is well-formed and stable.
  const std::string clean = SanitizeUtf8(c.bytes);
  EXPECT_TRUE(IsValidUtf8(clean));
  // Sanitizing changes the bytes exactly when they were invalid: valid text passes through
  // untouched, and any bad byte makes the output differ.
  EXPECT_EQ(c.valid, clean == c.bytes);
}

// Shorthand for the expected replacement in the rows below.
constexpr char32_t kR = kReplacementChar;

// The valid rows sit on the edges of each sequence length (U+0080, U+07FF, U+0800, U+10000,
// U+10FFFF), and an encoded U+FFFD in the input is valid text, not a failure; invalid rows give
// one replacement per bad byte, so E0 9F BF gives three, and a byte that cuts a sequence short,
// like the '(' after E4 B8, is decoded as itself; the lambda turns each row's name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Base, Utf8Codec,
    ::testing::Values(CodecCase{"Empty", "", U"", true},
                      CodecCase{"Ascii", "a\x7F", U"a\x7F", true},
                      CodecCase{"TwoBytes", "\xC2\x80\xDF\xBF", U"\u0080\u07FF", true},
                      CodecCase{"ThreeBytes", "\xE0\xA0\x80\xEF\xBF\xBD", U"\u0800\uFFFD", true},
                      CodecCase{"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                U"\U00010000\U0010FFFF", true},
                      CodecCase{"LastBeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF", true},
                      CodecCase{"OverlongTwo", "\xC0\xAF", {kR, kR}, false},
                      CodecCase{"OverlongC1", "\xC1\xBF", {kR, kR}, false},
                      CodecCase{"OverlongThree", "\xE0\x9F\xBF", {kR, kR, kR}, false},
                      CodecCase{"OverlongFour", "\xF0\x8F\xBF\xBF", {kR, kR, kR, kR}, false},
                      CodecCase{"SurrogateHigh", "\xED\xA0\x80", {kR, kR, kR}, false},
                      CodecCase{"SurrogateLow", "\xED\xBF\xBF", {kR, kR, kR}, false},
                      CodecCase{"BeyondMax", "\xF4\x90\x80\x80", {kR, kR, kR, kR}, false},
                      CodecCase{"LeadF5", "\xF5\x80\x80\x80", {kR, kR, kR, kR}, false},
                      CodecCase{"LeadFF", "a\xFF", {U'a', kR}, false},
                      CodecCase{"LoneContinuation", "a\x80z", {U'a', kR, U'z'}, false},
                      CodecCase{"TruncatedTwo", "x\xC3", {U'x', kR}, false},
                      CodecCase{"TruncatedThree", "x\xE4\xB8", {U'x', kR, kR}, false},
                      CodecCase{"TruncatedFour", "\xF0\x9F\x98", {kR, kR, kR}, false},
                      CodecCase{"TruncatedThenAscii", "\xE4\xB8(", {kR, kR, U'('}, false},
                      CodecCase{"BadContinuation", "\xC3\x28", {kR, U'('}, false}),
    [](const auto& info) { return info.param.name; });

struct EncodeCase {
  char32_t cp;
  std::string bytes;
};

// The encoder writes the bytes EF BF BD for a surrogate or a value past U+10FFFF, rather than an
// encoding of the value itself.
TEST(Utf8Codec, CodePoints_AppendUtf8_WritesWellFormedOrReplacement) {
  const EncodeCase cases[] = {
      {U'A', "A"},
      {0x7FF, "\xDF\xBF"},
      {0x4E2D, "\xE4\xB8\xAD"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate is no character
      {0x110000, "\xEF\xBF\xBD"},  // beyond U+10FFFF
  };
  for (const EncodeCase& c : cases) {
    std::string out;
    AppendUtf8(c.cp, &out);
    EXPECT_EQ(out, c.bytes) << static_cast<uint32_t>(c.cp);
  }
}

TEST(Utf8Codec, EveryScalarValue_EncodeThenDecode_RoundTrips) {
  std::u32string all;
  // 0x110000 code points less the 2048 surrogates leaves 1,112,064 scalar values, encoded as one
  // string; both decoders must give back every one, in order.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all.push_back(cp);
  }
  const std::string bytes = EncodeUtf8(all);
  EXPECT_EQ(DecodeUtf8Strict(bytes), all);
  EXPECT_EQ(DecodeUtf8Lossy(bytes), all);
}

struct CountCase {
  std::string text;
  size_t cut;          // a byte position
  size_t boundary;     // CodePointBoundaryBefore(text, cut)
  size_t prefixOfTwo;  // CodePointPrefixBytes(text, 2)
  size_t count;        // CountCodePoints(text)
};

// CodePointBoundaryBefore moves a cut that falls inside a sequence back to that sequence's first
// byte and clamps a cut past the end to the length; CodePointPrefixBytes gives the byte length of
// the first two code points, or the whole text when it has fewer.
TEST(Utf8Codec, WellFormedText_CountAndCut_KeepWholeCodePoints) {
  // In "a中" the cut at 2 lands in 中's bytes 1 to 3, so the boundary is 1, and the two code points
  // take 4 bytes.
  const CountCase cases[] = {
      {"", 0, 0, 0, 0},
      {"abc", 2, 2, 2, 3},
      {"a\xE4\xB8\xAD", 2, 1, 4, 2},              // a中, cut inside 中
      {"\xE4\xB8\xAD\xE6\x96\x87x", 3, 3, 6, 3},  // 中文x, cut between them
      {"\xF0\x9F\x98\x80", 3, 0, 4, 1},           // one emoji, cut inside it
      {"ab", 9, 2, 2, 2},                         // past the end
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CodePointBoundaryBefore(c.text, c.cut), c.boundary) << c.text;
    EXPECT_EQ(CodePointPrefixBytes(c.text, 2), c.prefixOfTwo) << c.text;
    EXPECT_EQ(CountCodePoints(c.text), c.count) << c.text;
  }
}

}  // namespace
}  // namespace vr
