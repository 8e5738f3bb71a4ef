/*
 * Stores meshes in a growing list and gives out their positions, counted from 1, as ids.
 * Procedural meshes are found again through their normalized description, and meshes added by code
 * through their name. Entries are appended and not removed, which is what keeps an id pointing at
 * the same mesh.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/geometry/ProceduralMesh.h"

#include <fmt/format.h>

namespace tl {

MeshLibrary::MeshLibrary() = default;
MeshLibrary::~MeshLibrary() = default;

MeshLibrary& MeshLibrary::Shared() {
    static MeshLibrary library;
    return library;
}

MeshId MeshLibrary::Get(const MeshDesc& desc) {
    // Descriptions that normalize to the same key share one mesh and one id.
    const MeshDesc key = desc.Normalized();
    if (auto it = _byDesc.find(key); it != _byDesc.end()) return it->second;
    const std::string name = fmt::format("{}#{}", MeshShapeName(key.shape), _byDesc.size());
    _meshes.push_back({name, std::make_unique<MeshData>(ProceduralMesh::Build(key))});
    // Taken after the push, so the first mesh gets id 1, stored at index 0, and 0 stays free for
    // INVALID_MESH.
    const MeshId id = MeshId(_meshes.size());
    _byDesc.emplace(key, id);
    _byName.emplace(name, id);
    return id;
}

MeshId MeshLibrary::Get(std::string_view shape, MeshDesc params) {
    const auto parsed = ParseMeshShape(shape);
    if (!parsed) return INVALID_MESH;
    params.shape = *parsed;
    return Get(params);
}

MeshId MeshLibrary::Add(std::string name, MeshData data) {
    if (_byName.contains(name)) return INVALID_MESH;
    data.ComputeBounds();
    // The mesh sits behind a unique_ptr, so pointers from Mesh() survive when _meshes reallocates.
    _meshes.push_back({name, std::make_unique<MeshData>(std::move(data))});
    const MeshId id = MeshId(_meshes.size());
    _byName.emplace(std::move(name), id);
    return id;
}

MeshId MeshLibrary::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it == _byName.end() ? INVALID_MESH : it->second;
}

const MeshData* MeshLibrary::Mesh(MeshId id) const {
    if (id == INVALID_MESH || id > _meshes.size()) return nullptr;
    return _meshes[id - 1].data.get();
}

// The reference points into _meshes; copy the name if it must outlast the next added mesh.
const std::string& MeshLibrary::Name(MeshId id) const {
    static const std::string none;
    if (id == INVALID_MESH || id > _meshes.size()) return none;
    return _meshes[id - 1].name;
}

} // namespace tl
