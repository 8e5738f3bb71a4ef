#pragma once
// How materials read from data files. Keys starting with "_" are properties: a number is a
// float, a colour ([r, g, b(, a)] or "#rrggbb[aa]") a colour. "asset" starts from a shared
// material file; the other keys then override it. A bare colour string is a Standard material
// of that colour.
//   { "shader": "Standard", "blend": "Alpha", "_Color": "#ff8800c0", "_Emission": [0.2, 0.1, 0, 1] }
//   { "asset": "materials/stickman.json", "_Color": "#3070ff" }
//   "#ffcc00"

#include "platform/render/Material.h"
#include "platform/scene/FieldIO.h"

namespace tl {

template <> struct FieldIO<Material> : PlainCopy<Material> {
    static bool Read(const Json& v, Material& out, LoadContext& ctx);
};

} // namespace tl
