/*
 * Turns JSON into animation clips and animator controllers, and reports a refused input as a file,
 * a place in it and what was expected there. The file loaders read and parse the text, then hand
 * over to the JSON loaders, which create the LoadContext and call ReadClip or ReadController.
 * Below these, small readers return false once they have recorded a failure on the context, and
 * callers pass that false straight up. A controller is read in a fixed order, clips and parameters
 * before states and transitions, because the later parts name the earlier ones and are stored as
 * indices into them. The result object is assigned only after everything has been accepted.
 */
#include "platform/animation/AnimationLoader.h"

#include "platform/storage/SafeRead.h"

#include "platform/scene/AssetCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace tl {

namespace {

// The lower bound applies to a given length and to one derived from the keys. The error texts in
// ReadClip spell out both limits as numbers, so they have to change together with these.
constexpr float MIN_CLIP_LENGTH = 0.001f;
constexpr float MAX_CLIP_LENGTH = 3600.0f;
// Limits the magnitude, so negative speeds down to -100 pass as well. ReadState's message repeats
// the number.
constexpr float MAX_STATE_SPEED = 100.0f;

// Refuses unknown fields, so that a misspelt optional field is an error and doesn't silently leave
// a default in place. The allowed list must therefore name every field the calling reader looks
// up.
bool CheckObject(const Json& j, LoadContext& ctx, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) return ctx.Fail("an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Keys starting with '#', such as "#note", are ignored whatever their value, which leaves
        // room for remarks in the JSON.
        if (!key.empty() && key[0] == '#') continue;
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view a : allowed)
            list += (list.empty() ? "" : ", ") + std::string(a);
        // The key stays on the context while k lives, so the failure points at the field. The same
        // pattern is used throughout: the scope of k decides what place an error names.
        auto k = ctx.Key(key);
        return ctx.Fail("no such field (known: " + list + ")");
    }
    return true;
}

// Optional fields keep `out` when absent.
bool ReadNumber(const Json& obj, const char* key, float& out, LoadContext& ctx, bool required = false) {
    const auto it = obj.find(key);
    auto k = ctx.Key(key);
    // An absent optional number is a success, so the return value doesn't tell whether it was
    // given. Callers that need to know ask contains() themselves.
    if (it == obj.end()) return required ? ctx.Fail("a number") : true;
    return FieldIO<float>::Read(*it, out, ctx);
}

bool ReadBool(const Json& obj, const char* key, bool& out, LoadContext& ctx) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    auto k = ctx.Key(key);
    // Only real booleans pass: 0 and 1 are refused.
    if (!it->is_boolean()) return ctx.Fail("true or false");
    out = it->get<bool>();
    return true;
}

// With nonEmpty but not required, a missing field still passes: emptiness is tested only on a
// value that is there.
bool ReadString(const Json& obj, const char* key, std::string& out, LoadContext& ctx, bool required = false,
                bool nonEmpty = false) {
    const auto it = obj.find(key);
    auto k = ctx.Key(key);
    if (it == obj.end()) return required ? ctx.Fail("a string") : true;
    if (!it->is_string()) return ctx.Fail("a string");
    out = it->get<std::string>();
    if (nonEmpty && out.empty()) return ctx.Fail("a non-empty string");
    return true;
}

// An optional array: nullptr when absent (check ctx.Failed() for a value that is not an array).
const Json* FindArray(const Json& obj, const char* key, LoadContext& ctx) {
    const auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        // k ends with this block, so a caller that adds the same key afterwards doesn't name it
        // twice.
        auto k = ctx.Key(key);
        ctx.Fail("an array");
        return nullptr;
    }
    // Points into obj, so the result is usable only while the parsed JSON lives unchanged.
    return &*it;
}

