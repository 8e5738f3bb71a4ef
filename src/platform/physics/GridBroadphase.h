#pragma once

// A broadphase for a world of many small movers on a mostly flat ground: a crowd of kinematic
// stickmen, a few triggers and dynamic bodies among them, a track of static pieces.
//
// Colliders are split by their filter group into passive ones (PASSIVE_GROUP: static and
// kinematic solids, which never need a pair between two of them) and active ones (everything
// else: triggers and dynamic bodies). Every collider small enough lives in a uniform grid over the
// ground plane (x, z), kept as colliders move: one moving a little stays in its cells and costs a
// comparison, and only one that crosses into other cells is taken out of the old ones and put into
// the new. Each step only the few active colliders look for pairs: they meet whatever shares their
// cells and the colliders too large for the grid. A crowd of passive colliders costs nothing per
// step, whatever its density, where a sweep and prune sorts its moving ends past every neighbour
// along all three axes.
//
// Pairs are found afresh at every step and compared with the last step's, both in collider order:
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
    static constexpr uint32_t NONE = UINT32_MAX;

    struct CellRange {
        int x0, z0, x1, z1;
        bool operator==(const CellRange&) const = default;
    };
    struct Proxy : btBroadphaseProxy {
        bool live = false;
        bool passive = false;
        CellRange cells{0, 0, -1, -1}; // where it is filed now (none at first)
        uint32_t firstEntry = NONE;    // its chain of grid entries, one per cell
        uint32_t largeIndex = NONE;    // its place in _large, when too big for the grid
        uint32_t activeIndex = NONE;   // its place in _active, when active
    };
    struct Pair {
        uint32_t a; // a < b
        uint32_t b;
        auto operator<=>(const Pair&) const = default;
    };
    // One collider in one cell: linked into its bucket's list both ways (so it leaves in one
    // step) and into its collider's chain.
    struct Entry {
        uint32_t proxy;
        uint32_t bucket;
        uint32_t previous; // in the bucket's list
        uint32_t next;
        uint32_t nextOfProxy;
    };
    // The pair cache with room for its first pairs reserved up front: the library grows its arrays
    // to the exact size of each new peak of pairs, which a busy scene reaches now and then for a
    // long time.
    struct ReservedPairCache : btHashedOverlappingPairCache {
        explicit ReservedPairCache(int pairs);
    };

    CellRange CellsOf(const Proxy& p) const;
    static bool Large(const CellRange& r);
    uint32_t Bucket(int x, int z) const;
    static bool Overlap(const Proxy& a, const Proxy& b);
    // Files the proxy under the cells its box covers now (or among the large ones), and takes it
    // out again.
    void File(uint32_t index);
    void Unfile(uint32_t index);
    void Rehash(uint32_t buckets);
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
    uint32_t _liveCount = 0;
    std::vector<uint32_t> _freeIndices;
    ReservedPairCache _pairs;

    // The grid: hashed buckets of cell entries, kept from step to step.
    std::vector<uint32_t> _bucketHead; // each bucket's first entry
    uint32_t _bucketMask = 0;
    std::vector<Entry> _entries;
    uint32_t _freeEntry = NONE;   // a chain through nextOfProxy
    std::vector<uint32_t> _large; // colliders too big for the grid, met by a plain test
    std::vector<uint32_t> _active;
    std::vector<uint32_t> _seen; // the query that last met each proxy, so none is met twice
    uint32_t _query = 0;

    std::vector<Pair> _overlaps;
    std::vector<Pair> _previous;
};

} // namespace tl
