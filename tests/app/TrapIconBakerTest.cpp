// The trap icons drawn from the trap models at start-up, on an offscreen GL context: every kind of
// the catalogue gets a 128x128 picture with the model in it under its icon name (same sprite id, so
// the UI that already looked it up shows the new one), the game's engine and scene are left
// untouched, and without the post prefab the vector drawings stay.

#include "app/TrapIconBaker.h"
#include "app/Run.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(TRAPLINE_SOURCE_DIR) / "assets";

// The icon names of the catalogue, read straight from its file.
std::vector<std::string> IconNames() {
    std::ifstream in(ASSETS / "data" / "traps.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& trap : doc.at("Traps"))
        names.push_back(trap.at("TrapSprite").get<std::string>());
    return names;
}

// A sprite's pixels cut out of the atlas image.
Bitmap SpritePixels(const SpriteAtlas& atlas, SpriteId id) {
    const Sprite& s = atlas.Get(id);
    const Bitmap& image = atlas.Pixels();
    const int x0 = int(s.uv.x * float(image.Width()) + 0.5f);
    const int y0 = int(s.uv.y * float(image.Height()) + 0.5f);
    Bitmap out(s.size.x, s.size.y, 4);
    for (int y = 0; y < s.size.y; ++y)
        std::memcpy(out.Pixel(0, y), image.Pixel(x0, y0 + y), size_t(s.size.x) * 4);
    return out;
}

struct TrapIconBaking : ::testing::Test {
    void SetUp() override {
        RegisterAllTypes();
        Log::SetLevel(LogLevel::Error);
        WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.offscreen = true;
        options.resizable = false;
        options.vsync = false;
        std::string error;
        window = GlWindow::Create(options, &error);
        if (!window) GTEST_SKIP() << "no offscreen GL context: " << error;
        ASSERT_TRUE(sprites.LoadFile((ASSETS / "ui" / "sprites.json").string(), &error)) << error;
        ASSERT_TRUE(font.LoadDefault(true, &error)) << error;
        renderer = std::make_unique<GlRenderer>(MeshLibrary::Shared(), sprites, font);
        ASSERT_TRUE(renderer->Initialize(&error)) << error;
    }
    void TearDown() override { renderer.reset(); } // before the context goes

    std::unique_ptr<GlWindow> window;
    SpriteAtlas sprites;
    Font font;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(TrapIconBaking, EveryKindGetsAPictureOfItsModel) {
    test::TestEngine game(ASSETS); // the game running while the icons are made
    ASSERT_TRUE(StartGame(game.engine, 3));
    const size_t objectsBefore = game.scene().ObjectCount();
    const std::vector<std::string> names = IconNames();
    ASSERT_FALSE(names.empty());
    std::vector<SpriteId> ids;
    std::vector<Bitmap> drawings;
    for (const std::string& name : names) {
        ASSERT_TRUE(sprites.Contains(name)) << name;
        ids.push_back(sprites.Find(name));
        drawings.push_back(SpritePixels(sprites, ids.back()));
    }

    EXPECT_EQ(TrapIconBaker::Bake(*renderer, MeshLibrary::Shared(), sprites, ASSETS), int(names.size()));

    EXPECT_EQ(Engine::Current(), &game.engine);
    EXPECT_EQ(game.scene().ObjectCount(), objectsBefore);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(sprites.Find(names[i]), ids[i]);
        const Sprite& sprite = sprites.Get(ids[i]);
        EXPECT_EQ(sprite.size, glm::ivec2(TrapIconBaker::ICON_SIZE));
        const Bitmap icon = SpritePixels(sprites, ids[i]);
        // The model fills part of the picture: there are clear and covered pixels and the model
        // shows shading, not one flat colour.
        std::set<uint32_t> colors;
        int clear = 0, covered = 0;
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x) {
                uint32_t rgba = 0;
                std::memcpy(&rgba, icon.Pixel(x, y), 4);
                colors.insert(rgba);
                clear += icon.Pixel(x, y)[3] == 0;
                covered += icon.Pixel(x, y)[3] == 255;
            }
        EXPECT_GT(colors.size(), 16u);
        EXPECT_GT(clear, 0);
        EXPECT_GT(covered, icon.Width() * icon.Height() / 50);
        const bool sameAsDrawing = drawings[i].Width() == icon.Width() &&
                                   drawings[i].Height() == icon.Height() &&
                                   std::memcmp(drawings[i].Data(), icon.Data(), icon.ByteSize()) == 0;
        EXPECT_FALSE(sameAsDrawing);
    }
    // Each kind is drawn alone: no two icons are the same picture.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_NE(std::memcmp(SpritePixels(sprites, ids[i - 1]).Data(), SpritePixels(sprites, ids[i]).Data(),
                              size_t(TrapIconBaker::ICON_SIZE) * TrapIconBaker::ICON_SIZE * 4),
                  0)
            << names[i - 1] << " and " << names[i];
}

TEST_F(TrapIconBaking, WithoutThePostPrefabTheDrawingsStay) {
    const fs::path empty = test::MakeTempFolder("no-prefab");
    const uint32_t version = sprites.Version();
    EXPECT_EQ(TrapIconBaker::Bake(*renderer, MeshLibrary::Shared(), sprites, empty), 0);
    EXPECT_EQ(sprites.Version(), version);
    for (const std::string& name : IconNames())
        EXPECT_TRUE(sprites.Contains(name)) << name;
    std::error_code ec;
    fs::remove_all(empty, ec);
}

} // namespace
} // namespace tl
