#include "platform/navigation/NavCrowd.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {

// Neighbours and walls within this many radii are avoided: 1.2 m for a stickman, about half a
// second ahead at running speed. Wider ranges cost quickly in a dense crowd (the neighbour
// queries and the avoidance samples grow with every agent in range).
constexpr float COLLISION_QUERY_RADII = 4.0f;
constexpr float PATH_OPTIMIZATION_RADII = 30.0f;
// A crowd with room for more agents than this is a jam in the making: its neighbour grid takes
// cells sized for agents of DENSE_GRID_AGENT_RADIUS, so a neighbour query walks fewer of them.
// Crowds of a level's size keep the finer grid, on which they are cheaper.
constexpr int DENSE_CROWD_ROOM = 512;
constexpr float DENSE_GRID_AGENT_RADIUS = 1.0f;
// The per-frame visibility shortcut (a raycast per agent) is left out for its cost; the corners
// are string-pulled anyway and the corridor's topology is re-optimised every half second.
constexpr unsigned char UPDATE_FLAGS =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
constexpr float INF = std::numeric_limits<float>::infinity();

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float BandT(int band) {
    return static_cast<float>(band) / static_cast<float>(NavCrowd::AVOIDANCE_BANDS - 1);
}

dtCrowdAgentParams ToDetour(const NavAgentParams& p, float maxSpeed) {
    const int band = NavCrowd::AvoidanceBand(p.avoidancePriority);
    dtCrowdAgentParams dp{};
    dp.radius = std::max(0.0f, p.radius);
    dp.height = std::max(0.01f, p.height);
    dp.maxAcceleration = std::max(0.0f, p.acceleration);
    dp.maxSpeed = maxSpeed;
    dp.collisionQueryRange = dp.radius * COLLISION_QUERY_RADII;
    dp.pathOptimizationRange = dp.radius * PATH_OPTIMIZATION_RADII;
    dp.separationWeight = Lerp(0.0f, 3.0f, BandT(band));
    dp.updateFlags = UPDATE_FLAGS;
    dp.obstacleAvoidanceType = static_cast<unsigned char>(band);
    dp.queryFilterType = 0;
    dp.userData = nullptr;
    return dp;
}

} // namespace

void NavCrowd::DetourDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings) : _mesh(mesh), _settings(settings) {
    _settings.capacity = std::max(1, settings.capacity);
    _settings.maxCapacity = std::max(_settings.capacity, settings.maxCapacity);
    if (!(_settings.rate > 0.0f)) _settings.rate = NavCrowdSettings{}.rate;
    _settings.slices = std::clamp(settings.slices, 1, MAX_SLICES);
    _settings.agentsPerStep = std::max(0, settings.agentsPerStep);
    if (_settings.stepping == NavCrowdStepping::Staggered) _groups = _settings.slices;
    _crowd = MakeDetourCrowd(_settings.capacity);
    if (!_crowd) return;
    _agents.resize(static_cast<size_t>(_settings.capacity));
    _freeSlots.reserve(static_cast<size_t>(_settings.capacity));
    for (int slot = _settings.capacity - 1; slot >= 0; --slot)
        _freeSlots.push_back(static_cast<uint32_t>(slot));
    _straightPath.resize(NavMesh::MAX_PATH_POLYS * 3);
}

NavCrowd::DetourCrowd NavCrowd::MakeDetourCrowd(int capacity) const {
    DetourCrowd crowd(dtAllocCrowd());
    const float gridAgentRadius = capacity > DENSE_CROWD_ROOM
                                      ? std::max(_settings.maxAgentRadius, DENSE_GRID_AGENT_RADIUS)
                                      : _settings.maxAgentRadius;
    if (!crowd || !crowd->init(capacity, gridAgentRadius, _mesh._mesh.get())) {
        Log::Error("navigation: could not create a crowd of {} agents", capacity);
        return nullptr;
    }
    for (int band = 0; band < AVOIDANCE_BANDS; ++band) {
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(band);
        const float t = BandT(band);
        p.velBias = 0.5f;
        p.weightDesVel = Lerp(5.0f, 1.0f, t);
        p.weightCurVel = 0.75f;
        p.weightSide = Lerp(0.0f, 1.5f, t);
        p.weightToi = Lerp(0.2f, 4.0f, t);
        p.horizTime = 2.5f;
        p.adaptiveDivs = static_cast<unsigned char>(std::clamp(_settings.avoidanceDivisions, 1, 32));
        p.adaptiveRings = static_cast<unsigned char>(std::clamp(_settings.avoidanceRings, 1, 4));
        p.adaptiveDepth = static_cast<unsigned char>(std::clamp(_settings.avoidanceDepth, 1, 8));
        crowd->setObstacleAvoidanceParams(band, &p);
    }
    return crowd;
}

