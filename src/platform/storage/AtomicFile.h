#pragma once
// File writes that never leave a torn file: the text goes to a temporary file in the same
// folder, is flushed to disk, then renamed over the old file in one step.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

// False (with the reason in `error`, if given) when the file could not be written; the old file
// is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace tl
