#include "platform/physics/GridBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace tl {

namespace {

// A collider spanning more cells than this along x or z is kept out of the grid and met by a
// plain test instead (the track's long pieces, a world-sized trigger).
constexpr int MAX_SPAN = 8;
// Cell coordinates are clamped here, far beyond any level, so a wild box cannot overflow them.
constexpr float MAX_CELL = 1 << 20;
constexpr uint32_t MIN_BUCKETS = 1024;
// Room in the pair cache before it first grows (a power of two, as the cache grows by doubling).
constexpr int RESERVED_PAIRS = 1024;

// floor() by hand: the library call is most of a collider's cost per step.
int CellOf(float coordinate, float inverseCell) {
    const float c = std::clamp(coordinate * inverseCell, -MAX_CELL, MAX_CELL);
    const int truncated = static_cast<int>(c);
    return static_cast<float>(truncated) > c ? truncated - 1 : truncated;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

GridBroadphase::ReservedPairCache::ReservedPairCache(int pairs) {
    // What the cache's own growth does at a new capacity, done once while it holds no pair: the
    // hash table and the chain links are as long as the pair array's capacity, all empty.
    getOverlappingPairArray().reserve(pairs);
    const int capacity = getOverlappingPairArray().capacity();
    m_hashTable.resize(capacity);
    m_next.resize(capacity);
    for (int i = 0; i < capacity; ++i) {
        m_hashTable[i] = BT_NULL_PAIR;
        m_next[i] = BT_NULL_PAIR;
    }
}

GridBroadphase::GridBroadphase(float cellSize)
    : _inverseCell(1.0f / std::max(cellSize, 0.01f)), _pairs(RESERVED_PAIRS) {
    // The lists that change as colliders move get room for a busy scene up front, so that moving
    // about does not reach the heap.
    _entries.reserve(4 * MIN_BUCKETS);
    _large.reserve(64);
    _active.reserve(256);
    _overlaps.reserve(RESERVED_PAIRS);
    _previous.reserve(RESERVED_PAIRS);
    Rehash(MIN_BUCKETS);
}

GridBroadphase::~GridBroadphase() = default;

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr, int collisionFilterGroup,
                                               int collisionFilterMask, btDispatcher* /*dispatcher*/) {
    uint32_t index;
    if (!_freeIndices.empty()) {
        index = _freeIndices.back();
        _freeIndices.pop_back();
    } else {
        index = _count++;
        if (index / BLOCK >= _blocks.size()) _blocks.push_back(std::make_unique<Proxy[]>(BLOCK));
        _seen.push_back(0);
    }
    Proxy& p = At(index);
    p.m_clientObject = userPtr;
    p.m_collisionFilterGroup = collisionFilterGroup;
    p.m_collisionFilterMask = collisionFilterMask;
    p.m_uniqueId = static_cast<int>(index) + 1;
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    // Buckets stay at least twice as many as the colliders, so the lists stay short.
    ++_liveCount;
    if (2 * _liveCount > _bucketMask + 1) Rehash(std::bit_ceil(2 * _liveCount));
    p.live = true;
    p.passive = collisionFilterGroup == PASSIVE_GROUP;
    if (!p.passive) {
        p.activeIndex = static_cast<uint32_t>(_active.size());
        _active.push_back(index);
    }
    File(index);
    return &p;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    const uint32_t index = static_cast<uint32_t>(p->m_uniqueId - 1);
    // The world cleans a leaving collider's pairs out of the cache first; the ones this
    // broadphase still remembers go too, so a collider that later takes the index starts afresh.
    std::erase_if(_previous, [&](const Pair& pair) {
        if (pair.a != index && pair.b != index) return false;
        _pairs.removeOverlappingPair(&At(pair.a), &At(pair.b), dispatcher);
        return true;
    });
    Unfile(index);
    if (p->activeIndex != NONE) {
        const uint32_t last = _active.back();
        _active[p->activeIndex] = last;
        At(last).activeIndex = p->activeIndex;
        _active.pop_back();
        p->activeIndex = NONE;
    }
    p->live = false;
    p->m_clientObject = nullptr;
    --_liveCount;
    _freeIndices.push_back(index);
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    if (!p->live) return;
    // Most moves stay within the cells the collider is filed under: a corner whose scaled
    // coordinate is still in [cell, cell + 1) has that cell as its floor (a NaN or an infinity
    // fails the test and takes the full way, as does a height that is not finite).
    const CellRange& r = p->cells;
    const auto within = [this](float coordinate, int cell) {
        const float scaled = coordinate * _inverseCell;
        return scaled >= static_cast<float>(cell) && scaled < static_cast<float>(cell + 1);
    };
    if (within(aabbMin.x(), r.x0) && within(aabbMin.z(), r.z0) && within(aabbMax.x(), r.x1) &&
        within(aabbMax.z(), r.z1) && std::isfinite(aabbMin.y()) && std::isfinite(aabbMax.y()))
        return;
    if (CellsOf(*p) == p->cells) return;
    const uint32_t index = static_cast<uint32_t>(p->m_uniqueId - 1);
    Unfile(index);
    File(index);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

// Every collider whose box the ray's box meets is offered, in collider order; the callback tests
// the ray against each exactly.
void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    btVector3 low = rayFrom, high = rayFrom;
    low.setMin(rayTo);
    high.setMax(rayTo);
    low += aabbMin;
    high += aabbMax;
    for (uint32_t i = 0; i < _count; ++i) {
        const Proxy& p = At(i);
        if (p.live && TestAabbAgainstAabb2(low, high, p.m_aabbMin, p.m_aabbMax)) rayCallback.process(&p);
    }
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    for (uint32_t i = 0; i < _count; ++i) {
        const Proxy& p = At(i);
        if (p.live && TestAabbAgainstAabb2(aabbMin, aabbMax, p.m_aabbMin, p.m_aabbMax)) callback.process(&p);
    }
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    aabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (uint32_t i = 0; i < _count; ++i) {
        const Proxy& p = At(i);
        if (!p.live) continue;
        aabbMin.setMin(p.m_aabbMin);
        aabbMax.setMax(p.m_aabbMax);
    }
}

GridBroadphase::CellRange GridBroadphase::CellsOf(const Proxy& p) const {
    if (!Finite(p.m_aabbMin) || !Finite(p.m_aabbMax)) return {0, 0, MAX_SPAN, MAX_SPAN}; // counts as large
    return {CellOf(p.m_aabbMin.x(), _inverseCell), CellOf(p.m_aabbMin.z(), _inverseCell),
            CellOf(p.m_aabbMax.x(), _inverseCell), CellOf(p.m_aabbMax.z(), _inverseCell)};
}

bool GridBroadphase::Large(const CellRange& r) {
    return r.x1 - r.x0 >= MAX_SPAN || r.z1 - r.z0 >= MAX_SPAN;
}

uint32_t GridBroadphase::Bucket(int x, int z) const {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return h & _bucketMask;
}

bool GridBroadphase::Overlap(const Proxy& a, const Proxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

void GridBroadphase::File(uint32_t index) {
    Proxy& p = At(index);
    const CellRange r = p.cells = CellsOf(p);
    if (Large(r)) {
        p.largeIndex = static_cast<uint32_t>(_large.size());
        _large.push_back(index);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            uint32_t e = _freeEntry;
            if (e != NONE) {
                _freeEntry = _entries[e].nextOfProxy;
            } else {
                e = static_cast<uint32_t>(_entries.size());
                _entries.emplace_back();
            }
            const uint32_t bucket = Bucket(x, z);
            const uint32_t head = _bucketHead[bucket];
            _entries[e] = Entry{index, bucket, NONE, head, p.firstEntry};
            if (head != NONE) _entries[head].previous = e;
            _bucketHead[bucket] = e;
            p.firstEntry = e;
        }
}

void GridBroadphase::Unfile(uint32_t index) {
    Proxy& p = At(index);
    if (p.largeIndex != NONE) {
        const uint32_t last = _large.back();
        _large[p.largeIndex] = last;
        At(last).largeIndex = p.largeIndex;
        _large.pop_back();
        p.largeIndex = NONE;
    }
    for (uint32_t e = p.firstEntry; e != NONE;) {
        Entry& entry = _entries[e];
        if (entry.previous != NONE)
            _entries[entry.previous].next = entry.next;
        else
            _bucketHead[entry.bucket] = entry.next;
        if (entry.next != NONE) _entries[entry.next].previous = entry.previous;
        const uint32_t next = entry.nextOfProxy;
        entry.nextOfProxy = _freeEntry;
        _freeEntry = e;
        e = next;
    }
    p.firstEntry = NONE;
    p.cells = {0, 0, -1, -1};
}

// A new count of buckets: every small collider is filed again under the new hashes.
void GridBroadphase::Rehash(uint32_t buckets) {
    for (uint32_t i = 0; i < _count; ++i)
        if (At(i).live) Unfile(i);
    _bucketMask = buckets - 1;
    _bucketHead.assign(buckets, NONE);
    for (uint32_t i = 0; i < _count; ++i)
        if (At(i).live) File(i);
}

void GridBroadphase::Collect(uint32_t self, uint32_t other) {
    _overlaps.push_back(self < other ? Pair{self, other} : Pair{other, self});
}

uint32_t GridBroadphase::NextQuery() {
    if (++_query == 0) { // the stamps wrapped: none may look seen
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    return _query;
}

// Only active colliders look: a small one meets everything filed in its cells and the large ones,
// a large one tests every collider. Two passive colliders never pair, so nothing is lost.
void GridBroadphase::FindPairs() {
    _overlaps.clear();
    for (const uint32_t i : _active) {
        const Proxy& p = At(i);
        if (p.largeIndex != NONE) {
            for (uint32_t j = 0; j < _count; ++j) {
                const Proxy& q = At(j);
                if (j != i && q.live && Overlap(p, q)) Collect(i, j);
            }
            continue;
        }
        const uint32_t query = NextQuery();
        _seen[i] = query;
        const CellRange r = p.cells;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                for (uint32_t e = _bucketHead[Bucket(x, z)]; e != NONE; e = _entries[e].next) {
                    const uint32_t j = _entries[e].proxy;
                    if (_seen[j] == query) continue;
                    _seen[j] = query;
                    if (Overlap(p, At(j))) Collect(i, j);
                }
        for (uint32_t j : _large)
            if (Overlap(p, At(j))) Collect(i, j);
    }
    // Two active colliders find each other twice, and a large active one may meet a large one
    // from both sides.
    std::sort(_overlaps.begin(), _overlaps.end());
    _overlaps.erase(std::unique(_overlaps.begin(), _overlaps.end()), _overlaps.end());
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    FindPairs();
    // Both lists are sorted: walk them side by side.
    auto now = _overlaps.begin();
    auto was = _previous.begin();
    while (now != _overlaps.end() || was != _previous.end()) {
        if (was == _previous.end() || (now != _overlaps.end() && *now < *was)) {
            _pairs.addOverlappingPair(&At(now->a), &At(now->b));
            ++now;
        } else if (now == _overlaps.end() || *was < *now) {
            _pairs.removeOverlappingPair(&At(was->a), &At(was->b), dispatcher);
            ++was;
        } else {
            ++now;
            ++was;
        }
    }
    std::swap(_overlaps, _previous);
}

} // namespace tl
