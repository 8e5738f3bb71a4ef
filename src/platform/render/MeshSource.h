#pragma once
// What a renderer draws, as data files write it: a procedural shape with its parameters, or the
// name of a mesh some code added to the library (a track built at load).
//   "_mesh": { "shape": "capsule", "radius": 0.2, "height": 0.9 }

#include "platform/render/MeshLibrary.h"

#include <string>

namespace tl {

class LoadContext;
template <class T> class TypeBuilder;

struct MeshSource {
    std::string shape = "box";
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float innerRadius = 0.15f;
    int segments = 24;
    int rings = 12;

    // INVALID_MESH when the shape is neither a procedural shape nor a mesh in the library.
    MeshId Resolve(MeshLibrary& library) const;
    MeshDesc Desc() const;

    static void Reflect(TypeBuilder<MeshSource>& t);
    static bool Validate(const MeshSource& source, LoadContext& ctx);
};

} // namespace tl