// Appends keys of the form [time, x, y, z] and requires times that don't go backwards, which the
// searches in AnimationClip depend on.
bool ReadVec3Keys(const Json& track, const char* key, std::vector<Vec3Key>& out, LoadContext& ctx) {
    const Json* keys = FindArray(track, key, ctx);
    // A null pointer means absent, which is fine, or not an array, which has been recorded as a
    // failure. The context tells the two apart.
    if (!keys) return !ctx.Failed();
    auto k = ctx.Key(key);
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& kj = (*keys)[i];
        auto ki = ctx.Index(i);
        if (!kj.is_array() || kj.size() != 4) return ctx.Fail("a key [time, x, y, z]");
        // Types are checked for the whole key first, so a wrong one is reported with the shape of
        // a key. The loop below then names the single component whose number is refused.
        for (const Json& n : kj)
            if (!n.is_number()) return ctx.Fail("a key [time, x, y, z] of numbers");
        float f[4];
        for (size_t j = 0; j < 4; ++j) {
            auto kj2 = ctx.Index(j);
            if (!FieldIO<float>::Read(kj[j], f[j], ctx)) return false;
        }
        const Vec3Key v{f[0], {f[1], f[2], f[3]}};
        // The time is element 0, so the two checks below point at it and not at the key as a
        // whole.
        auto kt = ctx.Index(0);
        if (v.time < 0.0f) return ctx.Fail("a time >= 0");
        // Equal times are accepted: keys at 0, 1, 1 and 2 make the value jump at 1. The comparison
        // needs only the last key because those before it have passed the same test.
        if (!out.empty() && v.time < out.back().time) return ctx.Fail("keys in ascending time order");
        out.push_back(v);
    }
    return true;
}

// The counterpart of ReadVec3Keys for the active flag, with keys [time, true|false] under the same
// time rules.
bool ReadBoolKeys(const Json& track, std::vector<BoolKey>& out, LoadContext& ctx) {
    const Json* keys = FindArray(track, "active", ctx);
    if (!keys) return !ctx.Failed();
    auto k = ctx.Key("active");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& kj = (*keys)[i];
        auto ki = ctx.Index(i);
        // The size test has to come first, since the element accesses after it are not
        // range-checked.
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number() || !kj[1].is_boolean())
            return ctx.Fail("a key [time, true|false]");
        BoolKey b{0.0f, kj[1].get<bool>()};
        auto kt = ctx.Index(0);
        if (!FieldIO<float>::Read(kj[0], b.time, ctx)) return false;
        if (b.time < 0.0f) return ctx.Fail("a time >= 0");
        if (!out.empty() && b.time < out.back().time) return ctx.Fail("keys in ascending time order");
        out.push_back(b);
    }
    return true;
}

// Relies on the readers having enforced ascending times, so the last key of each channel is its
// latest. A track without keys gives 0.
float LastKeyTime(const AnimationTrack& t) {
    float last = 0.0f;
    if (!t.position.empty()) last = std::max(last, t.position.back().time);
    if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
    if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
    if (!t.active.empty()) last = std::max(last, t.active.back().time);
    return last;
}

// others holds the tracks of this clip read so far, and a negative length means the clip gave
// none. In that case the range check is skipped, because ReadClip later derives the length from
// these very keys.
bool ReadTrack(const Json& tj, const std::vector<AnimationTrack>& others, float length, AnimationTrack& t,
               LoadContext& ctx) {
    if (!CheckObject(tj, ctx, {"path", "position", "rotation", "scale", "active"})) return false;
    if (!ReadString(tj, "path", t.path, ctx)) return false;
    // Two tracks on one path would both write the same node. A track that leaves out the path
    // counts too, so only one such track can exist per clip.
    for (const AnimationTrack& other : others)
        if (other.path == t.path) {
            auto k = ctx.Key("path");
            return ctx.Fail("a path no other track of this clip uses");
        }
    if (!ReadVec3Keys(tj, "position", t.position, ctx) || !ReadVec3Keys(tj, "rotation", t.rotation, ctx) ||
        !ReadVec3Keys(tj, "scale", t.scale, ctx) || !ReadBoolKeys(tj, t.active, ctx))
        return false;
    // A key exactly at the clip's end is allowed.
    if (length >= 0.0f && LastKeyTime(t) > length)
        return ctx.Fail("key times within the clip length (" + std::to_string(length) + " s)");
    return true;
}

