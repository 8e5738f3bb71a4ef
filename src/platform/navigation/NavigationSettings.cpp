/*
 * Hands the crowd values stored on a scene component to the scene's navigation system when the
 * component switches on.
 */
#include "platform/navigation/NavigationSettings.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void NavigationSettings::Reflect(TypeBuilder<NavigationSettings>& t) {
    t.Field("_crowdCapacity", &NavigationSettings::_crowdCapacity)
        .Field("_crowdMaxCapacity", &NavigationSettings::_crowdMaxCapacity)
        .Field("_crowdStepping", &NavigationSettings::_crowdStepping)
        .Field("_crowdRate", &NavigationSettings::_crowdRate)
        .Field("_crowdSlices", &NavigationSettings::_crowdSlices)
        .Field("_crowdAgentsPerStep", &NavigationSettings::_crowdAgentsPerStep)
        .Min(0);
}

NavCrowdSettings NavigationSettings::Crowd() const {
    // Starts from the system's current settings, so anything not overwritten below keeps its
    // value.
    NavCrowdSettings s = GetScene().System<NavigationSystem>().CrowdSettings();
    s.capacity = _crowdCapacity;
    s.maxCapacity = _crowdMaxCapacity;
    s.stepping = _crowdStepping;
    s.rate = _crowdRate;
    s.slices = _crowdSlices;
    s.agentsPerStep = _crowdAgentsPerStep;
    return s;
}

// Values equal to the current ones are ignored by SetCrowdSettings; different ones mark the mesh
// dirty, and the next rebuild makes a crowd with them.
void NavigationSettings::OnSwitchOn() {
    GetScene().System<NavigationSystem>().SetCrowdSettings(Crowd());
}

} // namespace tl
