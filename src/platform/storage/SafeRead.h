#pragma once
// Reading files that come from outside the program (saves, preferences, assets) without trusting
// them: only regular files are read (a FIFO would block, a link to a device would never end),
// only up to a size cap, and JSON text is parsed without letting any exception or a deeply
// nested document through.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

constexpr size_t SMALL_FILE_LIMIT = size_t{1} << 20;  // saves and preferences
constexpr size_t ASSET_FILE_LIMIT = size_t{64} << 20; // data files under the assets folder
constexpr int MAX_JSON_DEPTH = 512;                   // arrays and objects inside each other

enum class ReadStatus { Ok, Missing, NoPermission, NotRegular, TooLarge, Failed };

struct FileText {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    std::string reason; // why it was not read, for messages
    bool Ok() const { return status == ReadStatus::Ok; }
};

// Reads a regular file of at most `limit` bytes (links are followed; what they reach must be a
// regular file too).
FileText ReadRegularFile(const std::filesystem::path& path, size_t limit);

// Parses JSON text (with // and /* */ comments when `comments`); on failure returns nullopt and
// says why in `error`.
std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string& error,
                                                    bool comments = false);

} // namespace tl
