/*
 * Keeps one navmesh and one crowd for a scene and moves its agents in the navigation phase.
 * Rebuild gathers the scene's collider geometry, builds a mesh, puts a new crowd over it and has
 * the registered agents join in list order. The settings setters only store and raise the dirty
 * flag, so several changes before the next phase cost one build. The crowd refers to the mesh, so
 * it is made after it and released before it.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/NavigationGeometry.h"

#include <algorithm>

namespace tl {

// Made on first use, which may be after the scene loaded (its first agent switching on): the first
// navigation phase then builds the mesh.
NavigationSystem::NavigationSystem(Scene& scene) : SceneSystem(scene), _dirty(true) {}

NavigationSystem::~NavigationSystem() {
    _crowd.reset(); // before the mesh it steers over
    _mesh.reset();
}

void NavigationSystem::SetMeshSettings(const NavMeshSettings& settings) {
    _meshSettings = settings;
    _dirty = true;
}

void NavigationSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
    if (settings == _crowdSettings) return;
    _crowdSettings = settings;
    _dirty = true;
}

bool NavigationSystem::Rebuild() {
    // Lowered before the build, so a failed one is not retried every phase; it takes MarkDirty,
    // new settings or a direct call to try again.
    _dirty = false;
    // The ids belong to the crowd about to go; once cleared, none can be taken for an agent of the
    // next one.
    if (_crowd)
        for (NavAgent* agent : _agents)
            agent->_id = {};
    _crowd.reset();
    _mesh.reset();
    _lastError.clear();
    _lastBuildMs = 0.0;

    NavigationGeometry geometry;
    geometry.Gather(GetScene());
    NavMeshSource source;
    source.AddMesh(geometry.vertices, geometry.indices);
    for (const ColliderBox& box : geometry.obstacles)
        source.AddObstacle({box.center, box.halfExtents, box.rotation});
    if (source.TriangleCount() == 0) {
        _lastError = "navigation: the scene has no walkable collider to build a navmesh from";
        if (!_agents.empty()) Log::Warning("{}; its {} agents stay put", _lastError, _agents.size());
        return false;
    }
    NavMeshBuildResult built = NavMeshBuilder::Build(source, _meshSettings);
    _lastBuildMs = built.stats.milliseconds;
    if (!built.mesh) {
        _lastError = built.error;
        Log::Error("{}", _lastError);
        return false;
    }
    Log::Debug("navigation: built {} polygons in {:.1f} ms", built.stats.polygons, built.stats.milliseconds);
    _mesh = std::move(built.mesh);
    _crowd = std::make_unique<NavCrowd>(*_mesh, _crowdSettings);
    for (NavAgent* agent : _agents)
        agent->Join(*_crowd);
    return true;
}

void NavigationSystem::SceneLoaded() {
    Rebuild();
}

void NavigationSystem::Navigation(float dt) {
    if (_dirty) Rebuild();
    // A pending rebuild has already run by now, even at dt 0. The negated test also turns away a
    // NaN dt, which dt <= 0 would let through.
    if (!_crowd || !(dt > 0.0f)) return;
    _crowd->Update(dt);
    NavAgent::ParentFrame frame;
    for (NavAgent* agent : _agents)
        if (agent->_id.Valid()) agent->Sync(*_crowd, dt, frame);
}

void NavigationSystem::AddAgent(NavAgent& agent) {
    _agents.push_back(&agent);
    // A mesh about to be rebuilt may belong to a scene being replaced: the agent joins the new one.
    if (_crowd && !_dirty) agent.Join(*_crowd);
}

void NavigationSystem::RemoveAgent(NavAgent& agent) {
    auto it = std::find(_agents.begin(), _agents.end(), &agent);
    if (it == _agents.end()) return;
    _agents.erase(it);
    if (_crowd && agent._id.Valid()) agent.Leave(*_crowd);
    agent._id = {};
}

} // namespace tl
