/*
 * Builds meshes from a table of shape descriptions and judges the triangles by geometry alone,
 * without comparing them to stored vertices. Array sizes, index ranges, unit normals and texture
 * coordinates are checked first, because the later steps index with them. One pass over the
 * triangles then collects directed edges, compares winding with normals and sums a signed volume,
 * which together show that a surface is closed, faces outward and encloses the expected amount.
 * Separate tests check the direction of sphere and box normals and the text names of the shapes.
 */
#include "platform/geometry/ProceduralMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace tl;

namespace {

struct ShapeCase {
    const char* label;
    MeshDesc desc;
    glm::vec3 extent; // expected bounds size
    float volume;     // analytic volume of the ideal shape
    // A fraction of the volume, not an absolute amount: 0.03 on the sphere's 0.5236 allows about
    // 0.0157 either way.
    float volumeTolerance;
};

// Sums the parts of a box grown outward by r from an inner box: the inner box, six slabs of
// thickness r on its faces, quarter cylinders along its twelve edges and eight corner pieces that
// make one whole sphere. For size (2, 1, 1) and r = 0.2 the inner box is (1.6, 0.6, 0.6), and the
// parts are 0.576 + 0.912 + 0.352 + 0.034, about 1.873. With r = 0 only the plain box is left.
float RoundedBoxVolume(glm::vec3 size, float r) {
    const glm::vec3 in = size - glm::vec3(2.0f * r);
    const float pi = glm::pi<float>();
    return in.x * in.y * in.z + 2.0f * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           pi * r * r * (in.x + in.y + in.z) + 4.0f / 3.0f * pi * r * r * r;
}

// Flat facets cut inside a curved surface, so curved shapes get looser volume tolerances than the
// flat-sided ones, which must match almost exactly. A capsule's height includes its caps: height 2
// with radius 0.5 leaves a straight part of 1, and height 1 leaves none. The rounded box is also
// tried at both ends of its range, no rounding and half the side, where it becomes a sphere.
std::vector<ShapeCase> Cases() {
    const float pi = glm::pi<float>();
    using enum MeshShape;
    // clang-format off
    return {
        {"box", {.shape = Box, .size = {2, 1, 0.5f}}, {2, 1, 0.5f}, 1.0f, 1e-5f},
        {"sphere", {.shape = Sphere, .radius = 0.5f, .segments = 32, .rings = 16},
         {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f, 0.03f},
        {"capsule", {.shape = Capsule, .radius = 0.5f, .height = 2, .segments = 32, .rings = 8},
         {1, 2, 1}, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.03f},
        {"capsule without a straight part", {.shape = Capsule, .radius = 0.5f, .height = 1, .segments = 32, .rings = 8},
         {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f, 0.03f},
        {"cylinder", {.shape = Cylinder, .radius = 0.5f, .height = 2, .segments = 48},
         {1, 2, 1}, pi * 0.25f * 2.0f, 0.01f},
        {"cone", {.shape = Cone, .radius = 0.5f, .height = 1, .segments = 48},
         {1, 1, 1}, pi * 0.25f / 3.0f, 0.01f},
        {"torus", {.shape = Torus, .radius = 1, .innerRadius = 0.25f, .segments = 48, .rings = 24},
         {2.5f, 0.5f, 2.5f}, 2.0f * pi * pi * 1.0f * 0.0625f, 0.02f},
        {"rounded box", {.shape = RoundedBox, .size = {2, 1, 1}, .innerRadius = 0.2f, .rings = 6},
         {2, 1, 1}, RoundedBoxVolume({2, 1, 1}, 0.2f), 0.01f},
        {"rounded box with no rounding", {.shape = RoundedBox, .size = {1, 1, 1}, .innerRadius = 0, .rings = 3},
         {1, 1, 1}, 1.0f, 1e-5f},
        {"rounded box rounded fully", {.shape = RoundedBox, .size = {1, 1, 1}, .innerRadius = 0.5f, .rings = 8},
         {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f, 0.03f},
    };
    // clang-format on
}

// Positions welded to a grid, so seam and hard-edge duplicates count as one point.
using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.50001 and 0.5 both give 5000. Integer keys also make -0.0 and
// 0.0 the same point and give the edge map an exact ordering.
Key Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

} // namespace

TEST(ProceduralMesh, ShapesAreClosedOutwardFacingAndTheRightSize) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        const MeshData m = ProceduralMesh::Build(c.desc);
        ASSERT_FALSE(m.indices.empty());
        // The triangle loop below reads three indices at a time, so a leftover index would send it
        // past the end.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());

        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.positions.size());
        for (const glm::vec3& n : m.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (const glm::vec2& uv : m.uvs) {
            ASSERT_GE(uv.x, -1e-5f);
            ASSERT_LE(uv.x, 1.0f + 1e-5f);
            ASSERT_GE(uv.y, -1e-5f);
            ASSERT_LE(uv.y, 1.0f + 1e-5f);
        }
        EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(m.boundsMax.z - m.boundsMin.z, c.extent.z, 1e-3f);
        EXPECT_NEAR(0.5f * (m.boundsMax.y + m.boundsMin.y), 0.0f, 1e-4f) << "centred on the origin";

        // Closed: every welded edge is used once in each direction.
        std::map<std::pair<Key, Key>, int> edges;
        // Accumulated in double, since many small terms of either sign are added up.
        double volume = 0.0;
        int inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t idx[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
            const glm::vec3 a = m.positions[idx[0]], b = m.positions[idx[1]], cc = m.positions[idx[2]];
            for (int k = 0; k < 3; ++k) {
                const Key from = Weld(m.positions[idx[k]]);
                const Key to = Weld(m.positions[idx[(k + 1) % 3]]);
                // Two corners welded into one would give an edge from a point to itself, which is
                // its own reverse and would confuse the pairing below.
                ASSERT_NE(from, to) << "degenerate triangle " << t / 3;
                // A new edge starts at zero. Neighbouring triangles with the same winding walk
                // their common edge in opposite directions, so they add to two different entries.
                ++edges[{from, to}];
            }
            // Winding agrees with the vertex normals (outward faces).
            const glm::vec3 face = glm::cross(b - a, cc - a);
            // The sum is not normalised, because only the sign of the dot product matters.
            const glm::vec3 normals = m.normals[idx[0]] + m.normals[idx[1]] + m.normals[idx[2]];
            if (glm::dot(face, normals) <= 0.0f) ++inward;
            // Signed volume of the tetrahedron from the origin to this triangle. Over a closed
            // surface the parts outside the shape cancel, so the sum is the enclosed volume.
            volume += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(cc))) / 6.0;
        }
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            // Both directions are looked at from each side. One missing triangle leaves three
            // edges without a partner, giving open = 3, and a doubled triangle shows up as counts
            // of 2.
            if (count != 1 || back == edges.end() || back->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << "edges not shared by exactly two opposite triangles";
        // Signed volume: positive only when the whole surface faces out.
        EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
    }
}

