/*
 * Builds nav meshes from small scenes of boxes and triangles and examines them through queries:
 * which points are walkable, how far the outline keeps from obstacles, how paths run, and whether
 * equal input gives equal meshes. A build gives back either a mesh or an error text, so tests
 * check the mesh pointer before they use it. Scenes meant to fail are checked for the error
 * instead.
 */
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"

#include "platform/navigation/NavTestTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tl {
namespace {

using navtest::BLOCK;
using navtest::POST;
using navtest::WALL;

// Snaps straight down only: a point counts as walkable when the surface is right under it.
std::optional<glm::vec3> SurfaceBelow(const NavMesh& mesh, const glm::vec3& p) {
    // The box searched reaches 5 cm sideways and 1 m up and down, so a surface slightly above the
    // point is found too.
    auto nearest = mesh.NearestPoint(p, {0.05f, 1.0f, 0.05f});
    // Within those 5 cm the nearest point may still lie beside p, on the rim of a hole; more than
    // 1 mm off sideways counts as no surface.
    if (nearest && glm::distance(glm::vec2(nearest->x, nearest->z), glm::vec2(p.x, p.z)) > 1e-3f)
        return std::nullopt;
    return nearest;
}

TEST(NavMeshBuilder, CarvesObstaclesOutOfTheTrack) {
    NavMeshBuildResult built = NavMeshBuilder::Build(navtest::TrackSource());
    ASSERT_TRUE(built.mesh) << built.error;
    const NavMesh& mesh = *built.mesh;
    struct Case {
        const char* what;
        glm::vec3 point;
        bool walkable;
    };
    // The point where the block would be unturned has to stay walkable, so a build that ignored
    // the block's rotation would fail there.
    const Case cases[] = {
        {"open floor", {0.0f, 0.0f, 5.0f}, true},
        {"inside the wall", {-3.0f, 0.0f, 30.0f}, false},
        {"in the gap beside the wall", {7.0f, 0.0f, 30.0f}, true},
        {"inside the post", {-4.0f, 0.0f, 15.0f}, false},
        {"a radius off the post's face", {-4.0f, 0.0f, 15.7f}, false},
        {"well clear of the post", {-4.0f, 0.0f, 16.5f}, true},
        {"inside the turned block", {4.0f, 0.0f, 45.0f}, false},
        {"in a corner of the turned block", {5.663f, 0.0f, 44.933f}, false},
        {"where the block would be unturned", {5.45f, 0.0f, 45.95f}, true},
        {"a radius in from the track edge", {9.85f, 0.0f, 10.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurfaceBelow(mesh, c.point).has_value(), c.walkable) << c.what;
}

TEST(NavMeshBuilder, KeepsTheAgentRadiusAwayFromObstacles) {
    NavMeshBuildResult built = NavMeshBuilder::Build(navtest::TrackSource());
    ASSERT_TRUE(built.mesh) << built.error;
    const float radius = built.mesh->Settings().agentRadius;
    // Polygon outlines follow the voxel grid, so corners may cut in by up to a cell diagonal.
    const float slack = built.mesh->Settings().cellSize * 1.5f;
    for (const glm::vec3& v : built.mesh->Triangles())
        for (const NavObstacleBox& box : {WALL, POST, BLOCK})
            ASSERT_GE(navtest::FootprintDistance(box, v), radius - slack) << v.x << ", " << v.z;
}

TEST(NavMeshBuilder, LowAndOverheadBoxesBlockOnlyWhereTheAgentCannotPass) {
    struct Case {
        const char* what;
        NavObstacleBox box;
        bool walkableUnder;
    };
    // Boxes are given as centre and half extents: the beam at 1.2 hangs from 1.0 to 1.4 m, the one
    // at 2.5 starts at 2.3 m. The first box is only 0.2 m high and still blocks, so obstacles are
    // not treated as something to step onto.
    const Case cases[] = {
        {"box lower than a step", {{0, 0.1f, 10}, {1, 0.1f, 1}}, false},
        {"beam at head height", {{0, 1.2f, 10}, {1, 0.2f, 1}}, false},
        {"beam above the agent", {{0, 2.5f, 10}, {1, 0.2f, 1}}, true},
        {"box sunk below the floor", {{0, -1.0f, 10}, {1, 0.4f, 1}}, true},
    };
    for (const Case& c : cases) {
        NavMeshSource source = navtest::TrackSource(0.0f, false);
        source.AddObstacle(c.box);
        NavMeshBuildResult built = NavMeshBuilder::Build(source);
        ASSERT_TRUE(built.mesh) << built.error;
        EXPECT_EQ(SurfaceBelow(*built.mesh, {0, 0, 10}).has_value(), c.walkableUnder) << c.what;
    }
}

TEST(NavMeshBuilder, SurfaceLiesOnTheFloor) {
    // Heights other than zero show that the surface follows the floor it was built from, to within
    // a tenth of a millimetre.
    for (float floorY : {0.0f, 0.37f, -2.5f}) {
        NavMeshBuildResult built = NavMeshBuilder::Build(navtest::TrackSource(floorY));
        ASSERT_TRUE(built.mesh) << built.error;
        for (const glm::vec3& v : built.mesh->Triangles())
            ASSERT_NEAR(v.y, floorY, 1e-4f) << "floor " << floorY;
    }
}

TEST(NavMeshBuilder, PathsGoAroundTheWall) {
    NavMeshBuildResult built = NavMeshBuilder::Build(navtest::TrackSource());
    ASSERT_TRUE(built.mesh) << built.error;
    std::vector<glm::vec3> corners;
    // Starts as true so that the check below passes only if FindPath really writes false.
    bool partial = true;
    ASSERT_TRUE(built.mesh->FindPath({-5, 0, 25}, {-5, 0, 35}, corners, &partial));
    EXPECT_FALSE(partial);
    // The path includes its start and end, so three points mean at least one turn.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, 25.0f, 1e-3f);
    EXPECT_NEAR(corners.back().z, 35.0f, 1e-3f);
    // Through the gap: every turn lies right of the wall's end (x = 4) plus the agent radius.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        EXPECT_GT(corners[i].x, 4.0f + 0.25f);
    // From x = -5 to the wall's end at x = 4 is 9 m, there and back 18 m, against 10 m straight
    // through the wall.
    EXPECT_GT(NavMesh::PathLength(corners), 2.0f * 9.0f);
}

TEST(NavMeshBuilder, UnreachableTargetGivesAPartialPath) {
    NavMeshSource source;
    // Half extents again: this platform spans z = 0 to 10 and the next one 15 to 25.
    source.AddBox({0, -0.25f, 5}, {3, 0.25f, 5});
    source.AddBox({0, -0.25f, 20}, {3, 0.25f, 5}); // a separate island, 5 m further on
    NavMeshBuildResult built = NavMeshBuilder::Build(source);
    ASSERT_TRUE(built.mesh) << built.error;
    std::vector<glm::vec3> corners;
    bool partial = false;
    // A partial path still counts as success; only the flag tells that it ends short, here on the
    // first island before z = 10.
    ASSERT_TRUE(built.mesh->FindPath({0, 0, 2}, {0, 0, 20}, corners, &partial));
    EXPECT_TRUE(partial);
    EXPECT_LT(corners.back().z, 10.0f);
    // The vector still holds the path from the call above, so finding it empty shows that a failed
    // search clears it.
    EXPECT_FALSE(built.mesh->FindPath({0, 0, 2}, {40, 0, 20}, corners)) << "the target is off the mesh";
    EXPECT_TRUE(corners.empty());
}

TEST(NavMeshBuilder, SameInputGivesTheSameMesh) {
    NavMeshBuildResult a = NavMeshBuilder::Build(navtest::TrackSource());
    NavMeshBuildResult b = NavMeshBuilder::Build(navtest::TrackSource());
    ASSERT_TRUE(a.mesh && b.mesh);
    EXPECT_EQ(a.mesh->Checksum(), b.mesh->Checksum());
    EXPECT_EQ(a.mesh->Triangles(), b.mesh->Triangles());
    // The same track half a metre higher, to show that the checksum depends on the geometry.
    NavMeshBuildResult moved = NavMeshBuilder::Build(navtest::TrackSource(0.5f));
    ASSERT_TRUE(moved.mesh);
    EXPECT_NE(a.mesh->Checksum(), moved.mesh->Checksum());
}

TEST(NavMeshBuilder, BadInputFailsWithAMessage) {
    auto withIndices = [](std::vector<int> indices) {
        NavMeshSource s;
        // Only indices 0 to 2 are valid for these three vertices, so 7 and -1 fall outside on
        // either side.
        const glm::vec3 v[] = {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}};
        s.AddMesh(v, indices);
        return s;
    };
    auto steepOnly = [] {
        NavMeshSource s;
        // The two triangles form one ramp that rises 10 m over 5 m, a slope of about 63 degrees,
        // with no flat part to stand on.
        s.AddTriangle({0, 0, 0}, {0, 10, 5}, {5, 10, 5});
        s.AddTriangle({0, 0, 0}, {5, 10, 5}, {5, 0, 0});
        return s;
    };
    auto tinyPlatform = [] {
        NavMeshSource s;
        // The top is 0.6 m square, so pulling its edges in by the agent radius leaves nothing to
        // walk on.
        s.AddBox({0, 0, 0}, {0.3f, 0.1f, 0.3f});
        return s;
    };
    NavMeshSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavMeshSettings flatAgent;
    flatAgent.agentHeight = 0.1f;
    NavMeshSettings tooFine;
    tooFine.cellSize = 0.01f;
    struct Case {
        const char* what;
        NavMeshSource source;
        NavMeshSettings settings;
    };
    const Case cases[] = {
        {"no triangles", NavMeshSource{}, {}},
        {"index out of range", withIndices({0, 1, 7}), {}},
        {"negative index", withIndices({0, -1, 2}), {}},
        {"zero cell size", navtest::TrackSource(), zeroCell},
        {"agent lower than three cells", navtest::TrackSource(), flatAgent},
        {"grid too large for one tile", navtest::TrackSource(), tooFine},
        {"only steep slopes", steepOnly(), {}},
        {"eroded away", tinyPlatform(), {}},
    };
    // Each case must give no mesh and an error that contains the common prefix; the rest of the
    // wording is left free, so messages can change without breaking this test.
    for (const Case& c : cases) {
        NavMeshBuildResult built = NavMeshBuilder::Build(c.source, c.settings);
        EXPECT_FALSE(built.mesh) << c.what;
        EXPECT_NE(built.error.find("navmesh: "), std::string::npos) << c.what << ": " << built.error;
    }
}

} // namespace
} // namespace tl