// The time and a non-empty method are required. The JSON type of the optional argument decides
// which argument field is filled, and without one argType stays None.
bool ReadEvent(const Json& ej, float length, AnimationEvent& e, LoadContext& ctx) {
    if (!CheckObject(ej, ctx, {"time", "method", "arg"})) return false;
    if (!ReadNumber(ej, "time", e.time, ctx, true) || !ReadString(ej, "method", e.method, ctx, true, true))
        return false;
    // The upper bound applies only when the clip gave its length; otherwise the event's time can
    // extend the derived length.
    if (e.time < 0.0f || (length >= 0.0f && e.time > length)) {
        auto k = ctx.Key("time");
        return ctx.Fail("a time within [0, clip length]");
    }
    const auto arg = ej.find("arg");
    if (arg == ej.end()) return true;
    // Must be tested before is_number(), which is true for integers as well: 2 becomes an Int
    // argument, 2.0 a Float.
    if (arg->is_number_integer()) {
        e.argType = AnimationEventArgType::Int;
        auto ka = ctx.Key("arg");
        if (!FieldIO<int>::Read(*arg, e.intArg, ctx)) return false;
    } else if (arg->is_number()) {
        e.argType = AnimationEventArgType::Float;
        auto ka = ctx.Key("arg");
        if (!FieldIO<float>::Read(*arg, e.floatArg, ctx)) return false;
    } else if (arg->is_string()) {
        e.argType = AnimationEventArgType::String;
        e.stringArg = arg->get<std::string>();
    } else {
        auto k = ctx.Key("arg");
        return ctx.Fail("a number or a string");
    }
    return true;
}

// The type is settled before the default is looked at, because it decides which JSON type the
// default must have and which field receives it.
bool ReadParameter(const Json& j, const std::vector<AnimatorParameter>& others, AnimatorParameter& p,
                   LoadContext& ctx) {
    if (!CheckObject(j, ctx, {"name", "type", "default"})) return false;
    std::string type;
    if (!ReadString(j, "name", p.name, ctx, true, true) || !ReadString(j, "type", type, ctx, true))
        return false;
    // Conditions and speed parameters find a parameter by its name, so a duplicate would be
    // ambiguous.
    for (const AnimatorParameter& other : others)
        if (other.name == p.name) {
            auto k = ctx.Key("name");
            return ctx.Fail("a name no other parameter uses");
        }
    if (type == "trigger")
        p.type = AnimatorParameterType::Trigger;
    else if (type == "bool")
        p.type = AnimatorParameterType::Bool;
    else if (type == "float")
        p.type = AnimatorParameterType::Float;
    else if (type == "int")
        p.type = AnimatorParameterType::Int;
    else {
        auto k = ctx.Key("type");
        return ctx.Fail("one of trigger, bool, float, int");
    }
    const auto def = j.find("default");
    if (def == j.end()) return true;
    auto k = ctx.Key("default");
    switch (p.type) {
    // A trigger shares the bool's default field.
    case AnimatorParameterType::Trigger:
    case AnimatorParameterType::Bool:
        if (!def->is_boolean()) return ctx.Fail("true or false");
        p.defaultBool = def->get<bool>();
        break;
    case AnimatorParameterType::Float:
        if (!FieldIO<float>::Read(*def, p.defaultFloat, ctx)) return false;
        break;
    case AnimatorParameterType::Int:
        // Stricter than a test for numbers: 1.0 is refused for an int.
        if (!def->is_number_integer()) return ctx.Fail("an integer");
        if (!FieldIO<int>::Read(*def, p.defaultInt, ctx)) return false;
        break;
    }
    return true;
}

