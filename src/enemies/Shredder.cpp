/*
 * Turns the rollers each frame, reports enemies that touch the trigger, and runs the confetti
 * after a victory. OnStart subscribes to Victory and collects the effects below the confetti
 * parent; OnVictory then starts the routine that walks that list. Broke ends the normal state by
 * swapping the rollers for the broken part.
 */
#include "enemies/Shredder.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"

namespace tl {

void Shredder::Reflect(TypeBuilder<Shredder>& t) {
    t.Field("_destroyEffect", &Shredder::_destroyEffect)
        .Required()
        .Field("_brokenPart", &Shredder::_brokenPart)
        .Required()
        .Field("_rotationSpeed", &Shredder::_rotationSpeed)
        .Field("_part1", &Shredder::_part1)
        .Required()
        .Field("_part2", &Shredder::_part2)
        .Required()
        .Field("_confettiParent", &Shredder::_confettiParent)
        .Required()
        .Field("_startPlayDelay", &Shredder::_startPlayDelay)
        .Min(0)
        .Field("_effectsDelay", &Shredder::_effectsDelay)
        .Min(0)
        .Field("_cyclesDelay", &Shredder::_cyclesDelay)
        .Min(0)
        .Field("_extraCyclesCount", &Shredder::_extraCyclesCount)
        .Min(0)
        .Method("Broke", &Shredder::Broke);
}

void Shredder::OnStart() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->Victory.Add(this, &Shredder::OnVictory);
    SceneObject* parent = _confettiParent.Get();
    TL_CHECK(parent, "_confettiParent is not set");
    std::vector<ParticleEffect*> found;
    parent->FindAllInSubtree<ParticleEffect>(found, true);
    _confetti.assign(found.begin(), found.end());
}

// Mirrors the Add in OnStart, so that the event keeps no handler of a destroyed component. The
// manager may already be gone by now, hence the null test.
void Shredder::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->Victory.Remove(this, &Shredder::OnVictory);
}

void Shredder::OnFrame() {
    const float angle = _rotationSpeed * GetEngine().Time().Delta();
    SceneObject* part1 = _part1.Get();
    SceneObject* part2 = _part2.Get();
    TL_CHECK(part1 && part2, "_part1 or _part2 is not set");
    part1->GetTransform().Rotate({angle, 0.0f, 0.0f});
    part2->GetTransform().Rotate({-angle, 0.0f, 0.0f});
}

// Looks for an Enemy on the collider's own object; other things that enter the trigger are
// ignored.
void Shredder::OnTriggerEnter(Collider& other) {
    if (Enemy* enemy = other.Object().Get<Enemy>()) enemy->ReachFinish();
}

void Shredder::OnVictory() {
    StartRoutine(Confetti());
}

// The first pass switches the effect objects on, and later cycles replay them. The pause after the
// last effect of a pass counts too: with three effects, an effects delay of 0.2 and the other
// defaults, starts fall at about 0.5, 0.7 and 0.9 s, and the next cycle begins near 0.5 + 0.6 +
// 0.7 = 1.8 s.
Routine Shredder::Confetti() {
    co_await RealSeconds{_startPlayDelay};
    for (auto& ref : _confetti) {
        if (ParticleEffect* e = ref.Get()) e->Object().SetActive(true);
        co_await RealSeconds{_effectsDelay};
    }
    for (int cycle = 0; cycle < _extraCyclesCount; ++cycle) {
        co_await RealSeconds{_cyclesDelay};
        for (auto& ref : _confetti) {
            if (ParticleEffect* e = ref.Get()) e->Play();
            co_await RealSeconds{_effectsDelay};
        }
    }
}

void Shredder::Broke() {
    SceneObject* part1 = _part1.Get();
    SceneObject* part2 = _part2.Get();
    SceneObject* broken = _brokenPart.Get();
    ParticleEffect* effect = _destroyEffect.Get();
    // All four references are checked before the first switch, so a missing one is found while the
    // machine is still whole.
    TL_CHECK(part1 && part2 && broken && effect, "a part of the shredder or its effect is not set");
    part1->SetActive(false);
    part2->SetActive(false);
    SetEnabled(false);
    broken->SetActive(true);
    effect->Object().SetActive(true);
}

} // namespace tl
