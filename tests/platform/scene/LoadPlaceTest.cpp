// Load errors that name the place of the mistake: a folder named where a data file belongs is
// reported where it is named, and a record type that no one registered by name is called by its
// C++ name, not the compiler's mangled one.

#include "platform/scene/AssetCache.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tl {

// A plain record read from an asset file: it registers itself on first use, under no given name.
struct PlaceTuning {
    int count = 0;
    static void Reflect(TypeBuilder<PlaceTuning>& t) { t.Field("count", &PlaceTuning::count); }
};

namespace {

struct Holder : Component {
    AssetRef<PlaceTuning> _tuning;
    static void Reflect(TypeBuilder<Holder>& t) { t.Field("_tuning", &Holder::_tuning); }
};

struct LoadPlace : ::testing::Test {
    LoadPlace() {
        TypeRegistry::Global().FindOrAdd<Holder>("Holder");
        std::filesystem::create_directories(assets / "data" / "folder.json");
        std::filesystem::create_directories(assets / "prefabs" / "folder");
        Write("data/extra.json", R"({"count": 1, "cuont": 2})");
    }
    void Write(const std::string& name, const std::string& text) {
        auto path = assets / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path assets = test::MakeTempFolder("place");
    test::TestEngine t{assets};
};

TEST_F(LoadPlace, AFolderOrAnUnnamedRecordIsReportedWhereTheFileSaysIt) {
    struct Case {
        const char* name;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"an asset that is a folder",
         R"({"objects": [{"components": [{"type": "Holder", "_tuning": {"asset": "data/folder.json"}}]}]})",
         "scenes/s.json: at /objects/0/components/0/_tuning/asset: expected the name of a data file "
         "(\"data/folder.json\" is a folder)"},
        {"a prefab that is a folder", R"({"objects": [{"name": "A"}, {"prefab": "prefabs/folder"}]})",
         "scenes/s.json: at /objects/1/prefab: expected the name of a data file (\"prefabs/folder\" is a "
         "folder)"},
        {"a record with an unknown key",
         R"({"objects": [{"components": [{"type": "Holder", "_tuning": {"asset": "data/extra.json"}}]}]})",
         "data/extra.json: at /cuont: expected a field of PlaceTuning (it has no field \"cuont\")"},
    };
    for (const Case& c : cases) {
        t.engine.Assets().Clear();
        Write("scenes/s.json", c.scene);
        const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("scenes/s.json");
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->Message(), c.message) << c.name;
    }
}

TEST_F(LoadPlace, ASceneListEntryThatIsAFolderIsNamedByItsPlace) {
    Write("scenes/build.json", R"({"scenes": ["scenes/s.json", "data"]})");
    Write("scenes/s.json", R"({"objects": []})");
    LoadError error;
    EXPECT_FALSE(BuildList::Load(t.engine.Assets(), "scenes/build.json", error));
    EXPECT_EQ(error.Message(),
              "scenes/build.json: at /scenes/1: expected the name of a scene file (\"data\" is a folder)");
}

TEST(ReadableTypeName, DropsTheEngineNamespaceAndKeepsTheRest) {
    EXPECT_EQ(detail::ReadableTypeName(typeid(PlaceTuning)), "PlaceTuning");
    EXPECT_EQ(detail::ReadableTypeName(typeid(int)), "int");
    EXPECT_EQ(detail::ReadableTypeName(typeid(std::vector<PlaceTuning>)),
              "std::vector<PlaceTuning, std::allocator<PlaceTuning> >");
}

} // namespace
} // namespace tl
