#include "app/Bot.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "screens/GamePause.h"

#include <glm/geometric.hpp>

namespace tl {

void Bot::BeforeFrame() {
    InputState& input = _engine.Input();
    if (_pressed) { // a tap is a press and, one frame later, a release at the same point
        input.ReleasePointer(_at);
        _pressed = false;
        return;
    }
    if (_engine.Time().RealTime() < _nextTapAt) return;
    if (auto at = ChooseTap()) {
        _at = *at;
        input.PressPointer(_at);
        _pressed = true;
        _nextTapAt = _engine.Time().RealTime() + TAP_INTERVAL;
    }
}

std::optional<glm::vec2> Bot::ChooseTap() {
    for (auto& finder : _finders) {
        const std::vector<glm::vec2> targets = finder(_engine);
        if (!targets.empty()) return targets[static_cast<size_t>(_random.Range(0, static_cast<int>(targets.size())))];
    }
    const GameStatesManager* states = GameStatesManager::Instance();
    const GamePause* pause = GamePause::Instance();
    if (pause && pause->IsPaused()) return std::nullopt; // the pause menu covers the track
    if (_groundTaps && states && states->Stage() == LevelStages::EnemiesWave) return DensestStickmen();
    return std::nullopt;
}

std::optional<glm::vec2> Bot::DensestStickmen() {
    Camera* camera = Camera::Main(_engine.GetScene());
    if (!camera) return std::nullopt;
    std::vector<Enemy*> all;
    _engine.GetScene().FindAll<Enemy>(all);
    // Like a player defending the shredder, it leaves the far part of the track to the traps and
    // taps the stickmen that have come into the lower part of the screen.
    std::vector<glm::vec3> alive;
    const float nearLine = camera->Viewport().y * NEAR_SHARE;
    for (Enemy* e : all)
        if (!e->IsDead()) {
            const glm::vec3 p = e->GetTransform().Position();
            const glm::vec3 s = camera->WorldToScreenPoint(p);
            if (s.z > 0.0f && s.y >= nearLine) alive.push_back(p);
        }
    if (alive.empty()) return std::nullopt;
    size_t best = 0;
    int bestCount = -1;
    for (size_t i = 0; i < alive.size(); ++i) {
        int count = 0;
        for (const glm::vec3& p : alive) count += glm::distance(p, alive[i]) < GROUP_RADIUS;
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(alive[best]);
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

} // namespace tl
