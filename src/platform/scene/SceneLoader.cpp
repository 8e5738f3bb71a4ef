/*
 * Turns scene and prefab JSON into live objects in two phases, with activation suspended. A
 * Builder first walks the object descriptions, creating objects and components and queueing a
 * FieldJob for each component description or override. Finish then reads the queued fields, when
 * references can also reach objects described later, and checks the result. Once suspended, a load
 * ends either in ResumeActivation, which activates everything together, or in Discard, which frees
 * what was made.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/AssetCache.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace tl {

namespace {

// Limits the depth argument, which Instance() raises by one for each prefab entered: 0 to 15 pass,
// 16 fails. A prefab with itself among its children thus ends in an error and not in endless
// recursion.
constexpr int MAX_PREFAB_DEPTH = 16;
// Objects inside objects, counted across prefab instances: each level is a recursion here and in
// the transform code, so the limit keeps hostile files from overflowing the stack.
constexpr int MAX_CHILD_DEPTH = 100;

// One component (or an override of one) whose fields are read after all objects exist.
struct FieldJob {
    Component* component;
    // Points into the parsed JSON, which must stay alive and unchanged until Finish() has run.
    const Json* fields;
    // Decides which file an error names and from which root references resolve; owned by
    // Builder::_contexts.
    LoadContext* ctx;
    // A copy, because the context's own path shrinks again as its PathScopes close. It is put back
    // before reading, so errors name the right place.
    std::vector<std::string> path;
};

// The state of one load. Call Object() for the descriptions, then Finish() once, even if Object()
// failed, since Finish() collects the error; then Discard() if there is one.
class Builder {
public:
    Builder(Scene& scene, AssetCache& assets) : _scene(scene), _assets(assets) {}

    // Makes one context per prefab instance, not per file: two instances of the same prefab need
    // different reference roots.
    LoadContext& NewContext(std::string file, SceneObject* referenceRoot) {
        LoadContext& ctx = _contexts.emplace_back(std::move(file), &_scene, &_assets);
        ctx.SetReferenceRoot(referenceRoot);
        return ctx;
    }

    // Creates the object before its components and children, and returns null after an error.
    // Objects made up to then stay in the scene until Discard(). The depth argument counts prefabs
    // entered; child levels are counted by _childDepth.
    SceneObject* Object(const Json& j, SceneObject* parent, LoadContext& ctx, int depth) {
        if (!j.is_object()) return ctx.Fail("an object description"), nullptr;
        if (j.contains("prefab")) return Instance(j, parent, ctx, depth);
        std::string name = "Object";
        if (j.contains("name")) {
            auto k = ctx.Key("name");
            if (!j["name"].is_string()) return ctx.Fail("a string"), nullptr;
            name = j["name"].get<std::string>();
        }
        SceneObject& o = _scene.CreateObject(name, parent);
        _made.push_back(&o);
        if (!ObjectProperties(j, o, ctx, false)) return nullptr;
        if (j.contains("components")) {
            auto k = ctx.Key("components");
            const Json& list = j["components"];
            if (!list.is_array()) return ctx.Fail("an array of components"), nullptr;
            for (size_t i = 0; i < list.size(); ++i) {
                auto ki = ctx.Index(i);
                if (!Component_(list[i], o, ctx)) return nullptr;
            }
        }
        if (!Children(j, o, ctx, depth)) return nullptr;
        return &o;
    }

    // Jobs run in queue order, which is what makes overrides win: a component's own description is
    // queued before any override of it, and an inner prefab's overrides before those of the file
    // around it. If a prefab sets a field to 3 and an override sets it to 5, 3 is read first and 5
    // replaces it.
    std::optional<LoadError> Finish() {
        for (FieldJob& job : _jobs) {
            if (job.ctx->Failed()) break;
            job.ctx->SetPathParts(job.path);
            ReadFields(*job.component->Type(), job.component, *job.fields, *job.ctx);
        }
        CheckRequired();
        CheckLoaded();
        // Contexts stand in creation order, outermost file first. An error met while building a
        // prefab was also copied outward by Instance(), so it is found in the first context.
        for (LoadContext& c : _contexts)
            if (c.Failed()) return c.Error();
        return std::nullopt;
    }

    // A required reference left unset by the component's description and every override of it.
    // The error points at the component's own description, where the field belongs.
    void CheckRequired() {
        std::unordered_set<const Component*> seen;
        for (FieldJob& job : _jobs) {
            if (job.ctx->Failed()) return;
            // The first job of a component is its own description, so later jobs, which are
            // overrides, are skipped here.
            if (!seen.insert(job.component).second) continue;
            const TypeInfo& type = *job.component->Type();
            for (const FieldInfo& f : type.fields) {
                if (!f.required || !f.isSet || f.isSet(job.component)) continue;
                if (type.FindField(f.name) != &f) continue; // hidden by a field of the same name
                job.ctx->SetPathParts(job.path);
                auto k = job.ctx->Key(f.name);
                job.ctx->Fail("a reference that resolves (" + type.name + " cannot work without " + f.name +
                              ")");
                return;
            }
        }
    }

    // Each component made by this load checks the loaded data; the first problem fails the load
    // at the description of the component it names.
    void CheckLoaded() {
        // Components are asked only when no job's context has failed, as they would otherwise
        // judge half-read data.
        for (const FieldJob& job : _jobs)
            if (job.ctx->Failed()) return;
        std::unordered_set<const Component*> seen;
        for (FieldJob& job : _jobs) {
            if (!seen.insert(job.component).second) continue;
            std::optional<LoadProblem> problem = job.component->CheckLoaded();
            if (!problem) continue;
            // Falls back to the component that reported the problem if the one it names has no job
            // in this load.
            const FieldJob* at = &job;
            for (const FieldJob& other : _jobs)
                if (other.component == problem->at) {
                    at = &other;
                    break;
                }
            at->ctx->SetPathParts(at->path);
            if (problem->field.empty()) {
                at->ctx->Fail(problem->expected);
            } else {
                auto k = at->ctx->Key(problem->field);
                at->ctx->Fail(problem->expected);
            }
            return;
        }
    }

    // Removes what a failed load made; nothing of it was activated.
    void Discard() { _scene.DiscardPending(); }

private:
    // Applies object-level keys in the order they are written. It serves plain objects, prefab
    // instances and single override keys; the instance flag lets "overrides" pass, which is an
    // unknown key on a plain object.
    bool ObjectProperties(const Json& j, SceneObject& o, LoadContext& ctx, bool instance) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            auto k = ctx.Key(key);
            // These keys are handled by the callers; a key starting with '#' is ignored whatever
            // its value.
            if (key == "name" || key == "components" || key == "children" || key == "prefab" || key[0] == '#')
                continue;
            if (key == "overrides" && instance) continue;
            if (key == "active") {
                bool active = true;
                if (!FieldIO<bool>::Read(v, active, ctx)) return false;
                o.SetActive(active);
            } else if (key == "keepAlive") {
                bool keep = false;
                if (!FieldIO<bool>::Read(v, keep, ctx)) return false;
                o.SetKeepAlive(keep);
            } else if (key == "layer") {
                int layer = -1;
                // The range is tested as long long before narrowing to int, since 4294967297 could
                // otherwise turn into 1 and pass. Numbers out of range, unknown names and other
                // JSON types all end as -1 and share the error below.
                if (v.is_number_integer())
                    layer = v.get<long long>() < 0 || v.get<long long>() > 31 ? -1 : v.get<int>();
                else if (v.is_string())
                    layer = Layers::FromName(v.get<std::string>());
                if (layer < 0 || layer > 31)
                    return ctx.Fail("a layer number from 0 to 31 or a known layer name");
                o.SetLayer(layer);
            } else if (key == "position") {
                glm::vec3 p;
                if (!FieldIO<glm::vec3>::Read(v, p, ctx)) return false;
                o.GetTransform().SetLocalPosition(p);
            } else if (key == "rotation") {
                glm::quat q;
                if (!FieldIO<glm::quat>::Read(v, q, ctx)) return false;
                o.GetTransform().SetLocalRotation(q);
            } else if (key == "scale") {
                glm::vec3 s;
                // A single number scales evenly: 2 becomes (2, 2, 2).
                if (v.is_number()) {
                    float f = 1.0f;
                    if (!detail::ReadFloat(v, f, ctx)) return false;
                    s = glm::vec3(f);
                } else if (!FieldIO<glm::vec3>::Read(v, s, ctx))
                    return false;
                o.GetTransform().SetLocalScale(s);
            } else {
                // Unknown keys fail the load, so a misspelt key is reported and not silently
                // dropped.
                return ctx.Fail("an object key (name, active, layer, keepAlive, position, rotation, scale, "
                                "components, children" +
                                std::string(instance ? ", prefab, overrides" : "") + ")");
            }
        }
        return true;
    }

    // Creates the component at once but reads only "enabled" here. The other fields wait in a job,
    // because they may refer to objects that do not exist yet.
    bool Component_(const Json& j, SceneObject& o, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return ctx.Fail("a component {\"type\": \"Name\", ...fields}");
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type || !type->create) {
            auto k = ctx.Key("type");
            return ctx.Fail("a registered component type (there is no \"" + typeName + "\")");
        }
        Component& c = o.AddComponent(type->create());
        if (!Enabled(j, c, ctx)) return false;
        _jobs.push_back({&c, &j, &ctx, ctx.PathParts()});
        return true;
    }

    // A component may start disabled: {"type": "BoxCollider", "enabled": false, ...}.
    static bool Enabled(const Json& j, Component& c, LoadContext& ctx) {
        if (!j.contains("enabled")) return true;
        auto k = ctx.Key("enabled");
        bool enabled = true;
        if (!FieldIO<bool>::Read(j["enabled"], enabled, ctx)) return false;
        c.SetEnabled(enabled);
        return true;
    }

    bool Children(const Json& j, SceneObject& o, LoadContext& ctx, int depth) {
        if (!j.contains("children")) return true;
        auto k = ctx.Key("children");
        const Json& list = j["children"];
        if (!list.is_array()) return ctx.Fail("an array of objects");
        if (_childDepth >= MAX_CHILD_DEPTH)
            return ctx.Fail("children nested less than " + std::to_string(MAX_CHILD_DEPTH) + " deep");
        // A failing child ends the loop through ok and not by a return, so the counter is lowered
        // again on that path too.
        ++_childDepth;
        bool ok = true;
        for (size_t i = 0; i < list.size() && ok; ++i) {
            auto ki = ctx.Index(i);
            ok = Object(list[i], &o, ctx, depth) != nullptr;
        }
        --_childDepth;
        return ok;
    }

    // Builds the prefab's tree in a context of its own, then applies the instance's keys on top.
    // Components, children and overrides written on the instance use the outer ctx, so their
    // references resolve where the instance is written and not inside the prefab.
    SceneObject* Instance(const Json& j, SceneObject* parent, LoadContext& ctx, int depth) {
        const Json* prefab = nullptr;
        std::string file;
        {
            auto kp = ctx.Key("prefab");
            if (!j["prefab"].is_string()) return ctx.Fail("the name of a prefab file"), nullptr;
            if (depth >= MAX_PREFAB_DEPTH)
                return ctx.Fail("prefabs nested less than 16 deep (a prefab contains itself?)"), nullptr;
            file = j["prefab"].get<std::string>();
            prefab = _assets.LoadJson(file, ctx);
            if (!prefab) return nullptr;
        }
        // The root of a prefab file cannot itself be an instance; nested prefabs belong among its
        // children. The error names the prefab file, not the file that uses it.
        if (!prefab->is_object() || prefab->contains("prefab")) {
            LoadError e{file, "", "a prefab: one object description"};
            return ctx.Fail(e), nullptr;
        }
        // The prefab's own references resolve inside the instance; make the root first.
        LoadContext& inner = NewContext(file, nullptr);
        SceneObject* root = Object(*prefab, parent, inner, depth + 1);
        if (!root) {
            if (inner.Failed()) ctx.Fail(*inner.Error());
            return nullptr;
        }
        // Early enough although the tree is already built, because references are first resolved
        // when Finish() reads the fields.
        inner.SetReferenceRoot(root);
        // Instance keys: name and object properties replace the prefab's.
        if (j.contains("name")) {
            auto k = ctx.Key("name");
            if (!j["name"].is_string()) return ctx.Fail("a string"), nullptr;
            root->SetName(j["name"].get<std::string>());
        }
        if (!ObjectProperties(j, *root, ctx, true)) return nullptr;
        if (j.contains("components")) {
            auto k = ctx.Key("components");
            const Json& list = j["components"];
            if (!list.is_array()) return ctx.Fail("an array of components"), nullptr;
            for (size_t i = 0; i < list.size(); ++i) {
                auto ki = ctx.Index(i);
                if (!Component_(list[i], *root, ctx)) return nullptr;
            }
        }
        if (!Children(j, *root, ctx, depth)) return nullptr;
        if (j.contains("overrides") && !Overrides(j["overrides"], *root, ctx)) return nullptr;
        return root;
    }

    // Each key is a path from the instance's root, and its value mixes object keys, applied at
    // once, with component type names, whose fields are queued.
    bool Overrides(const Json& j, SceneObject& root, LoadContext& ctx) {
        auto k = ctx.Key("overrides");
        if (!j.is_object()) return ctx.Fail("an object of child paths to overrides");
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto kp = ctx.Key(it.key());
            SceneObject* target = root.Find(it.key());
            if (!target)
                return ctx.Fail("the path of an object inside the prefab (nothing at \"" + it.key() + "\")");
            const Json& v = it.value();
            if (!v.is_object()) return ctx.Fail("an object of object keys and component types");
            for (auto f = v.begin(); f != v.end(); ++f) {
                const std::string& key = f.key();
                if (key == "active" || key == "layer" || key == "position" || key == "rotation" ||
                    key == "scale" || key == "keepAlive") {
                    // Wrapped as a one-key object so that ObjectProperties() applies the same
                    // checks as elsewhere. That method adds the key to the error path itself,
                    // which is why kf is opened only after this branch.
                    Json single = Json::object();
                    single[key] = f.value();
                    if (!ObjectProperties(single, *target, ctx, true)) return false;
                    continue;
                }
                auto kf = ctx.Key(key);
                Component* c = nullptr;
                // Takes the first component with that type name; with two of the same type, the
                // override reaches the earlier one.
                for (const auto& comp : target->Components())
                    if (comp->Type() && comp->Type()->name == key) {
                        c = comp.get();
                        break;
                    }
                if (!c) return ctx.Fail("a component type on \"" + target->Path() + "\" or an object key");
                if (!Enabled(f.value(), *c, ctx)) return false;
                _jobs.push_back({c, &f.value(), &ctx, ctx.PathParts()});
            }
        }
        return true;
    }

    Scene& _scene;
    AssetCache& _assets;
    // A deque, because adding at its end leaves references to earlier contexts valid; jobs and
    // running Object() calls hold such references.
    std::deque<LoadContext> _contexts;
    std::vector<FieldJob> _jobs;
    std::vector<SceneObject*> _made;
    int _childDepth = 0;
};

} // namespace

std::optional<LoadError> SceneLoader::LoadScene(std::string_view file) {
    // Serves only for errors in loading the file itself. Nothing is suspended or created yet, so
    // this early return has nothing to undo.
    LoadContext ctx(std::string(file), &_scene, &_assets);
    const Json* json = _assets.LoadJson(file, ctx);
    if (!json) return ctx.Error();
    return LoadSceneJson(*json, file);
}

std::optional<LoadError> SceneLoader::LoadSceneJson(const Json& json, std::string_view file) {
    Builder b(_scene, _assets);
    // Made through the Builder so that Finish() sees errors recorded here; ok only stops the loop.
    LoadContext& ctx = b.NewContext(std::string(file), nullptr);
    _scene.SuspendActivation();
    bool ok = true;
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        ctx.Fail("a scene {\"objects\": [...]}");
        ok = false;
    } else {
        auto k = ctx.Key("objects");
        const Json& list = json["objects"];
        for (size_t i = 0; i < list.size() && ok; ++i) {
            auto ki = ctx.Index(i);
            ok = b.Object(list[i], nullptr, ctx, 0) != nullptr;
        }
    }
    std::optional<LoadError> error = b.Finish();
    if (error) {
        // Also resumes activation, so just one of Discard() and ResumeActivation() may follow each
        // suspension.
        b.Discard();
        return error;
    }
    _scene.ResumeActivation();
    return std::nullopt;
}

SceneObject* SceneLoader::InstantiatePrefab(std::string_view file, SceneObject* parent,
                                            std::optional<LoadError>* error) {
    Builder b(_scene, _assets);
    LoadContext& ctx = b.NewContext("(instance)", nullptr);
    // The same form a scene file uses for an instance, {"prefab": file}, so both go through
    // Instance() and its checks.
    Json instance = {{"prefab", std::string(file)}};
    _scene.SuspendActivation();
    SceneObject* root = b.Object(instance, parent, ctx, 0);
    std::optional<LoadError> e = b.Finish();
    if (!root && !e) e = ctx.Error();
    // On failure the caller gets null and, if it passed error, the reason; on success *error is
    // left untouched.
    if (e) {
        b.Discard();
        if (error) *error = e;
        return nullptr;
    }
    _scene.ResumeActivation();
    return root;
}

} // namespace tl
