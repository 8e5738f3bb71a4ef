#include "platform/storage/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace tl {

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    if (auto text = ReadWholeFile(_file)) {
        auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (parsed.is_object()) _values = std::move(parsed);
        else Log::Warning("preferences file {} does not parse; starting from defaults", _file.string());
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    _values[key] = value;
    Save();
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key)) Save();
}

void PreferenceStore::Save() const {
    std::string error;
    if (!WriteFileAtomically(_file, _values.dump(2), &error)) Log::Error("cannot save preferences: {}", error);
}

} // namespace tl
