#pragma once
// The running engine: clocks, input, the gameplay random source, assets, the scene and the
// build list of scenes, the events record and the data folder. `Frame` is the one place that
// fixes the order of a frame; tests rely on it:
//   1. clocks advanced (real delta clamped to 0.1 s; game delta = real delta x time scale);
//      systems told the input is in (the UI decides whether a press belongs to a widget)
//   2. fixed steps for the accumulated game time: fixed-step hooks, then the systems' physics
//      step (collider sync, step, trigger callbacks, dynamic bodies written back)
//   3. pending starts, in the order the components were switched on
//   4. per-frame hooks      5. routines, each stepped once      6. navigation
//   7. animation and its events   8. after-frame hooks   9. particles
//  10. UI layout and pointer events, then the render hook (when there is a window)
//  11. deferred destruction, then a requested scene load
// The input state is filled by the driver before Frame and its one-frame edges cleared after.

#include "platform/input/InputState.h"
#include "platform/log/EventLog.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/time/Clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tl {

struct EngineSettings {
    std::filesystem::path assetsFolder;
    std::filesystem::path dataFolder;
    std::string buildListFile = "scenes/build.json";
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine being run: the most recently constructed live one. When it goes, the one made
    // before it comes back, in whatever order engines go.
    static Engine* Current();

    Clock& Time() { return _clock; }
    const Clock& Time() const { return _clock; }
    InputState& Input() { return _input; }
    Random& Rng() { return _random; }
    AssetCache& Assets() { return _assets; }
    Scene& GetScene() { return *_scene; }
    EventLog& Events() { return _events; }
    PreferenceStore& Preferences();
    const BuildList& Builds() const { return _buildList; }
    const std::filesystem::path& DataFolder() const { return _settings.dataFolder; }

    // Reads the build list and loads its scene `index` at once.
    std::optional<LoadError> Start(int index = 0);
    // Reads the build list only.
    std::optional<LoadError> LoadBuildList();
    // Replaces the scene at the end of this frame. Out-of-range indices are a fault.
    void RequestSceneLoad(int index) { _pendingLoad = index; }
    int CurrentSceneIndex() const { return _currentScene; }
    // Loads the scene now (between frames). Objects kept alive stay.
    std::optional<LoadError> LoadSceneNow(int index);

    void Frame(float realDelta);
    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    void SetAppPaused(bool paused) { _scene->NotifyAppPause(paused); }

    // A failure that stops the game (a scene that does not load); the app exits non-zero.
    const std::optional<LoadError>& Fault() const { return _fault; }

private:
    EngineSettings _settings;
    Clock _clock;
    InputState _input;
    Random _random;
    AssetCache _assets;
    EventLog _events;
    BuildList _buildList;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<Scene> _scene;
    std::function<void()> _renderHook;
    std::optional<LoadError> _fault;
    int _pendingLoad = -1;
    int _currentScene = -1;
    Engine* _previous = nullptr; // the one made before this, while this is live
};

} // namespace tl
