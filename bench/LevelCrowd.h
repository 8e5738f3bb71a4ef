#pragma once
// Level 1's running crowd as the level benchmarks measure it: stickmen spread over the run, each
// one past the finish line sent back to the start, after a warm-up of the pools, the crowd's slots
// and the routines' frames. It needs no benchmark library, so the plain level-frame program that
// is also built for the browser shares it.

#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"

#include <vector>

namespace tl {

class LevelCrowd {
public:
    // `halfRun`: how far from the track's middle a stickman may run.
    LevelCrowd(int stickmen, float halfRun) : _halfRun(halfRun) {
        for (int i = 0; i < stickmen; ++i) {
            Enemy* e = PoolManager::Instance()->GetStickman();
            const glm::vec3 p{_placement.Range(-halfRun, halfRun), 0.0f, _placement.Range(0.5f, 30.0f)};
            e->Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
            _crowd.push_back(e);
        }
    }

    // Sends the stickmen that reached the finish back to the start of the run.
    void Recycle() {
        for (Enemy* e : _crowd)
            if (e->GetTransform().Position().z > 33.0f) {
                const glm::vec3 p{_placement.Range(-_halfRun, _halfRun), 0.0f, 0.5f};
                e->Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
            }
    }

    void WarmUp(Engine& engine) {
        for (int i = 0; i < 120; ++i) {
            engine.Frame(1.0f / 60.0f);
            Recycle();
        }
    }

private:
    float _halfRun;
    Random _placement{3};
    std::vector<Enemy*> _crowd;
};

} // namespace tl
