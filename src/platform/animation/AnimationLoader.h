#pragma once
// Reads animation clips and animator controllers from JSON, as files of their own or as assets
// ({"asset": "anim/walker.json"} in an Animator's "_controller"). Nothing here throws: a bad
// file gives a LoadError naming the file, the JSON path of the offending value and what was
// expected there. Keys starting with "#" are comments; any other unknown key is an error, so a
// misspelt field does not go unnoticed.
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
//   false, path to "" (the root). A length is 0 or from 0.001 to 3600 seconds. Key times are seconds,
//   ascending, within [0, length]. "arg" is optional; a JSON integer gives an int argument, any other number
//   a float, a string a string.
//
// Controller:
//   { "name": "Walker",                                     // default: the file's stem
//     "clips": [ { ...a clip... }, "run.json" ],            // inline, or a clip file beside this one
//     "parameters": [ { "name": "Speed", "type": "float", "default": 0 } ],  // trigger|bool|float|int
//     "entry": "Idle",                                       // default: the first state
//     "states": [ { "name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "Speed",
//                   "transitions": [ { "to": "Run", "conditions": [...], "exitTime": 0.9,
//                                      "duration": 0.25, "offset": 0 } ] } ],
//     "anyState": [ { "to": "Die", "conditions": [ { "param": "Die" } ],
//                     "canTransitionToSelf": false } ] }
//   A state's "clip" names a clip of "clips" (omit it for a state that plays nothing); its
//   "speed" (default 1) is from -100 to 100, negative playing backwards.
//   Conditions: { "param": "Die" } (a trigger is set); { "param": "Grounded", "value": true }
//   (bool equals); { "param": "Speed", "op": ">" | "<", "value": 0.1 } (float);
//   { "param": "Lane", "op": "==" | "!=" | ">" | "<", "value": 2 } (int; "op" defaults to "==").

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/FieldIO.h"
#include "platform/scene/LoadContext.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tl {

template <class T> struct AnimationLoadResult {
    std::shared_ptr<const T> value;
    LoadError error;

    bool Ok() const { return value != nullptr; }
};

class AnimationLoader {
public:
    // Turns a clip reference of a controller (a string in "clips") into a clip, or fails `ctx`
    // and returns nullptr.
    using ClipResolver =
        std::function<std::shared_ptr<const AnimationClip>(std::string_view reference, LoadContext& ctx)>;

    // Read into `out` at the context's current JSON path; false after recording an error.
    static bool ReadClip(const Json& json, AnimationClip& out, LoadContext& ctx);
    // `resolver` may be empty when the controller has only inline clips.
    static bool ReadController(const Json& json, AnimatorController& out, LoadContext& ctx,
                               const ClipResolver& resolver);

    static AnimationLoadResult<AnimationClip> LoadClip(const Json& json, std::string_view file);
    static AnimationLoadResult<AnimationClip> LoadClipFile(const std::string& path);
    static AnimationLoadResult<AnimatorController> LoadController(const Json& json, std::string_view file,
                                                                  const ClipResolver& resolver = {});
    // Clip references are file paths relative to the controller's folder.
    static AnimationLoadResult<AnimatorController> LoadControllerFile(const std::string& path);

    // Parses text as JSON (comments allowed), or fills `error` with the file and the syntax error.
    static bool ParseJson(std::string_view text, std::string_view file, Json& out, LoadError& error);
};

// As assets: clip references of a controller resolve relative to the controller's own folder
// inside the assets folder, and every clip file loads once per cache.
template <> struct FieldIO<AnimationClip> {
    static bool Read(const Json& v, AnimationClip& out, LoadContext& ctx) {
        return AnimationLoader::ReadClip(v, out, ctx);
    }
    static void Copy(const AnimationClip& from, AnimationClip& to, const CloneContext&) { to = from; }
};
template <> struct FieldIO<AnimatorController> {
    static bool Read(const Json& v, AnimatorController& out, LoadContext& ctx);
    static void Copy(const AnimatorController& from, AnimatorController& to, const CloneContext&) {
        to = from;
    }
};

} // namespace tl
