#include "platform/storage/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {

OutputFile::~OutputFile() {
    Drop();
}

bool OutputFile::Fail(const char* what, int error) {
    if (_failure.empty())
        _failure = what + _path.string() + (error ? std::string(": ") + std::strerror(error) : std::string());
    Drop();
    return false;
}

void OutputFile::Drop() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    if (!_temporary.empty()) std::remove(_temporary.c_str());
    _temporary.clear();
}

bool OutputFile::Open(const std::filesystem::path& path) {
    Drop();
    _path = path;
    _failure.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return Fail("cannot write to the folder ", 0);
        // A device or a pipe: there is no file to replace, and renaming over it would replace
        // the device itself.
        _fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (_fd < 0) return Fail("cannot write ", errno);
        return true;
    }
    std::string temporary = path.string() + ".tmp-XXXXXX";
    _fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (_fd < 0) return Fail("cannot create a file beside ", errno);
    _temporary = std::move(temporary);
    // mkstemp makes the file private; an output is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(_fd, 0666 & ~mask);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (_fd < 0) return Fail("nothing is open to write ", 0);
    while (!bytes.empty()) {
        const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail("cannot write ", n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool OutputFile::Commit() {
    if (_fd < 0) return Fail("nothing is open to write ", 0);
    if (_temporary.empty()) { // a device or a pipe: all that is left is to close it
        const int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0) return Fail("cannot write ", errno);
        return true;
    }
    // Synced before the rename, so a power cut never puts an empty or torn file under the name.
    if (::fsync(_fd) != 0) return Fail("cannot write ", errno);
    const int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0) return Fail("cannot write ", errno);
    if (std::rename(_temporary.c_str(), _path.c_str()) != 0) return Fail("cannot replace ", errno);
    _temporary.clear();
    const std::filesystem::path folder =
        _path.has_parent_path() ? _path.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    OutputFile file;
    if (file.Open(path) && file.Write(bytes) && file.Commit()) return true;
    if (error) *error = file.Failure();
    return false;
}

} // namespace tl
