#pragma once
// The scene's list of what can be drawn: renderers, blob shadows, cameras and lights join when
// they are switched on and leave when switched off, so the collector walks only live ones and
// never searches the hierarchy. Order is the order they were switched on (removal swaps the
// last one into the gap, which keeps frames deterministic for the same sequence of events).

#include "platform/scene/SceneSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

class BlobShadow;
class Camera;
class DirectionalLight;
class MeshRenderer;
class PartsRenderer;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : SceneSystem(scene) {}

    template <class T> void Add(T& item) { Add(ListOf<T>(), item); }
    template <class T> void Remove(T& item) { Remove(ListOf<T>(), item); }

    const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshRenderers; }
    const std::vector<PartsRenderer*>& PartsRenderers() const { return _partsRenderers; }
    const std::vector<BlobShadow*>& BlobShadows() const { return _shadows; }
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<DirectionalLight*>& Lights() const { return _lights; }

private:
    template <class T> std::vector<T*>& ListOf();
    // Each item remembers its place (`_renderSlot`), so joining and leaving cost O(1).
    template <class T> static void Add(std::vector<T*>& list, T& item) {
        if (item._renderSlot != SIZE_MAX) return;
        item._renderSlot = list.size();
        list.push_back(&item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T& item) {
        const size_t slot = item._renderSlot;
        if (slot >= list.size() || list[slot] != &item) return;
        list[slot] = list.back();
        list[slot]->_renderSlot = slot;
        list.pop_back();
        item._renderSlot = SIZE_MAX;
    }

    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<PartsRenderer*> _partsRenderers;
    std::vector<BlobShadow*> _shadows;
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
};

template <> inline std::vector<MeshRenderer*>& RenderSystem::ListOf<MeshRenderer>() {
    return _meshRenderers;
}
template <> inline std::vector<PartsRenderer*>& RenderSystem::ListOf<PartsRenderer>() {
    return _partsRenderers;
}
template <> inline std::vector<BlobShadow*>& RenderSystem::ListOf<BlobShadow>() {
    return _shadows;
}
template <> inline std::vector<Camera*>& RenderSystem::ListOf<Camera>() {
    return _cameras;
}
template <> inline std::vector<DirectionalLight*>& RenderSystem::ListOf<DirectionalLight>() {
    return _lights;
}

} // namespace tl
