#include "platform/navigation/NavAgent.h"

#include "platform/log/Log.h"
#include "platform/math/Euler.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tl {

namespace {

// The bits of a float (std::bit_cast, which the browser build's standard library lacks).
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Below this horizontal speed the agent keeps facing the way it faced.
constexpr float TURN_MIN_SPEED = 0.05f;

float YawOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// std::remainder(degrees, 360) for degrees within (-540, 540), without the library call: the one
// subtraction is exact there, so the result is the same to the bit.
float WrapDegrees(float degrees) {
    if (degrees > 180.0f) return degrees - 360.0f;
    if (degrees < -180.0f) return degrees + 360.0f;
    return degrees;
}

} // namespace

void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
    t.Field("_speed", &NavAgent::_speed)
        .Min(0)
        .Field("_angularSpeed", &NavAgent::_angularSpeed)
        .Min(0)
        .Field("_acceleration", &NavAgent::_acceleration)
        .Field("_stoppingDistance", &NavAgent::_stoppingDistance)
        .Field("_radius", &NavAgent::_radius)
        .Greater(0)
        .Field("_height", &NavAgent::_height)
        .Field("_avoidancePriority", &NavAgent::_avoidancePriority)
        .Field("_updateRotation", &NavAgent::_updateRotation);
}

NavAgentParams NavAgent::Params() const {
    NavAgentParams p;
    p.radius = _radius;
    p.height = _height;
    p.speed = _speed;
    p.acceleration = _acceleration;
    p.stoppingDistance = _stoppingDistance;
    p.avoidancePriority = _avoidancePriority;
    return p;
}

NavCrowd* NavAgent::Crowd() const {
    return _system && _id.Valid() ? _system->Crowd() : nullptr;
}

void NavAgent::PushParams() {
    if (NavCrowd* crowd = Crowd()) crowd->SetParams(_id, Params());
}

void NavAgent::SetSpeed(float speed) {
    _speed = speed;
    PushParams();
}
void NavAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    PushParams();
}
void NavAgent::SetStoppingDistance(float distance) {
    _stoppingDistance = distance;
    PushParams();
}
void NavAgent::SetRadius(float radius) {
    _radius = radius;
    PushParams();
}
void NavAgent::SetHeight(float height) {
    _height = height;
    PushParams();
}
void NavAgent::SetAvoidancePriority(int priority) {
    _avoidancePriority = priority;
    PushParams();
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (NavCrowd* crowd = Crowd()) {
        if (!crowd->SetDestination(_id, destination)) return false;
    }
    _hasDestination = true;
    _destination = destination;
    return true;
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    if (NavCrowd* crowd = Crowd()) crowd->ClearDestination(_id);
}

bool NavAgent::Warp(const glm::vec3& position) {
    // A warp is a jump: the body on this object must not pick up the speed of covering it.
    if (Collider* collider = Object().Get<Collider>()) collider->Teleport();
    NavCrowd* crowd = Crowd();
    if (!crowd) {
        // Switched on but the scene has no navmesh yet: it joins the crowd from here.
        if (!_system) return false;
        GetTransform().SetPosition(position);
        return true;
    }
    if (!crowd->Warp(_id, position)) return false;
    GetTransform().SetPosition(crowd->Position(_id));
    return true;
}

glm::vec3 NavAgent::Destination() const {
    if (NavCrowd* crowd = Crowd(); crowd && _hasDestination) return crowd->Destination(_id);
    return _destination;
}

glm::vec3 NavAgent::Velocity() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->Velocity(_id) : glm::vec3(0.0f);
}

float NavAgent::RemainingDistance() const {
    if (!_hasDestination) return 0.0f;
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->RemainingDistance(_id) : std::numeric_limits<float>::infinity();
}

bool NavAgent::HasPath() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->HasPath(_id);
}

bool NavAgent::PathPending() const {
    if (!_hasDestination) return false;
    NavCrowd* crowd = Crowd();
    return !crowd || crowd->PathPending(_id);
}

bool NavAgent::ReachedDestination() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->ReachedDestination(_id);
}

bool NavAgent::IsOnNavMesh() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->OnNavMesh(_id);
}

