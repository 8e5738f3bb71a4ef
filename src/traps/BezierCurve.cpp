/*
 * Turns the control points under a rail into a polyline and looks positions up on it. OnCreate
 * samples the curve unless loading already filled _path. GetPositionByStep reads only _path, so a
 * moved control point has no effect until CalculatePath runs again.
 */
#include "traps/BezierCurve.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "traps/BezierPoint.h"

#include <glm/common.hpp>

#include <algorithm>

namespace tl {

void BezierCurve::Reflect(TypeBuilder<BezierCurve>& t) {
    t.Field("_bezierSegmentsCount", &BezierCurve::_bezierSegmentsCount).Field("_path", &BezierCurve::_path);
}

std::optional<LoadProblem> BezierCurve::CheckLoaded() const {
    if (_bezierSegmentsCount < 1)
        return LoadProblem{this, "_bezierSegmentsCount", "at least one curve segment"};
    std::vector<BezierPoint*> points;
    Object().FindAllInSubtree<BezierPoint>(points, true);
    if (points.empty() && _path.empty())
        return LoadProblem{this, "", "a rail with at least one control point (a BezierPoint under it)"};
    return std::nullopt;
}

// A level stores only the control points: the path is sampled when the curve is made.
void BezierCurve::OnCreate() {
    if (_path.empty()) CalculatePath();
}

void BezierCurve::CalculatePath() {
    std::vector<BezierPoint*> points;
    Object().FindAllInSubtree<BezierPoint>(points, true);
    if (points.empty()) return; // refused at load; a curve emptied later keeps its last path
    _path.clear();
    const int segments = std::max(_bezierSegmentsCount, 1);
    for (int i = 0; i < segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        _controls.clear();
        for (const BezierPoint* p : points)
            _controls.push_back(p->Position());
        // Each pass blends neighbours and leaves one point fewer. It can work in place because
        // slot j + 1 is read before it is overwritten. Controls 0, 10, 20 at t 0.5 become 5, 15,
        // then 10.
        for (size_t n = _controls.size(); n > 1; --n)
            for (size_t j = 0; j + 1 < n; ++j)
                _controls[j] = glm::mix(_controls[j], _controls[j + 1], t);
        _path.emplace_back(_controls[0]);
    }
    // t stops at (segments - 1) / segments, so the end point is added exactly here: 30 segments
    // give 31 points.
    _path.emplace_back(points.back()->Position());
}

glm::vec3 BezierCurve::GetPositionByStep(float step) const {
    if (_path.empty()) return GetTransform().Position();
    const size_t n = _path.size();
    if (step == 0.0f) return _path.front().Position;
    if (step == 1.0f) return _path.back().Position;
    const float s = glm::clamp(step, 0.0f, 1.0f) * static_cast<float>(n - 1);
    const size_t a = static_cast<size_t>(s);
    if (a < n - 1)
        return glm::mix(_path[a].Position, _path[a + 1].Position,
                        glm::clamp(s - static_cast<float>(a), 0.0f, 1.0f));
    // Reached when a is already the last index: a step of 1.5 clamps to 1 after missing the exact
    // test above, and a one-point path has no pair to blend.
    ++_fallThroughs;
    Log::Warning("{}", FALL_THROUGH_WARNING);
    return _path[std::min(a, n - 1)].Position;
}

} // namespace tl