// Resolves the parameter name to its index in params, then lets that parameter's type decide which
// operators and values are legal. The index stays meaningful because ReadController hands over the
// same list, in the same order, to the controller.
bool ReadCondition(const Json& j, const std::vector<AnimatorParameter>& params, AnimatorCondition& c,
                   LoadContext& ctx) {
    if (!CheckObject(j, ctx, {"param", "op", "value"})) return false;
    std::string name;
    std::string op;
    if (!ReadString(j, "param", name, ctx, true) || !ReadString(j, "op", op, ctx)) return false;
    // Marks the name as not found until the loop sets an index, which may be 0.
    c.parameter = -1;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) c.parameter = static_cast<int>(i);
    if (c.parameter < 0) {
        auto k = ctx.Key("param");
        return ctx.Fail("the name of a parameter");
    }
    const AnimatorParameterType type = params[static_cast<size_t>(c.parameter)].type;
    const auto value = j.find("value");
    // Names the field just for the failing call, and passes on the failure so that callers can
    // return it directly.
    auto failOp = [&ctx](const char* expected) {
        auto k = ctx.Key("op");
        return ctx.Fail(expected);
    };
    auto failValue = [&ctx](const char* expected) {
        auto k = ctx.Key("value");
        return ctx.Fail(expected);
    };
    switch (type) {
    case AnimatorParameterType::Trigger:
        // op is still empty when the field is missing, so leaving it out and writing "set" mean
        // the same.
        if (!op.empty() && op != "set") return failOp("no op (or \"set\") for a trigger");
        if (value != j.end()) return failValue("no value for a trigger");
        c.mode = AnimatorConditionMode::If;
        return true;
    // There is no "!=" for a bool: a value of false selects IfNot instead. The value itself is
    // mandatory.
    case AnimatorParameterType::Bool:
        if (!op.empty() && op != "==") return failOp("\"==\" (or no op) for a bool");
        if (value == j.end() || !value->is_boolean()) return failValue("true or false");
        c.mode = value->get<bool>() ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        return true;
    // Unlike the other types, a float has no default operator, so a missing op fails here, as does
    // "==".
    case AnimatorParameterType::Float:
        if (op == ">")
            c.mode = AnimatorConditionMode::Greater;
        else if (op == "<")
            c.mode = AnimatorConditionMode::Less;
        else
            return failOp("\">\" or \"<\" for a float");
        if (value == j.end() || !value->is_number()) return failValue("a number");
        {
            auto kv = ctx.Key("value");
            if (!FieldIO<float>::Read(*value, c.threshold, ctx)) return false;
        }
        return true;
    // A missing op means "==". The threshold goes to intThreshold, not to the float field.
    case AnimatorParameterType::Int:
        if (op.empty() || op == "==")
            c.mode = AnimatorConditionMode::Equals;
        else if (op == "!=")
            c.mode = AnimatorConditionMode::NotEqual;
        else if (op == ">")
            c.mode = AnimatorConditionMode::Greater;
        else if (op == "<")
            c.mode = AnimatorConditionMode::Less;
        else
            return failOp("one of ==, !=, >, < for an int");
        if (value == j.end() || !value->is_number_integer()) return failValue("an integer");
        {
            auto kv = ctx.Key("value");
            if (!FieldIO<int>::Read(*value, c.intThreshold, ctx)) return false;
        }
        return true;
    }
    // Each case above returns, so this is reached only by a type outside the four listed.
    return false;
}

