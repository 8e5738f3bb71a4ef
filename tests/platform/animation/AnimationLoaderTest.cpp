/*
 * Checks what AnimationLoader makes of good clip and controller JSON and how exactly it explains
 * what it refuses. Two tables of broken documents are parsed in memory and passed to LoadClip and
 * LoadController, and each error must name the file, the JSON pointer and the rule that was
 * broken. The other tests load inline JSON or fixture files to check defaults, the pose layout
 * shared by a controller's clips, and which file gets the blame when one refers to another. The
 * tests need no scene or engine, only the fixture folder.
 */
#include "platform/animation/AnimationLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tl {
namespace {

// Ends in a slash so that tests can append a bare file name. Error paths are compared with strings
// built from it, so the loader has to report files in this same spelling.
const std::string FIXTURES = std::string(TRAPLINE_FIXTURES) + "/animation/";

// One refused document, used for clips and controllers alike. The path must match exactly, and an
// empty one means the document's root, while expected need only occur somewhere in the loader's
// text.
struct ErrorCase {
    const char* json;
    const char* path;     // expected JSON pointer of the error
    const char* expected; // part of what the loader says it expected
};

TEST(AnimationLoader, ClipErrorsNameThePathAndWhatWasExpected) {
    // A pointer goes as deep as the fault can be pinned down. In the scale case
    // /tracks/0/scale/1/0 is the time of the second key, 0.2, which follows 0.5. A missing field
    // is named as if it were there, as with /name. The event at 1e-30 has no length field to
    // blame, so the too short length derived from it is reported at the root. The argument
    // 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits.
    const ErrorCase cases[] = {
        {R"([1, 2])", "", "an object"},
        {R"({"length": 1})", "/name", "a string"},
        {R"({"name": "A", "lenght": 1})", "/lenght", "no such field"},
        {R"({"name": "A", "length": -1})", "/length", "length >= 0"},
        {R"({"name": "A", "frameRate": 0})", "/frameRate", "frame rate > 0"},
        {R"({"name": "A", "loop": 1})", "/loop", "true or false"},
        {R"({"name": "A", "tracks": {}})", "/tracks", "an array"},
        {R"({"name": "A", "tracks": [{"path": "B", "position": [[0, 1, 2]]}]})", "/tracks/0/position/0",
         "[time, x, y, z]"},
        {R"({"name": "A", "tracks": [{"rotation": [[0, 1, 2, "x"]]}]})", "/tracks/0/rotation/0",
         "of numbers"},
        {R"({"name": "A", "tracks": [{"scale": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]})", "/tracks/0/scale/1/0",
         "ascending"},
        {R"({"name": "A", "tracks": [{"position": [[-0.1, 0, 0, 0]]}]})", "/tracks/0/position/0/0", ">= 0"},
        {R"({"name": "A", "tracks": [{"active": [[0, 1]]}]})", "/tracks/0/active/0", "[time, true|false]"},
        {R"({"name": "A", "tracks": [{"path": "B"}, {"path": "B"}]})", "/tracks/1/path", "no other track"},
        {R"({"name": "A", "length": 1, "tracks": [{"position": [[2, 0, 0, 0]]}]})", "/tracks/0",
         "within the clip length"},
        {R"({"name": "A", "events": [{"time": 0.1}]})", "/events/0/method", "a string"},
        {R"({"name": "A", "length": 1, "events": [{"time": 1.5, "method": "M"}]})", "/events/0/time",
         "within [0"},
        {R"({"name": "A", "events": [{"time": 0, "method": "M", "arg": [1]}]})", "/events/0/arg",
         "number or a string"},
        // Numbers a float cannot hold: they would make animation time and poses NaN.
        {R"({"name": "A", "length": 1e308})", "/length", "float range"},
        // A clip this short would loop thousands of times in one frame.
        {R"({"name": "A", "length": 1e-30})", "/length", "from 0.001 to 3600"},
        {R"({"name": "A", "length": 1e6})", "/length", "from 0.001 to 3600"},
        {R"({"name": "A", "events": [{"time": 1e-30, "method": "M"}]})", "", "at least 0.001 s"},
        {R"({"name": "A", "tracks": [{"position": [[0, 3.5e38, 0, 0]]}]})", "/tracks/0/position/0/1",
         "float range"},
        {R"({"name": "A", "tracks": [{"active": [[1e39, true]]}]})", "/tracks/0/active/0/0", "float range"},
        {R"({"name": "A", "events": [{"time": 0, "method": "M", "arg": 1e39}]})", "/events/0/arg",
         "float range"},
        {R"({"name": "A", "events": [{"time": 0, "method": "M", "arg": 4294967297}]})", "/events/0/arg",
         "a whole number from"},
    };
    for (const ErrorCase& c : cases) {
        // The document is already parsed, so the file name serves here as the label that the error
        // must carry back.
        const auto result = AnimationLoader::LoadClip(Json::parse(c.json), "clips/a.json");
        // Ends the whole test at the first document that is wrongly accepted, since the checks
        // below need an error to look at.
        ASSERT_FALSE(result.Ok()) << c.json;
        EXPECT_EQ(result.error.file, "clips/a.json");
        EXPECT_EQ(result.error.path, c.path) << c.json;
        EXPECT_NE(result.error.expected.find(c.expected), std::string::npos)
            << c.json << " -> " << result.error.Message();
    }
}

TEST(AnimationLoader, ControllerErrorsNameThePathAndWhatWasExpected) {
    // An inline clip's own error gets the clip's place in front, so /tracks becomes
    // /clips/0/tracks. What a condition may hold depends on its parameter's type: a trigger takes
    // no value, a bool needs true or false, a float allows only > and <, and an int also allows ==
    // and != but no fractions. The speed 3e38 fits in a float, so it is the range of -100 to 100
    // that refuses it.
    const ErrorCase cases[] = {
        {R"({"states": []})", "/states", "at least one state"},
        {R"({"states": [{"name": "A"}], "extra": 1})", "/extra", "no such field"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "/states/0/clip", "the name of a clip"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "no other state"},
        {R"({"states": [{"name": "A"}], "entry": "B"})", "/entry", "the name of a state"},
        {R"({"clips": ["a.json"], "states": [{"name": "A"}]})", "/clips/0", "an inline clip"},
        {R"({"clips": [{"name": "C"}, {"name": "C"}], "states": [{"name": "A"}]})", "/clips/1",
         "no other clip"},
        {R"({"clips": [{"name": "C", "tracks": 3}], "states": [{"name": "A"}]})", "/clips/0/tracks",
         "an array"},
        {R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "A"}]})",
         "/parameters/0/type", "trigger, bool, float, int"},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "/parameters/0/default", "an integer"},
        {R"({"parameters": [{"name": "p", "type": "bool"}, {"name": "p", "type": "int"}], "states": [{"name": "A"}]})",
         "/parameters/1/name", "no other parameter"},
        {R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A", "speedParameter": "p"}]})",
         "/states/0/speedParameter", "float parameter"},
        {R"({"states": [{"name": "A", "speed": 3e38}]})", "/states/0/speed", "from -100 to 100"},
        {R"({"states": [{"name": "A", "speed": -101}]})", "/states/0/speed", "from -100 to 100"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})", "/states/0/transitions/0/to",
         "the name of a state"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "duration": -1}]}]})",
         "/states/0/transitions/0/duration", ">= 0"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "canTransitionToSelf": true}]}]})",
         "/states/0/transitions/0/canTransitionToSelf", "only on anyState"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"param": "q"}]}]})",
         "/anyState/0/conditions/0/param", "the name of a parameter"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "t", "value": true}]}]})",
         "/anyState/0/conditions/0/value", "no value for a trigger"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "b"}]}]})",
         "/anyState/0/conditions/0/value", "true or false"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "f", "op": "==", "value": 1}]}]})",
         "/anyState/0/conditions/0/op", "\">\" or \"<\""},
        {R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "i", "op": ">=", "value": 1}]}]})",
         "/anyState/0/conditions/0/op", "==, !=, >, <"},
        {R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "i", "value": 0.5}]}]})",
         "/anyState/0/conditions/0/value", "an integer"},
    };
    for (const ErrorCase& c : cases) {
        // With the empty last argument a clip given as a file name is refused, which is why the
        // a.json case expects an inline clip. Loading such files is left to LoadControllerFile,
        // tested below.
        const auto result = AnimationLoader::LoadController(Json::parse(c.json), "ctl.json", {});
        ASSERT_FALSE(result.Ok()) << c.json;
        EXPECT_EQ(result.error.file, "ctl.json");
        EXPECT_EQ(result.error.path, c.path) << c.json;
        EXPECT_NE(result.error.expected.find(c.expected), std::string::npos)
            << c.json << " -> " << result.error.Message();
    }
}

