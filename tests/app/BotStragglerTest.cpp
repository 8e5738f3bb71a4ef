// The bot finishes a wave the way a player does: a stickman thrown alive that comes to rest on the
// track, far from the shredder, is tapped like any other, or the wave would never end.

#include "app/Bot.h"
#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "screens/ShopMenu.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(BotStragglers, AStickmanLyingAliveFarUpTheTrackIsTapped) {
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    const auto error = test::LoadGameLevel(t.engine, 1);
    ASSERT_FALSE(error) << *error;
    const glm::vec2 screen{540.0f, 960.0f};
    Camera::Main(t.scene())->SetViewport(screen);
    UiSystem::Of(t.scene()).SetViewport(screen);
    t.Frames(1);
    // A wave comes after the first selection, which has closed the shop.
    t.scene().FindFirst<ShopMenu>()->Hide();
    GameStatesManager::Instance()->CallEnemiesWaveStart();

    Enemy* straggler = PoolManager::Instance()->GetStickman();
    ASSERT_NE(straggler, nullptr);
    straggler->Spawn({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 38.5f}, 50);
    t.Frames(10);
    straggler->Jump({0.0f, 3.0f, 0.0f}); // up and back down where it was: alive, off its feet
    t.Frames(120);
    ASSERT_TRUE(straggler->IsThrownAlive());
    ASSERT_LT(straggler->GetTransform().Position().z, 12.0f); // in the far part of the screen

    Bot bot(t.engine, 3);
    bot.SetPlayer(*BotPlayer::Named("casual"));
    for (int i = 0; i < 60 * 20 && !straggler->IsDead(); ++i) {
        bot.BeforeFrame();
        t.Frames(1);
    }
    EXPECT_TRUE(straggler->IsDead());
}

} // namespace
} // namespace tl
