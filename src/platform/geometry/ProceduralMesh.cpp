/*
 * Turns a mesh description into indexed triangles with normals, texture coordinates and bounds.
 * Build normalises the description and passes its values to one shape builder. The round shapes
 * list an outline that Revolve spins around Y, while the two boxes lay out six faces with their
 * own vertices. Vertices are repeated where normals or texture coordinates must differ, so the
 * surface closes by equal positions, not by shared indices. That is why the builders snap poles,
 * seams and joins to exact values.
 */
#include "platform/geometry/ProceduralMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// One ring of a surface of revolution: a point of the profile (distance from the Y axis, height)
// with the profile's outward normal there.
struct ProfilePoint {
    float r;
    float y;
    glm::vec2 normal; // (radial, vertical)
    float v;
    bool capUv = false; // planar uvs for flat caps
};

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    // Rings that meet at a pole or at a hard edge produce zero-area triangles; leave them out so
    // the surface stays a clean closed manifold.
    const glm::vec3& pa = m.positions[a];
    const glm::vec3& pb = m.positions[b];
    const glm::vec3& pc = m.positions[c];
    // The comparison is exact, without a tolerance, so it relies on callers making coinciding
    // points equal to the bit.
    if (pa == pb || pb == pc || pa == pc) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Sweeps the profile (bottom to top) once around Y. Column `segments` repeats column 0 exactly so
// the seam welds; the winding makes cross(b - a, c - a) point along the profile normals.
MeshData Revolve(const std::vector<ProfilePoint>& profile, int segments, float capRadius) {
    MeshData m;
    const int columns = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int i = 0; i < columns; ++i) {
            const float theta = (i == segments) ? 0.0f : glm::two_pi<float>() * float(i) / float(segments);
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            m.positions.emplace_back(p.r * c, p.y, p.r * s);
            m.normals.push_back(glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s)));
            // Cap coordinates project the disc onto the texture: the centre lands on (0.5, 0.5)
            // and the rim on a circle of radius 0.5. Elsewhere u runs from 0 to 1 around Y, which
            // is why the seam needs a second column at the same position.
            if (p.capUv && capRadius > 0.0f)
                m.uvs.emplace_back(0.5f + 0.5f * p.r * c / capRadius, 0.5f + 0.5f * p.r * s / capRadius);
            else
                m.uvs.emplace_back(float(i) / float(segments), p.v);
        }
    }
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
        for (int i = 0; i < segments; ++i) {
            // Vertices are stored ring by ring. With 24 segments a ring has 25 columns, so j = 1,
            // i = 2 gives p00 = 27 and p01 = 52 directly above it.
            const uint32_t p00 = uint32_t(j * columns + i);
            const uint32_t p10 = p00 + 1;
            const uint32_t p01 = p00 + columns;
            const uint32_t p11 = p01 + 1;
            // At a bottom pole p00 and p10 coincide and only the second triangle survives; at a
            // top pole only the first does. Two rings at the same place lose both.
            AddTriangle(m, p00, p01, p10);
            AddTriangle(m, p10, p01, p11);
        }
    }
    m.ComputeBounds();
    return m;
}

glm::vec2 Polar(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Samples of one axis of a rounded box face: dense inside the two rounded bands, so that after
// projection onto the rounded surface the band steps are even in angle.
std::vector<float> RoundedAxis(float half, float radius, int cornerSegments) {
    // Without rounding, two samples are enough and the face becomes a single quad.
    if (radius <= 0.0f) return {-half, half};
    const float inner = half - radius;
    std::vector<float> values;
    for (int k = 0; k <= cornerSegments; ++k) {
        // Each face covers 45 degrees of an edge's quarter circle and its neighbour the other 45.
        // The tangent is what makes the angles even: half 1, radius 0.5 and two segments give -1,
        // -0.707, -0.5, 0.5, 0.707, 1.
        const float a = glm::quarter_pi<float>() * float(cornerSegments - k) / float(cornerSegments);
        values.push_back(-inner - radius * std::tan(a));
    }
    for (int k = 0; k <= cornerSegments; ++k) {
        const float a = glm::quarter_pi<float>() * float(k) / float(cornerSegments);
        const float x = inner + radius * std::tan(a);
        // When the radius equals half the side there is no flat middle, and this band would start
        // on the value the first one ended with; skipping it avoids a repeated column.
        if (x > values.back()) values.push_back(x);
    }
    // The tangent of 45 degrees may round off 1, so the ends are set exactly for neighbouring
    // faces to meet at the same points.
    values.front() = -half;
    values.back() = half;
    return values;
}

} // namespace

