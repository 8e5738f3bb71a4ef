// Scenes, prefabs and assets from JSON: fields of every kind, references, overrides, callback
// lists, clones, and the errors a bad file gives (file, JSON path, what was expected).

#include "platform/scene/AssetCache.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tl {

enum class Mood { Calm = 0, Angry = 1 };
// These strings are the spellings a scene file uses for the enum: "_mood": "Angry" gives
// Mood::Angry. The bad enum case below expects an unlisted name to be refused with "Calm" in the
// message, so a renamed entry has to be changed there too.
template <> struct EnumNames<Mood> {
    static constexpr std::array<std::pair<const char*, Mood>, 2> values{
        {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}};
};

namespace {

// An asset type rather than a component: the fixture does not register it, and scenes reach it
// through AssetRef<Tuning>. Min(1) applies to count and Range(0, 10) to each element of delays, so
// [1, 11] fails at /delays/1 and not at /delays.
struct Tuning {
    int count = 0;
    std::vector<float> delays;
    static void Reflect(TypeBuilder<Tuning>& t) {
        t.Field("count", &Tuning::count).Min(1).Field("delays", &Tuning::delays).Range(0, 10);
    }
};

// Receives the callbacks of Widget::_onDone. The strings given to Method are what a file writes
// under "method", and the two signatures cover an entry without "arg" and one with it. The members
// record what arrived.
struct Target : Component {
    int calls = 0;
    float lastArg = 0;
    void Ping() { ++calls; }
    void PingWith(float v) { lastArg = v; }
    static void Reflect(TypeBuilder<Target>& t) {
        t.Method("Ping", &Target::Ping).Method("PingWith", &Target::PingWith);
    }
};

// Holds one field for each kind of value the loader reads. The strings given to Field are the JSON
// keys, and a key that is not listed there is an error, as "_sped" shows below.
struct Widget : Component {
    float _speed = 10.0f; // constructor default stays when the file leaves it out
    int _count = 0;
    bool _flag = false;
    std::string _label;
    glm::vec3 _offset{0.0f};
    Color _tint{1, 1, 1, 1};
    Mood _mood = Mood::Calm;
    LayerMask _mask;
    EasingCurve _curve;
    Ref<SceneObject> _other;
    Ref<Target> _target;
    std::vector<Ref<SceneObject>> _list;
    CallbackList _onDone;
    AssetRef<Tuning> _tuning;
    static void Reflect(TypeBuilder<Widget>& t) {
        // Greater(0) belongs to the field named just before it, so it has to stay directly after
        // "_speed". The bound itself is excluded: 0 is refused as well as -2.
        t.Field("_speed", &Widget::_speed)
            .Greater(0)
            .Field("_count", &Widget::_count)
            .Field("_flag", &Widget::_flag)
            .Field("_label", &Widget::_label)
            .Field("_offset", &Widget::_offset)
            .Field("_tint", &Widget::_tint)
            .Field("_mood", &Widget::_mood)
            .Field("_mask", &Widget::_mask)
            .Field("_curve", &Widget::_curve)
            .Field("_other", &Widget::_other)
            .Field("_target", &Widget::_target)
            .Field("_list", &Widget::_list)
            .Field("_onDone", &Widget::_onDone)
            .Field("_tuning", &Widget::_tuning);
    }
};

struct LoaderTest : ::testing::Test {
    // The body runs after the members are built, so the folder and the engine already exist here.
    // GoogleTest makes a new fixture for each test, so in a run of several tests the same two
    // names are added to the global registry again.
    LoaderTest() {
        TypeRegistry::Global().Add<Target>("Target");
        TypeRegistry::Global().Add<Widget>("Widget");
        Write("data/tuning.json", R"({"count": 3, "delays": [0.5, 1]})");
        // The reference "Part" is written relative to the prefab's own root. The prefab and clone
        // tests depend on that, on _speed being 2, and on the child carrying this name.
        Write("prefabs/thing.json", R"({
            "name": "Thing",
            "components": [{"type": "Widget", "_speed": 2, "_other": {"ref": "Part"}}],
            "children": [{"name": "Part", "components": [{"type": "Target"}]}]
        })");
    }
    // Paths are relative to the assets folder, whose subfolders are created first because ofstream
    // does not create them. The unnamed stream closes at the end of its statement, so the text is
    // on disk before a load reads it.
    void Write(const std::string& name, const std::string& text) {
        auto path = assets / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Overwrites the same scene file on every call, which is why the error table can expect
    // "scenes/s.json" throughout. An empty result means success; a value is the error.
    std::optional<LoadError> Load(const std::string& text) {
        Write("scenes/s.json", text);
        return SceneLoader(t.scene(), t.engine.Assets()).LoadScene("scenes/s.json");
    }

    // Has to stay declared before the engine, which is constructed from this path; members are
    // initialised in order of declaration.
    std::filesystem::path assets = test::MakeTempFolder("assets");
    test::TestEngine t{assets};
};

TEST_F(LoaderTest, ReadsEveryFieldKindAndResolvesReferences) {
    // A comes first in the file but refers to B and B/C, which come later, so references can only
    // be resolved once the objects exist. B is inactive, which must not keep its child C from
    // being found or from receiving callbacks.
    auto error = Load(R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 6,
         "components": [{"type": "Widget", "_count": 4, "_flag": true, "_label": "hi", "_offset": [1, 0, 0],
                         "_tint": "#ff000080", "_mood": "Angry", "_mask": [0, 6], "_curve": "linear",
                         "_other": {"ref": "B/C"}, "_target": {"ref": "B/C"}, "_list": [{"ref": "B"}, null],
                         "_onDone": [{"target": {"ref": "B/C"}, "component": "Target", "method": "Ping"},
                                     {"target": {"ref": "B/C"}, "component": "Target", "method": "PingWith", "arg": 2.5}],
                         "_tuning": {"asset": "data/tuning.json"}}]},
        {"name": "B", "active": false, "children": [{"name": "C", "components": [{"type": "Target"}]}]}
    ]})");
    // The message is evaluated only when the assertion fails, which is exactly when the optional
    // holds an error to read.
    ASSERT_FALSE(error) << error->Message();
    SceneObject* a = t.scene().FindObject("A");
    ASSERT_NE(a, nullptr);
    Widget* w = a->Get<Widget>();
    ASSERT_NE(w, nullptr);
    // The scene leaves _speed out, so the value from the member initialiser has to survive
    // loading.
    EXPECT_EQ(w->_speed, 10.0f);
    EXPECT_EQ(w->_count, 4);
    EXPECT_TRUE(w->_flag);
    EXPECT_EQ(w->_label, "hi");
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(w->_tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(w->_mood, Mood::Angry);
    // The mask is written as a list of layer numbers, each setting its own bit: [0, 6] gives 1 +
    // 64 = 65.
    EXPECT_EQ(w->_mask.bits, (1u << 0) | (1u << 6));
    EXPECT_NEAR(w->_curve.Evaluate(0.25f), 0.25f, 1e-5f);
    EXPECT_EQ(a->Layer(), 6);
    // Rotation is given in degrees, and a turn of 90 about the y axis brings the forward direction
    // onto +x.
    EXPECT_NEAR(a->GetTransform().Forward().x, 1.0f, 1e-5f);
    SceneObject* c = t.scene().FindObject("B/C");
    EXPECT_EQ(w->_other.Get(), c);
    EXPECT_EQ(w->_target.Get(), c->Get<Target>());
    // A null in the list is kept as an empty reference instead of being dropped, so the entries
    // after it would keep their index.
    ASSERT_EQ(w->_list.size(), 2u);
    EXPECT_EQ(w->_list[1].Get(), nullptr);
    // One call runs both entries: Ping raises calls to 1, and PingWith receives the 2.5 stored in
    // the file as its argument.
    w->_onDone.Invoke();
    EXPECT_EQ(c->Get<Target>()->calls, 1);
    EXPECT_EQ(c->Get<Target>()->lastArg, 2.5f);
    // Stops the test here if the asset is not set, since the next lines go through the reference.
    ASSERT_TRUE(w->_tuning);
    EXPECT_EQ(w->_tuning->count, 3);
    EXPECT_EQ(w->_tuning->delays, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(LoaderTest, PrefabInstancesResolveInsideThemselvesAndTakeOverrides) {
    // Override keys are object paths inside the prefab: "" is its root and "Part" the child. Below
    // a path, a component type leads to that component's fields, while a key such as "active" sets
    // the object itself.
    auto error = Load(R"({"objects": [
        {"prefab": "prefabs/thing.json", "name": "One", "position": [5, 0, 0]},
        {"prefab": "prefabs/thing.json", "name": "Two", "overrides": {"": {"Widget": {"_speed": 7}}, "Part": {"active": false}}}
    ]})");
    ASSERT_FALSE(error) << error->Message();
    Widget* one = t.scene().FindObject("One")->Get<Widget>();
    Widget* two = t.scene().FindObject("Two")->Get<Widget>();
    // One keeps the prefab's 2 although Two overrides the same field, so an override must change
    // its own instance and not the shared prefab data.
    EXPECT_EQ(one->_speed, 2.0f);
    EXPECT_EQ(two->_speed, 7.0f);
    // Both instances carry the same written reference, "Part", yet each has to find its own child.
    // Resolving it from the scene root, or sharing one result, would break one of these two
    // checks.
    EXPECT_EQ(one->_other.Get(), t.scene().FindObject("One/Part"));
    EXPECT_EQ(two->_other.Get(), t.scene().FindObject("Two/Part"));
    EXPECT_FALSE(t.scene().FindObject("Two/Part")->ActiveSelf());
    EXPECT_EQ(t.scene().FindObject("One")->GetTransform().Position().x, 5.0f);
}

