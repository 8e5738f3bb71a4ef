#pragma once

// A broadphase for a world of many small movers on a mostly flat ground: a crowd of kinematic
// stickmen, a few triggers and dynamic bodies among them, a track of static pieces.
//
// Colliders are split by their filter group into passive ones (PASSIVE_GROUP: static and
// kinematic solids, which never need a pair between two of them) and active ones (everything
// else: triggers and dynamic bodies). Each step the few active ones are put into a uniform grid
// over the ground plane (x, z); each small collider then looks up the active ones in its cells,
// and the active ones also meet the colliders too large for the grid. A crowd of passive colliders
// costs one look-up each, whatever its density, where a sweep and prune sorts its moving ends
// past every neighbour along all three axes.
//
// Pairs are found afresh at every step, in collider order, and compared with the last step's:
// a pair that begins is offered to the pair cache (whose filter has the last word), a pair that
// ends is taken out of it. The order of both depends only on the order colliders were added and
// removed in, so a run repeats exactly.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tl {

class GridBroadphase : public btBroadphaseInterface {
public:
    // Colliders in this filter group never pair with one another and do not look for pairs.
    static constexpr int PASSIVE_GROUP = btBroadphaseProxy::StaticFilter;
    static constexpr int ACTIVE_GROUP = btBroadphaseProxy::DefaultFilter;

    // `cellSize` in metres: about the size of the colliders that crowd together.
    explicit GridBroadphase(float cellSize = 2.0f);
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy : btBroadphaseProxy {
        bool live = false;
        bool passive = false;
    };
    struct Pair {
        uint32_t a; // a < b
        uint32_t b;
        auto operator<=>(const Pair&) const = default;
    };
    struct CellRange {
        int x0, z0, x1, z1;
    };

    CellRange CellsOf(const Proxy& p) const;
    static bool Large(const CellRange& r);
    uint32_t Bucket(int x, int z) const;
    static bool Overlap(const Proxy& a, const Proxy& b);
    void BuildGrid();
    void FindPairs();
    uint32_t NextQuery();
    void Collect(uint32_t self, uint32_t other);

    Proxy& At(uint32_t index) const { return _blocks[index / BLOCK][index % BLOCK]; }

    static constexpr uint32_t BLOCK = 256;

    float _inverseCell;
    // Proxies live in blocks that never move (the pointers handed out stay valid), side by side
    // for the walks over all of them. A proxy's index is its unique id - 1.
    std::vector<std::unique_ptr<Proxy[]>> _blocks;
    uint32_t _count = 0; // indices handed out so far, live or free
    std::vector<uint32_t> _freeIndices;
    btHashedOverlappingPairCache _pairs;

    // The grid, rebuilt each step: cell entries sorted by bucket, and each bucket's first entry.
    std::vector<uint32_t> _bucketStart; // one more than the buckets: the last is the end
    uint32_t _bucketMask = 0;
    std::vector<uint32_t> _entries;
    std::vector<CellRange> _cells; // each proxy's cells at this step
    std::vector<uint32_t> _large;  // colliders too big for the grid, tested against every active one
    std::vector<uint32_t> _seen;   // the query that last met each proxy, so none is met twice
    uint32_t _query = 0;

    std::vector<Pair> _overlaps;
    std::vector<Pair> _previous;
};

} // namespace tl
