#include "app/Bot.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "screens/GamePause.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

void Bot::BeforeFrame() {
    InputState& input = _engine.Input();
    if (_pressed) { // a tap is a press and, one frame later, a release at the same point
        input.ReleasePointer(_at);
        _pressed = false;
        return;
    }
    const double now = _engine.Time().RealTime();
    if (_aimed) { // a late tap goes where the group was when the bot looked, if it still may tap
        if (now < _aimedTapAt) return;
        const glm::vec3 aimed = *_aimed;
        _aimed.reset();
        if (GroundTapsNow()) {
            if (auto at = ScreenPointOf(aimed))
                Press(*at, std::max(0.0f, _player.tapInterval - _player.reaction));
            return;
        }
    }
    if (now < _nextTapAt) return;
    const Choice choice = ChooseTap();
    if (choice.screen)
        Press(*choice.screen, BotPlayer{}.tapInterval);
    else if (choice.ground && _player.reaction > 0.0f) {
        _aimed = choice.ground;
        _aimedTapAt = now + _player.reaction;
    } else if (choice.ground) {
        if (auto at = ScreenPointOf(*choice.ground)) Press(*at, _player.tapInterval);
    }
}

void Bot::Press(glm::vec2 at, float interval) {
    _at = at;
    _engine.Input().PressPointer(_at);
    _pressed = true;
    _nextTapAt = _engine.Time().RealTime() + interval;
}

Bot::Choice Bot::ChooseTap() {
    for (auto& finder : _finders) {
        const std::vector<glm::vec2> targets = finder(_engine);
        if (!targets.empty())
            return {targets[static_cast<size_t>(_random.Range(0, static_cast<int>(targets.size())))],
                    std::nullopt};
    }
    if (GroundTapsNow()) return {std::nullopt, DensestStickmen()};
    return {};
}

bool Bot::GroundTapsNow() const {
    const GameStatesManager* states = GameStatesManager::Instance();
    const GamePause* pause = GamePause::Instance();
    if (pause && pause->IsPaused()) return false; // the pause menu covers the track
    return _groundTaps && states && states->Stage() == LevelStages::EnemiesWave;
}

std::optional<glm::vec2> Bot::ScreenPointOf(glm::vec3 ground) {
    Camera* camera = Camera::Main(_engine.GetScene());
    if (!camera) return std::nullopt;
    if (_player.aimError > 0.0f) { // a miss lands anywhere in a disc around the aimed point
        const float angle = _aimRandom.Range(0.0f, 6.2831853f);
        const float reach = _player.aimError * std::sqrt(_aimRandom.Value());
        ground += glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * reach;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(ground);
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

std::optional<glm::vec3> Bot::DensestStickmen() {
    Camera* camera = Camera::Main(_engine.GetScene());
    if (!camera) return std::nullopt;
    std::vector<Enemy*> all;
    _engine.GetScene().FindAll<Enemy>(all);
    // Like a player defending the shredder, it leaves the far part of the track to the traps and
    // taps the stickmen that have come into the lower part of the screen, and any stickman lying
    // alive where it was thrown (one that bounced back off the shredder would keep the wave open).
    std::vector<glm::vec3> alive;
    const float nearLine = camera->Viewport().y * _player.nearShare;
    for (Enemy* e : all)
        if (!e->IsDead()) {
            const glm::vec3 p = e->GetTransform().Position();
            const glm::vec3 s = camera->WorldToScreenPoint(p);
            if (s.z > 0.0f && (s.y >= nearLine || e->IsThrownAlive())) alive.push_back(p);
        }
    if (alive.empty()) return std::nullopt;
    size_t best = 0;
    int bestCount = -1;
    for (size_t i = 0; i < alive.size(); ++i) {
        int count = 0;
        for (const glm::vec3& p : alive)
            count += glm::distance(p, alive[i]) < GROUP_RADIUS;
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    return alive[best];
}

} // namespace tl
