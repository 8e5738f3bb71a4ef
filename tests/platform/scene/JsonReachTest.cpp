// The headers nearly every source includes declare the JSON type only: the full parser stays in
// the sources that look inside values. This file fails to compile when one of them pulls it in
// again.

#include "platform/log/EventLog.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldIO.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SafeRead.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "an engine header includes <nlohmann/json.hpp>: declare Json with <nlohmann/json_fwd.hpp>"
#endif

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace tl {
namespace {

TEST(JsonReach, AnEventWithoutFieldsRecordsItsFrameAndName) {
    EventLog log;
    log.SetRecording(true);
    log.SetFrame(7);
    log.Emit("consent_shown");
    ASSERT_EQ(log.Recorded().size(), 1u);
    EXPECT_EQ(log.Recorded()[0].dump(), R"({"frame":7,"event":"consent_shown"})");
}

TEST(JsonReach, AnEventWithoutFieldsIsDroppedWhenNothingRecords) {
    EventLog log;
    log.Emit("consent_shown");
    EXPECT_TRUE(log.Recorded().empty());
}

TEST(JsonReach, ArraysReadThroughTheOutOfLineAccessors) {
    LoadContext ctx("test.json", nullptr, nullptr);
    std::vector<int> values;
    ASSERT_TRUE(FieldIO<std::vector<int>>::Read(Json::parse("[3, 1, 2]"), values, ctx));
    EXPECT_EQ(values, (std::vector<int>{3, 1, 2}));

    ASSERT_FALSE(FieldIO<std::vector<int>>::Read(Json::parse("[3, \"x\"]"), values, ctx));
    EXPECT_EQ(ctx.Error()->path, "/1");
}

TEST(JsonReach, AnObjectIsNotAnArray) {
    LoadContext ctx("test.json", nullptr, nullptr);
    std::vector<float> values{1.0f};
    EXPECT_FALSE(FieldIO<std::vector<float>>::Read(Json::parse(R"({"a": 1})"), values, ctx));
    EXPECT_EQ(ctx.Error()->expected, "an array");
}

} // namespace
} // namespace tl