TEST(ProceduralMesh, SmoothShapesHaveNormalsAlongTheSurfaceGradient) {
    // On a sphere centred on the origin the normal is the normalised position, so their dot
    // product must be 1.
    const MeshData sphere = ProceduralMesh::Sphere(0.7f, 20, 10);
    for (size_t i = 0; i < sphere.VertexCount(); ++i)
        EXPECT_NEAR(glm::dot(sphere.normals[i], glm::normalize(sphere.positions[i])), 1.0f, 1e-4f);

    // Dividing by the half extents puts each face at -1 or 1 on its axis. A vertex at (0.5, -1,
    // 1.5) with normal (0, -1, 0) becomes (1, -1, 1), and the dot product is 1; a normal on the
    // wrong side would give -1.
    const MeshData box = ProceduralMesh::Box({1, 2, 3});
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        // A box normal is the axis whose face the vertex lies on.
        const glm::vec3 p = box.positions[i] / glm::vec3(0.5f, 1.0f, 1.5f);
        EXPECT_NEAR(glm::dot(p, box.normals[i]), 1.0f, 1e-5f);
    }
}

TEST(MeshDesc, ShapeNamesRoundTrip) {
    for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                        MeshShape::Cone, MeshShape::Torus, MeshShape::RoundedBox})
        EXPECT_EQ(ParseMeshShape(MeshShapeName(s)), s);
    // The two-word name is pinned as text, because the round trip alone would pass with whatever
    // spelling both functions agreed on.
    EXPECT_EQ(ParseMeshShape("roundedbox"), MeshShape::RoundedBox);
    EXPECT_FALSE(ParseMeshShape("Box").has_value()) << "names are lower case";
}
