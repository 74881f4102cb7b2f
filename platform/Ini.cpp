#include "platform/Ini.h"

#include "base/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace vr {
namespace {

// Writers read, change and replace the whole file; one at a time per process
// so two keys written from two threads cannot undo each other.
std::mutex gWriteMutex;

constexpr char kBom[] = "\xEF\xBB\xBF";

struct IniLine {
  std::string text;  // without its line break
  std::string eol;   // "\n", "\r\n" or "" for a last line without one
};

enum class IniEncoding { kUtf8, kUtf16Le, kUtf16Be };

struct IniDoc {
  IniEncoding encoding = IniEncoding::kUtf8;
  bool bom = false;
  std::vector<IniLine> lines;
};

// What a look at the file found.
enum class IniState {
  kMissing,     // no file: a write creates it
  kRead,        // read whole; the lines hold every byte of it
  kNotAFile,    // a FIFO, device, socket or folder (or a link to one): never touched
  kUnreadable,  // there, but it could not be read (permissions, I/O): never touched
  kUnusable,    // a regular file too large or in an encoding that cannot be kept
};

struct LoadedDoc {
  IniState state = IniState::kMissing;
  IniDoc doc;
};

// UTF-16 text (without its byte-order mark) as UTF-8; nullopt for an odd
// length or an unpaired surrogate, which could not be written back as it was.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]),
               b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(cp, &out);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  auto put = [&](char32_t u) {
    const auto hi = static_cast<char>((u >> 8) & 0xFF), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (char32_t cp : DecodeUtf8Lossy(utf8)) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

void SplitLines(const std::string& s, size_t pos, IniDoc& doc) {
  while (pos < s.size()) {
    size_t nl = s.find('\n', pos);
    IniLine line;
    if (nl == std::string::npos) {
      line.text = s.substr(pos);
      pos = s.size();
    } else {
      line.text = s.substr(pos, nl - pos);
      line.eol = "\n";
      pos = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.eol = line.eol.empty() ? "\r" : "\r\n";
    }
    doc.lines.push_back(std::move(line));
  }
}

// Reads the file into lines. A UTF-8 file is kept as bytes, so a stray
// invalid byte or NUL costs only the key it sits in (which then reads as
// absent), never the rest of the file; UTF-16 with a byte-order mark (as
// Windows writes INI files) is read and written back in UTF-16.
LoadedDoc LoadDoc(const std::string& path) {
  LoadedDoc loaded;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    struct stat link {};
    // A dangling symbolic link counts as missing: the write creates its target.
    loaded.state = errno == ENOENT || lstat(path.c_str(), &link) == 0 ? IniState::kMissing
                                                                      : IniState::kUnreadable;
    return loaded;
  }
  if (!S_ISREG(st.st_mode)) {
    loaded.state = IniState::kNotAFile;
    return loaded;
  }
  if (static_cast<unsigned long long>(st.st_size) > kIniMaxFileBytes) {
    loaded.state = IniState::kUnusable;
    return loaded;
  }
  std::optional<std::string> data = ReadWholeFile(path, kIniMaxFileBytes);
  if (!data) {
    loaded.state = IsRegularFile(path) ? IniState::kUnreadable : IniState::kNotAFile;
    return loaded;
  }
  std::string& s = *data;
  IniDoc& doc = loaded.doc;
  size_t pos = 0;
  if (s.compare(0, 2, "\xFF\xFE") == 0 || s.compare(0, 2, "\xFE\xFF") == 0) {
    const bool bigEndian = s[0] == '\xFE';
    std::optional<std::string> utf8 = Utf16ToUtf8(std::string_view(s).substr(2), bigEndian);
    if (!utf8) {
      loaded.state = IniState::kUnusable;
      return loaded;
    }
    doc.encoding = bigEndian ? IniEncoding::kUtf16Be : IniEncoding::kUtf16Le;
    doc.bom = true;
    s = std::move(*utf8);
  } else if (s.compare(0, 3, kBom) == 0) {
    doc.bom = true;
    pos = 3;
  }
  SplitLines(s, pos, doc);
  loaded.state = IniState::kRead;
  return loaded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The first `maxChars` code points of valid UTF-8 text.
std::string CutCodePoints(const std::string& s, size_t maxChars) {
  return s.substr(0, CodePointPrefixBytes(s, maxChars));
}

enum class LineKind { kOther, kSection, kEntry };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string name;   // section name or key, trimmed
  std::string value;  // raw value after "=", for entries
};

ParsedLine ParseLine(const std::string& text) {
  ParsedLine p;
  std::string t = Trim(text);
  if (t.empty() || t[0] == ';' || t[0] == '#') return p;
  if (t[0] == '[') {
    size_t close = t.find(']');
    p.kind = LineKind::kSection;
    p.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return p;
  }
  size_t eq = t.find('=');
  p.kind = LineKind::kEntry;
  p.name = Trim(t.substr(0, eq));
  if (eq != std::string::npos) p.value = t.substr(eq + 1);
  return p;
}

struct Location {
  std::optional<size_t> section;  // line index of the first matching header
  std::optional<size_t> key;      // line index of the first matching entry in it
  size_t lastEntryOrHeader = 0;   // where a new key of the section goes after
};

Location Find(const IniDoc& doc, const std::string& section, const std::string& key) {
  Location loc;
  std::string wantSection = Trim(section), wantKey = Trim(key);
  bool inside = false;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    ParsedLine p = ParseLine(doc.lines[i].text);
    if (p.kind == LineKind::kSection) {
      if (inside) break;  // only the first matching section counts
      if (SameName(p.name, wantSection)) {
        inside = true;
        loc.section = i;
        loc.lastEntryOrHeader = i;
      }
    } else if (inside && p.kind == LineKind::kEntry) {
      loc.lastEntryOrHeader = i;
      if (!loc.key && SameName(p.name, wantKey)) loc.key = i;
    }
  }
  return loc;
}

