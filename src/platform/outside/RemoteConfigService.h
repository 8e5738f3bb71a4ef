#pragma once
// The remote-configuration service: defaults, a fetch, an activation, then typed reads. The local
// implementation reads a JSON object from a file if it is there; otherwise the defaults hold.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tl {

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // Each returns false when the step failed, with the reason in `error`.
    virtual bool SetDefaults(const nlohmann::json& defaults, std::string* error) = 0;
    virtual bool Fetch(double cacheExpirySeconds, std::string* error) = 0;
    virtual bool Activate(std::string* error) = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual int64_t GetLong(const std::string& key) const = 0;
};

class FileRemoteConfig : public RemoteConfigService {
public:
    explicit FileRemoteConfig(std::filesystem::path file) : _file(std::move(file)) {}

    bool SetDefaults(const nlohmann::json& defaults, std::string* error) override;
    bool Fetch(double cacheExpirySeconds, std::string* error) override;
    bool Activate(std::string* error) override;
    std::string GetString(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;

private:
    std::filesystem::path _file;
    nlohmann::json _defaults = nlohmann::json::object();
    nlohmann::json _fetched = nlohmann::json::object();
    nlohmann::json _active = nlohmann::json::object();
};

} // namespace tl
