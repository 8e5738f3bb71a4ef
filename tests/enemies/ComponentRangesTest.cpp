// Gameplay fields declare their ranges where they are registered: a stickman whose speed ratio
// is 0 (animation time would become NaN) or a manager with a negative delay fails to load with
// the file, the JSON path and the range.

#include "platform/scene/SceneLoader.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

TEST(ComponentRanges, OutOfRangeGameplayFieldsFailToLoad) {
    struct Case {
        const char* component;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "MoveAndAnimSpeedRatio", "_movementSpeedRatio": 0})", "_movementSpeedRatio",
         "greater than 0 (got 0)"},
        {R"({"type": "Enemy", "_disappearDuration": -1})", "_disappearDuration", "at least 0"},
        {R"({"type": "SpawnersManager", "_startSpawnDelay": -0.5})", "_startSpawnDelay", "at least 0"},
        {R"({"type": "Shredder", "_extraCyclesCount": -1})", "_extraCyclesCount",
         "a whole number of at least 0"},
        {R"({"type": "NavAgent", "_radius": 0})", "_radius", "greater than 0"},
        {R"({"type": "Image", "_fillAmount": 1.5})", "_fillAmount", "a number from 0 to 1"},
        {R"({"type": "FPS_Counter", "_refreshRate": 0})", "_refreshRate", "greater than 0"},
    };
    test::RegisterGameTypes();
    for (const Case& c : cases) {
        test::TestEngine t;
        const std::string scene =
            std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        const auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "scenes/x.json");
        ASSERT_TRUE(error) << c.component;
        EXPECT_EQ(error->Message().rfind(
                      "scenes/x.json: at /objects/0/components/0/" + std::string(c.field) + ": ", 0),
                  0u)
            << error->Message();
        EXPECT_NE(error->Message().find(c.expected), std::string::npos) << error->Message();
    }
}

} // namespace
} // namespace tl
