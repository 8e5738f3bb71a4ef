#pragma once
// Paints the trap-kind icons of the sprite atlas from the trap models themselves, so a card always
// shows the model the post will carry: one post prefab is made in a private engine (nothing of it
// reaches the game's scene, physics, navigation or events), each catalogue kind's normal model is
// shown alone, framed by a three-quarter camera and drawn offscreen, and the picture takes the
// place of the vector drawing under the kind's icon name. A kind that cannot be drawn keeps its
// drawing, with a warning.

#include <filesystem>

namespace tl {

class GlRenderer;
class MeshLibrary;
class SpriteAtlas;

class TrapIconBaker {
public:
    static constexpr int ICON_SIZE = 128;
    static constexpr const char* POST_PREFAB = "prefabs/post.json";

    // Every component type must be registered and the renderer's GL context current. Returns the
    // number of icons replaced.
    static int Bake(GlRenderer& renderer, const MeshLibrary& meshes, SpriteAtlas& sprites,
                    const std::filesystem::path& assetsFolder);
};

} // namespace tl
