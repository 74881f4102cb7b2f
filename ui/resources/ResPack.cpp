/*
 * Reads and writes the resource pack format, with little-endian u32 fields and UTF-16LE names
 * converted to and from UTF-8. Write lays out the directory first and then the data in entry
 * order, so each offset counts from the pack's first byte. ReadDirectory walks the same layout and
 * checks every length against the bytes remaining before it reads them.
 */
#include "ui/resources/ResPack.h"

#include "base/Utf8.h"

namespace vr::respack {

namespace {

// The caller must make sure bytes at through at + 3 exist; ReadDirectory checks this before each
// call.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void WriteU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendUtf16(std::vector<uint8_t>* out, uint32_t unit) {
  out->push_back(static_cast<uint8_t>(unit & 0xFF));
  out->push_back(static_cast<uint8_t>(unit >> 8));
}

}  // namespace

std::optional<std::string> Utf16LeToUtf8(std::span<const uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;  // half a code unit
  std::string out;
  const size_t units = bytes.size() / 2;
  const auto unit = [&](size_t i) {
    return static_cast<uint32_t>(bytes[2 * i]) | (static_cast<uint32_t>(bytes[2 * i + 1]) << 8);
  };
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = unit(i);
    // A code unit outside D800..DFFF is a code point by itself.
    if (u < 0xD800 || u > 0xDFFF) {
      AppendUtf8(u, &out);
      continue;
    }
    // A high surrogate and a low one make one code point; any other
    // surrogate stands alone and makes the name malformed.
    if (u > 0xDBFF || i + 1 == units) return std::nullopt;
    const uint32_t lo = unit(i + 1);
    if (lo < 0xDC00 || lo > 0xDFFF) return std::nullopt;
    // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), &out);
    // This skips the low surrogate that was just consumed.
    ++i;
  }
  return out;
}

std::vector<uint8_t> Utf8ToUtf16Le(const std::string& utf8) {
  std::vector<uint8_t> out;
  for (char32_t cp : DecodeUtf8Lossy(utf8)) {
    // A code point above U+FFFF is split into a pair. For 0x1F600, 0xF600 >> 10 = 0x3D gives D83D,
    // and 0xF600 & 0x3FF = 0x200 gives DE00.
    if (cp >= 0x10000) {
      AppendUtf16(&out, 0xD800 + ((cp - 0x10000) >> 10));
      AppendUtf16(&out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      AppendUtf16(&out, cp);
    }
  }
  return out;
}

Directory ReadDirectory(std::span<const uint8_t> pack) {
  Directory dir;
  // Fewer than four bytes cannot hold the count, so the result is an empty directory.
  if (pack.size() < 4) return dir;
  const uint32_t count = ReadU32(pack, 0);
  // Every entry needs at least 12 bytes; a larger count cannot be honest.
  if (count > (pack.size() - 4) / 12) return {};
  size_t at = 4;
  for (uint32_t i = 0; i < count; ++i) {
    // The test is written as a subtraction so it cannot wrap; at never passes pack.size() because
    // of the earlier checks.
    if (pack.size() - at < 4) return {};
    const uint32_t nameLen = ReadU32(pack, at);
    at += 4;
    // This checks that the name and the 8 bytes of offset and size fit. The second test runs only
    // once nameLen is known to fit, so its subtraction cannot wrap.
    if (pack.size() - at < nameLen || pack.size() - at - nameLen < 8) return {};
    std::optional<std::string> name = Utf16LeToUtf8(pack.subspan(at, nameLen));
    if (!name) return {};
    at += nameLen;
    const Span span{ReadU32(pack, at), ReadU32(pack, at + 4)};
    at += 8;
    // The offset is tested first so that size - offset cannot wrap. For a 100-byte pack, offset 90
    // with size 20 fails because 20 > 10.
    if (span.offset > pack.size() || span.size > pack.size() - span.offset) {
      dir.erase(*name);  // the later entry replaces the earlier one even when broken
      continue;
    }
    // A later entry with the same name overwrites the earlier one.
    dir[std::move(*name)] = span;
  }
  return dir;
}

std::vector<uint8_t> Write(const std::vector<Entry>& entries) {
  std::vector<std::vector<uint8_t>> names;
  // The count takes 4 bytes, and each entry takes 4 bytes of length, its name and 8 bytes of
  // offset and size. The total is where the first data begins: one entry named "a" gives 4 + 4 + 2
  // + 8 = 18.
  size_t directorySize = 4;
  for (const Entry& e : entries) {
    names.push_back(Utf8ToUtf16Le(e.name));
    directorySize += 4 + names.back().size() + 8;
  }
  std::vector<uint8_t> out;
  WriteU32(&out, static_cast<uint32_t>(entries.size()));
  size_t offset = directorySize;
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteU32(&out, static_cast<uint32_t>(names[i].size()));
    out.insert(out.end(), names[i].begin(), names[i].end());
    WriteU32(&out, static_cast<uint32_t>(offset));
    WriteU32(&out, static_cast<uint32_t>(entries[i].data.size()));
    // Each entry's data follows the previous entry's, matching the order in which the data is
    // appended below.
    offset += entries[i].data.size();
  }
  for (const Entry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

}  // namespace vr::respack
