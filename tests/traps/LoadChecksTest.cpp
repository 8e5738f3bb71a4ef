// What the loader refuses before a level starts: a catalogue, posts and trap cards that do not
// agree, a reference a component cannot work without, a rail without control points; and the
// registration mistakes the program refuses to start with. Small scenes made for each case.

#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "support/AllTypes.h"
#include "support/PostParts.h"
#include "support/TestEngine.h"
#include "traps/BezierCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace tl {
namespace {

// Feeds small JSON scenes to the real scene loader and looks for expected pieces of text in the
// error it returns, where an empty text means the scene loaded. The loading tests build a Checked,
// which owns an engine over an assets folder, and call its Load, which places the case's objects
// after a level manager. Cases that need different data files first build a PatchedAssets folder,
// which has to outlive the engine reading from it. The registration tests need no scene, and the
// last test goes past loading to run a frame and query a rail.
const std::filesystem::path ASSETS = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";

// A scratch assets folder that is the shipped one with `files` (name -> text) put in: every other
// entry links to the shipped file or folder, and only the folders on the way to a new file are made.
struct PatchedAssets {
    // Works in three steps: collect the folders that must be real, fill them with links to the
    // shipped entries, then write the new files. The names are relative to the assets folder and
    // use forward slashes.
    explicit PatchedAssets(const std::map<std::string, std::string>& files)
        : root(test::MakeTempFolder("patched-assets")) {
        namespace fs = std::filesystem;
        // The empty path stands for the assets root. Having it in the set from the start ends the
        // upward walk below, because the parent of a top-level folder such as "data" is the empty
        // path.
        std::set<fs::path> made{fs::path()};
        // Walks from the file's folder up to the first one already collected.
        // "prefabs/traps/spike.json" adds "prefabs/traps" and then "prefabs", and stops at the
        // root. Stopping early loses nothing, since a collected folder had its own parents added
        // in the same walk.
        for (const auto& [name, text] : files)
            for (fs::path folder = fs::path(name).parent_path(); !made.count(folder);
                 folder = folder.parent_path())
                made.insert(folder);
        for (const fs::path& folder : made) {
            fs::create_directories(root / folder);
            // Lists the shipped folder of the same name, and this iterator throws when there is
            // none. A new file can therefore only go into a folder the shipped assets already
            // have.
            for (const fs::directory_entry& e : fs::directory_iterator(ASSETS / folder)) {
                const fs::path name = folder / e.path().filename();
                // Both exclusions protect the shipped assets. If a folder in `made` or a replaced
                // file were linked, the write further down would follow the link and change the
                // shipped data. The names in `files` are compared in generic form so that the
                // separators match on every platform.
                if (!made.count(name) && !files.count(name.generic_string()))
                    fs::create_symlink(e.path(), root / name);
            }
        }
        // Runs after the linking, when the replaced names are still free, so each write creates a
        // plain file. The temporary stream closes at the end of its statement, which puts the text
        // on disk before an engine opens it.
        for (const auto& [name, text] : files)
            std::ofstream(root / name) << text;
    }
    // remove_all deletes a symbolic link itself and not what it points to, so the shipped files
    // survive. The error_code form is used because a destructor must not throw; a folder that
    // cannot be removed is left behind silently.
    ~PatchedAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

// Reads the file anew on each call, so callers get their own copy to change. A missing or
// malformed file makes the parse throw, which fails the calling test.
Json ShippedCatalogue() {
    std::ifstream in(ASSETS / "data/traps.json");
    return Json::parse(in);
}

// The shipped catalogue with `change` made to it, as text.
std::string ShippedCatalogueWith(const std::function<void(Json&)>& change) {
    Json catalogue = ShippedCatalogue();
    // The change touches only the copy in memory. The result reaches a loader by being passed as
    // file text to PatchedAssets.
    change(catalogue);
    return catalogue.dump();
}

// The number of shipped kinds, as text: the first index past the catalogue.
std::string ShippedKinds() {
    return std::to_string(ShippedCatalogue()["Traps"].size());
}

// One engine with one scene. The tests make a new one for each case, so objects from one load,
// whether it succeeded or stopped half-way, cannot affect the next.
struct Checked {
    explicit Checked(const std::filesystem::path& assets = ASSETS) : t(assets) {
        test::RegisterGameTypes();
        // The call returns an error when it fails, so a true value here is a failure. The path is
        // relative to the assets folder given to the engine; a patched folder provides it through
        // its link to the shipped file.
        EXPECT_FALSE(LoadPhysicsSettings(t.engine, "data/physics.json"));
    }
    // The loader's message for a scene of the level manager plus `objects`; "" when it loads.
    std::string Load(const std::string& objects) {
        // `objects` is pasted straight after the manager's object, so it must be empty or start
        // with a comma. The manager takes index 0, which is why the paths in the expected messages
        // begin at /objects/1.
        const std::string scene = R"({"objects": [{"name": "Level", "components": [{"type": "TrapsManager", )"
                                  R"("_sizeUpgradePreset": {"asset": "data/upgrades/size.json"}, )"
                                  R"("_postsCountPreset": {"asset": "data/posts_count.json"}}]})" +
                                  objects + "]}";
        // "check.json" is only the name the loader uses for this text in its messages; no such
        // file is read. It lets a case tell an error placed in the scene from one placed in a
        // prefab's own file.
        auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "check.json");
        return error ? error->Message() : "";
    }
    test::TestEngine t;
};

// A bare field without braces, to be pasted into a component. As it is a plain character pointer,
// a concatenation that uses it needs a std::string on its left.
constexpr const char* CATALOGUE = R"("_trapsPreset": {"asset": "data/traps.json"})";

TEST(LoadChecks, CataloguePostsAndCardsThatDisagreeStopTheLoad) {
    const std::string kinds = ShippedKinds();
    // A gun model whose every part is on its own object: only its kind and catalogue matter here.
    // It stands on the post "Odd" in every case.
    std::string parts = R"("_appearer": {"ref": "Odd/M"})";
    // Each of these references points to the one object "Odd/M", which also carries the component
    // types they need. With all of them resolved, the load gets as far as the catalogue checks
    // instead of stopping at a missing reference.
    for (const char* part : {"_effect", "_animator", "_lazerCollider", "_defaultModel1", "_defaultModel2",
                             "_defaultModel3", "_upgradedModel1", "_upgradedModel2", "_upgradedModel3",
                             "_upgradedEffectLeft", "_upgradedEffectRight", "_upgradedLazerCollider"})
        parts += std::string(", \"") + part + R"(": {"ref": "Odd/M"})";
    // Kind 2 is the only kind this model offers. A post holding just this model therefore lacks
    // kind 0, the one the message names, and a second copy on the same post makes kind 2 a
    // duplicate.
    const std::string model =
        std::string(R"({"name": "M", "components": [{"type": "LazerGunTrap", "_trapIndex": 2, )") +
        CATALOGUE + ", " + parts +
        R"(}, {"type": "ScaleController"}, {"type": "Animator"}, {"type": "ParticleEffect"}, {"type": "BoxCollider"}]})";
    // The post "Odd" with its own parts and `models`.
    const auto odd = [](const std::string& models) {
        // The post is parsed so that the shared helper can add its parts to it, then turned back
        // into text with the leading comma Load needs. The duplicate case expects the second model
        // at children/1, so the models must stay first among the children.
        Json post = Json::parse(R"({"name": "Odd", "components": [{"type": "TrapPost"}], "children": [)" +
                                models + "]}");
        test::AddPostParts(post);
        return ", " + post.dump();
    };
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> message; // parts of the message
    };
    // The limits come from the shipped catalogue, so adding a kind needs no edit here. With 12
    // kinds, for example, the card would ask for kind 12 and the message would have to give the
    // range as 0 to 11.
    const Case cases[] = {
        {"a card whose kind has no model on the posts",
         std::string(
             R"(, {"prefab": "prefabs/post.json"}, {"prefab": "prefabs/trap_card.json", "overrides": {"": {"TrapCard": {"_trapIndex": )") +
             kinds + "}}}}",
         {"trap_card.json: at /components/", "/_trapIndex",
          "0 to " + std::to_string(std::stoi(kinds) - 1) + " (it has " + kinds + " kinds)"}},
        {"a post missing a kind",
         odd(model),
         {"check.json: at /objects/1/components/0", "every catalogue kind on the post \"Odd\"",
          "kind 0 \"Baseball Bat\" has none"}},
        {"two models of one kind on a post",
         odd(model + ", " + model),
         {"at /objects/1/children/1/components/0/_trapIndex", "one model per kind", "\"Odd/M\" is kind 2"}},
        {"a model without the catalogue",
         R"(, {"prefab": "prefabs/post.json"}, {"prefab": "prefabs/trap_card.json", "overrides": {"": {"TrapCard": {"_trapsPreset": null}}}})",
         {"/_trapsPreset", "the trap catalogue"}},
    };
    for (const Case& c : cases) {
        Checked w;
        const std::string message = w.Load(c.objects);
        // The parts are looked for separately and in no fixed order, which leaves the wording
        // between them free. A scene that loads gives an empty message, in which none of them is
        // found, so the case fails.
        for (const std::string& part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
}

// The counterpart of the refusals above, run on the shipped files as they are. A kind added to the
// catalogue without a model on the post prefab makes this test fail.
TEST(LoadChecks, TheShippedPostAndCardPanelAgreeWithTheCatalogue) {
    Checked w;
    EXPECT_EQ(
        w.Load(R"(, {"prefab": "prefabs/post.json"}, {"name": "Canvas", "components": [{"type": "Canvas"}],
                          "children": [{"prefab": "prefabs/card_panel.json"}]})"),
        "");
}