TEST_F(LoaderTest, CloneCopiesFieldsAndRepointsInternalReferences) {
    // The instance gives no name, so it takes "Thing" from the prefab, which the lookup below
    // relies on.
    ASSERT_FALSE(Load(R"({"objects": [{"prefab": "prefabs/thing.json"}, {"name": "Pool"}]})"));
    SceneObject* original = t.scene().FindObject("Thing");
    SceneObject* copy = t.scene().Clone(*original, t.scene().FindObject("Pool"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get<Widget>()->_speed, 2.0f);
    // The two checks work together: this one ties the copied reference to the child under the
    // copy, and the next shows that this child is a different object from the original's.
    EXPECT_EQ(copy->Get<Widget>()->_other.Get(), copy->Find("Part"));
    EXPECT_NE(copy->Find("Part"), original->Find("Part"));
}

TEST_F(LoaderTest, BadFilesNameFilePathAndExpectation) {
    // The file is the one that holds the fault, which for a bad asset is the asset and not the
    // scene. The path is the place inside that file, with array indices counted from 0.
    struct Case {
        const char* name;
        const char* scene;
        const char* file;
        const char* path;
        const char* expected; // a part of the message
    };
    // The path stops at the value at fault: a dangling ref ends in /ref, but a ref to an object
    // lacking the component ends at the field. It is empty when the text does not parse, and an
    // override on the root gives a double slash for its empty key. The large integers would look
    // valid if they wrapped: 4294967297 is 2^32 + 1 and would become 1, and 4294967302 would
    // become layer 6. Values such as 1e39 fit a double but exceed the float maximum of about
    // 3.4e38.
    const Case cases[] = {
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Widget", "_speed": "fast"}]}]})",
         "scenes/s.json", "/objects/0/components/0/_speed", "a number"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Widget", "_sped": 1}]}]})",
         "scenes/s.json", "/objects/0/components/0/_sped", "no field \"_sped\""},
        {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "scenes/s.json",
         "/objects/0/components/0/type", "registered component type"},
        {"dangling ref",
         R"({"objects": [{"components": [{"type": "Widget", "_other": {"ref": "Missing"}}]}]})",
         "scenes/s.json", "/objects/0/components/0/_other/ref", "nothing at \"Missing\""},
        {"ref without component",
         R"({"objects": [{"name": "A", "components": [{"type": "Widget", "_target": {"ref": "A"}}]}]})",
         "scenes/s.json", "/objects/0/components/0/_target", "Target component"},
        {"bad enum", R"({"objects": [{"components": [{"type": "Widget", "_mood": "Sad"}]}]})",
         "scenes/s.json", "/objects/0/components/0/_mood", "\"Calm\""},
        {"bad method", R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Widget",
            "_onDone": [{"target": {"ref": "A"}, "component": "Target", "method": "Pong"}]}]}]})",
         "scenes/s.json", "/objects/0/components/1/_onDone/0/method", "no \"Pong\""},
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", "scenes/s.json",
         "/objects/0/prefab", "no such file \"prefabs/none.json\""},
        {"missing asset",
         R"({"objects": [{"components": [{"type": "Widget", "_tuning": {"asset": "data/none.json"}}]}]})",
         "scenes/s.json", "/objects/0/components/0/_tuning/asset", "no such file"},
        {"bad asset",
         R"({"objects": [{"components": [{"type": "Widget", "_tuning": {"asset": "data/bad.json"}}]}]})",
         "data/bad.json", "/count", "a whole number"},
        {"not json", R"({"objects": [)", "scenes/s.json", "", "valid JSON"},
        {"path escape", R"({"objects": [{"prefab": "../../etc/passwd"}]})", "scenes/s.json",
         "/objects/0/prefab", "inside the assets folder"},
        // Numbers the JSON library cannot hold, or the field's type cannot.
        {"number beyond double", R"({"objects": [{"components": [{"type": "Widget", "_speed": 1e400}]}]})",
         "scenes/s.json", "", "valid JSON"},
        {"float overflow", R"({"objects": [{"components": [{"type": "Widget", "_speed": 3.5e38}]}]})",
         "scenes/s.json", "/objects/0/components/0/_speed", "float range"},
        {"float overflow in a vector", R"({"objects": [{"position": [0, 1e39, 0]}]})", "scenes/s.json",
         "/objects/0/position/1", "float range"},
        {"non-finite scale", R"({"objects": [{"scale": -1e300}]})", "scenes/s.json", "/objects/0/scale",
         "float range"},
        {"int wraps", R"({"objects": [{"components": [{"type": "Widget", "_count": 4294967297}]}]})",
         "scenes/s.json", "/objects/0/components/0/_count", "from -2147483648 to 2147483647"},
        {"int beyond 64 bits",
         R"({"objects": [{"components": [{"type": "Widget", "_count": 18446744073709551615}]}]})",
         "scenes/s.json", "/objects/0/components/0/_count", "from -2147483648"},
        {"layer past 31", R"({"objects": [{"layer": 4294967302}]})", "scenes/s.json", "/objects/0/layer",
         "0 to 31"},
        {"layer mask of 2^40",
         R"({"objects": [{"components": [{"type": "Widget", "_mask": 1099511627776}]}]})", "scenes/s.json",
         "/objects/0/components/0/_mask", "from 0 to 4294967295"},
        {"callback arg overflow",
         R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Widget",
            "_onDone": [{"target": {"ref": "A"}, "component": "Target", "method": "PingWith", "arg": 1e39}]}]}]})",
         "scenes/s.json", "/objects/0/components/1/_onDone/0/arg", "float range"},
        // Declared ranges.
        {"greater than 0", R"({"objects": [{"components": [{"type": "Widget", "_speed": 0}]}]})",
         "scenes/s.json", "/objects/0/components/0/_speed", "a number greater than 0 (got 0)"},
        {"range in an override",
         R"({"objects": [{"prefab": "prefabs/thing.json", "overrides": {"": {"Widget": {"_speed": -2}}}}]})",
         "scenes/s.json", "/objects/0/overrides//Widget/_speed", "greater than 0"},
        {"at least 1 in an asset",
         R"({"objects": [{"components": [{"type": "Widget", "_tuning": {"asset": "data/zero.json"}}]}]})",
         "data/zero.json", "/count", "a whole number of at least 1 (got 0)"},
        {"array element out of range",
         R"({"objects": [{"components": [{"type": "Widget", "_tuning": {"asset": "data/far.json"}}]}]})",
         "data/far.json", "/delays/1", "a number from 0 to 10 (got 11)"},
    };
    // Each file has one fault, so the reported path is unambiguous: 1.5 is not whole, 0 is below
    // the minimum of 1, and 11 at index 1 is above 10. In far.json count is a valid 1, so that
    // only the delays can fail.
    Write("data/bad.json", R"({"count": 1.5})");
    Write("data/zero.json", R"({"count": 0})");
    Write("data/far.json", R"({"count": 1, "delays": [1, 11]})");
    for (const Case& c : cases) {
        // Starts each case with an empty cache, so that its result does not depend on files loaded
        // for an earlier one.
        t.engine.Assets().Clear();
        auto error = Load(c.scene);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->file, c.file) << c.name;
        EXPECT_EQ(error->path, c.path) << c.name;
        EXPECT_NE(error->Message().find(c.expected), std::string::npos) << c.name << ": " << error->Message();
        // Loading is all or nothing: objects built before the fault was met must be gone again.
        // This also gives the next case an empty scene to count from.
        EXPECT_EQ(t.scene().ObjectCount(), 0u) << c.name << ": a failed load leaves nothing behind";
    }
}