// Doubles the room: a new Detour crowd takes every agent over in slot order, where it stands,
// at the velocity it had, heading for the destination it had (its path is planned afresh).
bool NavCrowd::Grow() {
    const int capacity = Capacity();
    if (capacity >= _settings.maxCapacity) return false;
    const int grown = static_cast<int>(std::min<int64_t>(int64_t(capacity) * 2, _settings.maxCapacity));
    DetourCrowd crowd = MakeDetourCrowd(grown);
    if (!crowd) return false;
    for (Agent& agent : _agents) {
        if (agent.crowdIndex < 0) continue;
        const dtCrowdAgent* old = _crowd->getAgent(agent.crowdIndex);
        const dtCrowdAgentParams dp = ToDetour(agent.params, agent.pushedSpeed);
        const int index = crowd->addAgent(old->npos, &dp);
        if (index < 0) { // cannot happen: the new crowd has room for every old agent
            agent.crowdIndex = -1;
            agent.crowdAgent = nullptr;
            continue;
        }
        dtCrowdAgent* moved = crowd->getEditableAgent(index);
        dtVcopy(moved->vel, old->vel);
        dtVcopy(moved->dvel, old->dvel);
        dtVcopy(moved->nvel, old->nvel);
        agent.crowdIndex = index;
        agent.crowdAgent = moved;
        if (agent.hasDestination && agent.targetRef)
            crowd->requestMoveTarget(index, agent.targetRef, &agent.target.x);
    }
    _crowd = std::move(crowd);
    _agents.resize(static_cast<size_t>(grown));
    _freeSlots.reserve(static_cast<size_t>(grown));
    for (int slot = grown - 1; slot >= capacity; --slot)
        _freeSlots.push_back(static_cast<uint32_t>(slot));
    Log::Debug("navigation: the crowd grew from {} to {} agents", capacity, grown);
    return true;
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::AvoidanceBand(int priority) {
    return std::clamp(priority, 0, 99) * AVOIDANCE_BANDS / 100;
}

void NavCrowd::PushParams(Agent& agent) {
    if (agent.crowdIndex < 0) return;
    agent.pushedSpeed = AllowedSpeed(agent);
    const dtCrowdAgentParams dp = ToDetour(agent.params, agent.pushedSpeed);
    _crowd->updateAgentParameters(agent.crowdIndex, &dp);
}

// Top speed now: zero once arrived, and on the approach no faster than lets the agent brake to a
// stop at its stopping distance.
float NavCrowd::AllowedSpeed(const Agent& agent) const {
    const float speed = std::max(0.0f, agent.params.speed);
    if (!agent.hasDestination) return speed;
    if (agent.arrived) return 0.0f;
    const float room = DistanceToGoal(agent) - std::max(0.0f, agent.params.stoppingDistance);
    if (room == INF) return speed;
    return std::min(speed,
                    std::sqrt(2.0f * std::max(0.0f, agent.params.acceleration) * std::max(0.0f, room)));
}

NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    if (id.slot >= _agents.size()) return nullptr;
    Agent& agent = _agents[id.slot];
    return agent.used && agent.generation == id.generation ? &agent : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

const dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const {
    return agent.crowdAgent;
}

// Puts an out-of-crowd agent into the crowd at its stored position and resumes its destination.
void NavCrowd::Enter(Agent& agent) {
    agent.arrived = false;
    agent.pushedSpeed = std::max(0.0f, agent.params.speed);
    const dtCrowdAgentParams dp = ToDetour(agent.params, agent.pushedSpeed);
    const int index = _crowd->addAgent(&agent.position.x, &dp);
    if (index < 0) {
        Log::Error("navigation: the crowd has no room for another agent");
        return;
    }
    agent.crowdIndex = index;
    agent.crowdAgent = _crowd->getEditableAgent(index);
    const float* p = agent.crowdAgent->npos;
    agent.from = {p[0], p[1], p[2]}; // no interpolation from where it was before
    agent.sinceStep = 0.0f;
    agent.lastStep = 0.0f;
    if (agent.hasDestination && agent.targetRef)
        _crowd->requestMoveTarget(index, agent.targetRef, &agent.target.x);
}

glm::vec3 NavCrowd::Shown(const Agent& agent, const dtCrowdAgent& ca) const {
    const glm::vec3 now{ca.npos[0], ca.npos[1], ca.npos[2]};
    float blend = _blend;
    switch (_settings.stepping) {
    case NavCrowdStepping::EveryStep:
        return now;
    case NavCrowdStepping::FixedRate:
        break;
    case NavCrowdStepping::Staggered:
        blend = agent.lastStep > 0.0f ? std::min(1.0f, agent.sinceStep / agent.lastStep) : 1.0f;
        if (blend >= 1.0f) return now;
        break;
    }
    return agent.from + (now - agent.from) * blend;
}

void NavCrowd::Leave(Agent& agent) {
    if (agent.crowdIndex < 0) return;
    // It stays where it is shown, which is where its object stands.
    agent.position = Shown(agent, *agent.crowdAgent);
    _crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.crowdAgent = nullptr;
    agent.arrived = false;
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (!_crowd) return {};
    if (_freeSlots.empty() && !Grow()) {
        Log::Error("navigation: the crowd is full at {} agents (its most is {}); an agent is left out",
                   Capacity(), _settings.maxCapacity);
        return {};
    }
    const uint32_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    Agent& agent = _agents[slot];
    agent.used = true;
    agent.enabled = true;
    agent.hasDestination = false;
    agent.arrived = false;
    agent.targetRef = 0;
    agent.params = params;
    agent.position = _mesh.NearestPoint(position, _settings.placementHalfExtents).value_or(position);
    Enter(agent);
    ++_agentCount;
    return {slot, agent.generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* agent = Find(id);
    if (!agent) return;
    Leave(*agent);
    agent->used = false;
    ++agent->generation;
    // Keep the stack sorted so that the lowest free slot is reused first, whatever the order of
    // removals: ids then depend only on how many agents are alive, which keeps replays simple.
    auto at = std::lower_bound(_freeSlots.begin(), _freeSlots.end(), id.slot, std::greater<uint32_t>());
    _freeSlots.insert(at, id.slot);
    --_agentCount;
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
    Agent* agent = Find(id);
    if (!agent) return false;
    const dtNavMeshQuery* query = _crowd->getNavMeshQuery();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (dtStatusFailed(query->findNearestPoly(&destination.x, &_settings.destinationHalfExtents.x,
                                              _crowd->getFilter(0), &ref, &nearest.x)) ||
        !ref)
        return false;
    agent->hasDestination = true;
    agent->target = nearest;
    agent->targetRef = ref;
    agent->arrived = false;
    if (agent->crowdIndex >= 0) {
        _crowd->requestMoveTarget(agent->crowdIndex, ref, &nearest.x);
        PushParams(*agent);
    }
    return true;
}

void NavCrowd::ClearDestination(NavAgentId id) {
    Agent* agent = Find(id);
    if (!agent) return;
    agent->hasDestination = false;
    agent->targetRef = 0;
    agent->arrived = false;
    if (agent->crowdIndex >= 0) {
        _crowd->resetMoveTarget(agent->crowdIndex);
        PushParams(*agent);
    }
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* agent = Find(id);
    if (!agent) return false;
    const std::optional<glm::vec3> onMesh = _mesh.NearestPoint(position, _settings.placementHalfExtents);
    if (!onMesh) return false;
    if (agent->crowdIndex >= 0) Leave(*agent);
    agent->position = *onMesh;
    if (agent->enabled) Enter(*agent);
    return true;
}

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
    Agent* agent = Find(id);
    if (!agent || agent->enabled == enabled) return;
    agent->enabled = enabled;
    if (enabled)
        Enter(*agent);
    else
        Leave(*agent);
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* agent = Find(id);
    if (!agent) return;
    agent->params = params;
    PushParams(*agent);
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
    if (const Agent* agent = Find(id)) {
        NavAgentParams p = agent->params;
        p.speed = speed;
        SetParams(id, p);
    }
}

void NavCrowd::SetAvoidancePriority(NavAgentId id, int priority) {
    if (const Agent* agent = Find(id)) {
        NavAgentParams p = agent->params;
        p.avoidancePriority = priority;
        SetParams(id, p);
    }
}

void NavCrowd::Update(float dt) {
    if (!_crowd || !(dt > 0.0f)) return;
    if (_settings.stepping == NavCrowdStepping::EveryStep) {
        Step(dt);
        return;
    }
    if (_settings.stepping == NavCrowdStepping::Staggered) {
        if (_nextGroup == 0) Regroup(GroupsFor(_agentCount));
        for (int group = 0; group < _groups; ++group)
            _groupElapsed[static_cast<size_t>(group)] += dt;
        StepSlice(_nextGroup, dt, _groupElapsed[_nextGroup]);
        _groupElapsed[_nextGroup] = 0.0f;
        _nextGroup = (_nextGroup + 1) % static_cast<uint32_t>(_groups);
        return;
    }
    const float step = 1.0f / _settings.rate;
    _accumulated += dt;
    int steps = 0;
    while (_accumulated >= step && steps < MAX_STEPS_PER_UPDATE) {
        Step(step);
        _accumulated -= step;
        ++steps;
    }
    if (_accumulated >= step) _accumulated = 0.0f; // a long stall is not made up for
    _blend = _accumulated / step;
}

void NavCrowd::Step(float dt) {
    for (Agent& agent : _agents) {
        if (!agent.used || agent.crowdIndex < 0) continue;
        const float* p = agent.crowdAgent->npos;
        agent.from = {p[0], p[1], p[2]};
        if (agent.hasDestination && AllowedSpeed(agent) != agent.pushedSpeed) PushParams(agent);
    }
    _crowd->update(dt, nullptr);
    ++_steps;
    for (Agent& agent : _agents)
        if (agent.used && agent.crowdIndex >= 0 && agent.hasDestination) UpdateArrival(agent);
}

// The groups for a round: enough that none holds more than agentsPerStep agents, and no fewer
// than `slices`. Fewer groups than now only once the crowd has room to spare in them, so a crowd
// hovering at a boundary does not switch back and forth.
int NavCrowd::GroupsFor(int agents) const {
    const int budget = _settings.agentsPerStep;
    auto needed = [&](int count) {
        return budget > 0 ? std::max(_settings.slices, (count + budget - 1) / budget) : _settings.slices;
    };
    int groups = needed(agents);
    if (groups < _groups) groups = std::max(groups, needed(agents + budget / 4));
    return std::clamp(groups, 1, MAX_SLICES);
}

// A new count of groups: each group's time since its step becomes the longest any of its agents
// has waited, so the one that waited longest is not held back.
void NavCrowd::Regroup(int groups) {
    if (groups == _groups) return;
    _groups = groups;
    _groupElapsed.fill(0.0f);
    const uint32_t count = static_cast<uint32_t>(groups);
    uint32_t group = 0;
    for (size_t slot = 0; slot < _agents.size(); ++slot, group = group + 1 == count ? 0 : group + 1) {
        const Agent& agent = _agents[slot];
        if (agent.used && agent.crowdIndex >= 0)
            _groupElapsed[group] = std::max(_groupElapsed[group], agent.sinceStep);
    }
}

// Steps the agents of group `slice` (slot % groups) over `step`, the time since that group's last
// step; the others stand for this step: Detour keeps an agent that is not walking in its
// neighbour grid (seen where it is, at the velocity it had) but does none of its own work. A
// stepped agent is shown from where it is shown now, so a change in the groups does not make it
// jump.
void NavCrowd::StepSlice(uint32_t slice, float dt, float step) {
    const uint32_t groups = static_cast<uint32_t>(_groups);
    uint32_t group = 0;
    for (size_t slot = 0; slot < _agents.size(); ++slot, group = group + 1 == groups ? 0 : group + 1) {
        Agent& agent = _agents[slot];
        if (!agent.used || agent.crowdIndex < 0) continue;
        agent.sinceStep += dt;
        dtCrowdAgent* ca = agent.crowdAgent;
        if (group == slice) {
            agent.from = Shown(agent, *ca);
            if (agent.hasDestination && AllowedSpeed(agent) != agent.pushedSpeed) PushParams(agent);
        } else if (ca->state == DT_CROWDAGENT_STATE_WALKING) {
            ca->state = DT_CROWDAGENT_STATE_OFFMESH;
            agent.frozen = true;
        }
    }
    _crowd->update(step, nullptr);
    ++_steps;
    group = 0;
    for (size_t slot = 0; slot < _agents.size(); ++slot, group = group + 1 == groups ? 0 : group + 1) {
        Agent& agent = _agents[slot];
        if (!agent.used || agent.crowdIndex < 0) continue;
        if (agent.frozen) {
            agent.crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
            agent.frozen = false;
        } else if (group == slice) {
            agent.lastStep = step;
            agent.sinceStep = 0.0f;
            if (agent.hasDestination) UpdateArrival(agent);
        }
    }
}

// Straight-line distance along the corners when the path's end is among them; infinite otherwise
// (the end is further than the next few corners, so the agent is far from arriving).
float NavCrowd::DistanceToGoal(const Agent& agent) const {
    const dtCrowdAgent* ca = CrowdAgent(agent);
    if (!ca || ca->targetState != DT_CROWDAGENT_TARGET_VALID || ca->ncorners == 0) return INF;
    if (!(ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END)) return INF;
    float length = 0.0f;
    glm::vec3 from{ca->npos[0], ca->npos[1], ca->npos[2]};
    for (int i = 0; i < ca->ncorners; ++i) {
        const glm::vec3 corner{ca->cornerVerts[i * 3], ca->cornerVerts[i * 3 + 1],
                               ca->cornerVerts[i * 3 + 2]};
        length += glm::distance(from, corner);
        from = corner;
    }
    return length;
}

void NavCrowd::UpdateArrival(Agent& agent) {
    const float distance = DistanceToGoal(agent);
    const float stop = std::max(0.0f, agent.params.stoppingDistance);
    const bool arrived =
        agent.arrived ? distance <= stop + RESUME_MARGIN : distance <= stop + ARRIVAL_TOLERANCE;
    if (arrived != agent.arrived) {
        agent.arrived = arrived;
        PushParams(agent);
    }
}

bool NavCrowd::Enabled(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->enabled;
}

bool NavCrowd::OnNavMesh(NavAgentId id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    return ca && ca->state == DT_CROWDAGENT_STATE_WALKING;
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    static const NavAgentParams NONE{};
    const Agent* agent = Find(id);
    return agent ? agent->params : NONE;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent) return glm::vec3(0.0f);
    const dtCrowdAgent* ca = CrowdAgent(*agent);
    if (!ca) return agent->position;
    return Shown(*agent, *ca);
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    return ca ? glm::vec3(ca->vel[0], ca->vel[1], ca->vel[2]) : glm::vec3(0.0f);
}

