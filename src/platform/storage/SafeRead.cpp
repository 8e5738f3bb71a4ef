/*
 * Reads whole files under a size cap and parses JSON under a nesting cap. ReadRegularFile opens
 * the path, checks the open descriptor's type and size, then reads to the end and returns either
 * the text or a status with a reason. ParseJsonText counts nesting on the raw text before handing
 * it to the parser, and turns exceptions into an error string.
 */
#include "platform/storage/SafeRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {

namespace {

FileText Failure(ReadStatus status, std::string reason) {
    FileText f;
    f.status = status;
    f.reason = std::move(reason);
    return f;
}

// The deepest nesting of arrays and objects, counted outside strings; stops counting past `cap`.
int NestingDepth(std::string_view text, int cap, bool comments) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (comments && c == '/' && i + 1 < text.size() &&
                   (text[i + 1] == '/' || text[i + 1] == '*')) {
            const size_t end = text.find(text[i + 1] == '/' ? "\n" : "*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // One past the cap is all the caller needs to refuse the text, so the rest is not
            // scanned.
            if (deepest > cap) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

FileText ReadRegularFile(const std::filesystem::path& path, size_t limit) {
    // Non-blocking open: a FIFO opens at once instead of waiting for a writer, and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return Failure(ReadStatus::Missing, "no such file");
        if (e == EACCES || e == EPERM) return Failure(ReadStatus::NoPermission, "no permission to read it");
        return Failure(ReadStatus::Failed, std::strerror(e));
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer is about the file that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(ReadStatus::NotRegular, "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return Failure(ReadStatus::TooLarge, "larger than " + std::to_string(limit) + " bytes");
    }
    FileText f;
    f.text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // The file may grow while it is read: read to its end, but never past the cap.
    for (;;) {
        // A full buffer is no proof of the end, and a read of length 0 would return 0 and look
        // like it, so there must be room first. The size stops at limit + 1: with a limit of 100
        // and 10 bytes read it grows to 101, and a 101st byte proves the file too large.
        if (got == f.text.size()) {
            if (f.text.size() > limit) break;
            f.text.resize(std::min(limit + 1, f.text.size() + 4096));
        }
        const ssize_t n = ::read(fd, f.text.data() + got, f.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may change errno, so it is saved first.
            const int e = errno;
            ::close(fd);
            return Failure(ReadStatus::Failed, std::strerror(e));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > limit) return Failure(ReadStatus::TooLarge, "larger than " + std::to_string(limit) + " bytes");
    // Cuts off the spare room that was added to find the end.
    f.text.resize(got);
    f.status = ReadStatus::Ok;
    return f;
}

std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view text, std::string& error,
                                                    bool comments) {
    if (NestingDepth(text, MAX_JSON_DEPTH, comments) > MAX_JSON_DEPTH) {
        error = "arrays and objects nested at most " + std::to_string(MAX_JSON_DEPTH) + " deep";
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text, nullptr, true, comments);
    } catch (const nlohmann::ordered_json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Covers exceptions from outside the JSON library, such as running out of memory.
        error = e.what();
    }
    return std::nullopt;
}

} // namespace tl
