#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace vr {

// The whole content of a regular file; nullopt when it is missing,
// unreadable, not a regular file or larger than `maxBytes`, so that a stray
// huge file is never pulled into memory. A file that grows past the limit
// while being read is refused too. A FIFO, device or socket put in a file's
// place is never opened for reading (the kind is checked first and the open
// cannot block), so it cannot hang the caller.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

// True when `path` names a regular file (after following symbolic links),
// the one kind of outside file this program reads; false for a missing file,
// a folder, a FIFO, a device or a socket. Readers that hand a path to a
// library (the XML reader, SQLite, image decoders) ask this first.
[[nodiscard]] bool IsRegularFile(const std::string& path);

// False when the database file `path`, or a file SQLite reads beside it
// (its rollback journal "-journal", its write-ahead log "-wal" and the
// log's index "-shm"), exists and is not a regular file. SQLite opens those
// without asking their kind: a FIFO left as a journal blocks the first read
// of the database for good. A missing file is fine (SQLite makes its own).
[[nodiscard]] bool DatabaseFilesAreRegular(const std::string& path);

// Opens a regular file for reading without ever blocking on it: the kind is
// checked before and after the open. -1 (errno set) otherwise.
[[nodiscard]] int OpenRegularForReading(const std::string& path);

}  // namespace vr
