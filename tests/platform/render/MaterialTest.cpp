/*
 * Checks the values that drawing is fed with: materials, the render list that collects them, and
 * pixel rectangles. A material looks its properties up by name and falls back to a default; adding
 * a mesh to the list resolves them into plain colours and a blend mode on the draw item. UI quads
 * and texts sit in separate arrays, and a third list keeps the order in which they were added.
 */
#include "platform/render/Material.h"
#include "platform/render/RenderList.h"

#include <gtest/gtest.h>

using namespace tl;

TEST(Material, PropertiesByNameWithFallbacks) {
    Material m("Standard", {1, 0, 0, 1});
    EXPECT_EQ(m.MainColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.Emission(), COLOR_BLACK) << "no emission unless set";
    // Reading the emission above gave the fallback without storing it, so the property still
    // counts as unset.
    EXPECT_FALSE(m.HasColor(EMISSION_PROPERTY));
    m.SetColor(EMISSION_PROPERTY, {0, 0.5f, 0, 1});
    m.SetColor(EMISSION_PROPERTY, {0, 1, 0, 1});
    EXPECT_EQ(m.Emission(), Color(0, 1, 0, 1)) << "setting again replaces";
    EXPECT_EQ(m.GetColor("_Tint", COLOR_WHITE), COLOR_WHITE);
    m.SetFloat("_Glossiness", 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff", 0.5f), 0.5f);
}

TEST(Material, ShadingComesFromTheShaderNameAndCopiesAreIndependent) {
    EXPECT_EQ(Material("Standard").Shading(), ShadingModel::Lit);
    EXPECT_EQ(Material("Unlit/Color").Shading(), ShadingModel::Unlit);
    Material shared("Standard", COLOR_WHITE);
    // A copy by value: the changes to colour, shader and blend below must not reach the material
    // it came from.
    Material instance = shared;
    instance.SetMainColor({0, 0, 1, 1});
    instance.SetShader("Unlit/Color");
    instance.SetBlend(BlendMode::Alpha);
    EXPECT_EQ(shared.MainColor(), COLOR_WHITE);
    EXPECT_EQ(shared.Shading(), ShadingModel::Lit);
    EXPECT_FALSE(shared.IsTransparent());
    EXPECT_TRUE(instance.IsTransparent());
}

TEST(RenderList, KeepsUiInPaintersOrderAndResolvesMaterials) {
    RenderList list;
    Material glow("Standard", {1, 0.5f, 0, 0.5f});
    glow.SetColor(EMISSION_PROPERTY, {0.2f, 0.1f, 0, 1});
    glow.SetBlend(BlendMode::Additive);
    list.AddMesh(3, glow, glm::mat4(2.0f));
    ASSERT_EQ(list.Meshes().size(), 1u);
    const MeshDrawItem& item = list.Meshes()[0];
    EXPECT_EQ(item.mesh, 3u);
    EXPECT_EQ(item.blend, BlendMode::Additive);
    EXPECT_EQ(item.color, Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(item.emission, Color(0.2f, 0.1f, 0, 1));

    // AddUiQuad and AddUiText return the new item by reference, to be filled in place.
    list.AddUiQuad().color = {1, 0, 0, 1};
    list.AddUiText().text = "first";
    list.AddUiQuad().color = {0, 1, 0, 1};
    list.AddUiText().text = "second";
    const auto& order = list.UiOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].kind, RenderList::UiKind::Quad);
    EXPECT_EQ(order[1].kind, RenderList::UiKind::Text);
    // An index counts within its own kind: the fourth entry in the order is the second text, so
    // its index is 1, not 3.
    EXPECT_EQ(list.UiTexts()[order[3].index].text, "second");
    EXPECT_EQ(list.UiQuads()[order[2].index].color, Color(0, 1, 0, 1));

    // Refilling after Clear starts from default items, not last frame's.
    list.Clear();
    EXPECT_TRUE(list.Meshes().empty());
    EXPECT_TRUE(list.UiOrder().empty());
    EXPECT_TRUE(list.UiTexts().empty());
    UiTextItem& again = list.AddUiText();
    EXPECT_TRUE(again.text.empty());
    EXPECT_EQ(again.align, TextAlign::MiddleCenter);
}

TEST(PixelRect, IntersectionIsEmptyWhenApart) {
    const PixelRect a{0, 0, 100, 50};
    // x overlaps from 50 to 100 and y from 25 to 50, which leaves 50 x 25.
    EXPECT_EQ(a.Intersect({50, 25, 100, 100}), (PixelRect{50, 25, 50, 25}));
    // The plain difference would be 100 - 200 = -100; the width has to stop at zero instead.
    const PixelRect none = a.Intersect({200, 0, 10, 10});
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(a.Intersect(NO_CLIP), a);
}
