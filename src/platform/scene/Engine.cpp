/*
 * Owns a scene and drives it frame by frame: Frame advances the clock, runs the scene through its
 * phases and carries out a requested scene load at the end. The build list has to be read before
 * any scene can load, so Start does the two in that order. Errors met during a frame go to _fault,
 * which keeps the first one.
 */
#include "platform/scene/Engine.h"

#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"
#include "platform/math/LiveChain.h"
#include "platform/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

namespace tl {

namespace {
Engine* g_current = nullptr;
}

const Clock& EngineClock(const Engine& engine) {
    return engine.Time();
}

Engine::Engine(EngineSettings settings)
    : _settings(std::move(settings)), _random(_settings.seed), _assets(_settings.assetsFolder) {
    // Linked before the scene is built, so Current already returns this engine while the Scene
    // constructor runs.
    LinkNewest(g_current, *this, &Engine::_previous);
    _scene = std::make_unique<Scene>(*this);
    if (!_settings.dataFolder.empty()) RemoveStaleTemporaries(_settings.dataFolder);
}

Engine::~Engine() {
    // The scene goes first, while the other members still exist and this engine is still linked.
    _scene.reset();
    // The newest live engine stays current, and none is left pointing at this one.
    Unlink(g_current, *this, &Engine::_previous);
}

Engine* Engine::Current() {
    return g_current;
}

PreferenceStore& Engine::Preferences() {
    if (!_preferences)
        _preferences = std::make_unique<PreferenceStore>(_settings.dataFolder / "preferences.json");
    return *_preferences;
}

std::optional<LoadError> Engine::LoadBuildList() {
    LoadError error;
    auto list = BuildList::Load(_assets, _settings.buildListFile, error);
    if (!list) return error;
    // Replaced only after a successful read; a failed one leaves the earlier list in place.
    _buildList = std::move(*list);
    return std::nullopt;
}

std::optional<LoadError> Engine::Start(int index) {
    if (auto error = LoadBuildList()) return error;
    return LoadSceneNow(index);
}

std::optional<LoadError> Engine::LoadSceneNow(int index) {
    if (index < 0 || index >= _buildList.Count())
        return LoadError{_settings.buildListFile, "/scenes",
                         "a scene at index " + std::to_string(index) + " (the list has " +
                             std::to_string(_buildList.Count()) + ")"};
    // The index is checked before this, so a bad index leaves the running scene untouched.
    _scene->DestroyAllButKeptAlive();
    SceneLoader loader(*_scene, _assets);
    if (auto error = loader.LoadScene(_buildList.scenes[static_cast<size_t>(index)])) return error;
    _currentScene = index;
    _events.Emit("scene_loaded", {{"index", index}});
    _scene->NotifySceneLoaded();
    return std::nullopt;
}

void Engine::Frame(float realDelta) {
    _clock.Advance(realDelta);
    _events.SetFrame(_clock.Frame());
    Scene& s = *_scene;
    s.RunInputSampled();

    while (_clock.NextFixedStep())
        s.RunFixedStep(_clock.FixedDelta());
    s.RunStarts();
    s.RunFrameHooks();
    s.RunRoutines();
    s.RunNavigation(_clock.Delta());
    s.RunAnimation(_clock.Delta());
    s.RunAfterFrameHooks();
    s.RunParticles(_clock.Delta(), _clock.RealDelta());
    s.RunUi();
    if (_renderHook) _renderHook();
    s.RunDestruction();

    if (_pendingLoad >= 0) {
        const int index = _pendingLoad;
        // Cleared before loading, so a failed load is not retried every frame and a request made
        // during the load survives to the next frame.
        _pendingLoad = -1;
        if (auto error = LoadSceneNow(index)) {
            Log::Error("{}", error->Message());
            if (!_fault) _fault = error;
        }
    }
    if (_events.Failed() && !_fault) {
        Log::Error("{}", _events.Failure());
        _fault = LoadError{"", "", _events.Failure(), true};
    }
    _input.EndFrame();
}

} // namespace tl