// Hostile nesting fails with a message instead of exhausting the stack.
TEST_F(LoaderTest, DeepNestingIsAnErrorNotAStackOverflow) {
    // The depth counts wrapping objects, each of which adds two JSON levels, an object and an
    // array. A depth of 1 gives {"objects": [{"children": [{}]}]}.
    auto nested = [](int depth) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < depth; ++i)
            s += R"({"children": [)";
        s += "{}";
        for (int i = 0; i < depth; ++i)
            s += "]}";
        return s + "]}";
    };
    struct Case {
        int depth;
        const char* expected;
    };
    // Two separate limits are reached. Depth 101 is only 2 + 202 + 1 = 205 levels of JSON, so the
    // text parses and the limit on children refuses it. Depth 30000 is 60003 levels and is refused
    // for the nesting of the text itself. A null message marks a depth that must load.
    const Case cases[] = {
        {99, nullptr}, {101, "children nested less than 100 deep"}, {30000, "nested at most"}};
    for (const Case& c : cases) {
        t.engine.Assets().Clear();
        auto error = Load(nested(c.depth));
        if (!c.expected) {
            EXPECT_FALSE(error) << c.depth << ": " << error->Message();
            // The scene that did load has to be emptied, or the count of 0 expected of the later
            // cases would fail. The frame that follows lets the destruction take effect.
            t.scene().DestroyAllButKeptAlive();
            t.Frames(1);
            continue;
        }
        ASSERT_TRUE(error) << c.depth;
        EXPECT_NE(error->Message().find(c.expected), std::string::npos) << error->Message();
        EXPECT_EQ(t.scene().ObjectCount(), 0u);
    }
}

TEST_F(LoaderTest, BuildListNamesAMissingSceneByItsPlaceInTheList) {
    Write("scenes/a.json", R"({"objects": []})");
    Write("scenes/build.json", R"({"scenes": ["scenes/a.json", "scenes/gone.json"]})");
    LoadError error;
    EXPECT_FALSE(BuildList::Load(t.engine.Assets(), "scenes/build.json", error));
    // The error names the list that holds the bad entry, not the scene that is absent; index 1 is
    // the second entry.
    EXPECT_EQ(error.Message(), "scenes/build.json: at /scenes/1: no such file");
    t.engine.Assets().Clear();
    EXPECT_FALSE(BuildList::Load(t.engine.Assets(), "scenes/none.json", error));
    // When the list itself is absent there is no place inside it to name, so the path in the
    // message is just "/". The second failure replaces what the first left in the same error
    // object.
    EXPECT_EQ(error.Message(), "scenes/none.json: at /: no such file");
}

} // namespace
} // namespace tl
