#pragma once
// The GPU copies of the mesh library's meshes, uploaded the first time each is drawn. Every
// mesh has its own vertex array; the renderer points the instance attributes at its shared
// per-frame instance buffer before each draw.

#include "platform/render/MeshLibrary.h"

#include <vector>

namespace tl {

class GlMeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };

    explicit GlMeshCache(const MeshLibrary& library) : _library(library) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for an unknown id.
    const GpuMesh* Get(MeshId id);

private:
    const MeshLibrary& _library;
    std::vector<GpuMesh> _meshes; // id - 1; vao 0 = not uploaded yet
};

} // namespace tl
