// Data files read into ordered documents: the same document the JSON library makes (key order,
// a repeated key's last value in its first place, numbers of each kind, comments), whether an
// object holds a few keys or a hundred thousand. How the time grows with the keys is measured by
// core_bench (BM_ParseWideObject).

#include "platform/storage/SafeRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tl {
namespace {

using OrderedJson = nlohmann::ordered_json;

// An object of `keys` keys k0, k1, ..., then every fifth key again with a new value.
std::string WideObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    for (int i = 0; i < keys; i += 5)
        text += ",\"k" + std::to_string(i) + "\":{\"again\":" + std::to_string(i) + "}";
    return text + "}";
}

TEST(ParseJsonText, MakesTheDocumentTheLibraryMakes) {
    struct Case {
        const char* name;
        std::string text;
        bool comments = false;
    };
    const Case cases[] = {
        {"scalars", R"([null, true, false, -3, 18446744073709551615, 2.5, "s\u00e9", ""])"},
        {"key order", R"({"z": 1, "a": 2, "m": {"y": [], "b": {}}})"},
        {"a repeated key keeps its place and its last value",
         R"({"a": 1, "b": 2, "a": [3], "c": 4, "b": {}})"},
        {"nested arrays of objects", R"([[{"a": [{"b": 1}, {"b": 2, "b": 3}]}], {}])"},
        {"comments", "{\"a\": 1, // one\n \"b\": /* two */ 2}", true},
        {"a bare value", "42"},
        {"wide, repeated keys past the index", WideObject(5000)},
        {"wide objects inside an array", "[" + WideObject(100) + "," + WideObject(40) + "]"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto json = ParseJsonText(c.text, error, c.comments);
        ASSERT_TRUE(json) << c.name << ": " << error;
        const OrderedJson expected = OrderedJson::parse(c.text, nullptr, true, c.comments);
        EXPECT_EQ(json->dump(), expected.dump()) << c.name;
    }
}

TEST(ParseJsonText, AnObjectOfAHundredThousandKeysKeepsEachOnceInOrder) {
    std::string error;
    const auto json = ParseJsonText(WideObject(100000), error);
    ASSERT_TRUE(json) << error;
    ASSERT_EQ(json->size(), 100000u);
    size_t i = 0;
    for (auto it = json->begin(); it != json->end(); ++it, ++i) {
        ASSERT_EQ(it.key(), "k" + std::to_string(i));
        if (i % 5 == 0)
            ASSERT_EQ(it.value(), OrderedJson({{"again", i}})) << it.key();
        else
            ASSERT_EQ(it.value(), OrderedJson(i)) << it.key();
    }
}

} // namespace
} // namespace tl
