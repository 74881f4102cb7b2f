#pragma once
#include <cstddef>
#include <string_view>

namespace vr {

// Memory the process holds but can do without until it is used again.
//
// Font files are mapped read-only by FreeType and HarfBuzz; every page a
// glyph or a table was read from stays resident (a CJK face: 3-5 MB after a
// few pages of text), while the glyphs themselves are kept by Cairo's glyph
// cache. The program's own file is mapped the same way, and nearly all of it
// is resident after start-up (the kernel maps 64 kB around each page touched),
// though most of it is start-up code that does not run again. Letting go of
// those pages costs little: they stay in the page cache, and the kernel maps
// back the few a tick or a new glyph reads.

// True for a line of /proc/self/maps that maps a font file or `program`
// without write access.
bool IsReleasableMapping(std::string_view mapsLine, std::string_view program);

// Lets go of the resident pages of such mappings; returns how many bytes of
// mappings it advised.
size_t ReleaseMappedFilePages();

// ReleaseMappedFilePages, then the heap's free memory back to the system.
void TrimMemory();

// The process's resident set in bytes (/proc/self/statm), 0 if unreadable.
size_t ResidentBytes();

}  // namespace vr
