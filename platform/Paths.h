#pragma once
#include <string>

namespace vr {

// The per-user data folder: $XDG_DATA_HOME/VeskoRiLi, or
// ~/.local/share/VeskoRiLi when XDG_DATA_HOME is unset or not absolute.
// Only computed here; whoever writes there first creates it. Empty when the
// user has no home folder at all (see HomeFolder): the program refuses to
// start rather than keep records in a folder others can reach.
std::string DataFolder();

// $HOME when it is absolute, else the account's home from the user database;
// empty when neither gives one.
std::string HomeFolder();

// Path of the running executable (from /proc/self/exe); empty when unknown.
std::string ProgramPath();

// Folder of the running executable, without a trailing slash: FolderOf(ProgramPath()).
std::string ProgramFolder();

// Makes the program folder the current directory, so relative names of shipped
// files resolve beside the executable. Returns false if it could not.
[[nodiscard]] bool EnterProgramFolder();

// Creates a folder and its parents (mode 0700 for new ones). True if it exists afterwards.
[[nodiscard]] bool MakeFolders(const std::string& path);

// Creates a folder that holds the user's own data (the data folder) and makes
// it private to the user: the folder and the folders in it lose every group
// and other permission (0700 at most), the files in it likewise (0600 at
// most). Below a private folder nobody else can reach anything, so deeper
// levels are left alone. Symbolic links are not followed. True if the folder
// exists afterwards.
[[nodiscard]] bool MakePrivateFolder(const std::string& path);

// Creates an empty file readable and writable by the user only (0600) unless
// something exists at `path` already; for files another library creates with
// looser defaults (SQLite). True when a regular file is there afterwards.
[[nodiscard]] bool CreatePrivateFile(const std::string& path);

// ---- Path text (no file system access) ----------------------------------------

// Joins two path pieces with exactly one slash; an empty folder gives `name`.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder holding `path`: everything before its last slash. A name right
// under the root ("/x") is in "/", a bare name ("x", or "") in ".", the
// current folder, so the answer can always be opened as a folder.
std::string FolderOf(const std::string& path);

// ---- Durability ----------------------------------------------------------------

// Flushes a folder's own entries to disk, so that a file created or renamed
// in it survives a crash. False when the folder could not be opened or flushed.
[[nodiscard]] bool SyncFolder(const std::string& folder);

}  // namespace vr