void NavAgent::OnSwitchOn() {
    _system = &GetScene().System<NavigationSystem>();
    _system->AddAgent(*this);
}

void NavAgent::OnSwitchOff() {
    if (_system) _system->RemoveAgent(*this);
    _system = nullptr;
}

void NavAgent::Join(NavCrowd& crowd) {
    Transform& transform = GetTransform();
    _id = crowd.AddAgent(transform.Position(), Params());
    if (!_id.Valid()) {
        Log::Error("{}: no room for its agent in the navigation crowd; it stays where it is",
                   Object().Path());
        return;
    }
    if (crowd.OnNavMesh(_id)) transform.SetPosition(crowd.Position(_id));
    if (_hasDestination && !crowd.SetDestination(_id, _destination)) _hasDestination = false;
}

void NavAgent::Leave(NavCrowd& crowd) {
    crowd.RemoveAgent(_id);
    _id = {};
}

// Transform::SetPosition and SetPose, with the parent's inverse taken from `frame` (the same
// values, so the same bits).
const NavAgent::ParentFrame* NavAgent::FrameOf(const Transform& transform, ParentFrame& frame) {
    const Transform* parent = transform.Parent();
    if (!parent) return nullptr;
    if (frame.parent != parent || frame.version != parent->Version()) {
        frame.parent = parent;
        frame.version = parent->Version();
        frame.inverse = glm::affineInverse(parent->LocalToWorld());
        frame.inverseRotation = glm::inverse(parent->Rotation());
    }
    return &frame;
}

void NavAgent::Sync(const NavCrowd& crowd, float dt, ParentFrame& frame) {
    glm::vec3 position;
    glm::vec3 velocity;
    if (!crowd.Motion(_id, position, velocity)) return;
    Transform& transform = GetTransform();
    const ParentFrame* parent = FrameOf(transform, frame);
    const glm::vec3 local = parent ? glm::vec3(parent->inverse * glm::vec4(position, 1.0f)) : position;
    if (!_updateRotation || glm::length(glm::vec2(velocity.x, velocity.z)) < TURN_MIN_SPEED) {
        transform.SetLocalPosition(local);
        return;
    }
    // The yaw this agent last turned to holds while nothing else has moved the object since;
    // reading it back from the rotation costs a world rotation and an arc tangent.
    const float current = transform.Version() == _turnedVersion ? _turnedYaw : YawOf(transform.Forward());
    // The velocity changes only on the frames the crowd steps this agent, and once it has turned
    // the whole way its yaw stays: the arc tangent and the sine and cosine are kept for the
    // values they were taken of (the same values give the same bits).
    const uint64_t heading = uint64_t{FloatBits(velocity.x)} << 32 | FloatBits(velocity.z);
    if (heading != _headingOfBits) {
        _headingOfBits = heading;
        _heading = YawOf(velocity);
    }
    float turn = WrapDegrees(_heading - current);
    const float step = std::max(0.0f, _angularSpeed) * dt;
    turn = std::clamp(turn, -step, step);
    // A yaw alone: the same quaternion EulerToQuat gives, without its two identity products.
    const float angle = current + turn;
    if (FloatBits(angle) != _yawOfBits) {
        _yawOfBits = FloatBits(angle);
        _yaw = glm::angleAxis(glm::radians(angle), AXIS_UP);
    }
    // The local rotation changes only with the yaw or the parent's rotation: the product and its
    // normalisation are kept for the values they were taken of.
    const glm::quat parentInverse = parent ? parent->inverseRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    std::array<uint32_t, 4> parentBits;
    std::memcpy(parentBits.data(), &parentInverse, sizeof parentBits);
    if (_yawOfBits != _localYawBits || (parent != nullptr) != _localUnderParent ||
        parentBits != _localParentBits) {
        _localYawBits = _yawOfBits;
        _localUnderParent = parent != nullptr;
        _localParentBits = parentBits;
        _localRotation = glm::normalize(parent ? parent->inverseRotation * _yaw : _yaw);
    }
    transform.SetLocalPoseNormalized(local, _localRotation);
    _turnedYaw = WrapDegrees(current + turn);
    _turnedVersion = transform.Version();
}

} // namespace tl
