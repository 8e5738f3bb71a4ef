#include "platform/log/EventLog.h"

namespace tl {

EventLog::~EventLog() {
    if (_file) std::fclose(_file);
}

bool EventLog::Open(const std::string& path) {
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "wb");
    return _file != nullptr;
}

void EventLog::Emit(std::string_view event, const Json& fields) {
    if (!Enabled()) return;
    Json line = Json::object();
    line["frame"] = _frame;
    line["event"] = std::string(event);
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (_file) {
        const std::string text = line.dump();
        std::fwrite(text.data(), 1, text.size(), _file);
        std::fputc('\n', _file);
        std::fflush(_file);
    }
    if (_recording) _recorded.push_back(std::move(line));
}

} // namespace tl
