/*
 * Stores files whole and tidies up after failures. A write goes through a temporary beside its
 * target and is renamed into place; if the program dies before the rename, the temporary stays
 * behind and RemoveStaleTemporaries finds it by its name. KeepDamagedCopy moves a bad file aside
 * so that a later write to that path can't destroy it. Successful writes and moves raise one
 * shared counter, which StoredFileChanges reports.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/storage/SafeRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tl {

namespace {
uint64_t g_changes = 0; // files written or moved aside, for a front end that copies the folder out
} // namespace

uint64_t StoredFileChanges() {
    return g_changes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    // The result isn't checked: if the folder is still missing, mkstemp below fails and that is
    // reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Beside the target because rename can't cross file systems; mkstemp fills in the X's in
    // place, so temp then holds the real name.
    std::string temp = path.string() + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a temporary file beside " + path.string());
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            std::remove(temp.c_str());
            return fail("cannot write " + temp);
        }
        // A write may take only part: of 10 bytes with n = 4, the next pass sends 6 from offset 4.
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::remove(temp.c_str());
        return fail("cannot flush " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot replace " + path.string());
    }
    // The rename lives in the folder: sync it too, or a power cut may bring back the old file.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    ++g_changes;
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileText f = ReadRegularFile(path, ASSET_FILE_LIMIT);
    if (!f.Ok()) return std::nullopt;
    return std::move(f.text);
}

// Must not run during a write into the same folder: the live temporary matches too, and that
// write's rename would fail.
int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For prefs.json.tmp-a1B2c3, at is 10 and the size is 21 = 10 + 5 + 6.
        const size_t at = name.rfind(".tmp-");
        // mkstemp's names: "<file>.tmp-" and six characters.
        if (at == std::string::npos || at == 0 || name.size() != at + 5 + 6) continue;
        // Separate from ec, so an entry that can't be checked or removed doesn't end the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (std::filesystem::remove(it->path(), typeError)) ++removed;
    }
    return removed;
}

std::optional<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& path) {
    constexpr int MAX_COPIES = 5;
    std::error_code ec;
    std::optional<std::filesystem::path> slot;
    std::filesystem::file_time_type oldestTime;
    std::filesystem::path oldest;
    for (int i = 0; i < MAX_COPIES && !slot; ++i) {
        std::filesystem::path copy = path;
        copy += i == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(i);
        // symlink_status doesn't follow links, so a dangling link still counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
            slot = copy;
            break;
        }
        const auto t = std::filesystem::last_write_time(copy, ec);
        if (oldest.empty() || (!ec && t < oldestTime)) {
            oldest = copy;
            oldestTime = t;
        }
    }
    if (!slot) {
        // All five are taken: the oldest copy makes room.
        std::filesystem::remove(oldest, ec);
        slot = oldest;
    }
    std::filesystem::rename(path, *slot, ec);
    if (ec) return std::nullopt;
    ++g_changes;
    return slot;
}

} // namespace tl
