#pragma once
// The render demo's frame: a stretch of track with stickmen, trap posts, a transparent sphere
// and box, particles, blob shadows and a game-like UI (outlined text, panels, fills, clipping).
// render_demo writes it to a PNG; the golden-image test compares it with a stored one.

#include <glm/vec2.hpp>

namespace tl {

class MeshLibrary;
class RenderList;
class SpriteAtlas;

class DemoFrame {
public:
    // UI sizes follow a 1080 x 1920 portrait reference scaled to `viewport`.
    static void Build(RenderList& list, MeshLibrary& meshes, const SpriteAtlas& sprites, glm::vec2 viewport);
};

} // namespace tl
