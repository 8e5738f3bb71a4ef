// Reading the physics settings document: names, ignored pairs, gravity, and the errors of a bad
// document (which name the JSON path).

#include "platform/physics/PhysicsSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tl {
namespace {

using Json = nlohmann::ordered_json;

// Parse returns an error that tests false on success. The "#" key passes as a comment, while an
// unknown key such as "colliders" is refused in the next test.
TEST(PhysicsSettings, ReadsNamesPairsByNameOrNumberAndGravity) {
    // "ignore" before "layers": names resolve whatever the key order.
    const Json doc = Json::parse(R"({
        "#": "comment",
        "ignore": [["DeadEnemy", "Trap"], [12, 9]],
        "layers": {"6": "Enemy", "8": "Trap", "9": "Finish", "12": "DeadEnemy"},
        "gravity": [0, -20, 0]
    })");
    PhysicsSettings s;
    ASSERT_FALSE(PhysicsSettings::Parse(doc, s));
    EXPECT_EQ(s.gravity, glm::vec3(0, -20, 0));
    EXPECT_EQ(s.layerNames[6], "Enemy");
    // The document names no layer 0, so this name comes from the settings themselves and survives
    // the parse.
    EXPECT_EQ(s.layerNames[0], "Default");
    EXPECT_EQ(s.LayerByName("DeadEnemy"), 12);
    EXPECT_EQ(s.LayerByName("Nothing"), -1);
    EXPECT_FALSE(s.matrix.Collides(12, 8));
    EXPECT_FALSE(s.matrix.Collides(8, 12)); // symmetric
    // Listed by number as [12, 9] and asked in reverse.
    EXPECT_FALSE(s.matrix.Collides(9, 12));
    EXPECT_TRUE(s.matrix.Collides(6, 8));
    EXPECT_TRUE(s.matrix.Collides(12, 12));
}

TEST(PhysicsSettings, BadDocumentsNameThePathAndLeaveTheSettingsAlone) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Each path leads to the offending value, with the empty path meaning the document root. In
    // /ignore/1/0 the first pair is good, and the second pair's first entry names no layer. A
    // duplicate name is reported at its second use, /layers/4.
    const Case cases[] = {
        {R"([])", ""},
        {R"({"gravity": [0, 1]})", "/gravity"},
        {R"({"layers": {"32": "Far"}})", "/layers/32"},
        {R"({"layers": {"x": "Odd"}})", "/layers/x"},
        {R"({"layers": {"3": 5}})", "/layers/3"},
        {R"({"layers": {"3": "A", "4": "A"}})", "/layers/4"},
        {R"({"ignore": [[1, 2, 3]]})", "/ignore/0"},
        {R"({"ignore": [[1, 2], ["Nowhere", 2]]})", "/ignore/1/0"},
        {R"({"ignore": [[1, 40]]})", "/ignore/0/1"},
        {R"({"colliders": {}})", "/colliders"},
    };
    for (const Case& c : cases) {
        PhysicsSettings s;
        // Set before parsing, so a failed parse that reset or overwrote gravity shows up below.
        s.gravity = {1, 2, 3};
        const auto error = PhysicsSettings::Parse(Json::parse(c.json), s);
        ASSERT_TRUE(error) << c.json;
        EXPECT_EQ(error->path, c.path) << c.json;
        EXPECT_FALSE(error->expected.empty());
        EXPECT_EQ(s.gravity, glm::vec3(1, 2, 3)) << c.json;
    }
}

TEST(PhysicsSettings, ShippedFileParses) {
    std::ifstream in(std::string(TRAPLINE_SOURCE_DIR) + "/assets/data/physics.json");
    ASSERT_TRUE(in.good());
    PhysicsSettings s;
    ASSERT_FALSE(PhysicsSettings::Parse(Json::parse(in), s));
    // Dead bodies must stay out of traps, the finish area and tap targets.
    for (const char* layer : {"Trap", "Finish", "Tap"}) {
        // An unknown name gives -1, so stop before it is used as a matrix index.
        ASSERT_GE(s.LayerByName(layer), 0) << layer;
        EXPECT_FALSE(s.matrix.Collides(s.LayerByName("DeadEnemy"), s.LayerByName(layer))) << layer;
        // Living enemies must still meet traps and the finish; for Tap either answer passes.
        EXPECT_TRUE(s.matrix.Collides(s.LayerByName("Enemy"), s.LayerByName(layer)) ||
                    std::string(layer) == "Tap");
    }
    // Pins the numbers too: renumbering a layer fails here even if the pairs above still hold.
    EXPECT_EQ(s.LayerByName("Enemy"), 6);
    EXPECT_EQ(s.LayerByName("DeadEnemy"), 12);
}

} // namespace
} // namespace tl
