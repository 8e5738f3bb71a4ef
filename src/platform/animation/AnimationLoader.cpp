#include "platform/animation/AnimationLoader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace tl {

using nlohmann::json;

std::string AnimationLoadError::Message() const {
    std::string m = file;
    if (!jsonPath.empty()) m += ": at " + jsonPath;
    m += ": expected " + expected;
    return m;
}

namespace {

// Collects the first error; every reader returns false once something failed.
class Reader {
public:
    explicit Reader(std::string_view file) : _file(file) {}

    bool Fail(const std::string& path, std::string expected) {
        if (!_failed) {
            _failed = true;
            _error = AnimationLoadError{_file, path, std::move(expected)};
        }
        return false;
    }
    bool Failed() const { return _failed; }
    const AnimationLoadError& Error() const { return _error; }

    static std::string Key(const std::string& base, std::string_view key) {
        return base.empty() ? std::string(key) : base + "." + std::string(key);
    }
    static std::string Index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

    bool Object(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) return Fail(path, "an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) known = known || it.key() == a;
            if (!known) {
                std::string list;
                for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                return Fail(Key(path, it.key()), "no such field (known: " + list + ")");
            }
        }
        return true;
    }

    // Optional fields keep `out` when absent.
    bool Number(const json& obj, const std::string& path, const char* key, float& out, bool required = false) {
        const auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(Key(path, key), "a number") : true;
        if (!it->is_number()) return Fail(Key(path, key), "a number");
        out = it->get<float>();
        return true;
    }
    bool Bool(const json& obj, const std::string& path, const char* key, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(Key(path, key), "true or false");
        out = it->get<bool>();
        return true;
    }
    bool String(const json& obj, const std::string& path, const char* key, std::string& out, bool required = false,
                bool nonEmpty = false) {
        const auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(Key(path, key), "a string") : true;
        if (!it->is_string()) return Fail(Key(path, key), "a string");
        out = it->get<std::string>();
        if (nonEmpty && out.empty()) return Fail(Key(path, key), "a non-empty string");
        return true;
    }
    const json* Array(const json& obj, const std::string& path, const char* key) {
        const auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Fail(Key(path, key), "an array");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string _file;
    AnimationLoadError _error;
    bool _failed = false;
};

bool ReadVec3Keys(Reader& r, const json& track, const std::string& path, const char* key, std::vector<Vec3Key>& out) {
    const json* keys = r.Array(track, path, key);
    if (!keys) return !r.Failed();
    const std::string keysPath = Reader::Key(path, key);
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kp = Reader::Index(keysPath, i);
        if (!k.is_array() || k.size() != 4)
            return r.Fail(kp, "a key [time, x, y, z]");
        for (const json& n : k)
            if (!n.is_number()) return r.Fail(kp, "a key [time, x, y, z] of numbers");
        Vec3Key v{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
        if (v.time < 0.0f) return r.Fail(Reader::Index(kp, 0), "a time >= 0");
        if (!out.empty() && v.time < out.back().time)
            return r.Fail(Reader::Index(kp, 0), "keys in ascending time order");
        out.push_back(v);
    }
    return true;
}

bool ReadBoolKeys(Reader& r, const json& track, const std::string& path, std::vector<BoolKey>& out) {
    const json* keys = r.Array(track, path, "active");
    if (!keys) return !r.Failed();
    const std::string keysPath = Reader::Key(path, "active");
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kp = Reader::Index(keysPath, i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_boolean())
            return r.Fail(kp, "a key [time, true|false]");
        BoolKey b{k[0].get<float>(), k[1].get<bool>()};
        if (b.time < 0.0f) return r.Fail(Reader::Index(kp, 0), "a time >= 0");
        if (!out.empty() && b.time < out.back().time)
            return r.Fail(Reader::Index(kp, 0), "keys in ascending time order");
        out.push_back(b);
    }
    return true;
}

float LastKeyTime(const AnimationTrack& t) {
    float last = 0.0f;
    if (!t.position.empty()) last = std::max(last, t.position.back().time);
    if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
    if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
    if (!t.active.empty()) last = std::max(last, t.active.back().time);
    return last;
}

