#pragma once
// The social service and the ad-network service: each only starts (and the social one hears that
// the app was activated). The local implementations log what they are asked.

#include <functional>
#include <string>

namespace tl {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
};

class AdNetworkService {
public:
    virtual ~AdNetworkService() = default;
    virtual void Initialize() = 0;
};

class LoggingSocial : public SocialService {
public:
    using Log = std::function<void(const std::string&)>;
    explicit LoggingSocial(Log log) : _log(std::move(log)) {}
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> done) override {
        _initialized = true;
        _log("social: initialized");
        if (done) done();
    }
    void ActivateApp() override { _log("social: app activated"); }

private:
    Log _log;
    bool _initialized = false;
};

class LoggingAdNetwork : public AdNetworkService {
public:
    using Log = std::function<void(const std::string&)>;
    explicit LoggingAdNetwork(Log log) : _log(std::move(log)) {}
    void Initialize() override { _log("ad network: initialized"); }

private:
    Log _log;
};

} // namespace tl
