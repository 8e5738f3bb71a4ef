/*
 * Text is parsed to JSON, then loaded as a controller; an error at either step becomes a test
 * failure.
 */
#pragma once
// Builds controllers from JSON text for the animation tests.

#include "platform/animation/AnimationLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

namespace tl::test {

inline std::shared_ptr<const AnimatorController> ControllerFromText(std::string_view text) {
    Json j;
    LoadError error;
    if (!AnimationLoader::ParseJson(text, "test.json", j, error)) {
        ADD_FAILURE() << error.Message();
        // ADD_FAILURE does not stop the test, so the caller carries on and must expect null here.
        return nullptr;
    }
    auto result = AnimationLoader::LoadController(j, "test.json");
    if (!result.Ok()) ADD_FAILURE() << result.error.Message();
    return result.value;
}

} // namespace tl::test
