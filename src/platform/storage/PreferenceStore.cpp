/*
 * Loads the settings once, at construction, into a JSON object in memory that answers all later
 * reads. The setters change that object and rewrite the file through Save; DeleteKey does so only
 * if the key existed. The constructor decides whether saving is allowed; when it is not, changes
 * last only as long as the object.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace tl {

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : _file(std::move(file)),
      _values(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {
    FileText f = ReadRegularFile(_file, SMALL_FILE_LIMIT);
    // Saving stays on here, so the first change creates the file.
    if (f.status == ReadStatus::Missing) return;
    if (f.status == ReadStatus::NoPermission || f.status == ReadStatus::Failed) {
        _savingEnabled = false;
        Log::Error("cannot read preferences {}: {}; keeping it and saving no settings in this run",
                   _file.string(), f.reason);
        return;
    }
    std::string reason = f.reason;
    // A file that is too large or not a regular file skips parsing and is moved aside like a
    // malformed one.
    if (f.Ok()) {
        auto parsed = ParseJsonText(f.text, reason);
        if (parsed && parsed->is_object()) {
            *_values = std::move(*parsed);
            return;
        }
        if (parsed) reason = "not a JSON object";
    }
    const auto copy = KeepDamagedCopy(_file);
    Log::Warning("preferences {} are unreadable ({}); kept as {} and starting from defaults", _file.string(),
                 reason, copy ? copy->string() : std::string("(could not be moved)"));
    // The damaged file is still at its path, and a save would overwrite it.
    if (!copy) _savingEnabled = false;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(const std::string& key) const {
    return _values->contains(key);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = _values->find(key);
    if (it == _values->end() || !it->is_number_integer()) return fallback;
    // A huge unsigned value would wrap as a long long: 18446744073709551615 would read as -1.
    // LLONG_MAX takes its place and leads to the fallback.
    const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > INT_MAX
                            ? LLONG_MAX
                            : it->get<long long>();
    return v < INT_MIN || v > INT_MAX ? fallback : static_cast<int>(v);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values->find(key);
    return it != _values->end() && it->is_string() ? it->get<std::string>() : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    (*_values)[key] = value;
    Save();
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    (*_values)[key] = value;
    Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values->erase(key)) Save();
}

void PreferenceStore::Save() const {
    if (!_savingEnabled) return;
    std::string error;
    // After a failed save the new value stays in memory, and the next change writes everything
    // again.
    if (!WriteFileAtomically(_file, _values->dump(2), &error))
        Log::Error("cannot save preferences: {}", error);
}

} // namespace tl
