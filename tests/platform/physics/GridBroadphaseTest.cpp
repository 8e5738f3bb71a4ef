// The ground grid broadphase against a plain test of every pair: colliders that drift, cross
// cells, jump, grow too large for the grid and come back, and come and go, must give exactly the
// pairs whose boxes overlap and that have an active collider on one side.

#include "platform/physics/GridBroadphase.h"

#include <LinearMath/btAabbUtil2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tl {
namespace {

struct Box {
    btBroadphaseProxy* proxy = nullptr;
    btVector3 low, high;
    bool passive = false;
};

class GridFixture {
public:
    GridBroadphase grid{2.0f};
    std::vector<Box> boxes;
    std::mt19937 rng{11};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void Place(Box& b, const btVector3& center, const btVector3& half) {
        b.low = center - half;
        b.high = center + half;
    }

    btVector3 RandomCenter() { return {Uniform(-30.0f, 30.0f), Uniform(0.0f, 2.0f), Uniform(-30.0f, 30.0f)}; }

    void Create(Box& b, bool passive, const btVector3& half) {
        Place(b, RandomCenter(), half);
        b.passive = passive;
        const int group = passive ? GridBroadphase::PASSIVE_GROUP : GridBroadphase::ACTIVE_GROUP;
        b.proxy = grid.createProxy(b.low, b.high, 0, &b, group, -1, nullptr);
    }

    void Destroy(Box& b) {
        grid.destroyProxy(b.proxy, nullptr);
        b.proxy = nullptr;
    }

    void Move(Box& b, const btVector3& by) {
        b.low += by;
        b.high += by;
        grid.setAabb(b.proxy, b.low, b.high, nullptr);
    }

    using PairSet = std::set<std::pair<const void*, const void*>>;

    static std::pair<const void*, const void*> Key(const void* a, const void* b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }

    PairSet Expected() const {
        PairSet pairs;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (!a.proxy || !b.proxy || (a.passive && b.passive)) continue;
                if (TestAabbAgainstAabb2(a.low, a.high, b.low, b.high)) pairs.insert(Key(&a, &b));
            }
        return pairs;
    }

    PairSet Found() {
        grid.calculateOverlappingPairs(nullptr);
        PairSet pairs;
        btBroadphasePairArray& list = grid.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < list.size(); ++i)
            pairs.insert(Key(list[i].m_pProxy0->m_clientObject, list[i].m_pProxy1->m_clientObject));
        return pairs;
    }
};

TEST(GridBroadphase, FindsExactlyTheOverlappingPairsAsCollidersMoveComeAndGo) {
    GridFixture f;
    // Enough colliders that the buckets are rehashed while some are filed: a crowd of small
    // passive ones, small active ones, and some that span more cells than the grid takes.
    f.boxes.resize(700);
    for (size_t i = 0; i < f.boxes.size(); ++i) {
        const bool passive = i % 5 != 0;
        const bool large = i % 97 == 0;
        f.Create(f.boxes[i], passive, large ? btVector3(12.0f, 0.5f, 3.0f) : btVector3(0.3f, 0.9f, 0.3f));
    }
    for (int step = 0; step < 120; ++step) {
        for (size_t i = 0; i < f.boxes.size(); ++i) {
            Box& b = f.boxes[i];
            if (!b.proxy) {
                if (step % 7 == 0) f.Create(b, i % 3 != 0, btVector3(0.4f, 0.4f, 0.4f));
                continue;
            }
            const uint32_t roll = f.rng() % 100;
            if (roll < 2) {
                f.Destroy(b);
            } else if (roll < 4) { // a jump far across the ground
                const btVector3 half = (b.high - b.low) * 0.5f;
                f.Place(b, f.RandomCenter(), half);
                f.grid.setAabb(b.proxy, b.low, b.high, nullptr);
            } else if (roll < 5) { // stretched too large for the grid, or back
                const float extent = b.high.x() - b.low.x() > 10.0f ? 0.3f : 11.0f;
                const btVector3 center = (b.low + b.high) * 0.5f;
                f.Place(b, center, btVector3(extent, 0.5f, 0.3f));
                f.grid.setAabb(b.proxy, b.low, b.high, nullptr);
            } else { // a small drift, now and then over a cell's edge
                f.Move(b, btVector3(f.Uniform(-0.15f, 0.15f), 0.0f, f.Uniform(-0.15f, 0.15f)));
            }
        }
        ASSERT_EQ(f.Found(), f.Expected()) << "at step " << step;
    }
}

TEST(GridBroadphase, ABoxWithoutFiniteBoundsMeetsEveryActiveColliderItOverlaps) {
    GridFixture f;
    f.boxes.resize(3);
    f.Create(f.boxes[0], false, btVector3(0.5f, 0.5f, 0.5f));
    f.Create(f.boxes[1], true, btVector3(0.5f, 0.5f, 0.5f));
    f.Create(f.boxes[2], true, btVector3(0.5f, 0.5f, 0.5f));
    const float inf = std::numeric_limits<float>::infinity();
    Box& wild = f.boxes[1];
    wild.low = btVector3(-inf, -inf, -inf);
    wild.high = btVector3(inf, inf, inf);
    f.grid.setAabb(wild.proxy, wild.low, wild.high, nullptr);
    EXPECT_EQ(f.Found(), f.Expected());
    EXPECT_EQ(f.Found().size(), 1u);
}

} // namespace
} // namespace tl
