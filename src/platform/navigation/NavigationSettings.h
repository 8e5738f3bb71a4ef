#pragma once
// The scene's crowd settings, on any object of the scene: how many agents the crowd has room for
// at first and at most, and how it is stepped (see NavCrowdStepping). Applied when the object
// switches on, which during a load is before the scene's navmesh and crowd are built.
//   { "type": "NavigationSettings", "_crowdCapacity": 512, "_crowdStepping": "Staggered",
//     "_crowdSlices": 2, "_crowdAgentsPerStep": 150 }   (or "FixedRate" with "_crowdRate": 30)

#include "platform/navigation/NavCrowd.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldIO.h"

#include <array>
#include <utility>

namespace tl {

template <class T> class TypeBuilder;

template <> struct EnumNames<NavCrowdStepping> {
    static constexpr std::array<std::pair<const char*, NavCrowdStepping>, 3> values{
        {{"EveryStep", NavCrowdStepping::EveryStep},
         {"FixedRate", NavCrowdStepping::FixedRate},
         {"Staggered", NavCrowdStepping::Staggered}}};
};

class NavigationSettings : public Component {
public:
    static void Reflect(TypeBuilder<NavigationSettings>& t);

    NavCrowdSettings Crowd() const;

protected:
    void OnSwitchOn() override;

private:
    int _crowdCapacity = NavCrowdSettings{}.capacity;
    int _crowdMaxCapacity = NavCrowdSettings{}.maxCapacity;
    NavCrowdStepping _crowdStepping = NavCrowdSettings{}.stepping;
    float _crowdRate = NavCrowdSettings{}.rate;
    int _crowdSlices = NavCrowdSettings{}.slices;
    int _crowdAgentsPerStep = NavCrowdSettings{}.agentsPerStep;
};

} // namespace tl
