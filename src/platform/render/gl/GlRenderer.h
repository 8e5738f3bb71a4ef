#pragma once
// Draws a RenderList with OpenGL 3.3 core / ES 3.0: the sky gradient, opaque meshes instanced by
// mesh and shading, blob shadows, transparent meshes back to front, particles, then the UI. The
// context must be current for every call, construction and destruction included.

#include "platform/render/Bitmap.h"
#include "platform/render/RenderList.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tl {

class Font;
class GlMeshCache;
class GlProgram;
class GlUiRenderer;
class MeshLibrary;
class SpriteAtlas;

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;
    int particles = 0;
    int uiQuads = 0;
    int glyphs = 0;
};

class GlRenderer {
public:
    GlRenderer(const MeshLibrary& meshes, const SpriteAtlas& sprites, Font& font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and buffers; fails with the compiler's message.
    bool Initialize(std::string* error = nullptr);

    // Draws into the bound framebuffer, `viewport` pixels (the drawable size).
    void Render(const RenderList& list, glm::ivec2 viewport);
    // The frame just drawn, rows top to bottom, alpha forced opaque.
    Bitmap ReadPixels(glm::ivec2 viewport) const;
    // Draws `list` without the sky into an offscreen target of its own, `supersampling` times
    // `size` and box-filtered down, and reads it back: premultiplied RGBA, rows top to bottom,
    // transparent where nothing was drawn. For pictures made once (icons), not per frame: the
    // target is made and freed on each call. The bound framebuffer is left as it was. An empty
    // bitmap when the target cannot be made.
    Bitmap RenderToBitmap(const RenderList& list, glm::ivec2 size, int supersampling = 1);

    const RenderStats& Stats() const { return _stats; }

private:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float emission[4];
    };
    struct Batch {
        MeshId mesh;
        ShadingModel shading;
        BlendMode blend;
        bool mirrored;
        size_t first; // into _instances
        size_t count;
    };

    void Draw(const RenderList& list, glm::ivec2 size, bool sky);
    void DrawSky(const RenderList& list, glm::vec2 viewport);
    void CollectBatches(const RenderList& list, glm::vec2 viewport);
    void DrawBatches(const RenderList& list, glm::vec2 viewport, bool transparent);
    void DrawShadows(const RenderList& list, glm::vec2 viewport);
    void DrawParticles(const RenderList& list, glm::vec2 viewport);
    void BindInstanceAttributes(size_t first);

    const MeshLibrary& _meshLibrary;
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlUiRenderer> _ui;
    std::unique_ptr<GlProgram> _meshProgram;
    std::unique_ptr<GlProgram> _skyProgram;
    std::unique_ptr<GlProgram> _shadowProgram;
    std::unique_ptr<GlProgram> _particleProgram;
    unsigned _emptyVao = 0;       // the sky draws without attributes
    unsigned _cornerBuffer = 0;   // the -1..1 quad shadows and particles are made of
    unsigned _instanceBuffer = 0; // mesh instances of the frame
    unsigned _shadowVao = 0;
    unsigned _shadowBuffer = 0;
    unsigned _particleVao = 0;
    unsigned _particleBuffer = 0;
    bool _initialized = false;
    RenderStats _stats;

    // Per-frame scratch, kept for its capacity.
    std::vector<std::pair<uint64_t, uint32_t>> _sortKeys;
    std::vector<std::pair<float, uint32_t>> _depthOrder;
    std::vector<Instance> _instances;
    std::vector<Batch> _opaqueBatches;
    std::vector<Batch> _transparentBatches;
    std::vector<float> _billboards;
    std::vector<std::pair<float, uint32_t>> _particleOrder;
};

} // namespace tl
