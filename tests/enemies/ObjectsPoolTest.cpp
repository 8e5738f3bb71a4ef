// Pools: free means switched off; the stock placed under a pool is adopted when it starts; a pool
// with nothing free grows by a copy of its template; splash effects come back on game time.

#include "enemies/ObjectsPool.h"
#include "enemies/PoolManager.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

struct Token : Component {
    int _value = 0;
    static void Reflect(TypeBuilder<Token>& t) { t.Field("_value", &Token::_value); }
};
struct TokenPool : ObjectsPool<Token> {};

struct PoolWorld {
    PoolWorld() {
        test::RegisterGameTypes();
        TypeRegistry::Global().Add<Token>("Token");
        TypeRegistry::Global().Add<ObjectsPool<Token>>("ObjectsPool<Token>");
        TypeRegistry::Global().Add<TokenPool, ObjectsPool<Token>>("TokenPool");
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(Json::parse(R"({"objects": [
          {"name": "Template", "active": false, "components": [{"type": "Token", "_value": 7}]},
          {"name": "Pool", "components": [{"type": "TokenPool", "_template": {"ref": "Template"}}], "children": [
            {"name": "A", "components": [{"type": "Token"}]}, {"name": "NotAToken"}, {"name": "B", "components": [{"type": "Token"}]}]}
        ]})"),
                                        "pool.json");
        EXPECT_FALSE(error) << error->Message();
        pool = t.scene().FindObject("Pool")->Get<TokenPool>();
    }
    test::TestEngine t;
    TokenPool* pool = nullptr;
};

TEST(ObjectsPool, AdoptsItsStockThenGrowsByCopiesOfTheTemplate) {
    PoolWorld w;
    w.t.Frames(1); // the pool starts: A and B are adopted and switched off
    EXPECT_EQ(w.pool->Count(), 2u);
    EXPECT_FALSE(w.t.scene().FindObject("Pool/A")->ActiveSelf());
    Token* first = w.pool->GetObject();
    EXPECT_EQ(first, w.pool->GetObject()); // still off, hence still free
    first->Object().SetActive(true);
    Token* second = w.pool->GetObject();
    second->Object().SetActive(true);
    Token* made = w.pool->GetObject(); // none free: a copy of the template, under the pool
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_value, 7);
    EXPECT_EQ(made->Object().Parent(), &w.pool->Object());
    EXPECT_EQ(w.pool->Count(), 3u);
    // Switched off by any means, an object is free again; under a switched-off parent too.
    second->Object().SetActive(false);
    EXPECT_EQ(w.pool->GetObject(), second);
}

TEST(ObjectsPool, ARequestBeforeThePoolStartsMakesANewObjectAndSkipsTheStock) {
    PoolWorld w;
    Token* made = w.pool->GetObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_value, 7);
    w.t.Frames(1);
    EXPECT_EQ(w.pool->Count(), 1u);
    EXPECT_TRUE(w.t.scene().FindObject("Pool/A")->ActiveSelf()); // not adopted
}

TEST(PoolManager, ASplashAlwaysComesBackOnGameTime) {
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    const auto error = test::LoadGameLevel(t.engine, 1);
    ASSERT_FALSE(error) << *error;
    t.Frames(1);
    ParticleEffect* splash = PoolManager::Instance()->GetSplashEffect();
    ASSERT_NE(splash, nullptr);
    splash->Object().SetActive(true);
    ParticleEffect::SetClockInSubtree(splash->Object(),
                                      ParticleClock::Real); // a clearing used it on real time
    splash->Object().SetActive(false);                      // and gave it back
    EXPECT_EQ(PoolManager::Instance()->GetSplashEffect(), splash);
    EXPECT_EQ(splash->Clock(), ParticleClock::Game);
}

} // namespace
} // namespace tl
