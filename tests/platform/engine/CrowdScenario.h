#pragma once
// The crowd scenario shared by the engine test and the engine benchmark: an engine on the test
// fixtures, the scene tests/fixtures/engine/crowd.scene.json, and N copies of its runner template
// spread over the track with seeded random places, speeds and destinations at the far end. Every
// tenth copy is a thrower (see CrowdRunner), its first throw delayed by up to a whole cycle so
// throws and recoveries happen all the time rather than all at once.

#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/RegisterNavigationTypes.h"
#include "platform/outside/Platform.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

#include "CrowdRunner.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace tl::test {

class CrowdScenario {
public:
    static constexpr float FRAME_DELTA = 1.0f / 60.0f;
    static constexpr int THROWER_EVERY = 10;
    static constexpr float GOAL_Z = 58.5f;
    static constexpr float GOAL_HALF_WIDTH = 8.0f;
    static constexpr const char* SCENE = "engine/crowd.scene.json";

    static void RegisterTypes() {
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        RegisterAnimationTypes();
        TypeRegistry::Global().Add<CrowdRunner>("CrowdRunner");
    }

    // `fixtures` is the tests/fixtures folder. Check Error() before running frames.
    CrowdScenario(const std::filesystem::path& fixtures, int agents, uint64_t seed)
        : _data(DataFolder(seed)), _engine(MakeEngine(fixtures, _data, seed)) {
        Scene& scene = _engine->GetScene();
        if (auto error = SceneLoader(scene, _engine->Assets()).LoadScene(SCENE)) {
            _error = error->Message();
            return;
        }
        scene.NotifySceneLoaded();
        const NavMesh* mesh = scene.System<NavigationSystem>().Mesh();
        SceneObject* runnerTemplate = scene.FindObject("RunnerTemplate");
        SceneObject* parent = scene.FindObject("Runners");
        if (!mesh || !runnerTemplate || !parent) {
            _error = "the crowd scene has no navmesh, RunnerTemplate or Runners";
            return;
        }
        Random& rng = _engine->Rng();
        _runners.reserve(static_cast<size_t>(agents));
        for (int i = 0; i < agents; ++i) {
            SceneObject* runner = scene.Clone(*runnerTemplate, parent);
            if (!runner) {
                _error = "the runner template could not be copied";
                return;
            }
            runner->GetTransform().SetPosition(PlaceOnTrack(*mesh, rng));
            NavAgent& agent = *runner->Get<NavAgent>();
            agent.SetSpeed(rng.Range(3.0f, 4.0f));
            agent.SetDestination({rng.Range(-GOAL_HALF_WIDTH, GOAL_HALF_WIDTH), 0.0f, GOAL_Z});
            CrowdRunner& driver = *runner->Get<CrowdRunner>();
            const bool thrower = i % THROWER_EVERY == 0;
            driver.Setup(thrower, thrower ? -rng.Range(0.0f, 3.0f) : 0.0f);
            runner->SetActive(true);
            _runners.push_back(runner);
        }
    }

    ~CrowdScenario() {
        _engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_data, ec);
    }

    CrowdScenario(const CrowdScenario&) = delete;
    CrowdScenario& operator=(const CrowdScenario&) = delete;

    const std::optional<std::string>& Error() const { return _error; }
    Engine& GetEngine() { return *_engine; }
    const std::vector<SceneObject*>& Runners() const { return _runners; }

    void Frame() { _engine->Frame(FRAME_DELTA); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Every runner's world pose, in spawn order.
    void Poses(std::vector<glm::vec3>& positions, std::vector<glm::quat>& rotations) const {
        positions.clear();
        rotations.clear();
        for (const SceneObject* runner : _runners) {
            positions.push_back(runner->GetTransform().Position());
            rotations.push_back(runner->GetTransform().Rotation());
        }
    }

private:
    static std::filesystem::path DataFolder(uint64_t seed) {
        static std::mt19937_64 unique(std::random_device{}());
        return std::filesystem::temp_directory_path() /
               ("trapline-crowd-" + std::to_string(seed) + "-" + std::to_string(unique()));
    }

    static std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& fixtures,
                                              const std::filesystem::path& data, uint64_t seed) {
        RegisterTypes(); // before the engine makes its scene: navigation is one of its default systems
        std::filesystem::create_directories(data);
        return std::make_unique<Engine>(EngineSettings{fixtures, data, "scenes/build.json", seed});
    }

    // A random point of the track that is on the navmesh (not under an obstacle).
    static glm::vec3 PlaceOnTrack(const NavMesh& mesh, Random& rng) {
        for (;;) {
            const glm::vec3 p{rng.Range(-9.0f, 9.0f), 0.0f, rng.Range(1.0f, 54.0f)};
            if (auto q = mesh.NearestPoint(p, {0.05f, 1.0f, 0.05f})) return *q;
        }
    }

    Platform _platform;
    std::filesystem::path _data;
    std::unique_ptr<Engine> _engine;
    std::vector<SceneObject*> _runners;
    std::optional<std::string> _error;
};

} // namespace tl::test
