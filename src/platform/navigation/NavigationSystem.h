#pragma once
// The scene's navigation: when a scene finishes loading it builds the navmesh from the switched-on
// colliders marked walkable, with those marked obstacle carved out (see NavigationGeometry), runs
// one crowd over it on game time, and moves the NavAgents' objects. At time scale 0 nothing moves.
// Agents are served in the order they switched on, so the same scene and the same calls give
// bit-identical positions. Colliders that change later count after MarkDirty (rebuilt at the next
// navigation phase) or Rebuild.

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/SceneSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace tl {

class NavAgent;
class NavMesh;

class NavigationSystem final : public SceneSystem {
public:
    explicit NavigationSystem(Scene& scene);
    ~NavigationSystem() override;

    // Settings for the next build; changing them marks the mesh for a rebuild.
    const NavMeshSettings& MeshSettings() const { return _meshSettings; }
    void SetMeshSettings(const NavMeshSettings& settings);
    const NavCrowdSettings& CrowdSettings() const { return _crowdSettings; }
    void SetCrowdSettings(const NavCrowdSettings& settings);

    // Building
    // Rebuilds now from the colliders as they are. Agents keep their positions and destinations. False (and
    // the scene has no navmesh) when there is nothing to build from or the build fails; the reason is logged
    // and kept in LastError.
    bool Rebuild();
    // Rebuilds at the start of the next navigation phase.
    void MarkDirty() { _dirty = true; }
    bool Dirty() const { return _dirty; }
    const NavMesh* Mesh() const { return _mesh.get(); }
    NavCrowd* Crowd() { return _crowd.get(); }
    const std::string& LastError() const { return _lastError; }
    double LastBuildMilliseconds() const { return _lastBuildMs; }

    // Frame phases
    void SceneLoaded() override;
    void Navigation(float dt) override;

    // Membership, kept by the agents' switch-on and switch-off hooks.
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    const std::vector<NavAgent*>& Agents() const { return _agents; }

private:
    NavMeshSettings _meshSettings;
    NavCrowdSettings _crowdSettings;
    std::vector<NavAgent*> _agents; // in switch-on order
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd; // over _mesh
    std::string _lastError;
    double _lastBuildMs = 0.0;
    bool _dirty = false;
};

} // namespace tl
