#pragma once
// Owns every mesh the renderer can draw and hands out small ids for them. Procedural meshes are
// built once per distinct description; other code may add its own named meshes (a track, a
// collider outline). Meshes never change once added, so ids stay valid for the process.

#include "platform/geometry/MeshData.h"
#include "platform/geometry/MeshDesc.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

using MeshId = uint32_t;
inline constexpr MeshId INVALID_MESH = 0;

class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();

    // The process-wide library the scene layer and the backend share.
    static MeshLibrary& Shared();

    // Lookups
    MeshId Get(const MeshDesc& desc);
    // `shape` as ParseMeshShape reads it; INVALID_MESH when the name is unknown.
    MeshId Get(std::string_view shape, MeshDesc params = {});
    MeshId Add(std::string name, MeshData data); // replaces nothing: a taken name gets INVALID_MESH
    MeshId Find(std::string_view name) const;

    // Access
    const MeshData* Mesh(MeshId id) const;
    const std::string& Name(MeshId id) const;
    size_t Count() const { return _meshes.size(); }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<MeshData> data;
    };
    std::vector<Entry> _meshes; // id - 1
    std::map<MeshDesc, MeshId> _byDesc;
    std::map<std::string, MeshId, std::less<>> _byName;
};

} // namespace tl
