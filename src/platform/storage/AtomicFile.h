#pragma once
// File writes that never leave a torn file: the text goes to a temporary file in the same
// folder, is flushed to disk, then renamed over the old file in one step (and the folder synced).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

// False (with the reason in `error`, if given) when the file could not be written; the old file
// is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error = nullptr);
// The whole text of a regular file under the asset size cap (see SafeRead.h for the reasons).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Removes the temporary files a write interrupted by a crash left in `folder`; returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Moves a damaged file aside as "<file>.corrupt", or ".corrupt.1" to ".corrupt.4" when taken;
// with all five taken the oldest copy gives way. Returns the copy's path, or nullopt if the
// file could not be moved.
std::optional<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& path);

// How many files WriteFileAtomically and KeepDamagedCopy have changed so far: a front end whose
// data folder lives elsewhere (the browser's IndexedDB) copies it out when this moves.
uint64_t StoredFileChanges();

} // namespace tl
