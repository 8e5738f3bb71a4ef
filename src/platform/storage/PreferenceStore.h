#pragma once
// Small named settings (int and string values) kept in one JSON file in the data folder and
// written whole, atomically, on every change. A damaged file is kept aside (see KeepDamagedCopy)
// and the settings start from defaults; a file that exists but cannot be read is left alone and
// nothing is written over it for the rest of the run.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace tl {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // False once saving has stopped for this run (the file could not be read).
    bool SavingEnabled() const { return _savingEnabled; }

private:
    void Save() const;
    std::filesystem::path _file;
    bool _savingEnabled = true;
    // Held by pointer so this header needs only the declaration of the JSON type.
    std::unique_ptr<nlohmann::ordered_json> _values;
};

} // namespace tl
