#include "app/TrapIconBaker.h"

#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "traps/Trap.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace tl {

namespace {

constexpr int SUPERSAMPLING = 2;       // drawn at twice the size and filtered down: smooth edges
constexpr float FIELD_OF_VIEW = 25.0f; // narrow, so the model keeps its proportions
constexpr float MARGIN = 1.08f;        // a little air between the model and the icon's edge
// From the front (-Z, where the track's camera sees the posts from), to the right and above.
const glm::vec3 VIEW_DIRECTION = glm::normalize(glm::vec3(-0.75f, -0.55f, 1.0f));

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool Empty() const { return min.x > max.x; }
};

// World-space bounds of what the list draws: every mesh's box corners through its matrix.
Box DrawnBounds(const RenderList& list, const MeshLibrary& meshes, std::vector<glm::vec3>& corners) {
    Box box;
    corners.clear();
    for (const MeshDrawItem& item : list.Meshes()) {
        const MeshData* mesh = meshes.Mesh(item.mesh);
        if (!mesh) continue;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local((i & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                                  (i & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                                  (i & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
            const glm::vec3 p = glm::vec3(item.model * glm::vec4(local, 1.0f));
            corners.push_back(p);
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

// A camera looking along VIEW_DIRECTION that just holds every corner in a square picture.
CameraView FitCamera(const std::vector<glm::vec3>& corners, const Box& box) {
    const glm::vec3 forward = VIEW_DIRECTION;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Centre on the middle of the corners as seen across the view, not on the box's centre: a
    // long model seen at an angle would sit off-centre.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : corners) {
        const glm::vec2 across(glm::dot(p, right), glm::dot(p, up));
        low = glm::min(low, across);
        high = glm::max(high, across);
    }
    const glm::vec3 middle = (box.min + box.max) * 0.5f;
    const glm::vec2 mid = (low + high) * 0.5f;
    const glm::vec3 centre =
        middle + right * (mid.x - glm::dot(middle, right)) + up * (mid.y - glm::dot(middle, up));

    // Back off until every corner is inside the view cone (square picture: same half-angle both ways).
    const float slope = std::tan(glm::radians(FIELD_OF_VIEW * 0.5f)) / MARGIN;
    float distance = 0.0f;
    float nearest = std::numeric_limits<float>::max();
    float farthest = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : corners) {
        const glm::vec3 d = p - centre;
        const float depth = glm::dot(d, forward);
        const float spread = std::max(std::abs(glm::dot(d, right)), std::abs(glm::dot(d, up)));
        distance = std::max(distance, spread / slope - depth);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    CameraView camera;
    camera.position = centre - forward * distance;
    camera.rotation = glm::quat_cast(glm::mat3(right, up, forward));
    camera.fieldOfView = FIELD_OF_VIEW;
    camera.nearClip = std::max(0.01f, (distance + nearest) * 0.5f);
    camera.farClip = (distance + farthest) * 2.0f + 1.0f;
    return camera;
}

// Shows `object` and the chain of parents up to `root`, and nothing else of `root`'s subtree
// beside it: the post and the other kinds' models are switched off.
void ShowAlone(SceneObject& root, SceneObject& object) {
    for (SceneObject* o = &object; o && o != &root; o = o->Parent()) {
        if (SceneObject* parent = o->Parent())
            for (Transform* sibling : parent->GetTransform().Children())
                if (&sibling->Object() != o) sibling->Object().SetActive(false);
        o->SetActive(true);
    }
}

std::optional<Bitmap> BakeKind(GlRenderer& renderer, const MeshLibrary& meshes, Scene& scene) {
    RenderList list;
    SceneCollector::Collect(scene, list);
    std::vector<glm::vec3> corners;
    const Box box = DrawnBounds(list, meshes, corners);
    if (box.Empty()) return std::nullopt;
    list.camera = FitCamera(corners, box);
    // The light comes over the viewer's shoulder, so the faces the icon shows are lit.
    list.lighting.lightDirection = glm::normalize(VIEW_DIRECTION + glm::vec3(0.4f, -0.6f, 0.2f));
    Bitmap image = renderer.RenderToBitmap(list, glm::ivec2(TrapIconBaker::ICON_SIZE), SUPERSAMPLING);
    if (image.Empty()) return std::nullopt;
    return image;
}

} // namespace

int TrapIconBaker::Bake(GlRenderer& renderer, const MeshLibrary& meshes, SpriteAtlas& sprites,
                        const std::filesystem::path& assetsFolder) {
    // A private engine: its scene has its own physics and navigation systems, its event log writes
    // nowhere and everything goes with it at the end of this call.
    EngineSettings settings;
    settings.assetsFolder = assetsFolder;
    Engine engine(settings);
    Scene& scene = engine.GetScene();
    SceneLoader loader(scene, engine.Assets());
    std::optional<LoadError> error;
    SceneObject* post = loader.InstantiatePrefab(POST_PREFAB, nullptr, &error);
    if (!post) {
        Log::Warning("trap icons stay drawings: {}", error ? error->Message() : std::string(POST_PREFAB));
        return 0;
    }
    std::vector<Trap*> models;
    post->FindAllInSubtree<Trap>(models, true);
    const TrapsDataPreset* catalogue = nullptr;
    for (Trap* t : models)
        if (t->TrapsPreset()) catalogue = t->TrapsPreset().get();
    if (!catalogue) {
        Log::Warning("trap icons stay drawings: the models of {} name no trap catalogue", POST_PREFAB);
        return 0;
    }

    int baked = 0;
    for (int index = 0; index < catalogue->Count(); ++index) {
        const TrapData& entry = *catalogue->Find(index);
        const auto model = std::find_if(models.begin(), models.end(),
                                        [&](const Trap* t) { return t->TrapIndex() == index; });
        std::optional<Bitmap> image;
        if (model != models.end()) {
            ShowAlone(*post, (*model)->Object());
            image = BakeKind(renderer, meshes, scene);
        }
        if (!image) {
            Log::Warning("the icon \"{}\" of {} stays a drawing: {}", entry.TrapSprite, entry.Name,
                         model == models.end() ? "no model of it in " + std::string(POST_PREFAB)
                                               : std::string("its model draws nothing"));
            continue;
        }
        if (sprites.Replace(entry.TrapSprite, *image) == SpriteAtlas::WHITE_SPRITE) {
            Log::Warning("the icon \"{}\" of {} stays a drawing: the sprite atlas is full", entry.TrapSprite,
                         entry.Name);
            continue;
        }
        ++baked;
    }
    Log::Debug("{} trap icons drawn from their models", baked);
    return baked;
}

} // namespace tl
