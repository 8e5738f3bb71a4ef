#pragma once
// One stickman of the crowd scenario (tests/fixtures/engine/crowd.scene.json): it runs to its
// destination at the far end and is warped back to the start strip when it gets there. A thrower
// is thrown a second after each start (agent off, body dynamic, pushed up and sideways, spun),
// lies for a while and then comes back at the start, so the wave stays as busy as it began.

#include "platform/navigation/NavAgent.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace tl::test {

class CrowdRunner : public Component {
public:
    // Where runners start again: a strip across the near end of the track.
    static constexpr float START_MIN_X = -9.0f, START_MAX_X = 9.0f;
    static constexpr float START_MIN_Z = 1.0f, START_MAX_Z = 4.0f;
    // The fields' defaults (the benchmark drives the libraries alone with the same ones).
    static constexpr float THROW_AFTER = 1.0f, LIE_FOR = 2.0f, ARRIVAL_DISTANCE = 1.0f;
    static constexpr float THROW_UP = 5.0f, THROW_SIDE = 3.0f, THROW_TORQUE = 40.0f;

    static void Reflect(TypeBuilder<CrowdRunner>& t) {
        t.Field("_throwAfter", &CrowdRunner::_throwAfter)
            .Field("_lieFor", &CrowdRunner::_lieFor)
            .Field("_arrivalDistance", &CrowdRunner::_arrivalDistance)
            .Field("_throwUp", &CrowdRunner::_throwUp)
            .Field("_throwSide", &CrowdRunner::_throwSide)
            .Field("_throwTorque", &CrowdRunner::_throwTorque);
    }

    // Set before the runner's object is switched on. A negative `clock` delays the first throw.
    void Setup(bool thrower, float clock) {
        _thrower = thrower;
        _clock = clock;
    }

    bool Thrower() const { return _thrower; }
    bool Thrown() const { return _thrown; }
    // What happened so far, for checks that the scenario exercises every path.
    uint32_t Arrivals() const { return _arrivals; }
    uint32_t Throws() const { return _throws; }
    uint32_t Recoveries() const { return _recoveries; }

    static glm::vec3 RandomStart(Random& rng) {
        return {rng.Range(START_MIN_X, START_MAX_X), 0.0f, rng.Range(START_MIN_Z, START_MAX_Z)};
    }

protected:
    void OnCreate() override {
        _agent = Object().Get<NavAgent>();
        _body = Object().Get<PhysicsBody>();
    }

    void OnFrame() override {
        _clock += GetEngine().Time().Delta();
        if (_thrown) {
            if (_clock >= _throwAfter + _lieFor) Recover();
            return;
        }
        if (_thrower && _clock >= _throwAfter) return Throw();
        NavAgent* agent = _agent.Get();
        if (!agent || !agent->HasDestination()) return;
        const glm::vec3 at = GetTransform().Position();
        const glm::vec3 goal = agent->Destination();
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)) <= _arrivalDistance) {
            agent->Warp(RandomStart(GetEngine().Rng()));
            _clock = 0.0f;
            ++_arrivals;
        }
    }

private:
    void Throw() {
        Random& rng = GetEngine().Rng();
        _agent->SetEnabled(false);
        PhysicsBody& body = *_body;
        body.SetKinematic(false);
        const float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
        body.AddVelocityChange({side * _throwSide * rng.Range(0.5f, 1.0f), _throwUp * rng.Range(0.8f, 1.0f),
                                rng.Range(-1.0f, 1.0f)});
        body.AddTorque({rng.Range(-_throwTorque, _throwTorque), rng.Range(-_throwTorque, _throwTorque),
                        rng.Range(-_throwTorque, _throwTorque)});
        _thrown = true;
        ++_throws;
    }

    void Recover() {
        _body->SetKinematic(true);
        GetTransform().SetPose(RandomStart(GetEngine().Rng()), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Back in the crowd where it now stands, heading for the destination it had.
        _agent->SetEnabled(true);
        _thrown = false;
        _clock = 0.0f;
        ++_recoveries;
    }

    float _throwAfter = THROW_AFTER;
    float _lieFor = LIE_FOR;
    float _arrivalDistance = ARRIVAL_DISTANCE;
    float _throwUp = THROW_UP;
    float _throwSide = THROW_SIDE;
    float _throwTorque = THROW_TORQUE;

    Ref<NavAgent> _agent;
    Ref<PhysicsBody> _body;
    bool _thrower = false;
    bool _thrown = false;
    float _clock = 0.0f;
    uint32_t _arrivals = 0;
    uint32_t _throws = 0;
    uint32_t _recoveries = 0;
};

} // namespace tl::test
