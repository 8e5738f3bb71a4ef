#pragma once
// Steers a set of agents over one NavMesh with local avoidance (one Detour crowd). Agents are
// addressed by generation-checked ids; every buffer is sized for the crowd's room, so adding,
// removing and stepping agents allocate nothing until the crowd has to grow (see
// NavCrowdSettings). The same calls give bit-identical positions.
//
// Avoidance priority. Detour has none, so it is emulated: a priority in [0, 99] (0 = most
// important, 50 = usual) falls into one of eight bands, band = priority * 8 / 100. Each band has
// its own obstacle-avoidance weights and a separation weight:
//   band                 0     1     2     3     4     5     6     7
//   desired-velocity   5.00  4.43  3.86  3.29  2.71  2.14  1.57  1.00   (keeps its line)
//   time-to-impact     0.20  0.74  1.29  1.83  2.37  2.91  3.46  4.00   (gives way early)
//   side bias          0.00  0.21  0.43  0.64  0.86  1.07  1.29  1.50
//   separation         0.00  0.43  0.86  1.29  1.71  2.14  2.57  3.00   (steps aside from others)
// Band 4 (priority 50) is close to Detour's own defaults. An important agent holds its course and
// reacts to others late, while an unimportant one swerves early and keeps its distance. Agents
// that do overlap are still pushed apart equally, whatever their priorities.
//
// Warp removes the agent from the crowd and adds it again at the new position, with the same
// parameters; a destination it had is kept and a new path to it is requested from there. The
// same holds for re-enabling a disabled agent, which comes back where it was disabled or last
// warped to.
//
// Stopping distance. Nearing the end of its path, an agent slows so that braking at its
// acceleration brings it to rest at its stopping distance. Within that distance (plus a small
// tolerance) it is held with zero speed, still takes part in avoidance, and counts as arrived.
// Pushed further away than that, it walks back.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace tl {

class NavMesh;

struct NavAgentParams {
    float radius = 0.3f;
    float height = 1.8f;
    float speed = 3.5f;        // top speed, m/s
    float acceleration = 8.0f; // m/s^2
    float stoppingDistance = 0.0f;
    int avoidancePriority = 50; // 0 (most important) .. 99
};

struct NavAgentId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool Valid() const { return slot != UINT32_MAX; }
    bool operator==(const NavAgentId&) const = default;
};

// How the crowd is stepped.
// - EveryStep: one crowd step per Update, over its dt.
// - FixedRate: steps of 1 / rate seconds for the time accumulated (at most MAX_STEPS_PER_UPDATE
//   per Update), positions between steps interpolated from the last two. At 30 steps a second
//   under a 60 Hz frame this does half the crowd work, but all of it on every second frame.
// - Staggered: the agents take turns by id in groups; each Update steps one group over the time
//   since that group's last step, while the others stand for it as they were (they are still
//   avoided and collided with). There are `slices` groups, or more when a group would hold more
//   than `agentsPerStep` agents (up to MAX_SLICES), so a big crowd costs about as much per
//   Update as a crowd of `slices` x `agentsPerStep` and each agent steps at the frame rate /
//   groups. The count is settled when a round of groups starts, and it shrinks only once fewer
//   groups would still have a quarter of a group's budget to spare. An agent is shown between
//   its last two steps, and every frame does an even share of the work.
// Interpolated agents are shown up to one of their steps behind where the crowd has them (about
// 10 cm at a stickman's speed and 30 steps a second). The same calls and time steps give the
// same steps.
enum class NavCrowdStepping : uint8_t { EveryStep, FixedRate, Staggered };

struct NavCrowdSettings {
    // Room for this many agents at first; a full crowd doubles its room (up to maxCapacity) as
    // the next agent is added, so only growth allocates.
    int capacity = 1024;
    int maxCapacity = 16384;
    NavCrowdStepping stepping = NavCrowdStepping::EveryStep;
    float rate = 30.0f;    // crowd steps a second, with FixedRate
    int slices = 2;        // groups taking turns, with Staggered (1 .. MAX_SLICES)
    int agentsPerStep = 0; // with Staggered, more groups once one would be larger (0: no limit)
    // Sizes the neighbour grid; agents may be larger, at some cost.
    float maxAgentRadius = 0.6f;
    // How far from a requested point the surface is looked for: placing (add, warp) and
    // destinations.
    glm::vec3 placementHalfExtents{1.0f, 2.0f, 1.0f};
    glm::vec3 destinationHalfExtents{4.0f, 4.0f, 4.0f};
    // Avoidance velocity sampling: divisions x rings per refinement step, and refinement steps.
    // Sampling is most of a crowd step's cost: 5 x 2 x 1 (11 samples) steps 300 stickmen in about
    // 0.6 ms; 7 x 2 x 3 (45 samples) steers more smoothly in jams for about 1 ms.
    int avoidanceDivisions = 5;
    int avoidanceRings = 1;
    int avoidanceDepth = 1;

    bool operator==(const NavCrowdSettings&) const = default;
};

class NavCrowd {
public:
    static constexpr int AVOIDANCE_BANDS = 8;
    // Within stopping distance + this, an agent counts as arrived.
    static constexpr float ARRIVAL_TOLERANCE = 0.05f;
    // An arrived agent pushed further than stopping distance + this sets off again.
    static constexpr float RESUME_MARGIN = 0.25f;

