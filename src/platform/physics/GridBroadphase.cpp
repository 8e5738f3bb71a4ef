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

GridBroadphase::GridBroadphase(float cellSize) : _inverseCell(1.0f / std::max(cellSize, 0.01f)) {}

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
    p.live = true;
    p.passive = collisionFilterGroup == PASSIVE_GROUP;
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
    p->live = false;
    p->m_clientObject = nullptr;
    _freeIndices.push_back(index);
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/) {
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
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

// Counting sort of the small active colliders' cells into buckets; passive ones only look them
// up (FindPairs), so a crowd of them costs no grid entries at all.
void GridBroadphase::BuildGrid() {
    _large.clear();
    _cells.resize(_count);
    uint32_t active = 0;
    for (uint32_t i = 0; i < _count; ++i) {
        const Proxy& p = At(i);
        if (!p.live) continue;
        const CellRange r = _cells[i] = CellsOf(p);
        if (Large(r))
            _large.push_back(i);
        else if (!p.passive)
            ++active;
    }
    // Sized by all colliders, not the active ones, whose count comes and goes: the grid's
    // arrays then settle at one size and stop reaching the heap.
    const uint32_t buckets = std::max(MIN_BUCKETS, std::bit_ceil(2 * _count));
    _bucketMask = buckets - 1;
    _bucketStart.assign(buckets + 1, 0);
    uint32_t entries = 0;
    auto inGrid = [&](uint32_t i) {
        const Proxy& p = At(i);
        return p.live && !p.passive && !Large(_cells[i]);
    };
    for (uint32_t i = 0; i < _count; ++i) {
        if (!inGrid(i)) continue;
        const CellRange r = _cells[i];
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) {
                ++_bucketStart[Bucket(x, z) + 1];
                ++entries;
            }
    }
    for (uint32_t b = 0; b < buckets; ++b)
        _bucketStart[b + 1] += _bucketStart[b];
    if (_entries.capacity() < entries) _entries.reserve(std::max<size_t>(entries, 4 * size_t{_count}));
    _entries.resize(entries);
    // Filled back to front from each bucket's end, so each bucket lists its colliders in index
    // order.
    for (uint32_t i = _count; i-- > 0;) {
        if (!inGrid(i)) continue;
        const CellRange r = _cells[i];
        for (int x = r.x1; x >= r.x0; --x)
            for (int z = r.z1; z >= r.z0; --z)
                _entries[--_bucketStart[Bucket(x, z) + 1]] = i;
    }
    // Each bucket's end marker was counted back down to the bucket's start: move the markers
    // down one place, so _bucketStart[b] is bucket b's first entry and _bucketStart[b + 1] its end.
    for (uint32_t b = 0; b < buckets; ++b)
        _bucketStart[b] = _bucketStart[b + 1];
    _bucketStart[buckets] = entries;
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

void GridBroadphase::FindPairs() {
    _overlaps.clear();
    for (uint32_t i = 0; i < _count; ++i) {
        const Proxy& p = At(i);
        if (!p.live) continue;
        const CellRange r = _cells[i];
        if (p.passive) {
            // A small passive collider meets the small active ones in its cells; large ones meet
            // it from their side.
            if (Large(r)) continue;
            const uint32_t query = NextQuery();
            for (int x = r.x0; x <= r.x1; ++x)
                for (int z = r.z0; z <= r.z1; ++z) {
                    const uint32_t b = Bucket(x, z);
                    for (uint32_t e = _bucketStart[b]; e < _bucketStart[b + 1]; ++e) {
                        const uint32_t j = _entries[e];
                        if (_seen[j] == query) continue;
                        _seen[j] = query;
                        if (Overlap(p, At(j))) Collect(i, j);
                    }
                }
            continue;
        }
        if (Large(r)) {
            for (uint32_t j = 0; j < _count; ++j) {
                const Proxy& q = At(j);
                if (j != i && q.live && Overlap(p, q)) Collect(i, j);
            }
            continue;
        }
        const uint32_t query = NextQuery();
        _seen[i] = query;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) {
                const uint32_t b = Bucket(x, z);
                for (uint32_t e = _bucketStart[b]; e < _bucketStart[b + 1]; ++e) {
                    const uint32_t j = _entries[e];
                    if (_seen[j] == query) continue;
                    _seen[j] = query;
                    if (Overlap(p, At(j))) Collect(i, j);
                }
            }
        for (uint32_t j : _large)
            if (j != i && Overlap(p, At(j))) Collect(i, j);
    }
    // Two active colliders find each other twice, and a large active one may meet a large one
    // from both sides.
    std::sort(_overlaps.begin(), _overlaps.end());
    _overlaps.erase(std::unique(_overlaps.begin(), _overlaps.end()), _overlaps.end());
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    BuildGrid();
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