MeshData ProceduralMesh::Build(const MeshDesc& desc) {
    // The count limits are applied here; the sphere, capsule, cylinder, cone and torus builders
    // use their arguments as given.
    const MeshDesc d = desc.Normalized();
    switch (d.shape) {
    case MeshShape::Box:
        return Box(d.size);
    case MeshShape::Sphere:
        return Sphere(d.radius, d.segments, d.rings);
    case MeshShape::Capsule:
        return Capsule(d.radius, d.height, d.segments, d.rings);
    case MeshShape::Cylinder:
        return Cylinder(d.radius, d.height, d.segments);
    case MeshShape::Cone:
        return Cone(d.radius, d.height, d.segments);
    case MeshShape::Torus:
        return Torus(d.radius, d.innerRadius, d.segments, d.rings);
    case MeshShape::RoundedBox:
        return RoundedBox(d.size, d.innerRadius, d.rings);
    }
    return Box(glm::vec3(1.0f));
}

MeshData ProceduralMesh::Box(glm::vec3 size) {
    const glm::vec3 half = 0.5f * size;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    MeshData m;
    for (const glm::vec3& n : normals) {
        // The up axis must not be parallel to the normal, or the cross product below would be
        // zero.
        const glm::vec3 up = (n.y != 0.0f) ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 side = glm::cross(up, n); // side x up == n
        // The absolute values keep the extents positive for negative axes. Without them the -X
        // face would land on the +X side, and a negative side axis would flip the winding.
        const glm::vec3 c = n * glm::abs(glm::dot(n, half));
        const glm::vec3 t1 = side * glm::abs(glm::dot(side, half));
        const glm::vec3 t2 = up * glm::abs(glm::dot(up, half));
        const uint32_t base = uint32_t(m.positions.size());
        const glm::vec3 corners[4] = {c - t1 - t2, c + t1 - t2, c + t1 + t2, c - t1 + t2};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            m.positions.push_back(corners[k]);
            m.normals.push_back(n);
            m.uvs.push_back(uvs[k]);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.ComputeBounds();
    return m;
}

MeshData ProceduralMesh::Sphere(float radius, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * float(j) / float(rings);
        glm::vec2 n = Polar(phi);
        // In floating point the cosine of 90 degrees is not exactly zero, which would leave a tiny
        // ring at the pole instead of one point.
        if (j == 0 || j == rings) n = {0.0f, j == 0 ? -1.0f : 1.0f}; // exact poles
        profile.push_back({radius * n.x, radius * n.y, n, float(j) / float(rings)});
    }
    return Revolve(profile, segments, 0.0f);
}

MeshData ProceduralMesh::Capsule(float radius, float height, int segments, int rings) {
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5, and a height of one
    // diameter gives 0.
    const float half = std::max(0.0f, 0.5f * height - radius);
    const float total = 2.0f * (half + radius);
    std::vector<ProfilePoint> profile;
    auto add = [&](glm::vec2 n, float centreY) {
        const float y = centreY + radius * n.y;
        // The last value, v, follows the height, so the texture is spread evenly along the
        // straight wall.
        profile.push_back({radius * n.x, y, n, (y + 0.5f * total) / total});
    };
    // Both caps include their equator, and the strip between those two rings is the wall. If the
    // straight part has no length the rings coincide and the strip drops out.
    for (int j = 0; j <= rings; ++j) {
        glm::vec2 n = Polar(-glm::half_pi<float>() + glm::half_pi<float>() * float(j) / float(rings));
        if (j == 0) n = {0.0f, -1.0f};
        if (j == rings) n = {1.0f, 0.0f};
        add(n, -half);
    }
    for (int j = 0; j <= rings; ++j) {
        glm::vec2 n = Polar(glm::half_pi<float>() * float(j) / float(rings));
        if (j == 0) n = {1.0f, 0.0f};
        if (j == rings) n = {0.0f, 1.0f};
        add(n, half);
    }
    return Revolve(profile, segments, 0.0f);
}