    // `mesh` must outlive the crowd.
    explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // False when Detour could not set the crowd up (then every add fails).
    bool Valid() const { return _crowd != nullptr; }
    int Capacity() const { return static_cast<int>(_agents.size()); }
    int AgentCount() const { return _agentCount; }
    const NavMesh& Mesh() const { return _mesh; }

    // Agents
    // Adds an enabled agent at the surface point nearest `position`, growing the crowd when it is
    // full. Invalid id (logged) when it is full at maxCapacity or cannot grow. An agent placed
    // where there is no surface nearby exists but does not move (OnNavMesh false) until it is
    // warped onto the mesh.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;

    // Heads for the surface point nearest `destination`. False, and nothing changes, when no
    // surface is near it or the id is stale. A disabled agent keeps it for when it comes back.
    bool SetDestination(NavAgentId id, const glm::vec3& destination);
    // Drops the destination and the path; the agent brakes to a stop.
    void ClearDestination(NavAgentId id);
    // Moves the agent to the surface point nearest `position` (see above). False, and the agent
    // stays, when no surface is near it.
    bool Warp(NavAgentId id, const glm::vec3& position);
    // A disabled agent leaves the crowd (others no longer avoid it) but keeps its id, parameters,
    // position and destination.
    void SetEnabled(NavAgentId id, bool enabled);

    void SetParams(NavAgentId id, const NavAgentParams& params);
    void SetSpeed(NavAgentId id, float speed);
    void SetAvoidancePriority(NavAgentId id, int priority);

    // Stepping (see NavCrowdStepping): a dt of zero or less changes nothing at all.
    void Update(float dt);

    // State
    bool Enabled(NavAgentId id) const;
    bool OnNavMesh(NavAgentId id) const;
    const NavAgentParams& Params(NavAgentId id) const;
    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Position and Velocity in one look-up, for an agent on the navmesh; false (and nothing
    // written) otherwise.
    bool Motion(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const;
    bool HasDestination(NavAgentId id) const;
    glm::vec3 Destination(NavAgentId id) const; // the surface point it heads for
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    bool PathPartial(NavAgentId id) const; // the destination is unreachable; the path ends short of it
    // Along the path to its end; 0 without a destination, infinite while the path is pending or
    // failed.
    float RemainingDistance(NavAgentId id) const;
    bool ReachedDestination(NavAgentId id) const;

    static int AvoidanceBand(int priority);
    static constexpr int MAX_STEPS_PER_UPDATE = 4;
    static constexpr int MAX_SLICES = 16;
    // Crowd steps taken so far.
    uint64_t Steps() const { return _steps; }
    // Staggered: the groups taking turns in this round (1 otherwise).
    int Groups() const { return _groups; }

private:
    struct DetourDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct Agent {
        uint32_t generation = 0;
        bool used = false;
        bool enabled = false;
        bool hasDestination = false;
        bool arrived = false;
        int crowdIndex = -1;                // -1 while out of the crowd
        dtCrowdAgent* crowdAgent = nullptr; // Detour's agent at crowdIndex
        float pushedSpeed = 0.0f;           // the top speed the crowd has now
        NavAgentParams params;
        glm::vec3 position{0.0f}; // while out of the crowd
        glm::vec3 from{0.0f};     // where its last crowd step started (shown interpolated from it)
        float sinceStep = 0.0f;   // Staggered: time since its last step
        float lastStep = 0.0f;    // and how long that step was (0: show it where the crowd has it)
        bool frozen = false;      // stands for this step (Staggered)
        glm::vec3 target{0.0f};
        uint32_t targetRef = 0;
    };

    using DetourCrowd = std::unique_ptr<dtCrowd, DetourDeleter>;
    DetourCrowd MakeDetourCrowd(int capacity) const;
    bool Grow();
    void Step(float dt);
    void StepSlice(uint32_t slice, float dt, float step);
    int GroupsFor(int agents) const;
    void Regroup(int groups);
    glm::vec3 Shown(const Agent& agent, const dtCrowdAgent& ca) const;

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    const dtCrowdAgent* CrowdAgent(const Agent& agent) const;
    void Enter(Agent& agent);
    void Leave(Agent& agent);
    void PushParams(Agent& agent);
    float AllowedSpeed(const Agent& agent) const;
    void UpdateArrival(Agent& agent);
    float DistanceToGoal(const Agent& agent) const;

    const NavMesh& _mesh;
    NavCrowdSettings _settings;
    DetourCrowd _crowd;
    std::vector<Agent> _agents;
    std::vector<uint32_t> _freeSlots; // a stack; the lowest slot is handed out first
    int _agentCount = 0;
    uint64_t _steps = 0;
    float _accumulated = 0.0f; // FixedRate: time not yet stepped
    float _blend = 1.0f;       // FixedRate: how far from `from` to the crowd's position to show
    int _groups = 1;           // Staggered: groups in this round
    uint32_t _nextGroup = 0;   // and the one to step next
    std::array<float, MAX_SLICES> _groupElapsed{}; // and the time since each group's step
    mutable std::vector<float> _straightPath;      // scratch for RemainingDistance
};

} // namespace tl