// Searches the raw JSON and not the states read so far, so a transition can name a state that
// comes later in the array. The index also fits the finished state list, since ReadController adds
// one state per entry in the same order. Malformed entries are passed over here and reported when
// their own turn to be read comes.
int FindStateByName(const Json& states, std::string_view name) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i].is_object()) continue;
        const auto n = states[i].find("name");
        if (n != states[i].end() && n->is_string() && n->get_ref<const std::string&>() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// from is the index of the owning state, or ANY_STATE for the controller's own list. The target
// name is resolved at once, so a transition that passes points at an existing state.
bool ReadTransition(const Json& j, int from, const Json& states, const std::vector<AnimatorParameter>& params,
                    AnimatorTransition& t, LoadContext& ctx) {
    if (!CheckObject(j, ctx, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}))
        return false;
    t.from = from;
    std::string to;
    if (!ReadString(j, "to", to, ctx, true)) return false;
    t.to = FindStateByName(states, to);
    if (t.to < 0) {
        auto k = ctx.Key("to");
        return ctx.Fail("the name of a state");
    }
    // Presence matters apart from the value: an exitTime of 0 still sets hasExitTime, while
    // leaving the field out doesn't.
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        if (!ReadNumber(j, "exitTime", t.exitTime, ctx)) return false;
        if (t.exitTime < 0.0f) {
            auto k = ctx.Key("exitTime");
            return ctx.Fail("a normalised time >= 0");
        }
    }
    // duration is in seconds while offset is a normalised time. Both keep their defaults when
    // absent.
    if (!ReadNumber(j, "duration", t.duration, ctx) || !ReadNumber(j, "offset", t.offset, ctx)) return false;
    if (t.duration < 0.0f) {
        auto k = ctx.Key("duration");
        return ctx.Fail("a duration >= 0 (seconds)");
    }
    if (t.offset < 0.0f) {
        auto k = ctx.Key("offset");
        return ctx.Fail("a normalised time >= 0");
    }
    // Refused even when the value is false: the field's mere presence on a state's own transition
    // is an error.
    if (from != ANY_STATE && j.contains("canTransitionToSelf")) {
        auto k = ctx.Key("canTransitionToSelf");
        return ctx.Fail("this field only on anyState transitions");
    }
    if (!ReadBool(j, "canTransitionToSelf", t.canTransitionToSelf, ctx)) return false;
    // Without this field the transition simply has an empty condition list.
    if (const Json* list = FindArray(j, "conditions", ctx)) {
        auto k = ctx.Key("conditions");
        for (size_t i = 0; i < list->size(); ++i) {
            auto ki = ctx.Index(i);
            AnimatorCondition c;
            if (!ReadCondition((*list)[i], params, c, ctx)) return false;
            t.conditions.push_back(c);
        }
    }
    // Catches a "conditions" value that is not an array, for which the block above is skipped.
    return !ctx.Failed();
}

// Transitions of all states go into one shared list, each tagged with its from index, and not into
// the state itself. Clips and parameters must be complete by now because their names are turned
// into indices here.
bool ReadState(const Json& sj, size_t index, const Json& states,
               const std::vector<std::shared_ptr<const AnimationClip>>& clips,
               const std::vector<AnimatorParameter>& params, AnimatorControllerState& s,
               std::vector<AnimatorTransition>& transitions, LoadContext& ctx) {
    if (!CheckObject(sj, ctx, {"name", "clip", "speed", "speedParameter", "transitions"})) return false;
    std::string clipName;
    std::string speedParam;
    if (!ReadString(sj, "name", s.name, ctx, true, true) || !ReadString(sj, "clip", clipName, ctx) ||
        !ReadNumber(sj, "speed", s.speed, ctx) || !ReadString(sj, "speedParameter", speedParam, ctx))
        return false;
    // Written as a negation so that a NaN would fail as well.
    if (!(std::abs(s.speed) <= MAX_STATE_SPEED)) {
        auto k = ctx.Key("speed");
        return ctx.Fail("a speed from -100 to 100");
    }
    // The search returns the first state of that name, so a repeated name shows as a lower index:
    // with Idle, Run, Idle the third looks up 2 but finds 0. The error thus falls on the later
    // state.
    if (FindStateByName(states, s.name) != static_cast<int>(index)) {
        auto k = ctx.Key("name");
        return ctx.Fail("a name no other state uses");
    }
    // Asks for the field and not for an empty name, so a state may go without a clip while a given
    // name that matches none is an error. The test after the loop counts on s.clip starting out
    // negative.
    if (sj.contains("clip")) {
        for (size_t c = 0; c < clips.size(); ++c)
            if (clips[c]->Name() == clipName) s.clip = static_cast<int>(c);
        if (s.clip < 0) {
            auto k = ctx.Key("clip");
            return ctx.Fail("the name of a clip in \"clips\"");
        }
    }
    if (sj.contains("speedParameter")) {
        // Name and type must both match, so naming an int or bool parameter fails in the same way
        // as an unknown name.
        for (size_t p = 0; p < params.size(); ++p)
            if (params[p].name == speedParam && params[p].type == AnimatorParameterType::Float)
                s.speedParameter = static_cast<int>(p);
        if (s.speedParameter < 0) {
            auto k = ctx.Key("speedParameter");
            return ctx.Fail("the name of a float parameter");
        }
    }
    if (const Json* list = FindArray(sj, "transitions", ctx)) {
        auto k = ctx.Key("transitions");
        for (size_t t = 0; t < list->size(); ++t) {
            auto kt = ctx.Index(t);
            AnimatorTransition tr;
            if (!ReadTransition((*list)[t], static_cast<int>(index), states, params, tr, ctx)) return false;
            transitions.push_back(std::move(tr));
        }
    }
    // A "transitions" value of the wrong type leaves list null, so the failure shows only on the
    // context.
    return !ctx.Failed();
}

