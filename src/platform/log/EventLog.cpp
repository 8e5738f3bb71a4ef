/*
 * Turns each event into one JSON object stamped with the current frame, then sends it to the open
 * file, the in-memory record or both.
 */
#include "platform/log/EventLog.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace tl {

EventLog::EventLog() = default;

EventLog::~EventLog() {
    if (_file) std::fclose(_file);
}

bool EventLog::Open(const std::string& path) {
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "wb");
    _path = path;
    _failure.clear();
    return _file != nullptr;
}

void EventLog::Emit(std::string_view event) {
    if (!Enabled()) return;
    Emit(event, Json::object());
}

void EventLog::Emit(std::string_view event, const Json& fields) {
    if (!Enabled()) return;
    Json line = Json::object();
    line["frame"] = _frame;
    line["event"] = std::string(event);
    // A field named "frame" or "event" replaces the stamped value, since that key already exists.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    if (_file) {
        // Fields quote outside data (a damaged save's parse error, file names): bytes that are
        // not UTF-8 are written as U+FFFD instead of making the dump throw.
        const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Cleared first because a failed write need not set errno, and a stale value would name
        // the wrong cause.
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), _file) == text.size() &&
                             std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
        if (!written) {
            _failure = "cannot write the events file " + _path + ": " +
                       (errno ? std::strerror(errno) : "write failed");
            std::fclose(_file);
            _file = nullptr;
        }
    }
    // Moving empties the line, so this follows the dump; an event whose write failed is still
    // recorded.
    if (_recording) _recorded.push_back(std::move(line));
}

} // namespace tl
