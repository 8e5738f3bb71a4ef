#pragma once
// A spawn point: puts stickmen on a segment through itself along its right axis and sends each to
// a random point of the finish area. Inactive until a trap set on a post that lists it wakes it.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class EnemyDestination;

class EnemiesSpawner : public Component {
public:
    bool Activated() const { return _activated; }
    float SpawnRange() const { return _spawnRange; }
    void EnableSpawner();
    void SpawnEnemy();

    static void Reflect(TypeBuilder<EnemiesSpawner>& t);

protected:
    void OnStart() override;

private:
    bool _activated = false;
    float _spawnRange = 5.0f;
    int _enemiesPriority = 50;
    Ref<EnemyDestination> _destination; // the scene's finish area, found at run time
};

} // namespace tl