std::optional<std::string> FindValue(const std::string& path, const std::string& section,
                                     const std::string& key) {
  LoadedDoc loaded = LoadDoc(path);
  if (loaded.state != IniState::kRead) return std::nullopt;
  const IniDoc& doc = loaded.doc;
  Location loc = Find(doc, section, key);
  if (!loc.key) return std::nullopt;
  std::string v = Trim(ParseLine(doc.lines[*loc.key].text).value);
  // A value that is not text reads as absent; the other keys are unharmed.
  if (v.find('\0') != std::string::npos || !IsValidUtf8(v)) return std::nullopt;
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
    v = v.substr(1, v.size() - 2);
  return CutCodePoints(v, kIniMaxValueChars);
}

std::string Serialize(const IniDoc& doc) {
  std::string text;
  for (const IniLine& l : doc.lines) text += l.text + l.eol;
  switch (doc.encoding) {
    case IniEncoding::kUtf16Le:
      return "\xFF\xFE" + Utf8ToUtf16(text, false);
    case IniEncoding::kUtf16Be:
      return "\xFE\xFF" + Utf8ToUtf16(text, true);
    case IniEncoding::kUtf8:
      break;
  }
  return (doc.bom ? std::string(kBom) : std::string()) + text;
}

// The file a symbolic link at `path` points to, or `path` itself.
std::string LinkTarget(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  free(real);
  return resolved;
}

// Moves a file that cannot be kept in its place to a free name beside it
// ("cfg.ini.unreadable", then ".unreadable-2", ...); that name, or "" when
// it could not be moved.
std::string KeepAside(const std::string& path) {
  const std::string target = LinkTarget(path);
  for (int n = 1; n <= 100; ++n) {
    std::string aside = target + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
    if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno != EEXIST) break;
  }
  return "";
}

// The file's own line break for new lines. A lone "\r" (only ever the end
// of the last line) is no line break to the reader, so it is never copied.
std::string DefaultEol(const IniDoc& doc) {
  for (const IniLine& l : doc.lines)
    if (l.eol == "\n" || l.eol == "\r\n") return l.eol;
  return "\n";
}

void Apply(IniDoc& doc, const std::string& section, const std::string& key,
           const std::string& value) {
  Location loc = Find(doc, section, key);
  std::string eol = DefaultEol(doc);
  if (loc.key) {
    IniLine& l = doc.lines[*loc.key];
    l.text = ParseLine(l.text).name + "=" + value;
    return;
  }
  // New lines go after the section's last entry, or at the end. Only when
  // they follow the file's last line must that line be ended (its bytes
  // stay); every other line keeps its bytes as they are.
  const size_t at = loc.section ? loc.lastEntryOrHeader + 1 : doc.lines.size();
  if (at == doc.lines.size() && !doc.lines.empty()) {
    std::string& last = doc.lines.back().eol;
    if (last.empty()) last = eol;
    if (last == "\r") last = "\r\n";
  }
  if (loc.section) {
    doc.lines.insert(doc.lines.begin() + static_cast<ptrdiff_t>(at),
                     IniLine{Trim(key) + "=" + value, eol});
    return;
  }
  doc.lines.push_back(IniLine{"[" + Trim(section) + "]", eol});
  doc.lines.push_back(IniLine{Trim(key) + "=" + value, eol});
}

// A name that would read back as something else (or break the file's shape).
bool IsWritableName(const std::string& name, const char* forbidden) {
  std::string t = Trim(name);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  return t.find_first_of(forbidden) == std::string::npos;
}

std::string OneLine(const std::string& value) {
  std::string v = value;
  for (char& c : v)
    if (c == '\n' || c == '\r') c = ' ';
  return v;
}

}  // namespace

std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& fallback) {
  std::optional<std::string> v = FindValue(path, section, key);
  return v ? *v : fallback;
}

int32_t ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
                   int32_t fallback) {
  std::optional<std::string> v = FindValue(path, section, key);
  if (!v || v->empty()) return fallback;
  const std::string& s = *v;
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t magnitude = 0;  // saturates just past the int32 range
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    magnitude = std::min<int64_t>(magnitude * 10 + (s[i] - '0'), int64_t{INT32_MAX} + 1);
  int64_t result = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

IniWrite WriteIniKey(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
  IniWrite result;
  if (!IsWritableName(key, "=\r\n") || !IsWritableName(section, "]\r\n")) return result;
  std::lock_guard<std::mutex> lock(gWriteMutex);
  LoadedDoc loaded = LoadDoc(path);
  switch (loaded.state) {
    case IniState::kMissing:
    case IniState::kRead:
      break;
    case IniState::kNotAFile:
      errno = EINVAL;
      return result;
    case IniState::kUnreadable:
      return result;
    case IniState::kUnusable:
      result.keptAside = KeepAside(path);
      if (result.keptAside.empty()) return result;
      loaded.doc = IniDoc{};
      break;
  }
  Apply(loaded.doc, section, key, OneLine(value));
  result.written = WriteFileAtomically(path, Serialize(loaded.doc));
  return result;
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
  return WriteIniKey(path, section, key, value).written;
}

bool WriteIniInt(const std::string& path, const std::string& section, const std::string& key,
                 int32_t value) {
  return WriteIniString(path, section, key, std::to_string(value));
}

}  // namespace vr
