/*
 * Maps the mesh fields of a data file to a library id. A shape name that parses is built from the
 * parameters; other text is looked up as the name of an added mesh, and the parameters then play
 * no part.
 */
#include "platform/render/MeshSource.h"

#include "platform/scene/TypeRegistry.h"

namespace tl {

MeshDesc MeshSource::Desc() const {
    MeshDesc d;
    // Resolve calls this after the name has parsed; a direct caller with a mesh name gets a box
    // description.
    d.shape = ParseMeshShape(shape).value_or(MeshShape::Box);
    d.size = size;
    d.radius = radius;
    d.height = height;
    d.innerRadius = innerRadius;
    d.segments = segments;
    d.rings = rings;
    return d;
}

MeshId MeshSource::Resolve(MeshLibrary& library) const {
    if (ParseMeshShape(shape)) return library.Get(Desc());
    return library.Find(shape);
}

void MeshSource::Reflect(TypeBuilder<MeshSource>& t) {
    t.Field("shape", &MeshSource::shape)
        .Field("size", &MeshSource::size)
        .Field("radius", &MeshSource::radius)
        .Field("height", &MeshSource::height)
        .Field("innerRadius", &MeshSource::innerRadius)
        .Field("segments", &MeshSource::segments)
        .Field("rings", &MeshSource::rings);
}

bool MeshSource::Validate(const MeshSource& source, LoadContext& ctx) {
    // Checks the shared library as it is now, so a mesh made by code must be added before the data
    // naming it is validated.
    if (ParseMeshShape(source.shape) || MeshLibrary::Shared().Find(source.shape) != INVALID_MESH) return true;
    auto k = ctx.Key("shape");
    return ctx.Fail(
        "one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"cone\", \"torus\", \"rounded_box\" "
        "or the name of a mesh added by code (not \"" +
        source.shape + "\")");
}

} // namespace tl
