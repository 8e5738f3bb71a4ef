#pragma once
// A glove that punches forward along its local depth axis with a live collider, waits, and pulls
// back, over and over, on its own routine. A speed upgrade shortens the waits only. The fully
// upgraded form shows a double-glove model.

#include "platform/math/EasingCurve.h"
#include "traps/Trap.h"

#include <glm/vec3.hpp>

namespace tl {

class Collider;
class SceneObject;

class GloveTrap : public Trap {
public:
    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    float DelayMult() const { return _delayMult; }
    Collider* GloveCollider() const;

    static void Reflect(TypeBuilder<GloveTrap>& t);

private:
    void Initialize();
    Routine Processing();
    Routine Hitting(glm::vec3 finalPosition, const EasingCurve& curve, float duration);

    Ref<SceneObject> _glove;
    float _punchRange = 2.0f;
    float _punchDelay = 0.5f;
    float _punchDuration = 0.3f;
    EasingCurve _punchCurve = EasingCurve::Linear();
    float _returnDelay = 0.0f;
    float _returnDuration = 0.5f;
    EasingCurve _returnCurve = EasingCurve::Linear();
    Ref<SceneObject> _singleGloveModel;
    Ref<SceneObject> _doubleGloveModel;

    Ref<Collider> _gloveCollider; // found in the glove's subtree when the trap appears
    glm::vec3 _gloveDefaultPosition{0.0f};
    glm::vec3 _glovePunchPosition{0.0f};
    float _delayMult = 1.0f;
};

} // namespace tl