std::shared_ptr<const AnimationClip> ReadClip(Reader& r, const json& j, const std::string& path) {
    if (!r.Object(j, path, {"name", "length", "frameRate", "loop", "tracks", "events"})) return nullptr;
    std::string name;
    float length = -1.0f;
    float frameRate = 30.0f;
    bool loop = false;
    if (!r.String(j, path, "name", name, true, true)) return nullptr;
    if (!r.Number(j, path, "length", length)) return nullptr;
    if (j.contains("length") && length < 0.0f) {
        r.Fail(Reader::Key(path, "length"), "a length >= 0 (seconds)");
        return nullptr;
    }
    if (!r.Number(j, path, "frameRate", frameRate)) return nullptr;
    if (frameRate <= 0.0f) {
        r.Fail(Reader::Key(path, "frameRate"), "a frame rate > 0");
        return nullptr;
    }
    if (!r.Bool(j, path, "loop", loop)) return nullptr;

    std::vector<AnimationTrack> tracks;
    const std::string tracksPath = Reader::Key(path, "tracks");
    if (const json* list = r.Array(j, path, "tracks")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& tj = (*list)[i];
            const std::string tp = Reader::Index(tracksPath, i);
            if (!r.Object(tj, tp, {"path", "position", "rotation", "scale", "active"})) return nullptr;
            AnimationTrack t;
            if (!r.String(tj, tp, "path", t.path)) return nullptr;
            for (const AnimationTrack& other : tracks)
                if (other.path == t.path) {
                    r.Fail(Reader::Key(tp, "path"), "a path no other track of this clip uses");
                    return nullptr;
                }
            if (!ReadVec3Keys(r, tj, tp, "position", t.position) || !ReadVec3Keys(r, tj, tp, "rotation", t.rotation) ||
                !ReadVec3Keys(r, tj, tp, "scale", t.scale) || !ReadBoolKeys(r, tj, tp, t.active))
                return nullptr;
            if (length >= 0.0f && LastKeyTime(t) > length) {
                r.Fail(tp, "key times within the clip length (" + std::to_string(length) + " s)");
                return nullptr;
            }
            tracks.push_back(std::move(t));
        }
    }
    if (r.Failed()) return nullptr;

    std::vector<AnimationEvent> events;
    const std::string eventsPath = Reader::Key(path, "events");
    if (const json* list = r.Array(j, path, "events")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& ej = (*list)[i];
            const std::string ep = Reader::Index(eventsPath, i);
            if (!r.Object(ej, ep, {"time", "method", "arg"})) return nullptr;
            AnimationEvent e;
            if (!r.Number(ej, ep, "time", e.time, true) || !r.String(ej, ep, "method", e.method, true, true))
                return nullptr;
            if (e.time < 0.0f || (length >= 0.0f && e.time > length)) {
                r.Fail(Reader::Key(ep, "time"), "a time within [0, clip length]");
                return nullptr;
            }
            if (const auto arg = ej.find("arg"); arg != ej.end()) {
                if (arg->is_number_integer()) {
                    e.argType = AnimationEventArgType::Int;
                    e.intArg = arg->get<int>();
                } else if (arg->is_number()) {
                    e.argType = AnimationEventArgType::Float;
                    e.floatArg = arg->get<float>();
                } else if (arg->is_string()) {
                    e.argType = AnimationEventArgType::String;
                    e.stringArg = arg->get<std::string>();
                } else {
                    r.Fail(Reader::Key(ep, "arg"), "a number or a string");
                    return nullptr;
                }
            }
            events.push_back(std::move(e));
        }
    }
    if (r.Failed()) return nullptr;

    if (length < 0.0f) {
        length = 0.0f;
        for (const AnimationTrack& t : tracks) length = std::max(length, LastKeyTime(t));
        for (const AnimationEvent& e : events) length = std::max(length, e.time);
    }
    return std::make_shared<AnimationClip>(std::move(name), length, frameRate, loop, std::move(tracks),
                                           std::move(events));
}

AnimatorParameterType ParameterType(std::string_view s, bool& ok) {
    ok = true;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    ok = false;
    return AnimatorParameterType::Float;
}

