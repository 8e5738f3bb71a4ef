#pragma once
// Small named settings (int and string values) kept in one JSON file in the data folder and
// written whole, atomically, on every change.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace tl {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

private:
    void Save() const;
    std::filesystem::path _file;
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};

} // namespace tl
