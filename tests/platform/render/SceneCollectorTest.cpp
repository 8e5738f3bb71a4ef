// The render components in a loaded scene: what the collector puts in the frame (only switched-on
// objects and enabled renderers), the main camera and light, per-renderer materials, parts that
// follow their nodes or an animator's kept pose, and load errors in mesh and material fields.

#include "platform/render/SceneCollector.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialIO.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartsRenderer.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/render/RenderList.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tl;

namespace {

// gtest builds a new fixture for each test, so each one loads the scene file into its own engine
// and may switch, move or clone objects without affecting the others.
struct RenderWorld : ::testing::Test {
    RenderWorld() {
        // Has to come before the load, because scene files name their components by type string,
        // as in "type": "MeshRenderer".
        RegisterRenderTypes();
        const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("render/world.scene.json");
        // ASSERT_FALSE does not compile in a constructor, since its failure path returns a void
        // expression; a failed load is only recorded here and the body goes on.
        EXPECT_FALSE(error) << error->Message();
        t.scene().FindObject("Off")->Get<MeshRenderer>()->SetEnabled(false);
        t.Frames(1);
    }

    // Fills a new list on each call, so a result is a snapshot: a change to the scene shows only
    // in the next Collect().
    RenderList Collect() {
        RenderList list;
        SceneCollector::Collect(t.scene(), list);
        return list;
    }

    // The drawn items whose translation is at `position`.
    static std::vector<MeshDrawItem> At(const RenderList& list, glm::vec3 position) {
        std::vector<MeshDrawItem> out;
        // glm matrices are column-major, so model[3] is the translation column; the tolerance of
        // 1e-4 holds per axis. Matches are copied, which lets callers pass the temporary that
        // Collect() returns.
        for (const MeshDrawItem& m : list.Meshes())
            if (glm::all(glm::epsilonEqual(glm::vec3(m.model[3]), position, 1e-4f))) out.push_back(m);
        return out;
    }

    MeshRenderer& Renderer(const char* path) { return *t.scene().FindObject(path)->Get<MeshRenderer>(); }

    test::TestEngine t;
};

} // namespace

TEST_F(RenderWorld, CollectsOnlySwitchedOnObjectsAndEnabledRenderers) {
    const RenderList list = Collect();
    // Crate, two glass spheres and three of the four stickman parts (one node is missing).
    EXPECT_EQ(list.Meshes().size(), 6u);
    EXPECT_TRUE(At(list, {0, 0, 5}).empty()) << "a disabled renderer draws nothing";

    const auto crate = At(list, {1, 0.5f, 2});
    ASSERT_EQ(crate.size(), 1u);
    // A colour byte of 128 gives 128 / 255, about 0.502, which is not equal to 0.5.
    EXPECT_EQ(crate[0].color, Color(1, 128.0f / 255.0f, 0, 1));
    EXPECT_NEAR(crate[0].emission.r, 0.1f, 1e-6f);
    EXPECT_NEAR(crate[0].model[0][0], 2.0f, 1e-5f) << "the object's scale reaches the model matrix";
    EXPECT_EQ(crate[0].mesh, Renderer("Crate").Mesh());

    ASSERT_EQ(list.BlobShadows().size(), 2u);
    bool stickmanShadow = false;
    for (const BlobShadowItem& s : list.BlobShadows())
        if (s.position == glm::vec3(0, 0.05f, 6)) stickmanShadow = true;
    EXPECT_TRUE(stickmanShadow) << "shadows lie on their ground height under the object";

    // Switching things on and off moves them in and out of the frame.
    t.scene().FindObject("Hidden")->SetActive(true);
    Renderer("Off").SetEnabled(true);
    t.scene().FindObject("Crate")->SetActive(false);
    // No frame runs between the switches above and this call, so the collector has to read the
    // current state of objects and renderers.
    const RenderList after = Collect();
    // 6 before, plus Hidden and Off, minus Crate: 7.
    EXPECT_EQ(after.Meshes().size(), 7u);
    EXPECT_TRUE(At(after, {1, 0.5f, 2}).empty());
    EXPECT_EQ(after.BlobShadows().size(), 1u);
}

