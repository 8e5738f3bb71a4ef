#pragma once
// Reads animation clips and animator controllers from JSON. Nothing here throws: a bad file
// gives an error that names the file, the JSON path of the offending value and what was
// expected there.
//
// Clip:
//   { "name": "Run", "length": 0.8, "frameRate": 30, "loop": true,
//     "tracks": [ { "path": "Body/Arm.L",
//                   "position": [[0, 0, 0, 0], [0.4, 0, 0.1, 0]],   // [time, x, y, z]
//                   "rotation": [[0, 0, 0, 0], [0.8, 0, 360, 0]],   // Euler degrees
//                   "scale":    [[0, 1, 1, 1]],
//                   "active":   [[0, true], [0.5, false]] } ],     // [time, flag], step keys
//     "events": [ { "time": 0.2, "method": "OnStep", "arg": 1 } ] }
//   name is required; length defaults to the last key or event time, frameRate to 30, loop to
//   false, path to "" (the root). Key times are seconds, ascending, within [0, length]. "arg" is
//   optional; a JSON integer gives an int argument, any other number a float, a string a string.
//
// Controller:
//   { "name": "Stickman",
//     "clips": [ { ...a clip... }, "run.json" ],           // inline, or a file (see resolver)
//     "parameters": [ { "name": "Speed", "type": "float", "default": 0 } ],  // trigger|bool|float|int
//     "entry": "Idle",                                      // default: the first state
//     "states": [ { "name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "Speed",
//                   "transitions": [ { "to": "Run", "conditions": [...], "exitTime": 0.9,
//                                      "duration": 0.25, "offset": 0 } ] } ],
//     "anyState": [ { "to": "Die", "conditions": [ { "param": "Die" } ],
//                     "canTransitionToSelf": false } ] }
//   A state's "clip" names a clip of "clips" (omit it for a state that plays nothing).
//   Conditions: { "param": "Die" } (a trigger is set); { "param": "Grounded", "value": true }
//   (bool equals); { "param": "Speed", "op": ">" | "<", "value": 0.1 } (float);
//   { "param": "Lane", "op": "==" | "!=" | ">" | "<", "value": 2 } (int; "op" defaults to "==").
//   Unknown keys are errors, so a misspelt field does not go unnoticed.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tl {

struct AnimationLoadError {
    std::string file;
    std::string jsonPath; // "states[2].transitions[0].to"; empty for the document itself
    std::string expected;

    // "file: at states[2].transitions[0].to: expected the name of a state"
    std::string Message() const;
};

template <class T> struct AnimationLoadResult {
    std::shared_ptr<const T> value;
    AnimationLoadError error;

    bool Ok() const { return value != nullptr; }
};

class AnimationLoader {
public:
    // Turns a clip reference of a controller (a string in "clips") into a clip.
    using ClipResolver = std::function<AnimationLoadResult<AnimationClip>(std::string_view reference)>;

    static AnimationLoadResult<AnimationClip> LoadClip(const nlohmann::json& json, std::string_view file);
    static AnimationLoadResult<AnimationClip> LoadClipFile(const std::string& path);

    // `resolver` may be empty when the controller has only inline clips.
    static AnimationLoadResult<AnimatorController> LoadController(const nlohmann::json& json, std::string_view file,
                                                                  const ClipResolver& resolver);
    // Clip references are file paths relative to the controller's folder.
    static AnimationLoadResult<AnimatorController> LoadControllerFile(const std::string& path);

    // Parses text as JSON, or fills `error` (file and a description of the syntax error).
    static bool ParseJson(std::string_view text, std::string_view file, nlohmann::json& out,
                          AnimationLoadError& error);
};

} // namespace tl
