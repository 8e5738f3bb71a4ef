/*
 * Lays out the dots in one pass: UpdateLine gathers the points below its object, has them smoothed
 * into samples, resets the dots and walks the samples, placing a dot at each interval. The dots
 * are the existing children of circlesParent, so their number limits how many can show. The reset
 * has to precede the walk, because PlaceDot takes a switched-off child as free.
 */
#include "ui/CurvedLine.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "ui/CurvedLinePoint.h"
#include "ui/LineSmoother.h"

#include <glm/geometric.hpp>

namespace tl {

void CurvedLine::Reflect(TypeBuilder<CurvedLine>& t) {
    t.Field("dotsScale", &CurvedLine::dotsScale)
        .Min(0)
        .Field("intervalLength", &CurvedLine::intervalLength)
        .Min(0)
        .Field("lineSegmentSize", &CurvedLine::lineSegmentSize)
        .Min(0)
        .Field("circlesParent", &CurvedLine::circlesParent)
        .Required()
        .Method("UpdateLine", &CurvedLine::UpdateLine);
}

void CurvedLine::UpdateLine() {
    std::vector<CurvedLinePoint*> points;
    Object().FindAllInSubtree<CurvedLinePoint>(points);
    _linePoints.assign(points.begin(), points.end());
    _linePositions.clear();
    for (const CurvedLinePoint* p : points)
        _linePositions.push_back(p->Position());

    const std::vector<glm::vec3> smoothed = LineSmoother::SmoothLine(_linePositions, lineSegmentSize);
    ResetDots();
    // The dots are already off, so a line without samples shows none.
    if (smoothed.empty()) return;

    // At most one dot per smoothed segment: after a dot the walk goes on from the dot to the next
    // sample, so segments longer than the interval still get a single dot.
    float left = intervalLength;
    glm::vec3 from = smoothed.front();
    for (size_t i = 1; i < smoothed.size(); ++i) {
        const glm::vec3 to = smoothed[i];
        const float m = glm::distance(from, to);
        // With an interval of 0.2 and samples 0.15 apart on a straight line, the first step leaves
        // 0.05 to go, the second places a dot at 0.2, and the third, now 0.25 long, places one at
        // 0.4. Since m exceeds left here, the division is never by zero.
        if (m > left) {
            const glm::vec3 dot = from + left * (to - from) / m;
            PlaceDot(dot);
            from = dot;
            left = intervalLength;
        } else if (m < left) {
            left -= m;
            from = to;
        } else {
            PlaceDot(to);
            left = intervalLength;
            from = to;
        }
    }
}

void CurvedLine::ResetDots() {
    SceneObject* parent = circlesParent.Get();
    for (Transform* dot : parent->GetTransform().Children()) {
        dot->SetLocalScale(glm::vec3(dotsScale));
        dot->Object().SetActive(false);
    }
}

void CurvedLine::PlaceDot(const glm::vec3& position) {
    SceneObject* parent = circlesParent.Get();
    if (parent->GetTransform().ChildCount() == 0) return;
    SceneObject* dot = nullptr;
    for (Transform* child : parent->GetTransform().Children())
        if (!child->Object().ActiveSelf()) {
            dot = &child->Object();
            break;
        }
    // With five children and seven positions, the sixth and seventh both go to the first child,
    // which ends up at the seventh.
    if (dot)
        dot->SetActive(true);
    else
        dot = &parent->GetTransform().Child(0)->Object();
    // An anchored position has no depth, so z is dropped; the points themselves have z at 0.
    if (UiRect* rect = dot->Get<UiRect>())
        rect->SetAnchoredPosition({position.x, position.y});
    else
        dot->GetTransform().SetLocalPosition(position);
}

} // namespace tl
