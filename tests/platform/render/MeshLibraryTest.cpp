/*
 * Checks that the mesh library hands out one id per distinct shape, found by description or by
 * name, and answers bad requests with INVALID_MESH or a null mesh.
 */
#include "platform/render/MeshLibrary.h"
#include "platform/geometry/ProceduralMesh.h"

#include <gtest/gtest.h>

using namespace tl;

TEST(MeshLibrary, CachesByShapeAndTheParametersThatShapeUses) {
    MeshLibrary library;
    MeshDesc sphere;
    sphere.shape = MeshShape::Sphere;
    const MeshId a = library.Get(sphere);
    EXPECT_EQ(library.Get(sphere), a);
    EXPECT_EQ(library.Get("sphere"), a);

    MeshDesc ignoredChange = sphere;
    ignoredChange.size = {3, 3, 3}; // spheres have no size
    ignoredChange.height = 7;
    EXPECT_EQ(library.Get(ignoredChange), a);

    MeshDesc bigger = sphere;
    bigger.radius = 1.0f;
    const MeshId b = library.Get(bigger);
    EXPECT_NE(b, a);
    // Four of the five lookups so far shared the first sphere; only the new radius added an entry.
    EXPECT_EQ(library.Count(), 2u);
    EXPECT_NEAR(library.Mesh(b)->boundsMax.x, 1.0f, 1e-4f);

    EXPECT_EQ(library.Get("dodecahedron"), INVALID_MESH);
    EXPECT_EQ(library.Mesh(INVALID_MESH), nullptr);
    EXPECT_EQ(library.Mesh(99), nullptr);
}

TEST(MeshLibrary, NamedMeshesAreAddedOnce) {
    MeshLibrary library;
    const MeshId track = library.Add("track", ProceduralMesh::Box({4, 0.1f, 40}));
    ASSERT_NE(track, INVALID_MESH);
    EXPECT_EQ(library.Find("track"), track);
    EXPECT_EQ(library.Name(track), "track");
    EXPECT_EQ(library.Add("track", ProceduralMesh::Box({1, 1, 1})), INVALID_MESH);
    // Half of the first box's 40 length; the rejected 1 x 1 x 1 box would give 0.5.
    EXPECT_NEAR(library.Mesh(track)->boundsMax.z, 20.0f, 1e-4f) << "the first mesh stays";
    EXPECT_EQ(library.Find("missing"), INVALID_MESH);
}
