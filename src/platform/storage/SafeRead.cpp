#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

// Builds an ordered document from parser events. The library's own builder looks each key up in
// the object's list of keys before adding it, which takes time quadratic in the number of keys
// (20 s for an object of 200,000); here a large object gets a hash index of its keys while it is
// read, so reading stays linear in the text. Keys keep their first place and a repeated key's
// last value wins, as with the library's builder.
class OrderedBuilder {
public:
    using Json = nlohmann::ordered_json;

    Json Result() && { return std::move(_root); }
    const std::string& Error() const { return _error; }

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
    bool string(Json::string_t& v) { return Value(std::move(v)); }
    bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& k) {
        Level& level = _open.back();
        auto& entries = static_cast<Json::object_t::Container&>(*level.value->get_ptr<Json::object_t*>());
        if (!level.index && entries.size() >= INDEX_FROM) {
            level.index = std::make_unique<std::unordered_map<std::string, size_t>>();
            for (size_t i = 0; i < entries.size(); ++i)
                level.index->emplace(entries[i].first, i);
        }
        if (level.index) {
            if (auto it = level.index->find(k); it != level.index->end()) {
                _slot = &entries[it->second].second;
                return true;
            }
            level.index->emplace(k, entries.size());
        } else {
            for (auto& entry : entries)
                if (entry.first == k) {
                    _slot = &entry.second;
                    return true;
                }
        }
        entries.emplace_back(std::move(k), nullptr);
        _slot = &entries.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _error = e.what();
        return false;
    }

private:
    // Objects up to this many keys are searched in place; larger ones get an index.
    static constexpr size_t INDEX_FROM = 32;

    struct Level {
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, size_t>> index;
    };

    template <class V> Json* Place(V&& v) {
        if (_open.empty()) {
            _root = Json(std::forward<V>(v));
            return &_root;
        }
        Json& container = *_open.back().value;
        if (container.is_array()) {
            auto& items = *container.get_ptr<Json::array_t*>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        *_slot = Json(std::forward<V>(v));
        return _slot;
    }
    template <class V> bool Value(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(Json::value_t type) {
        _open.push_back({Place(type), nullptr});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    Json _root;
    std::vector<Level> _open;
    Json* _slot = nullptr;
    std::string _error;
};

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
        OrderedBuilder builder;
        if (nlohmann::ordered_json::sax_parse(text, &builder, nlohmann::ordered_json::input_format_t::json,
                                              true, comments))
            return std::move(builder).Result();
        error = builder.Error();
    } catch (const nlohmann::ordered_json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

} // namespace tl
