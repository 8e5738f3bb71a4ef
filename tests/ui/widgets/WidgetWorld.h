#pragma once
// A scene for widget tests: the widgets' objects are read from JSON (so they get their authored
// fields), next to a "Log" object whose Recorder writes down every bound call it receives.

#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"
#include "ui/RegisterGameUiTypes.h"
#include "ui/RegisterWidgetTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tl::test {

struct Recorder : Component {
    std::vector<std::string> log;
    void Note(const std::string& what) { log.push_back(what); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    static void Reflect(TypeBuilder<Recorder>& t) { t.Method("Note", &Recorder::Note); }
};

// `text` with every "$key" replaced by its value, so that a scene reads as one piece of JSON.
inline std::string Fill(std::string text, std::initializer_list<std::pair<std::string, std::string>> values) {
    for (const auto& [key, value] : values)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

inline std::string Flag(bool on) {
    return on ? "true" : "false";
}

// A bound call that writes `what` into the log.
inline std::string Note(const std::string& what) {
    return Fill(R"({"target": {"ref": "Log"}, "component": "Recorder", "method": "Note", "arg": "$what"})",
                {{"$what", what}});
}

struct WidgetWorld {
    WidgetWorld() {
        RegisterUiTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterGameUiTypes();
        RegisterWidgetTypes();
        TypeRegistry::Global().Add<Recorder>("Recorder");
    }

    // `objects` is the body of the scene's object array, after the log object.
    void Load(const std::string& objects) {
        const std::string scene =
            R"({"objects": [{"name": "Log", "components": [{"type": "Recorder"}]}, )" + objects + "]}";
        auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "widgets.json");
        ASSERT_FALSE(error) << error->Message();
        log = t.scene().FindObject("Log")->Get<Recorder>();
    }
    SceneObject& Obj(const char* path) {
        SceneObject* o = t.scene().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T> T& Get(const char* path) { return *Obj(path).Get<T>(); }

    // Pointer input over a widget's centre, one frame per edge.
    glm::vec2 CenterOf(const char* path) {
        return UiSystem::Of(t.scene()).WidgetCenterPixels(Get<UiRect>(path));
    }
    void Press(glm::vec2 pixel) {
        t.engine.Input().PressPointer(pixel);
        t.Frames(1);
    }
    void Release(glm::vec2 pixel) {
        t.engine.Input().ReleasePointer(pixel);
        t.Frames(1);
    }

    TestEngine t;
    Recorder* log = nullptr;
};

} // namespace tl::test