bool ReadParameter(Reader& r, const json& j, const std::string& path, AnimatorParameter& p) {
    if (!r.Object(j, path, {"name", "type", "default"})) return false;
    std::string type;
    if (!r.String(j, path, "name", p.name, true, true) || !r.String(j, path, "type", type, true)) return false;
    bool ok = false;
    p.type = ParameterType(type, ok);
    if (!ok) return r.Fail(Reader::Key(path, "type"), "one of trigger, bool, float, int");
    const auto def = j.find("default");
    if (def == j.end()) return true;
    const std::string dp = Reader::Key(path, "default");
    switch (p.type) {
    case AnimatorParameterType::Trigger:
    case AnimatorParameterType::Bool:
        if (!def->is_boolean()) return r.Fail(dp, "true or false");
        p.defaultBool = def->get<bool>();
        break;
    case AnimatorParameterType::Float:
        if (!def->is_number()) return r.Fail(dp, "a number");
        p.defaultFloat = def->get<float>();
        break;
    case AnimatorParameterType::Int:
        if (!def->is_number_integer()) return r.Fail(dp, "an integer");
        p.defaultInt = def->get<int>();
        break;
    }
    return true;
}

bool ReadCondition(Reader& r, const json& j, const std::string& path, const std::vector<AnimatorParameter>& params,
                   AnimatorCondition& c) {
    if (!r.Object(j, path, {"param", "op", "value"})) return false;
    std::string name;
    std::string op;
    if (!r.String(j, path, "param", name, true) || !r.String(j, path, "op", op)) return false;
    c.parameter = -1;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) c.parameter = static_cast<int>(i);
    if (c.parameter < 0) return r.Fail(Reader::Key(path, "param"), "the name of a parameter");
    const AnimatorParameter& p = params[static_cast<size_t>(c.parameter)];
    const auto value = j.find("value");
    const std::string op_path = Reader::Key(path, "op");
    const std::string valuePath = Reader::Key(path, "value");
    switch (p.type) {
    case AnimatorParameterType::Trigger:
        if (!op.empty() && op != "set") return r.Fail(op_path, "no op (or \"set\") for a trigger");
        if (value != j.end()) return r.Fail(valuePath, "no value for a trigger");
        c.mode = AnimatorConditionMode::If;
        return true;
    case AnimatorParameterType::Bool:
        if (!op.empty() && op != "==") return r.Fail(op_path, "\"==\" (or no op) for a bool");
        if (value == j.end() || !value->is_boolean()) return r.Fail(valuePath, "true or false");
        c.mode = value->get<bool>() ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        return true;
    case AnimatorParameterType::Float:
        if (op == ">")
            c.mode = AnimatorConditionMode::Greater;
        else if (op == "<")
            c.mode = AnimatorConditionMode::Less;
        else
            return r.Fail(op_path, "\">\" or \"<\" for a float");
        if (value == j.end() || !value->is_number()) return r.Fail(valuePath, "a number");
        c.threshold = value->get<float>();
        return true;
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
            return r.Fail(op_path, "one of ==, !=, >, < for an int");
        if (value == j.end() || !value->is_number_integer()) return r.Fail(valuePath, "an integer");
        c.intThreshold = value->get<int>();
        return true;
    }
    return false;
}

int FindStateByName(const json& states, std::string_view name) {
    for (size_t i = 0; i < states.size(); ++i) {
        const auto n = states[i].find("name");
        if (n != states[i].end() && n->is_string() && n->get_ref<const std::string&>() == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool ReadTransition(Reader& r, const json& j, const std::string& path, int from, const json& states,
                    const std::vector<AnimatorParameter>& params, AnimatorTransition& t) {
    if (!r.Object(j, path, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}))
        return false;
    t.from = from;
    std::string to;
    if (!r.String(j, path, "to", to, true)) return false;
    t.to = FindStateByName(states, to);
    if (t.to < 0) return r.Fail(Reader::Key(path, "to"), "the name of a state");
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        if (!r.Number(j, path, "exitTime", t.exitTime)) return false;
        if (t.exitTime < 0.0f) return r.Fail(Reader::Key(path, "exitTime"), "a normalised time >= 0");
    }
    if (!r.Number(j, path, "duration", t.duration) || !r.Number(j, path, "offset", t.offset)) return false;
    if (t.duration < 0.0f) return r.Fail(Reader::Key(path, "duration"), "a duration >= 0 (seconds)");
    if (t.offset < 0.0f) return r.Fail(Reader::Key(path, "offset"), "a normalised time >= 0");
    if (!r.Bool(j, path, "canTransitionToSelf", t.canTransitionToSelf)) return false;
    if (from != ANY_STATE && j.contains("canTransitionToSelf"))
        return r.Fail(Reader::Key(path, "canTransitionToSelf"), "this field only on anyState transitions");
    if (const json* list = r.Array(j, path, "conditions")) {
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorCondition c;
            if (!ReadCondition(r, (*list)[i], Reader::Index(Reader::Key(path, "conditions"), i), params, c))
                return false;
            t.conditions.push_back(c);
        }
    }
    return !r.Failed();
}

