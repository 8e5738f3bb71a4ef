#pragma once
// A rail: the Bézier curve through the control points under it (BezierPoint children, in
// hierarchy order), sampled into a polyline of segment count + 1 points that rails address by a
// step from 0 (first end) to 1 (last end). A curve without control points is refused at load.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/Subpoint.h"

#include <glm/vec3.hpp>

#include <vector>

namespace tl {

class BezierCurve : public Component {
public:
    static constexpr const char* FALL_THROUGH_WARNING =
        "Метод GetPositionByStep не должен был дойти до этой строки, но почему-то дошел...";

    void CalculatePath();
    glm::vec3 GetPositionByStep(float step) const;
    const std::vector<Subpoint>& Path() const { return _path; }
    // Times GetPositionByStep fell through to its last sample (and logged the warning).
    int FallThroughs() const { return _fallThroughs; }

    static void Reflect(TypeBuilder<BezierCurve>& t);
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void OnCreate() override;

private:
    int _bezierSegmentsCount = 30;
    std::vector<Subpoint> _path;
    std::vector<glm::vec3> _controls; // scratch of the de Casteljau steps
    mutable int _fallThroughs = 0;
};

} // namespace tl