bool NavCrowd::Motion(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    if (!ca || ca->state != DT_CROWDAGENT_STATE_WALKING) return false;
    position = Shown(*agent, *ca);
    velocity = {ca->vel[0], ca->vel[1], ca->vel[2]};
    return true;
}

bool NavCrowd::HasDestination(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->hasDestination;
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->hasDestination ? agent->target : Position(id);
}

bool NavCrowd::HasPath(NavAgentId id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    return ca && agent->hasDestination && ca->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    if (!ca || !agent->hasDestination) return false;
    return ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::PathPartial(NavAgentId id) const {
    const Agent* agent = Find(id);
    const dtCrowdAgent* ca = agent ? CrowdAgent(*agent) : nullptr;
    return HasPath(id) && ca->partial;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent || !agent->hasDestination) return 0.0f;
    const dtCrowdAgent* ca = CrowdAgent(*agent);
    if (!ca || ca->targetState != DT_CROWDAGENT_TARGET_VALID) return INF;
    if (const float near = DistanceToGoal(*agent); near < INF) return near;

    // The end is beyond the cached corners: lay the straight path along the whole corridor.
    const dtPathCorridor& corridor = ca->corridor;
    int count = 0;
    const dtStatus status = _crowd->getNavMeshQuery()->findStraightPath(
        corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
        _straightPath.data(), nullptr, nullptr, &count, NavMesh::MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) return INF;
    float length = 0.0f;
    for (int i = 1; i < count; ++i) {
        const float* a = &_straightPath[(i - 1) * 3];
        const float* b = &_straightPath[i * 3];
        length += glm::distance(glm::vec3(a[0], a[1], a[2]), glm::vec3(b[0], b[1], b[2]));
    }
    return length;
}

bool NavCrowd::ReachedDestination(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->hasDestination && agent->crowdIndex >= 0 && agent->arrived;
}

} // namespace tl
