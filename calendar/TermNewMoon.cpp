/*
 * Finds the day number on which a solar term or a new moon falls, choosing a method by date.
 * Before the first fitted base, and from 1960 on, an astronomical series gives the instant, and
 * the precise series re-checks it when it lands near a Beijing midnight. From the first base to
 * the final base, a table of mean bases and periods gives the day. From the final base to 1960, a
 * short series is rounded to a day and then moved by one day according to a correction string.
 * CalcTermOrNewMoon is the entry point, and RegimeOf supplies the bounds shared by the other
 * steps.
 */
#include "calendar/TermNewMoon.h"

#include <cmath>
#include <iterator>

#include "calendar/Astronomy.h"

namespace vr {
namespace {

using astro::DeltaT;
using astro::kPi;
using astro::kPi2;

constexpr double kJ2000 = 2451545;              // JD of day number 0
constexpr double kOneThird = 1.0 / 3;           // Beijing time is UT + 8 h
// From this JD on, CalcTermOrNewMoon always uses the astronomical series, whatever range the
// tables cover.
constexpr double kHighPrecisionFrom = 2436935;  // JD of 1960-01-01

// Fitted mean values: (JD base, period) pairs, then the final base that ends
// the last pair's span.
constexpr double kNewMoonFit[] = {
    1457698.231017, 29.53067166, 1546082.512234, 29.53085106, 1640640.7353,   29.5306,
    1642472.151543, 29.53085439, 1683430.5093,   29.53086148, 1752148.041079, 29.53085097,
    1807665.420323, 29.53059851, 1883618.1141,   29.5306,     1907360.7047,   29.5306,
    1936596.2249,   29.5306,     1939135.6753,   29.5306,     1947168};
// Same layout as kNewMoonFit, for solar terms. RegimeOf takes its first base and its final base as
// the bounds of the fitted regime and of the corrected regime.
constexpr double kTermFit[] = {
    1640650.479938, 15.218425,    1642476.703182, 15.21874996,  1683430.515601, 15.218750011,
    1752157.640664, 15.218749978, 1807675.003759, 15.218620279, 1883627.765182, 15.218612292,
    1907369.1281,   15.218449176, 1936603.140413, 15.218425,    1939145.52418,  15.218466998,
    1947180.7983,   15.218524844, 1964362.041824, 15.218533526, 1987372.340971, 15.218513908,
    1999653.819126, 15.218530782, 2007445.469786, 15.218535181, 2021324.917146, 15.218526248,
    2047257.232342, 15.218519654, 2070282.898213, 15.218425,    2073204.87285,  15.218515221,
    2080144.500926, 15.218530782, 2086703.688963, 15.218523776, 2110033.182763, 15.218425,
    2111190.300888, 15.218425,    2113731.271005, 15.218515671, 2120670.840263, 15.218425,
    2123973.309063, 15.218425,    2125068.997336, 15.218477932, 2136026.312633, 15.218472436,
    2156099.495538, 15.218425,    2159021.324663, 15.218425,    2162308.575254, 15.218461742,
    2178485.706538, 15.218425,    2178759.662849, 15.218445786, 2185334.0208,   15.218425,
    2187525.481425, 15.218425,    2188621.191481, 15.218437494, 2322147.76};

// Published day corrections for the low-precision regime, compressed.
constexpr const char* kNewMoonCorrectionsPacked =
    "EqoFscDcrFpmEsF2DfFideFelFpFfFfFiaipqti1ksttikptikqckstekqttgkqttgkqteksttikptikq2fjstgjqttjkq"
    "ttgkqt"
    "ekstfkptikq2tijstgjiFkirFsAeACoFsiDaDiADc1AFbBfgdfikijFifegF1FhaikgFag1E2btaieeibggiffdeigFfqD"
    "faiBkF"
    "1kEaikhkigeidhhdiegcFfakF1ggkidbiaedksaFffckekidhhdhdikcikiakicjF1deedFhFccgicdekgiFbiaikcfi1k"
    "bFibef"
    "gEgFdcFkFeFkdcfkF1kfkcickEiFkDacFiEfbiaejcFfffkhkdgkaiei1ehigikhdFikfckF1dhhdikcfgjikhfjicjicg"
    "iehdik"
    "cikggcifgiejF1jkieFhegikggcikFegiegkfjebhigikggcikdgkaFkijcfkcikfkcifikiggkaeeigefkcdfcfkhkdgk"
    "egieid"
    "hijcFfakhfgeidieidiegikhfkfckfcjbdehdikggikgkfkicjicjF1dbidikFiggcifgiejkiegkigcdiegfggcikdbgf"
    "gefjF1"
    "kfegikggcikdgFkeeijcfkcikfkekcikdgkabhkFikaffcfkhkdgkegbiaekfkiakicjhfgqdq2fkiakgkfkhfkfcjiekg"
    "Febicg"
    "gbedF1jikejbbbiakgbgkacgiejkijjgigfiakggfggcibFifjefjF1kfekdgjcibFeFkijcfkfhkfkeaieigekgbhkfik"
    "idfcje"
    "aibgekgdkiffiffkiakF1jhbakgdki1dj1ikfkicjicjieeFkgdkicggkighdF1jfgkgfgbdkicggfggkidFkiekgijkei"
    "gfiski"
    "ggfaidheigF1jekijcikickiggkidhhdbgcfkFikikhkigeidieFikggikhkffaffijhidhhakgdkhkijF1kiakF1kfhea"
    "kgdkif"
    "iggkigicjiejkieedikgdfcggkigieeiejfgkgkigbgikicggkiaideeijkefjeijikhkiggkiaidheigcikaikffikijg"
    "kiahi1"
    "hhdikgjfifaakekighie1hiaikggikhkffakicjhiahaikggikhkijF1kfejfeFhidikggiffiggkigicjiekgieeigikg"
    "giffig"
    "gkidheigkgfjkeigiegikifiggkidhedeijcfkFikikhkiggkidhh1ehigcikaffkhkiggkidhh1hhigikekfiFkFikcid"
    "hh1hit"
    "cikggikhkfkicjicghiediaikggikhkijbjfejfeFhaikggifikiggkigiejkikgkgieeigikggiffiggkigieeigekijc"
    "ijikgg"
    "ifikiggkideedeijkefkfckikhkiggkidhh1ehijcikaffkhkiggkidhh1hhigikhkikFikfckcidhh1hiaikgjikhfjic"
    "jicgie"
    "hdikcikggifikigiejfejkieFhegikggifikiggfghigkfjeijkhigikggifikiggkigieeijcijcikfksikifikiggkid"
    "ehdeij"
    "cfdckikhkiggkhghh1ehijikifffffkhsFngErD1pAfBoDd1BlEtFqA2AqoEpDqElAEsEeB2BmADlDkqBtC1FnEpDqnEmF"
    "sFsAFn"
    "llBbFmDsDiCtDmAB2BmtCgpEplCpAEiBiEoFqFtEqsDcCnFtADnFlEgdkEgmEtEsCtDmADqFtAFrAtEcCqAE1BoFqC1F1D"
    "rFtBmF"
    "tAC2ACnFaoCgADcADcCcFfoFtDlAFgmFqBq2bpEoAEmkqnEeCtAE1bAEqgDfFfCrgEcBrACfAAABqAAB1AAClEnFeCtCgA"
    "ADqDoB"
    "mtAAACbFiAAADsEtBqAB2FsDqpFqEmFsCeDtFlCeDtoEpClEqAAFrAFoCgFmFsFqEnAEcCqFeCtFtEnAEeFtAAEkFnErAA"
    "BbFkAD"
    "nAAeCtFeAfBoAEpFtAABtFqAApDcCGJ";
// DecompressCorrections expands this to one character per term, counted from the start of the
// corrected regime; CorrectionFor indexes it.
constexpr const char* kTermCorrectionsPacked =
    "FrcFs22AFsckF2tsDtFqEtF1posFdFgiFseFtmelpsEfhkF2anmelpFlF1ikrotcnEqEq2FfqmcDsrFor22FgFrcgDscFs"
    "22FgEe"
    "FtE2sfFs22sCoEsaF2tsD1FpeE2eFsssEciFsFnmelpFcFhkF2tcnEqEpFgkrotcnEqrEtFermcDsrE222FgBmcmr22DaE"
    "fnaF22"
    "2sD1FpeForeF2tssEfiFpEoeFssD1iFstEqFppDgFstcnEqEpFg11FscnEqrAoAF2ClAEsDmDtCtBaDlAFbAEpAAAAAD2F"
    "gBiBqo"
    "BbnBaBoAAAAAAAEgDqAdBqAFrBaBoACdAAf1AACgAAAeBbCamDgEifAE2AABa1C1BgFdiAAACoCeE1ADiEifDaAEqAAFe1"
    "AcFbcA"
    "AAAAF1iFaAAACpACmFmAAAAAAAACrDaAAADG0";

// Seconds of a civil day near midnight where the fast inverse is not trusted.
constexpr double kTermMidnightWindow = 1200;
// New moons get a wider window (30 minutes) than terms (20 minutes) before the precise series is
// paid for.
constexpr double kNewMoonMidnightWindow = 1800;

// Adding one half moves Beijing midnight onto whole numbers, so this is seconds since midnight.
// Example: instant 10.25 gives x = 10.75 and 0.75 × 86400 = 64800 s, which is 18:00.
double FractionOfDaySeconds(double instant) {
  double x = instant + 0.5;
  return (x - std::floor(x)) * 86400;
}

// Beijing-time instant of the solar longitude `w`: fast inverse first, the
// precise one when the result lies near midnight.
double TermHigh(double w) {
  // The series gives Julian centuries; times 36525 gives days. Subtracting DeltaT(t) moves that
  // onto UT, and kOneThird adds the eight hours of Beijing time.
  double t = astro::TermTimeFast(w) * 36525;
  double instant = t - DeltaT(t) + kOneThird;
  double s = FractionOfDaySeconds(instant);
  // A value under 1200 s or over 85200 s means the instant is within 20 minutes of a midnight.
  // Only then is the slower TermInstant called, so that a small error cannot move the event onto
  // the neighbouring day.
  if (s < kTermMidnightWindow || s > 86400 - kTermMidnightWindow) instant = TermInstant(w);
  return instant;
}

double NewMoonHigh(double w) {
  double t = astro::NewMoonTimeFast(w) * 36525;
  double instant = t - DeltaT(t) + kOneThird;
  double s = FractionOfDaySeconds(instant);
  if (s < kNewMoonMidnightWindow || s > 86400 - kNewMoonMidnightWindow) {
    t = astro::NewMoonTimePrecise(w) * 36525;
    instant = t - DeltaT(t) + kOneThird;
  }
  return instant;
}

// Low-precision instants (Beijing time, before rounding) for 1645..1959.
double TermLow(double w) {
  // Makes a linear guess of t in Julian centuries from the longitude w. It then corrects t once
  // with the leading periodic terms, and once more from the gap between the series longitude l and
  // w.
  constexpr double v = 628.3319653318;
  double t = (w - 4.895062166) / v;
  t -= (53 * t * t + 334116 * std::cos(4.67 + 628.307585 * t) +
        2061 * std::cos(2.678 + 628.3076 * t) * t) /
       v / 10000000;
  double l =
      48950621.66 + 6283319653.318 * t + 53 * t * t + 334166 * std::cos(4.669257 + 628.307585 * t) +
      3489 * std::cos(4.6261 + 1256.61517 * t) + 2060.6 * std::cos(2.67823 + 628.307585 * t) * t -
      994 - 834 * std::sin(2.1824 - 33.75705 * t);
  // l is in units of 1e-7 radian, hence the division before it is compared with w. The quadratic
  // term is in seconds, and /86400/36525 turns it into centuries.
  t -= (l / 10000000 - w) / 628.332 + (32 * (t + 1.8) * (t + 1.8) - 20) / 86400 / 36525;
  return t * 36525 + kOneThird;
}

double NewMoonLow(double w) {
  // Same shape as TermLow, for elongation, with a single correction step. The result is a
  // fractional Beijing day number, and LowPrecisionDay rounds it.
  constexpr double v = 7771.37714500204;
  double t = (w + 1.08472) / v;
  t -= (-0.0000331 * t * t + 0.10976 * std::cos(0.785 + 8328.6914 * t) +
        0.02224 * std::cos(0.187 + 7214.0629 * t) - 0.03342 * std::cos(4.669 + 628.3076 * t)) /
           v +
       (32 * (t + 1.8) * (t + 1.8) - 20) / 86400 / 36525;
  return t * 36525 + kOneThird;
}

// Mean value from a fitted table for a JD inside it.
double FittedDay(const double* fit, int size, double x) {
  // Moves to the last pair whose base is at or below x. The bound keeps i + 2 on a pair base, so
  // the final base that ends the table is never taken as a pair.
  int i = 0;
  while (i + 2 < size - 1 && x >= fit[i + 2]) i += 2;
  double base = fit[i], period = fit[i + 1];
  // Counts whole periods from the base and rounds to a JD. Example: base 1457698.231017, period
  // 29.53067166, x = 1457760 gives floor(2.09) = 2, then 1457757.29 rounds to 1457757, which is
  // day number -993788.
  double d = std::floor(base + period * std::floor((x - base) / period) + 0.5);
  if (d == 1683460) d = 1683461;  // a published exception of the table
  return d - kJ2000;
}

// Character `index` of a correction string; '0' outside it.
char CorrectionAt(const std::string& corrections, double index) {
  // The form !(index >= 0) also rejects NaN. A negative index or one past the end means no
  // correction.
  if (!(index >= 0) || index >= static_cast<double>(corrections.size())) return '0';
  return corrections[static_cast<size_t>(index)];
}

}  // namespace

// Uppercase A..F become runs of 60, 50, 40, 30, 20 or 10 zeros. Letters in kCodes become their
// fixed digit strings. Any other character, digits included, is copied as it stands. Example:
// "k1F" becomes "011" followed by ten zeros.
std::string DecompressCorrections(std::string_view compressed) {
  // Each letter stands for a run of digits; digits stand for themselves.
  static constexpr struct {
    char code;
    const char* digits;
  } kCodes[] = {
      {'J', "00"},         {'I', "000"},      {'H', "0000"},      {'G', "00000"},
      {'t', "02"},         {'s', "002"},      {'r', "0002"},      {'q', "00002"},
      {'p', "000002"},     {'o', "0000002"},  {'n', "00000002"},  {'m', "000000002"},
      {'l', "0000000002"}, {'k', "01"},       {'j', "0101"},      {'i', "001"},
      {'h', "001001"},     {'g', "0001"},     {'f', "00001"},     {'e', "000001"},
      {'d', "0000001"},    {'c', "00000001"}, {'b', "000000001"}, {'a', "0000000001"},
  };
  std::string out;
  // Only a capacity hint; the string still grows if the expansion is longer.
  out.reserve(compressed.size() * 8);
  for (char ch : compressed) {
    switch (ch) {
      case 'A':
        out.append(60, '0');
        continue;
      case 'B':
        out.append(50, '0');
        continue;
      case 'C':
        out.append(40, '0');
        continue;
      case 'D':
        out.append(30, '0');
        continue;
      case 'E':
        out.append(20, '0');
        continue;
      case 'F':
        out.append(10, '0');
        continue;
      default:
        break;
    }
    // Linear scan of kCodes. A character not found leaves digits null.
    const char* digits = nullptr;
    for (const auto& c : kCodes) {
      if (c.code == ch) digits = c.digits;
    }
    if (digits) {
      out += digits;
    } else {
      out += ch;
    }
  }
  return out;
}

const std::string& TermCorrections() {
  // Built on the first call only; C++ guarantees a single initialization even when several threads
  // call at once.
  static const std::string text = DecompressCorrections(kTermCorrectionsPacked);
  return text;
}

const std::string& NewMoonCorrections() {
  static const std::string text = DecompressCorrections(kNewMoonCorrectionsPacked);
  return text;
}

// The precise inverse for solar longitude, giving an unrounded Beijing day number. TermHigh falls
// back on it near midnight.
double TermInstant(double w) {
  double t = astro::TermTimePrecise(w) * 36525;
  return t - DeltaT(t) + kOneThird;
}

namespace {

struct Regime {
  const double* fit;
  int fitSize;
  double pc;  // half an event spacing: aim at the event nearest d
  double f1;  // first JD of the fitted table
  double f2;  // first JD of the corrected low-precision regime
};

Regime RegimeOf(LunarEvent kind) {
  const bool term = kind == LunarEvent::Term;
  Regime r;
  r.fit = term ? kTermFit : kNewMoonFit;
  r.fitSize =
      term ? static_cast<int>(std::size(kTermFit)) : static_cast<int>(std::size(kNewMoonFit));
  // 7 and 14 days are about half the 15.2-day term spacing and half the 29.53-day month. Adding pc
  // before flooring aims at the event nearest the date. Both table bounds are shifted back by pc
  // as well.
  r.pc = term ? 7 : 14;
  r.f1 = r.fit[0] - r.pc;
  r.f2 = r.fit[r.fitSize - 1] - r.pc;
  return r;
}

// Event angle: a multiple of 15 degrees of solar longitude counted from the
// 1999 March equinox (JD 2451259), or of 360 degrees of elongation counted
// from the new moon of 2000-01-07 (JD 2451551).
double EventAngle(double jd, double pc, LunarEvent kind) {
  // Example: jd = 2451279 with pc 7 gives 27 / 365.2422 × 24 = 1.77, which floors to 1. That gives
  // w = π/12, the term 15° after the 1999 equinox.
  if (kind == LunarEvent::Term) return std::floor((jd + pc - 2451259) / 365.2422 * 24) * kPi / 12;
  // Example: jd = 2451591 with pc 14 gives 54 / 29.5306 = 1.83, which floors to 1. That gives w =
  // 2π, the first new moon after 2000-01-07, about ten days earlier and so nearer than the next
  // one.
  return std::floor((jd + pc - 2451551) / 29.5306) * kPi2;
}

}  // namespace

// Uses the same event angle as CalcTermOrNewMoon, so the correction index and this day refer to
// the same event.
double LowPrecisionDay(double d, LunarEvent kind) {
  const double jd = d + kJ2000;
  const double w = EventAngle(jd, RegimeOf(kind).pc, kind);
  return std::floor((kind == LunarEvent::Term ? TermLow(w) : NewMoonLow(w)) + 0.5);
}

// The index counts events since f2 (24 per tropical year for terms, one per 29.5306 days for new
// moons), in the same order as the decompressed string.
char CorrectionFor(double d, LunarEvent kind) {
  const Regime r = RegimeOf(kind);
  const double jd = d + kJ2000;
  if (kind == LunarEvent::Term) {
    return CorrectionAt(TermCorrections(), std::floor((jd - r.f2) / 365.2422 * 24));
  }
  return CorrectionAt(NewMoonCorrections(), std::floor((jd - r.f2) / 29.5306));
}

// Returns the day number of the event nearest day d. The Beijing day is chosen by rounding,
// because day n covers n - 0.5 to n + 0.5.
double CalcTermOrNewMoon(double d, LunarEvent kind) {
  const Regime r = RegimeOf(kind);
  const double jd = d + kJ2000;
  if (jd < r.f1 || jd >= kHighPrecisionFrom) {
    const double w = EventAngle(jd, r.pc, kind);
    return std::floor((kind == LunarEvent::Term ? TermHigh(w) : NewMoonHigh(w)) + 0.5);
  }
  // In the fitted regime, jd + pc makes FittedDay pick the event nearest d rather than the last
  // one before it.
  if (jd < r.f2) return FittedDay(r.fit, r.fitSize, jd + r.pc);
  const double day = LowPrecisionDay(d, kind);
  const char c = CorrectionFor(d, kind);
  // '1' moves the day one later, '2' one earlier, and any other character leaves it unchanged.
  if (c == '1') return day + 1;
  if (c == '2') return day - 1;
  return day;
}

}  // namespace vr