TEST(LoadChecks, AMissingRequiredReferenceIsALoadErrorNamingTheField) {
    struct Case {
        const char* objects;
        const char* message;
    };
    // Each scene leaves out just the reference under test. The coil, for instance, gets its
    // `_appearer` and a ScaleController, so that the message names `_dischargeController` and not
    // an earlier gap.
    const Case cases[] = {
        // A coil that could never discharge.
        {R"(, {"name": "T", "components": [{"type": "TeslaTrap", "_appearer": {"ref": "T"}},
              {"type": "ScaleController"}]})",
         "check.json: at /objects/1/components/0/_dischargeController: expected a reference that resolves "
         "(TeslaTrap cannot work without _dischargeController)"},
        // Set to nothing explicitly is as missing as not set.
        {R"(, {"name": "R", "components": [{"type": "LazersController", "_trap": null}]})",
         "at /objects/1/components/0/_trap: expected a reference that resolves"},
        // A pool with nothing to copy once its objects are all in use.
        {R"(, {"name": "P", "components": [{"type": "EffectPool"}]})",
         "check.json: at /objects/1/components/0/_template: expected a reference that resolves "
         "(EffectPool cannot work without _template)"},
        // In a prefab the error names the prefab file: here a model whose saw lost its blade.
        {R"(, {"prefab": "prefabs/post.json", "overrides": {"Saw": {"SawTrap": {"_sawBlade": null}}}})",
         "_sawBlade: expected a reference that resolves (SawTrap cannot work without _sawBlade)"},
    };
    for (const Case& c : cases) {
        Checked w;
        const std::string message = w.Load(c.objects);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Data that used to be skipped at play time (a slot past the materials, a negative delay, a
// reference left out) now stops the load, naming the file, the JSON path and what was expected.
TEST(LoadChecks, BrokenDataOnceSkippedNowFailsTheLoadAtItsPlace) {
    const std::string kinds = ShippedKinds();
    struct Case {
        const char* what;
        const char* objects;
        std::vector<std::string> message;           // parts of the message
        // The empty default lets most cases leave this out, and such cases load from the shipped
        // folder itself.
        std::map<std::string, std::string> files{}; // put into the shipped assets for this case
    };
    // Where the fault is found decides the place expected. A number outside its field's fixed
    // range is reported at the override in check.json, while an emptied reference or a slot past
    // the materials is reported at the component in the prefab's file. An override key of "" means
    // the prefab's root object, which gives the double slash in paths such as
    // "overrides//TrapPost".
    const Case cases[] = {
        {"a kind whose model names no file",
         R"(, {"prefab": "prefabs/post.json"})",
         {"data/traps.json: at /Traps/7/Model: no such file \"prefabs/traps/sawblade.json\""},
         {{"data/traps.json",
           ShippedCatalogueWith([](Json& c) { c["Traps"][7]["Model"] = "prefabs/traps/sawblade.json"; })}}},
        {"a kind in the catalogue that the post has no model of",
         R"(, {"prefab": "prefabs/post.json"})",
         {"prefabs/post.json: at /components/", "a model of every catalogue kind on the post \"Post\"",
          "kind " + kinds + " \"Spike\" has none",
          "the catalogue names its model \"prefabs/traps/spike.json\": run tools/regen"},
         {{"data/traps.json", ShippedCatalogueWith([](Json& c) {
               // The new entry goes to the end, so its index equals the old number of kinds, which
               // is what `kinds` holds. Its model file has to be added as well, or the load would
               // stop at "no such file", as in the case before, and never compare the post with
               // the catalogue.
               c["Traps"].push_back(
                   {{"Name", "Spike"}, {"Model", "prefabs/traps/spike.json"}, {"UnlockLevel", 100}});
           })},
          {"prefabs/traps/spike.json", R"({"name": "Spike"})"}}},
        {"a missing required reference",
         R"(, {"name": "P", "components": [{"type": "PostPulsator"}]})",
         {"check.json: at /objects/1/components/0/_pulsatingModel: expected a reference that resolves "
          "(PostPulsator cannot work without _pulsatingModel)"}},
        {"a required reference an override empties",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"Superman": {"SupermanTrap": {"_renderer": null}}}})",
         {"prefabs/traps/superman.json: at /components/1/_renderer: expected a reference that resolves "
          "(SupermanTrap cannot work without _renderer)"}},
        {"a post without its column",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"": {"TrapPost": {"_post": null}}}})",
         {"prefabs/post.json: at /components/1/_post: expected a reference that resolves "
          "(TrapPost cannot work without _post)"}},
        {"a gun model without its beam",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"LazerGun": {"LazerGunTrap": {"_effect": null}}}})",
         {"prefabs/traps/lazer_gun.json: at /components/1/_effect: expected a reference that resolves "
          "(LazerGunTrap cannot work without _effect)"}},
        {"a stickman without its agent",
         R"(, {"prefab": "prefabs/stickman.json", "overrides": {"": {"Enemy": {"_navMesh": null}}}})",
         {"prefabs/stickman.json: at /components/6/_navMesh: expected a reference that resolves "
          "(Enemy cannot work without _navMesh)"}},
        {"wave progress without its bars",
         R"(, {"name": "W", "components": [{"type": "WaveProgress"}]})",
         {"check.json: at /objects/1/components/0/_waveBarAppearer: expected a reference that resolves "
          "(WaveProgress cannot work without _waveBarAppearer)"}},
        {"the feedback placed without the level's shredder point",
         R"(, {"prefab": "prefabs/feedback.json"})",
         {"prefabs/feedback.json: at /components/1/_shredderPoint: expected a reference that resolves "
          "(FeedbackEffects cannot work without _shredderPoint)"}},
        {"an eye slot past the renderer's materials",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"Superman": {"SupermanTrap": {"_eyesMaterialIndex": 7}}}})",
         {"prefabs/traps/superman.json: at /components/1/_eyesMaterialIndex: expected a material slot of "
          "\"Post/Superman/Body/Head/Eyes\" (it has 1)",
          "(it has "}},
        {"a post material slot past the post's materials",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"": {"TrapPost": {"_linePostMaterialIndex": 5}}}})",
         {"prefabs/post.json: at /components/", "/_linePostMaterialIndex: expected a material slot of \"",
          "(it has "}},
        {"a negative material slot",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"": {"TrapPost": {"_mainPostMaterialIndex": -1}}}})",
         {"check.json: at /objects/1/overrides//TrapPost/_mainPostMaterialIndex: expected a whole number of "
          "at "
          "least 0 (got -1)"}},
        {"a negative delay",
         R"(, {"name": "M", "components": [{"type": "EnemyHalfBody", "_alphaDelay": -0.5}]})",
         {"check.json: at /objects/1/components/0/_alphaDelay: expected a number of at least 0 (got -0.5)"}},
        {"a negative chain length",
         R"(, {"prefab": "prefabs/post.json", "overrides": {"Tesla": {"TeslaTrap": {"_chainLength": -1}}}})",
         {"check.json: at /objects/1/overrides/Tesla/TeslaTrap/_chainLength: expected a whole number of at "
          "least 0 (got -1)"}},
        {"an alpha above one",
         R"(, {"name": "F", "components": [{"type": "FeedbackEffects", "_flashAlpha": 1.5}]})",
         {"check.json: at /objects/1/components/0/_flashAlpha: expected a number from 0 to 1 (got 1.5)"}},
        {"a screen's prefab instanced without the scene's part it needs",
         R"(, {"prefab": "prefabs/tutorial.json"})",
         {"prefabs/tutorial.json: at /components/1/_cardPanel: expected a reference that resolves "
          "(Tutorial cannot work without _cardPanel)"}},
        {"a card that lost its line",
         R"(, {"prefab": "prefabs/trap_card.json", "overrides": {"": {"TrapCard": {"_descriptionText": null}}}})",
         {"prefabs/trap_card.json: at /components/2/_descriptionText: expected a reference that resolves "
          "(TrapCard cannot work without _descriptionText)"}},
        {"a menu element without its appear controller",
         R"(, {"name": "M", "components": [{"type": "MenuController", "_menuElements": [{"_appearDelay": 0.1}]}]})",
         {"check.json: at /objects/1/components/0/_menuElements/0/_appearController: expected a reference "
          "that "
          "resolves (a menu element cannot appear without its controller)"}},
        {"an appearer left out of an element's list",
         R"(, {"name": "E", "components": [{"type": "ScaleController"}, {"type": "UIElement", "_appearers": [{"ref": "E"}, null]}]})",
         {"check.json: at /objects/1/components/1/_appearers/1: expected a reference that resolves (an "
          "element "
          "shows and hides through each appearer it lists)"}},
        {"an offer's fade share above one",
         R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"prefab": "prefabs/card_panel.json", "overrides": {"": {"CardsSelectorMenu": {"_delayRatio": 1.5}}}}]})",
         {"check.json: at /objects/1/children/0/overrides//CardsSelectorMenu/_delayRatio: expected a number "
          "from 0 "
          "to 1 (got 1.5)"}},
        {"an enemy layer past the last layer",
         R"(, {"prefab": "prefabs/stickman.json", "overrides": {"": {"Enemy": {"_deadEnemyLayerIndex": 32}}}})",
         {"_deadEnemyLayerIndex: expected a whole number from 0 to 31 (got 32)"}},
    };
    for (const Case& c : cases) {
        // Set before the engine is built, so that a failure inside Checked's constructor also
        // names the case.
        SCOPED_TRACE(c.what);
        // Declared before `w` so that it is destroyed after it: the folder must stay on disk for
        // as long as the engine may read from it.
        const PatchedAssets assets(c.files);
        Checked w(c.files.empty() ? ASSETS : assets.root);
        const std::string message = w.Load(c.objects);
        for (const std::string& part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST(LoadChecks, TimingsAndReachesOutsideTheirRangesStopTheLoad) {
    // The expected text starts at the field's name, so these cases pin down the range and the
    // value reported but not the path in front of them.
    struct Case {
        const char* objects;
        const char* message;
    };
    // Set on the shipped post's models, so each error names the field where the designer put it.
    const Case cases[] = {
        {R"(, {"prefab": "prefabs/post.json", "overrides": {"Hammer": {"HammerTrap": {"_normalizedHitTime": 1.5}}}})",
         "_normalizedHitTime: expected a number from 0 to 1 (got 1.5)"},
        {R"(, {"prefab": "prefabs/post.json", "overrides": {"Glove": {"GloveTrap": {"_punchDuration": -0.5}}}})",
         "_punchDuration: expected a number of at least 0 (got -0.5)"},
        {R"(, {"prefab": "prefabs/post.json", "overrides": {"Tesla": {"TeslaTrap": {"_chainRadius": -2}}}})",
         "_chainRadius: expected a number of at least 0 (got -2)"},
    };
    for (const Case& c : cases) {
        Checked w;
        const std::string message = w.Load(c.objects);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(LoadChecks, ARailWithoutControlPointsOrSegmentsIsRefused) {
    struct Case {
        const char* objects;
        const char* message;
    };
    // The first rail has no child points, so the error names the component as a whole. The second
    // has one point to satisfy that check, which lets the load reach the segment count of 0 and
    // report that field.
    const Case cases[] = {
        {R"(, {"name": "Rail", "components": [{"type": "BezierCurve"}]})",
         "at /objects/1/components/0: expected a rail with at least one control point"},
        {R"(, {"name": "Rail", "components": [{"type": "BezierCurve", "_bezierSegmentsCount": 0}],
               "children": [{"name": "P", "components": [{"type": "BezierPoint"}]}]})",
         "at /objects/1/components/0/_bezierSegmentsCount: expected at least one curve segment"},
    };
    for (const Case& c : cases) {
        Checked w;
        const std::string message = w.Load(c.objects);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Empty components that serve only as a base and derived pair for the registry test below.
struct BaseThing : Component {};
struct DerivedThing : BaseThing {};

TEST(TypeRegistration, ATypeRegisteredTwiceOrBeforeItsBaseIsAStartUpError) {
    // A registry of its own keeps these deliberate mistakes out of the global one, whose errors
    // the next test expects to be empty.
    TypeRegistry registry;
    // The base is not known yet, which gives the first error. The first Add of BaseThing below is
    // accepted although it comes late, and the second gives the other error, so the list follows
    // the order of the calls.
    registry.Add<DerivedThing, BaseThing>("DerivedThing");
    registry.Add<BaseThing>("BaseThing");
    registry.Add<BaseThing>("BaseThing");
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(registry.Errors().size(), 2u);
    EXPECT_EQ(registry.Errors()[0], "DerivedThing is registered before its base");
    EXPECT_EQ(registry.Errors()[1], "BaseThing is registered twice");
}

TEST(TypeRegistration, TheProgramsListRegistersEveryTypeOnceAfterItsBase) {
    test::RegisterGameTypes();
    test::RegisterGameTypes(); // the list runs once however often it is asked for
    // Reports each error as its own failure, so one run shows all the mistakes in the list.
    for (const std::string& e : TypeRegistry::Global().Errors())
        ADD_FAILURE() << e;
}

// The rail's sampling: two control points and 30 segments give 31 samples on the line between
// them; steps address them, and only a step past the end falls through (with its warning).
TEST(Rails, StepsAddressTheSampledPath) {
    Checked w;
    // The scene sets no segment count, so the 31 samples expected below rest on the component's
    // default of 30. Stopping here on a load error matters, because the lookup of "Rail" is
    // dereferenced without a check.
    ASSERT_EQ(w.Load(R"(, {"name": "Rail", "components": [{"type": "BezierCurve"}], "children": [
        {"name": "A", "components": [{"type": "BezierPoint"}]},
        {"name": "B", "position": [30, 0, 0], "components": [{"type": "BezierPoint"}]}]})"),
              "");
    w.t.Frames(1);
    const BezierCurve& rail = *w.t.scene().FindObject("Rail")->Get<BezierCurve>();
    // Must hold before the next line, since back() on an empty path is undefined.
    ASSERT_EQ(rail.Path().size(), 31u);
    EXPECT_EQ(rail.Path().back().Position, glm::vec3(30, 0, 0));
    struct Case {
        float step;
        float x;
        int fallThroughs;
    };
    // The samples lie 1 apart in x, so step 0.5 is sample 15, and 0.51 is 0.51 x 30 = 15.3, a
    // point between samples 15 and 16. A negative step gives the start and 1.0 the last sample,
    // both without a fall-through; 1.2 also gives the end but counts as one.
    const Case cases[] = {{0.0f, 0.0f, 0},  {0.5f, 15.0f, 0}, {0.51f, 15.3f, 0},
                          {-0.3f, 0.0f, 0}, {1.0f, 30.0f, 0}, {1.2f, 30.0f, 1}};
    for (const Case& c : cases) {
        // The rail keeps one running count across all the cases, so only the difference around a
        // single query can be compared.
        const int before = rail.FallThroughs();
        EXPECT_NEAR(rail.GetPositionByStep(c.step).x, c.x, 1e-4f) << c.step;
        EXPECT_EQ(rail.FallThroughs() - before, c.fallThroughs) << c.step;
    }
}

} // namespace
} // namespace tl
