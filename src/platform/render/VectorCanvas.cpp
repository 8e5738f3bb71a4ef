/*
 * Paints shapes by measuring distances: Fill asks VectorShape::Distance for the signed distance at
 * each pixel centre, turns it into coverage and blends the premultiplied colour into the float
 * pixels. Distance picks a formula by kind, and a star is just a polygon with computed corners.
 * Fill calls blend in the order they are made, and ToImage rounds the current pixels to bytes
 * without changing them.
 */
#include "platform/render/VectorCanvas.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // A segment whose ends coincide has no direction to project on, so h stays 0 and the result is
    // the distance to a.
    const float h = len2 > 0.0f ? glm::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Distance to the outline, negative inside (even-odd rule, so either winding works).
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    if (v.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // The strict comparison puts a vertex at exactly p.y on one fixed side, so a ray through a
        // corner is not counted twice, and it rules out level edges before the division below.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

glm::vec2 ArcPoint(glm::vec2 c, float r, float deg) {
    const float a = glm::radians(deg);
    return c + r * glm::vec2(std::sin(a), -std::cos(a));
}

} // namespace

float VectorShape::Distance(glm::vec2 p) const {
    switch (kind) {
    case Kind::Circle:
        return glm::length(p - center) - radius;
    case Kind::Ring: {
        // With radius 10 and width 4, a point 13 from the centre gives |13 - 10| - 2 = 1, one
        // pixel outside the band.
        const float ringDist = std::abs(glm::length(p - center) - radius) - 0.5f * width;
        if (arc.y - arc.x >= 360.0f) return ringDist;
        // Angle of p in the arc's convention (0 up, clockwise with y down).
        float angle = glm::degrees(std::atan2(p.x - center.x, -(p.y - center.y)));
        const float span = arc.y - arc.x;
        // fmod keeps the sign of its dividend: with arc.x = 300 and angle 20 it gives -280, which
        // becomes 80 degrees into the arc.
        float rel = std::fmod(angle - arc.x, 360.0f);
        if (rel < 0.0f) rel += 360.0f;
        if (rel <= span) return ringDist;
        const float capA = glm::length(p - ArcPoint(center, radius, arc.x));
        const float capB = glm::length(p - ArcPoint(center, radius, arc.y));
        return std::min(capA, capB) - 0.5f * width;
    }
    case Kind::RoundRect: {
        const glm::vec2 half(0.5f * rect.z, 0.5f * rect.w);
        const glm::vec2 c(rect.x + half.x, rect.y + half.y);
        const float r = std::min({radius, half.x, half.y});
        const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Kind::Polygon:
        return PolygonDistance(p, points) - radius;
    case Kind::Line: {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        if (points.size() == 1) d = glm::length(p - points[0]);
        return d - 0.5f * width;
    }
    }
    return 1e9f;
}

VectorShape VectorShape::Star(glm::vec2 center, int tips, float outer, float inner, float rotationDeg) {
    VectorShape s;
    s.kind = Kind::Polygon;
    tips = std::max(tips, 2);
    for (int i = 0; i < 2 * tips; ++i) {
        // Five tips give ten corners 36 degrees apart, outer and inner in turn, starting with an
        // outer one at rotationDeg.
        const float deg = rotationDeg + 180.0f * float(i) / float(tips);
        s.points.push_back(ArcPoint(center, (i % 2 == 0) ? outer : inner, deg));
    }
    return s;
}

VectorCanvas::VectorCanvas(int width, int height)
    : _width(width), _height(height), _pixels(size_t(width) * height, glm::vec4(0.0f)) {}

void VectorCanvas::Fill(const VectorShape& shape, Color color, Op op) {
    const glm::vec4 premul(glm::vec3(color) * color.a, color.a);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            // Coverage from the distance at the pixel centre: a one-pixel ramp across the edge.
            const float d = shape.Distance(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
            // An edge through the pixel centre (d = 0) gives 0.5; d = 0.25 gives 0.25, and from
            // half a pixel out nothing is painted.
            const float coverage = glm::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4& px = _pixels[size_t(y) * _width + x];
            // Cut scales all four channels alike, which keeps the pixel premultiplied; only the
            // alpha of the colour matters to it.
            if (op == Op::Cut)
                px *= 1.0f - coverage * color.a;
            else
                px = premul * coverage + px * (1.0f - color.a * coverage);
        }
    }
}

Bitmap VectorCanvas::ToImage() const {
    Bitmap image(_width, _height, 4);
    uint8_t* out = image.Data();
    for (const glm::vec4& px : _pixels) {
        const glm::vec4 c = glm::clamp(px, 0.0f, 1.0f);
        for (int k = 0; k < 4; ++k)
            *out++ = uint8_t(std::lround(c[k] * 255.0f));
    }
    return image;
}

} // namespace tl
