#pragma once
// A dotted curve through hand-placed CurvedLinePoints: the points are smoothed into a polyline
// and a fixed set of authored dot objects is spread along it every `intervalLength`. The line is
// laid out by UpdateLine only (an authoring step, or a bound notification); at run time the dots
// otherwise stay where they were authored.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <vector>

namespace tl {

class CurvedLinePoint;
class SceneObject;

class CurvedLine : public Component {
public:
    float dotsScale = 0.25f;       // [0.01, 1]
    float intervalLength = 0.2f;   // [0.1, 100], distance between dots
    float lineSegmentSize = 0.15f; // [0.01, 100], sampling step of the smoothed line
    Ref<SceneObject> circlesParent;

    void UpdateLine();

    const std::vector<glm::vec3>& LinePositions() const { return _linePositions; }

    static void Reflect(TypeBuilder<CurvedLine>& t);

private:
    void ResetDots();
    // Switches on the first switched-off dot, or moves the first dot when all are in use.
    void PlaceDot(const glm::vec3& position);

    std::vector<Ref<CurvedLinePoint>> _linePoints;
    std::vector<glm::vec3> _linePositions;
};

} // namespace tl
