#pragma once
// One frame's worth of drawing, filled by the scene layer and drawn by a backend: the camera and
// light, mesh instances, particles, blob shadows and the UI in painter's order. Clear keeps the
// capacity, so a steady frame fills it without allocating.

#include "platform/render/CameraView.h"
#include "platform/render/RenderItems.h"
#include "platform/render/SceneLighting.h"

#include <span>
#include <vector>

namespace tl {

class RenderList {
public:
    enum class UiKind : uint8_t { Quad, Text };
    struct UiEntry {
        UiKind kind;
        uint32_t index; // into UiQuads() or UiTexts()
    };

    void Clear();

    // Frame setup
    CameraView camera;
    SceneLighting lighting;

    // Filling
    void AddMesh(const MeshDrawItem& item) { _meshes.push_back(item); }
    void AddMesh(MeshId mesh, const Material& material, const glm::mat4& model);
    void AddParticle(const ParticleItem& item) { _particles.push_back(item); }
    void AddBlobShadow(const BlobShadowItem& item) { _shadows.push_back(item); }
    void AddUiQuad(const UiQuadItem& item);
    UiQuadItem& AddUiQuad(); // a default item to fill in place; valid until the next Add
    void AddUiText(const UiTextItem& item);
    UiTextItem& AddUiText(); // fill in place: saves a string copy per frame

    // Reading
    const std::vector<MeshDrawItem>& Meshes() const { return _meshes; }
    const std::vector<ParticleItem>& Particles() const { return _particles; }
    const std::vector<BlobShadowItem>& BlobShadows() const { return _shadows; }
    const std::vector<UiQuadItem>& UiQuads() const { return _uiQuads; }
    std::span<const UiTextItem> UiTexts() const { return {_uiTexts.data(), _uiTextCount}; }
    const std::vector<UiEntry>& UiOrder() const { return _uiOrder; }

private:
    std::vector<MeshDrawItem> _meshes;
    std::vector<ParticleItem> _particles;
    std::vector<BlobShadowItem> _shadows;
    std::vector<UiQuadItem> _uiQuads;
    // Text items past the count keep their string buffers across Clear, so refilling the same
    // words each frame does not allocate.
    std::vector<UiTextItem> _uiTexts;
    size_t _uiTextCount = 0;
    std::vector<UiEntry> _uiOrder;
};

} // namespace tl
