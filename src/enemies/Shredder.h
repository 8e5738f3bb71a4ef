#pragma once
// The machine below the finish: two counter-rotating rollers. A stickman that falls into its
// trigger is an escape. Sprays confetti on victory (real time); the finish screen breaks it on
// defeat.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tl {

class ParticleEffect;
class SceneObject;

class Shredder : public Component {
public:
    void Broke();
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<Shredder>& t);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnVictory();
    Routine Confetti();

    Ref<ParticleEffect> _destroyEffect;
    Ref<SceneObject> _brokenPart;
    float _rotationSpeed = 10.0f;
    Ref<SceneObject> _part1;
    Ref<SceneObject> _part2;
    Ref<SceneObject> _confettiParent;
    float _startPlayDelay = 0.5f;
    float _effectsDelay = 0.0f;
    float _cyclesDelay = 0.7f;
    int _extraCyclesCount = 1;
    std::vector<Ref<ParticleEffect>> _confetti;
};

} // namespace tl
