#pragma once
// A small CPU canvas that paints anti-aliased vector shapes (circles, rings and arcs, rounded
// rectangles, polygons, stars, thick lines) into a premultiplied RGBA image. The sprite atlas
// draws its icons with it at start-up. Coordinates are pixels, origin top left, y down.

#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace tl {

struct VectorShape {
    enum class Kind : uint8_t { Circle, Ring, RoundRect, Polygon, Line };
    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f};        // circle, ring
    float radius = 0.0f;           // circle, ring; round rect corners; extra rounding for polygons
    float width = 1.0f;            // ring and line thickness
    glm::vec2 arc{0.0f, 360.0f};   // ring: degrees, 0 = up, clockwise on screen; a part gets round caps
    glm::vec4 rect{0.0f};          // round rect: x, y, w, h
    std::vector<glm::vec2> points; // polygon (any winding), line (polyline)

    // Signed distance in pixels, negative inside.
    float Distance(glm::vec2 p) const;

    static VectorShape Star(glm::vec2 center, int tips, float outer, float inner, float rotationDeg = 0.0f);
};

class VectorCanvas {
public:
    VectorCanvas(int width, int height);

    enum class Op : uint8_t { Over, Cut };
    void Fill(const VectorShape& shape, Color color, Op op = Op::Over);

    // Premultiplied RGBA8.
    Bitmap ToImage() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    int _width;
    int _height;
    std::vector<glm::vec4> _pixels; // premultiplied
};

} // namespace tl