// Reads at most ASSET_FILE_LIMIT and leaves out untouched on failure.
bool ReadText(const std::string& path, std::string& out) {
    FileText file = ReadRegularFile(path, ASSET_FILE_LIMIT);
    if (!file.Ok()) return false;
    out = std::move(file.text);
    return true;
}

// Builds a result that carries only the error and leaves the value at its default.
template <class T> AnimationLoadResult<T> Failure(LoadError e) {
    AnimationLoadResult<T> r;
    r.error = std::move(e);
    return r;
}

} // namespace

// Reads the length before tracks and events, because both are checked against it. Only when none
// was given is it derived from them at the end.
bool AnimationLoader::ReadClip(const Json& j, AnimationClip& out, LoadContext& ctx) {
    if (!CheckObject(j, ctx, {"name", "length", "frameRate", "loop", "tracks", "events"})) return false;
    std::string name;
    // Negative stands for "not given". A negative length in the JSON can't be mistaken for it,
    // since the check below refuses that.
    float length = -1.0f;
    float frameRate = 30.0f;
    bool loop = false;
    if (!ReadString(j, "name", name, ctx, true, true) || !ReadNumber(j, "length", length, ctx)) return false;
    // A clip shorter than a millisecond would loop thousands of times a frame.
    if (j.contains("length") && length != 0.0f && !(length >= MIN_CLIP_LENGTH && length <= MAX_CLIP_LENGTH)) {
        auto k = ctx.Key("length");
        return ctx.Fail("a length >= 0 (seconds): 0, or from 0.001 to 3600");
    }
    if (!ReadNumber(j, "frameRate", frameRate, ctx)) return false;
    if (frameRate <= 0.0f) {
        auto k = ctx.Key("frameRate");
        return ctx.Fail("a frame rate > 0");
    }
    if (!ReadBool(j, "loop", loop, ctx)) return false;

    std::vector<AnimationTrack> tracks;
    if (const Json* list = FindArray(j, "tracks", ctx)) {
        auto k = ctx.Key("tracks");
        for (size_t i = 0; i < list->size(); ++i) {
            auto ki = ctx.Index(i);
            AnimationTrack t;
            // tracks is passed along as the list of those already read, so each path is compared
            // with every earlier one.
            if (!ReadTrack((*list)[i], tracks, length, t, ctx)) return false;
            tracks.push_back(std::move(t));
        }
    }
    // A "tracks" value that isn't an array gives a null list and skips the loop, so the failure
    // has to be picked up here. The same check follows the other optional arrays.
    if (ctx.Failed()) return false;

    std::vector<AnimationEvent> events;
    if (const Json* list = FindArray(j, "events", ctx)) {
        auto k = ctx.Key("events");
        for (size_t i = 0; i < list->size(); ++i) {
            auto ki = ctx.Index(i);
            AnimationEvent e;
            if (!ReadEvent((*list)[i], length, e, ctx)) return false;
            events.push_back(std::move(e));
        }
    }
    if (ctx.Failed()) return false;

    // The latest key or event sets the length: tracks ending at 1.0 with an event at 1.2 give 1.2.
    // A clip with neither gets 0.
    if (length < 0.0f) {
        length = 0.0f;
        for (const AnimationTrack& t : tracks)
            length = std::max(length, LastKeyTime(t));
        for (const AnimationEvent& e : events)
            length = std::max(length, e.time);
        // The loop limit applies to a derived length too: a last key at 0.0005 is refused, while
        // one at 0 is fine.
        if (length != 0.0f && length < MIN_CLIP_LENGTH)
            return ctx.Fail("a \"length\" or a last key or event time of 0 or at least 0.001 s");
    }
    // Events may stand in any order in the JSON, as the constructor sorts them.
    out = AnimationClip(std::move(name), length, frameRate, loop, std::move(tracks), std::move(events));
    return true;
}