TEST(AnimationLoader, ControllerFileResolvesClipFilesBesideIt) {
    const auto result = AnimationLoader::LoadControllerFile(FIXTURES + "walker.controller.json");
    // Has to stop the test on failure, because the next line dereferences the loaded value.
    ASSERT_TRUE(result.Ok()) << result.error.Message();
    const AnimatorController& c = *result.value;
    EXPECT_EQ(c.Name(), "Walker");
    ASSERT_EQ(c.Clips().size(), 3u);
    EXPECT_EQ(c.Clips()[1]->Name(), "Run");
    EXPECT_TRUE(c.Clips()[1]->Looping());
    // Compared through a lookup by name, so the test does not depend on where Idle stands among
    // the states.
    EXPECT_EQ(c.EntryState(), c.FindState("Idle"));
    EXPECT_EQ(c.AnyStateTransitions().size(), 1u);

    // Pose layout: every animated path once, with the union of channels animated on it.
    ASSERT_EQ(c.NodePaths().size(), 2u);
    EXPECT_EQ(c.NodePaths()[0], "Body");
    EXPECT_EQ(c.NodePaths()[1], "Body/Arm.L");
    // The channels are bit flags joined over the clips, so a node needs room for position and
    // active even if no single clip animates both.
    EXPECT_EQ(c.NodeChannels()[0], CHANNEL_POSITION | CHANNEL_ACTIVE);
    EXPECT_EQ(c.NodeChannels()[1], CHANNEL_ROTATION);

    const auto& events = c.Clips()[2]->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].argType, AnimationEventArgType::String);
    EXPECT_EQ(events[0].stringArg, "shredded");
    // The argument's type follows from how the JSON value is written: text gives String, and the
    // fraction 0.5 in the next test gives Float.
    EXPECT_EQ(c.Clips()[1]->Events()[0].argType, AnimationEventArgType::Int);
}