TEST_F(RenderWorld, MainCameraAndLightSetTheView) {
    Camera* main = Camera::Main(t.scene());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Object().Name(), "Main Camera");
    EXPECT_EQ(Camera::Main(), main) << "without a scene: the current engine's";

    const RenderList list = Collect();
    EXPECT_EQ(list.camera.position, glm::vec3(0, 8, -9));
    EXPECT_FLOAT_EQ(list.camera.fieldOfView, 55.0f);
    EXPECT_EQ(list.lighting.skyTop, Color(0.2f, 0.4f, 0.8f, 1));
    EXPECT_FLOAT_EQ(list.lighting.lightIntensity, 1.2f);
    EXPECT_EQ(list.lighting.ambient, Color(0.3f, 0.3f, 0.4f, 1));
    // Normalised so that the limit below does not depend on the vector's length. A pitch of 50
    // degrees gives y = -sin(50 degrees), about -0.77, which clears -0.5 with room to spare.
    const glm::vec3 down = glm::normalize(list.lighting.lightDirection);
    EXPECT_LT(down.y, -0.5f) << "pitched 50 degrees, the sun shines downwards";

    // A pixel at the centre of the camera's viewport looks along its forward axis.
    main->SetViewport({540, 960});
    const Ray ray = main->ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::dot(ray.direction, main->GetTransform().Forward()), 1.0f, 1e-5f);

    // Main() is asked again after this switch without a frame in between, so it must pass over the
    // inactive camera at once.
    main->Object().SetActive(false);
    ASSERT_NE(Camera::Main(t.scene()), nullptr);
    EXPECT_EQ(Camera::Main(t.scene())->Object().Name(), "Second Camera");
}

TEST_F(RenderWorld, EveryRendererHasItsOwnMaterials) {
    MeshRenderer& a = Renderer("GlassA");
    MeshRenderer& b = Renderer("GlassB");
    // Both start from the same file; B overrides the colour and keeps the rest.
    EXPECT_TRUE(a.GetMaterial().IsTransparent());
    EXPECT_TRUE(b.GetMaterial().IsTransparent());
    EXPECT_FLOAT_EQ(b.GetMaterial().GetFloat("_Glossiness"), 0.8f);
    // The alphas tell the two sources apart: 128 / 255 comes from B's override, while A shows the
    // file's 0.5.
    EXPECT_EQ(b.GetMaterial().MainColor(), Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(a.GetMaterial().MainColor(), Color(0.4f, 0.8f, 1.0f, 0.5f));

    // GetMaterial() hands out a reference to the renderer's own material, so this edit sticks in
    // A; if A and B shared one object, B would turn red too.
    a.GetMaterial().SetMainColor({1, 0, 0, 1});
    EXPECT_EQ(b.GetMaterial().MainColor(), Color(0, 1, 0, 128.0f / 255.0f));
    SceneObject* copy = t.scene().Clone(a.Object(), nullptr);
    ASSERT_NE(copy, nullptr);
    copy->Get<MeshRenderer>()->GetMaterial().SetMainColor({0, 0, 1, 1});
    EXPECT_EQ(a.GetMaterial().MainColor(), Color(1, 0, 0, 1)) << "a clone's material is its own too";
    t.Frames(1);
    // Original and clone are two items at one position, which is why At() returns a list.
    EXPECT_EQ(At(Collect(), {-2, 1, 3}).size(), 2u) << "the clone draws where the original is";
}

TEST_F(RenderWorld, PartsFollowTheirNodes) {
    SceneObject& stickman = *t.scene().FindObject("Stickman");
    const PartsRenderer& body = *stickman.Get<PartsRenderer>();
    EXPECT_EQ(body.Materials().size(), 2u);

    const RenderList list = Collect();
    const auto head = At(list, {0, 1.6f, 6});
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].color, Color(1, 216.0f / 255.0f, 176.0f / 255.0f, 1)) << "material slot 1";
    EXPECT_NEAR(head[0].model[1][1], 0.3f, 1e-5f) << "the part's own scale";
    EXPECT_EQ(At(list, {0.3f, 0.8f, 6}).size(), 1u) << "the arm part sits 0.3 below its node";

    // Animation moves a node: the part goes with it; switching the node off hides the part.
    SceneObject& arm = *t.scene().FindObject("Stickman/Hips/Arm");
    // The arm part hangs 0.3 below its node, so a part at y 0.8 means a node at 1.1: Hips at 0.9
    // plus the local 0.2. Only x changes side here.
    arm.GetTransform().SetLocalPosition({-0.3f, 0.2f, 0});
    EXPECT_EQ(At(Collect(), {-0.3f, 0.8f, 6}).size(), 1u);
    arm.SetActive(false);
    EXPECT_EQ(Collect().Meshes().size(), 5u);
    t.scene().FindObject("Stickman/Hips")->SetActive(false);
    // The remaining two body parts go as well, 5 - 2, which leaves the crate and the two glass
    // spheres.
    EXPECT_EQ(Collect().Meshes().size(), 3u) << "the whole body is under Hips";
}