std::shared_ptr<const AnimatorController> ReadController(Reader& r, const json& j, std::string_view file,
                                                         const AnimationLoader::ClipResolver& resolver,
                                                         AnimationLoadError& nestedError, bool& nestedFailed) {
    if (!r.Object(j, "", {"name", "clips", "parameters", "entry", "states", "anyState"})) return nullptr;
    std::string name = std::filesystem::path(file).stem().string();
    if (!r.String(j, "", "name", name)) return nullptr;

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    if (const json* list = r.Array(j, "", "clips")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& cj = (*list)[i];
            const std::string cp = Reader::Index("clips", i);
            std::shared_ptr<const AnimationClip> clip;
            if (cj.is_string()) {
                if (!resolver) {
                    r.Fail(cp, "an inline clip (no clip files can be loaded here)");
                    return nullptr;
                }
                AnimationLoadResult<AnimationClip> loaded = resolver(cj.get_ref<const std::string&>());
                if (!loaded.Ok()) {
                    nestedError = loaded.error;
                    nestedFailed = true;
                    return nullptr;
                }
                clip = loaded.value;
            } else {
                clip = ReadClip(r, cj, cp);
                if (!clip) return nullptr;
            }
            for (const auto& other : clips)
                if (other->Name() == clip->Name()) {
                    r.Fail(cp, "a clip whose name (\"" + clip->Name() + "\") no other clip here uses");
                    return nullptr;
                }
            clips.push_back(std::move(clip));
        }
    }
    if (r.Failed()) return nullptr;

    std::vector<AnimatorParameter> params;
    if (const json* list = r.Array(j, "", "parameters")) {
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorParameter p;
            const std::string pp = Reader::Index("parameters", i);
            if (!ReadParameter(r, (*list)[i], pp, p)) return nullptr;
            for (const AnimatorParameter& other : params)
                if (other.name == p.name) {
                    r.Fail(Reader::Key(pp, "name"), "a name no other parameter uses");
                    return nullptr;
                }
            params.push_back(std::move(p));
        }
    }
    if (r.Failed()) return nullptr;

    const json* statesJson = r.Array(j, "", "states");
    if (!statesJson || statesJson->empty()) {
        r.Fail("states", "an array of at least one state");
        return nullptr;
    }
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorTransition> transitions;
    for (size_t i = 0; i < statesJson->size(); ++i) {
        const json& sj = (*statesJson)[i];
        const std::string sp = Reader::Index("states", i);
        if (!r.Object(sj, sp, {"name", "clip", "speed", "speedParameter", "transitions"})) return nullptr;
        AnimatorControllerState s;
        std::string clipName;
        std::string speedParam;
        if (!r.String(sj, sp, "name", s.name, true, true) || !r.String(sj, sp, "clip", clipName) ||
            !r.Number(sj, sp, "speed", s.speed) || !r.String(sj, sp, "speedParameter", speedParam))
            return nullptr;
        if (FindStateByName(*statesJson, s.name) != static_cast<int>(i)) {
            r.Fail(Reader::Key(sp, "name"), "a name no other state uses");
            return nullptr;
        }
        if (sj.contains("clip")) {
            for (size_t c = 0; c < clips.size(); ++c)
                if (clips[c]->Name() == clipName) s.clip = static_cast<int>(c);
            if (s.clip < 0) {
                r.Fail(Reader::Key(sp, "clip"), "the name of a clip in \"clips\"");
                return nullptr;
            }
        }
        if (sj.contains("speedParameter")) {
            for (size_t p = 0; p < params.size(); ++p)
                if (params[p].name == speedParam && params[p].type == AnimatorParameterType::Float)
                    s.speedParameter = static_cast<int>(p);
            if (s.speedParameter < 0) {
                r.Fail(Reader::Key(sp, "speedParameter"), "the name of a float parameter");
                return nullptr;
            }
        }
        if (const json* list = r.Array(sj, sp, "transitions")) {
            for (size_t t = 0; t < list->size(); ++t) {
                AnimatorTransition tr;
                if (!ReadTransition(r, (*list)[t], Reader::Index(Reader::Key(sp, "transitions"), t),
                                    static_cast<int>(i), *statesJson, params, tr))
                    return nullptr;
                transitions.push_back(std::move(tr));
            }
        }
        if (r.Failed()) return nullptr;
        states.push_back(std::move(s));
    }

    if (const json* list = r.Array(j, "", "anyState")) {
        for (size_t t = 0; t < list->size(); ++t) {
            AnimatorTransition tr;
            if (!ReadTransition(r, (*list)[t], Reader::Index("anyState", t), ANY_STATE, *statesJson, params, tr))
                return nullptr;
            transitions.push_back(std::move(tr));
        }
    }
    if (r.Failed()) return nullptr;

    int entry = 0;
    if (j.contains("entry")) {
        std::string entryName;
        if (!r.String(j, "", "entry", entryName)) return nullptr;
        entry = FindStateByName(*statesJson, entryName);
        if (entry < 0) {
            r.Fail("entry", "the name of a state");
            return nullptr;
        }
    }
    return std::make_shared<AnimatorController>(std::move(name), std::move(clips), std::move(params),
                                                std::move(states), std::move(transitions), entry);
}

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

