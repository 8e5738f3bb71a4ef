#pragma once
// The game's record of what happened: one JSON object per line, {"frame": F, "event": name,
// ...fields}. Each line is flushed as it is written, so a crash keeps everything before it. A
// write that fails (a full disk) closes the file and marks the log failed: the run is then
// stopped with an error instead of going on as if its record were kept.
// Strings that are not UTF-8 (a damaged save quoted in a reason) are written with U+FFFD in
// place of the broken bytes, so no field can make a line fail to be written.
// With no file open, events are only kept in memory when recording is on (tests read them).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class EventLog {
public:
    // Declared only: a source that writes fields includes <nlohmann/json.hpp>.
    using Json = nlohmann::ordered_json;

    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Opens (truncates) the events file. False if it cannot be created.
    bool Open(const std::string& path);
    void SetRecording(bool on) { _recording = on; }
    // The frame number stamped on the following events.
    void SetFrame(uint64_t frame) { _frame = frame; }

    void Emit(std::string_view event);
    void Emit(std::string_view event, const Json& fields);

    const std::vector<Json>& Recorded() const { return _recorded; }
    // True once a write to the events file has failed; Failure() says which file and why.
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    bool Enabled() const { return _file || _recording; }

private:
    std::FILE* _file = nullptr;
    std::string _path;
    std::string _failure;
    bool _recording = false;
    uint64_t _frame = 0;
    std::vector<Json> _recorded;
};

} // namespace tl