TEST(AnimationLoader, ClipLengthDefaultsToTheLastKeyOrEvent) {
    const auto result = AnimationLoader::LoadClip(Json::parse(R"({"name": "A",
        "tracks": [{"position": [[0, 0, 0, 0], [0.75, 1, 0, 0]]}], "events": [{"time": 0.5, "method": "M", "arg": 0.5}]})"),
                                                  "a.json");
    ASSERT_TRUE(result.Ok()) << result.error.Message();
    EXPECT_FLOAT_EQ(result.value->Length(), 0.75f);
    EXPECT_FLOAT_EQ(result.value->FrameRate(), 30.0f);
    EXPECT_EQ(result.value->Events()[0].argType, AnimationEventArgType::Float);
}

TEST(AnimationLoader, FileProblemsNameTheFileThatHasThem) {
    struct Case {
        std::string file;
        std::string errorFile;
        const char* expected;
    };
    // In the first case the controller file itself can be read but names a clip that is not there,
    // so the error must carry the clip's path and not the controller's.
    const Case cases[] = {
        {"missing-clip.controller.json", FIXTURES + "no-such.clip.json", "a readable file"},
        {"broken.clip.json", FIXTURES + "broken.clip.json", "valid JSON ("},
        {"nothing-here.json", FIXTURES + "nothing-here.json", "a readable file"},
    };
    for (const Case& c : cases) {
        // The file name picks the loader, and the dot before clip matters: broken.clip.json goes
        // to LoadClipFile, while missing-clip.controller.json has a hyphen there and goes to
        // LoadControllerFile, as does nothing-here.json.
        const bool isClip = c.file.find(".clip.") != std::string::npos;
        const LoadError error = isClip ? AnimationLoader::LoadClipFile(FIXTURES + c.file).error
                                       : AnimationLoader::LoadControllerFile(FIXTURES + c.file).error;
        EXPECT_EQ(error.file, c.errorFile) << c.file;
        EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Message();
    }
}

} // namespace
} // namespace tl