MeshData ProceduralMesh::Cylinder(float radius, float height, int segments) {
    const float h = 0.5f * height;
    // Each rim appears twice, with the cap's normal and with the wall's, which keeps the edge
    // sharp in shading.
    const std::vector<ProfilePoint> profile = {
        {0.0f, -h, {0, -1}, 0.0f, true}, {radius, -h, {0, -1}, 0.0f, true}, {radius, -h, {1, 0}, 0.0f},
        {radius, h, {1, 0}, 1.0f},       {radius, h, {0, 1}, 1.0f, true},   {0.0f, h, {0, 1}, 1.0f, true},
    };
    return Revolve(profile, segments, radius);
}

MeshData ProceduralMesh::Cone(float radius, float height, int segments) {
    const float h = 0.5f * height;
    // The side runs along (-radius, height) in the outline, so (height, radius) is perpendicular
    // to it and points outwards: radius 3 and height 4 give (0.8, 0.6).
    const glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
    const std::vector<ProfilePoint> profile = {
        {0.0f, -h, {0, -1}, 0.0f, true},
        {radius, -h, {0, -1}, 0.0f, true},
        {radius, -h, slant, 0.0f},
        {0.0f, h, slant, 1.0f},
    };
    return Revolve(profile, segments, radius);
}

MeshData ProceduralMesh::Torus(float ringRadius, float tubeRadius, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        const int k = (j == rings) ? 0 : j; // the last ring repeats the first exactly
        // Starting at the inner side and passing the bottom first makes the outline climb on the
        // outside, which Revolve needs for triangles that face outwards.
        const glm::vec2 n = Polar(-glm::pi<float>() + glm::two_pi<float>() * float(k) / float(rings));
        profile.push_back({ringRadius + tubeRadius * n.x, tubeRadius * n.y, n, float(j) / float(rings)});
    }
    return Revolve(profile, segments, 0.0f);
}

MeshData ProceduralMesh::RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments) {
    const glm::vec3 half = 0.5f * size;
    const float r = std::clamp(cornerRadius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(r);
    // RoundedAxis divides by this count.
    cornerSegments = std::max(cornerSegments, 1);
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    MeshData m;
    for (const glm::vec3& n : normals) {
        const glm::vec3 up = (n.y != 0.0f) ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 side = glm::cross(up, n);
        const glm::vec3 sideAbs = glm::abs(side);
        const glm::vec3 upAbs = glm::abs(up);
        const std::vector<float> us = RoundedAxis(glm::dot(sideAbs, half), r, cornerSegments);
        const std::vector<float> vs = RoundedAxis(glm::dot(upAbs, half), r, cornerSegments);
        const float faceOffset = glm::abs(glm::dot(n, half));
        const uint32_t base = uint32_t(m.positions.size());
        for (size_t j = 0; j < vs.size(); ++j) {
            for (size_t i = 0; i < us.size(); ++i) {
                const glm::vec3 p = n * faceOffset + side * us[i] + up * vs[j];
                // The nearest point of the inner box is the centre of rounding, and the vertex
                // goes r away from it. With half 1 and r 0.5, p = (1, 0.707, 0.5) gives q = (0.5,
                // 0.5, 0.5), a normal 22.5 degrees off the face and a vertex near (0.962, 0.691,
                // 0.5).
                const glm::vec3 q = glm::clamp(p, -inner, inner);
                const glm::vec3 d = p - q;
                const float len = glm::length(d);
                // With r = 0 the point lies on the inner box itself, so there is no direction to
                // normalise and the face normal is used.
                const glm::vec3 normal = len > 0.0f ? d / len : n;
                m.positions.push_back(q + normal * r);
                m.normals.push_back(r > 0.0f ? normal : n);
                // Texture coordinates count samples, not distance: with six columns the flat
                // middle gets a fifth of the texture, however wide it is.
                m.uvs.emplace_back(float(i) / float(us.size() - 1), float(j) / float(vs.size() - 1));
            }
        }
        const uint32_t stride = uint32_t(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (uint32_t i = 0; i + 1 < stride; ++i) {
                const uint32_t a = base + j * stride + i;
                AddTriangle(m, a, a + 1, a + 1 + stride);
                AddTriangle(m, a, a + 1 + stride, a + stride);
            }
        }
    }
    m.ComputeBounds();
    return m;
}

} // namespace tl