TEST(RenderLoading, BadMeshesAndMaterialsNameTheirField) {
    RegisterRenderTypes();
    struct Case {
        const char* label;
        const char* component;
        const char* path;     // where the error points
        const char* expected; // part of what was expected
    };
    const Case cases[] = {
        {"unknown shape", R"({"type": "MeshRenderer", "_mesh": {"shape": "teapot"}})", "/_mesh/shape",
         "teapot"},
        {"bad material key", R"({"type": "MeshRenderer", "_materials": [{"color": "#ff0000"}]})",
         "/_materials/0/color", "property starting with"},
        {"bad blend", R"({"type": "MeshRenderer", "_materials": [{"blend": "Multiply"}]})",
         "/_materials/0/blend", "Additive"},
        {"bad colour", R"({"type": "MeshRenderer", "_materials": ["red"]})", "/_materials/0", "colour"},
        {"missing material file",
         R"({"type": "MeshRenderer", "_materials": [{"asset": "render/materials/none.json"}]})",
         "/_materials/0/asset", "none.json"},
        {"bad part", R"({"type": "PartsRenderer", "_parts": [{"node": "A", "mesh": {"shape": "blob"}}]})",
         "/_parts/0/mesh/shape", "blob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TestEngine t;
        const Json scene =
            Json::parse(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(scene, "bad.scene.json");
        ASSERT_TRUE(error);
        const std::string message = error->Message();
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(t.scene().ObjectCount(), 0u) << "a bad file leaves the scene as it was";
    }
}

// A walker that keeps its pose for its parts is drawn exactly as one that writes its nodes:
// through the cross-fade into the run (a position and a full turn of the arm) and the death
// whose clip switches the body off, every drawn matrix is the same to the bit, while its own
// nodes stay where they were put until something asks for the pose, and then match too.
TEST(RenderKeptPose, PartsDrawAKeptPoseAsTheyDrawWrittenNodes) {
    RegisterRenderTypes();
    RegisterAnimationTypes();
    test::TestEngine t;
    const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("render/walkers.scene.json");
    ASSERT_FALSE(error) << error->Message();
    SceneObject& written = *t.scene().FindObject("Written");
    SceneObject& kept = *t.scene().FindObject("Kept");
    ASSERT_TRUE(kept.Get<Animator>()->NodesOnDemand());
    for (SceneObject* walker : {&written, &kept})
        walker->Get<Animator>()->SetFloat("Speed", 1.0f);
    const Transform& keptBody = kept.Find("Body")->GetTransform();
    const glm::vec3 rest = keptBody.LocalPosition();
    glm::vec3 standing = rest; // where the kept walker's body node was last put

    int moved = 0;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 90)
            for (SceneObject* walker : {&written, &kept})
                walker->Get<Animator>()->SetTrigger("Die");
        t.Frames(1);
        RenderList list;
        SceneCollector::Collect(t.scene(), list);
        const std::vector<MeshDrawItem>& meshes = list.Meshes();
        ASSERT_EQ(meshes.size() % 2, 0u) << "frame " << frame;
        const size_t half = meshes.size() / 2; // the written walker's parts come first
        for (size_t i = 0; i < half; ++i)
            EXPECT_EQ(meshes[half + i].model, meshes[i].model) << "frame " << frame << ", part " << i;
        if (frame == 120) {
            EXPECT_EQ(half, 0u) << "the death switched both bodies off";
        }
        moved += written.Find("Body")->GetTransform().LocalPosition() != rest;
        if (frame % 30 != 29) {
            EXPECT_EQ(keptBody.LocalPosition(), standing) << "frame " << frame;
            continue;
        }
        kept.Get<Animator>()->ApplyPose();
        for (const char* node : {"Body", "Body/Arm.L", "Body/Arm.L/Hand"}) {
            const Transform& a = written.Find(node)->GetTransform();
            const Transform& b = kept.Find(node)->GetTransform();
            EXPECT_EQ(b.LocalPosition(), a.LocalPosition()) << node << ", frame " << frame;
            EXPECT_EQ(b.LocalRotation(), a.LocalRotation()) << node << ", frame " << frame;
            EXPECT_EQ(b.LocalToWorld(), a.LocalToWorld()) << node << ", frame " << frame;
        }
        standing = keptBody.LocalPosition();
    }
    EXPECT_GT(moved, 100);
}