template <class T> AnimationLoadResult<T> Failure(AnimationLoadError e) {
    AnimationLoadResult<T> r;
    r.error = std::move(e);
    return r;
}

} // namespace

bool AnimationLoader::ParseJson(std::string_view text, std::string_view file, json& out, AnimationLoadError& error) {
    out = json::parse(text.begin(), text.end(), nullptr, false, true);
    if (!out.is_discarded()) return true;
    // Parse again with exceptions only for the position and reason; the public API stays nothrow.
    std::string reason = "valid JSON";
    try {
        const json ignored = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        reason = "valid JSON (" + std::string(e.what()) + ")";
    }
    error = AnimationLoadError{std::string(file), "", reason};
    return false;
}

AnimationLoadResult<AnimationClip> AnimationLoader::LoadClip(const json& j, std::string_view file) {
    Reader r(file);
    AnimationLoadResult<AnimationClip> result;
    result.value = ReadClip(r, j, "");
    if (!result.value) result.error = r.Error();
    return result;
}

AnimationLoadResult<AnimationClip> AnimationLoader::LoadClipFile(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return Failure<AnimationClip>({path, "", "a readable file"});
    json j;
    AnimationLoadError error;
    if (!ParseJson(text, path, j, error)) return Failure<AnimationClip>(error);
    return LoadClip(j, path);
}

AnimationLoadResult<AnimatorController> AnimationLoader::LoadController(const json& j, std::string_view file,
                                                                        const ClipResolver& resolver) {
    Reader r(file);
    AnimationLoadError nested;
    bool nestedFailed = false;
    AnimationLoadResult<AnimatorController> result;
    try {
        result.value = ReadController(r, j, file, resolver, nested, nestedFailed);
    } catch (const std::exception& e) {
        // Only a resolver supplied from outside can throw here; keep the promise of no throws.
        result.value = nullptr;
        r.Fail("clips", std::string("clip files that load (") + e.what() + ")");
    }
    if (!result.value) result.error = nestedFailed ? nested : r.Error();
    return result;
}

AnimationLoadResult<AnimatorController> AnimationLoader::LoadControllerFile(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return Failure<AnimatorController>({path, "", "a readable file"});
    json j;
    AnimationLoadError error;
    if (!ParseJson(text, path, j, error)) return Failure<AnimatorController>(error);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const ClipResolver resolver = [&folder](std::string_view reference) {
        return LoadClipFile((folder / std::filesystem::path(reference)).string());
    };
    return LoadController(j, path, resolver);
}

} // namespace tl