// Reads clips, parameters, states, anyState transitions and the entry in that order, whatever
// their order in the JSON. Each step looks names up in the lists before it, so moving one forward
// would leave it searching an empty list.
bool AnimationLoader::ReadController(const Json& j, AnimatorController& out, LoadContext& ctx,
                                     const ClipResolver& resolver) {
    if (!CheckObject(j, ctx, {"name", "clips", "parameters", "entry", "states", "anyState"})) return false;
    // The default name comes from the file: "hero.controller.json" has the stem "hero.controller",
    // which is cut at its first dot to "hero". A "name" field replaces it.
    std::string name = std::filesystem::path(ctx.File()).stem().string();
    if (const std::string::size_type dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    if (!ReadString(j, "name", name, ctx)) return false;

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    if (const Json* list = FindArray(j, "clips", ctx)) {
        auto k = ctx.Key("clips");
        for (size_t i = 0; i < list->size(); ++i) {
            auto ki = ctx.Index(i);
            const Json& cj = (*list)[i];
            std::shared_ptr<const AnimationClip> clip;
            // A string refers to a clip file and is left to the resolver; anything else must be an
            // inline clip object.
            if (cj.is_string()) {
                // An empty function tests as false, which is how a caller says that clip files
                // can't be loaded.
                if (!resolver) return ctx.Fail("an inline clip (clip files cannot be loaded here)");
                clip = resolver(cj.get_ref<const std::string&>(), ctx);
                if (!clip) return ctx.Fail("a clip file that loads");
            } else {
                auto loaded = std::make_shared<AnimationClip>();
                if (!ReadClip(cj, *loaded, ctx)) return false;
                clip = std::move(loaded);
            }
            // States choose clips by name, so names must be unique across inline clips and those
            // from files, whose names come from their own content.
            for (const auto& other : clips)
                if (other->Name() == clip->Name())
                    return ctx.Fail("a clip whose name (\"" + clip->Name() + "\") no other clip here uses");
            clips.push_back(std::move(clip));
        }
    }
    if (ctx.Failed()) return false;

    std::vector<AnimatorParameter> params;
    if (const Json* list = FindArray(j, "parameters", ctx)) {
        auto k = ctx.Key("parameters");
        for (size_t i = 0; i < list->size(); ++i) {
            auto ki = ctx.Index(i);
            AnimatorParameter p;
            if (!ReadParameter((*list)[i], params, p, ctx)) return false;
            params.push_back(std::move(p));
        }
    }
    if (ctx.Failed()) return false;

    const Json* statesJson = FindArray(j, "states", ctx);
    // At least one state is required, which also makes index 0 a valid default entry.
    if (!statesJson || statesJson->empty()) {
        auto k = ctx.Key("states");
        return ctx.Fail("an array of at least one state");
    }
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorTransition> transitions;
    {
        auto k = ctx.Key("states");
        for (size_t i = 0; i < statesJson->size(); ++i) {
            auto ki = ctx.Index(i);
            AnimatorControllerState s;
            // Passes the raw array as well as the index, so that transitions can look ahead and
            // duplicate names can be noticed.
            if (!ReadState((*statesJson)[i], i, *statesJson, clips, params, s, transitions, ctx))
                return false;
            states.push_back(std::move(s));
        }
    }

    // These are appended after the transitions of all states, so the finished list has them last.
    if (const Json* list = FindArray(j, "anyState", ctx)) {
        auto k = ctx.Key("anyState");
        for (size_t t = 0; t < list->size(); ++t) {
            auto kt = ctx.Index(t);
            AnimatorTransition tr;
            if (!ReadTransition((*list)[t], ANY_STATE, *statesJson, params, tr, ctx)) return false;
            transitions.push_back(std::move(tr));
        }
    }
    if (ctx.Failed()) return false;

    // Without an "entry" field the first state is the entry.
    int entry = 0;
    if (j.contains("entry")) {
        std::string entryName;
        if (!ReadString(j, "entry", entryName, ctx)) return false;
        entry = FindStateByName(*statesJson, entryName);
        if (entry < 0) {
            auto k = ctx.Key("entry");
            return ctx.Fail("the name of a state");
        }
    }
    out = AnimatorController(std::move(name), std::move(clips), std::move(params), std::move(states),
                             std::move(transitions), entry);
    return true;
}

// The error has an empty place because the text as a whole is at fault. out is written only on
// success.
bool AnimationLoader::ParseJson(std::string_view text, std::string_view file, Json& out, LoadError& error) {
    std::string reason;
    std::optional<Json> parsed = ParseJsonText(text, reason, true);
    if (parsed) {
        out = std::move(*parsed);
        return true;
    }
    error = LoadError{std::string(file), "", "valid JSON (" + reason + ")"};
    return false;
}

// The context gets no asset cache, as a clip refers to no other files. The error is dereferenced
// without a test because ReadClip records a failure before it returns false.
AnimationLoadResult<AnimationClip> AnimationLoader::LoadClip(const Json& j, std::string_view file) {
    LoadContext ctx(std::string(file), nullptr, nullptr);
    auto clip = std::make_shared<AnimationClip>();
    if (!ReadClip(j, *clip, ctx)) return Failure<AnimationClip>(*ctx.Error());
    return {std::move(clip), {}};
}

// Reading, parsing and checking each have their own error, but all name the given path as the
// file.
AnimationLoadResult<AnimationClip> AnimationLoader::LoadClipFile(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return Failure<AnimationClip>({path, "", "a readable file"});
    Json j;
    LoadError error;
    if (!ParseJson(text, path, j, error)) return Failure<AnimationClip>(error);
    return LoadClip(j, path);
}

AnimationLoadResult<AnimatorController> AnimationLoader::LoadController(const Json& j, std::string_view file,
                                                                        const ClipResolver& resolver) {
    LoadContext ctx(std::string(file), nullptr, nullptr);
    auto controller = std::make_shared<AnimatorController>();
    bool ok = false;
    try {
        // If the resolver throws, ok stays false and the failure recorded in the handler becomes
        // the returned error.
        ok = ReadController(j, *controller, ctx, resolver);
    } catch (const std::exception& e) {
        // Only a resolver supplied from outside can throw here; keep the promise of no throws.
        ctx.Fail(std::string("clip files that load (") + e.what() + ")");
    }
    if (!ok) return Failure<AnimatorController>(*ctx.Error());
    return {std::move(controller), {}};
}

AnimationLoadResult<AnimatorController> AnimationLoader::LoadControllerFile(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return Failure<AnimatorController>({path, "", "a readable file"});
    Json j;
    LoadError error;
    if (!ParseJson(text, path, j, error)) return Failure<AnimatorController>(error);
    // Clip references are relative to the controller's own folder. The resolver holds this by
    // reference, which works because it is called only while LoadController runs.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const ClipResolver resolver = [&folder](std::string_view reference, LoadContext& ctx) {
        AnimationLoadResult<AnimationClip> clip =
            LoadClipFile((folder / std::filesystem::path(reference)).string());
        // Passes on the clip's own error, so the report names the clip file and the place in it.
        // The null value returned after it makes ReadController stop.
        if (!clip.Ok()) ctx.Fail(clip.error);
        return clip.value;
    };
    return LoadController(j, path, resolver);
}

// The entry point for controllers loaded through the asset system. Referenced clips come from the
// context's cache; without one the resolver stays empty and only inline clips are accepted.
bool FieldIO<AnimatorController>::Read(const Json& v, AnimatorController& out, LoadContext& ctx) {
    const std::filesystem::path folder = std::filesystem::path(ctx.File()).parent_path();
    AssetCache* assets = ctx.Assets();
    AnimationLoader::ClipResolver resolver;
    if (assets)
        resolver = [assets, &folder](std::string_view reference, LoadContext& c) {
            // Normalising gives one file one name in the cache: from the folder "anims", the
            // reference "../clips/run.json" becomes "clips/run.json". generic_string keeps forward
            // slashes on every platform.
            const std::string name =
                (folder / std::filesystem::path(reference)).lexically_normal().generic_string();
            return std::shared_ptr<const AnimationClip>(assets->Load<AnimationClip>(name, c));
        };
    return AnimationLoader::ReadController(v, out, ctx, resolver);
}

} // namespace tl
