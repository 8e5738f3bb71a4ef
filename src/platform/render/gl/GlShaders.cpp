/*
 * GLSL source for five programs, each a vertex and fragment pair joined by outputs and inputs of
 * the same name. The attribute locations are a contract with the C++ code that fills the buffers:
 * the UI ones, 0 to 6, follow the attribute table in GlUiRenderer::Initialize. Mesh, shadow and
 * particle inputs starting with "i" carry instance data. The mesh, shadow and particle fragments
 * leave rgb unscaled by alpha, while the UI fragment works on premultiplied colours, so they need
 * different blend functions.
 */
#include "platform/render/gl/GlShaders.h"

namespace tl::GlShaders {

// The matrices arrive as columns, one attribute each. The normal matrix is supplied ready-made, so
// nothing is inverted per vertex. Normals leave here unnormalized, and the w of iEmission is not
// read.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Interpolation shortens normals, hence the normalize here; uToLight must already have unit
// length. Faces turned away clamp to 0 and keep the ambient part: ambient 0.3 and light 0.6 at ndl
// 0.5 give a factor of 0.6. Emission is added after lighting, so it does not dim in shade.
const char* const MESH_FRAGMENT = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 fragColor;
void main() {
    vec3 rgb = vColor.rgb;
    if (uUnlit == 0) {
        float ndl = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb *= uAmbient + uLightColor * ndl;
    }
    fragColor = vec4(rgb + vEmission, vColor.a);
}
)";

// Draws one oversized triangle from gl_VertexID alone: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), which covers the screen with no diagonal seam. It needs a three-vertex draw starting at
// 0.
const char* const SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel on the far plane; the divide by w must come before the camera position is
// subtracted. Both branches start from uHorizon at dir.y 0, so they meet without a step. The top
// colour is reached at 0.65 and the bottom at -0.25; dir.y 0.325 is halfway to the top.
const char* const SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.65, dir.y))
                          : mix(uHorizon, uBottom, smoothstep(0.0, 0.25, -dir.y));
    fragColor = vec4(c, 1.0);
}
)";

// Spans the disc with two axes across the normal, which must not be zero. Near vertical the cross
// product with up would collapse, so a fixed x axis takes over: normal (0,1,0) gives t (1,0,0) and
// b (0,0,-1). The 0.01 lift along the normal keeps the disc from fighting the ground for depth.
const char* const SHADOW_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosRadius;
layout(location = 2) in vec4 iNormalOpacity;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
void main() {
    vec3 n = normalize(iNormalOpacity.xyz);
    vec3 t = abs(n.y) < 0.99 ? normalize(cross(n, vec3(0.0, 1.0, 0.0))) : vec3(1.0, 0.0, 0.0);
    vec3 b = cross(n, t);
    vec3 world = iPosRadius.xyz + n * 0.01 + (t * aCorner.x + b * aCorner.y) * iPosRadius.w;
    vLocal = aCorner;
    vOpacity = iNormalOpacity.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// At half the radius the fade is 0.75 squared, about 0.56. The clamp must precede the squaring: in
// the quad's corners the dot is 2, and -1 squared would paint them fully dark.
const char* const SHADOW_FRAGMENT = R"(
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
    float fade = max(1.0 - dot(vLocal, vLocal), 0.0);
    fragColor = vec4(0.0, 0.0, 0.0, vOpacity * fade * fade);
}
)";

// Stretching uses the velocity without its part along the view, so uCamForward must have unit
// length. Motion straight at the camera leaves nothing to normalize and falls back to the plain
// billboard. With size 2 and stretch 3 the head edge is at +1 and the tail at 1 - 6 = -5; a
// stretch below 1 still gives a full square.
const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iVelStretch;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamForward;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vec3 pos = iPosSize.xyz;
    float size = iPosSize.w;
    vec3 vel = iVelStretch.xyz;
    vec3 planar = vel - uCamForward * dot(vel, uCamForward);
    vec3 world;
    if (iVelStretch.w > 0.0 && dot(planar, planar) > 1e-8) {
        // Stretched: the head sits at the particle, the trail runs back along the velocity.
        vec3 axis = normalize(planar);
        vec3 side = normalize(cross(uCamForward, axis));
        float len = max(size * iVelStretch.w, size);
        float along = aCorner.y > 0.0 ? 0.5 * size : 0.5 * size - len;
        world = pos + side * (aCorner.x * 0.5 * size) + axis * along;
    } else {
        world = pos + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (0.5 * size);
    }
    vLocal = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Opaque up to 0.45 of the half size, then fading to nothing at 1, so the quad's corners stay
// invisible.
const char* const PARTICLE_FRAGMENT = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = 1.0 - smoothstep(0.45, 1.0, length(vLocal));
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Maps pixels with y down to clip space with y up: in an 800x600 viewport (0,0) becomes (-1,1) and
// (400,300) the centre. vPos keeps the pixel position for the clip test.
const char* const UI_VERTEX = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aClip;
layout(location = 6) in vec4 aParams;
uniform vec2 uViewport;
out vec2 vPos;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutline;
out vec4 vClip;
out vec4 vParams;
void main() {
    vPos = aPos;
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vOutline = aOutline;
    vClip = aClip;
    vParams = aParams;
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// vParams: x = 0 sprite / 1 text.
//   sprite: y = radial fill amount (< 0: no radial fill), z = start angle (degrees clockwise
//           from up), w = 1 clockwise / 0 counter-clockwise.
//   text:   y = frame pixels per baked pixel, z = outline width in frame pixels.
const char* const UI_FRAGMENT = R"(
in vec2 vPos;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
in vec4 vClip;
in vec4 vParams;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform float uSdfOnEdge;
uniform float uSdfScale;
out vec4 fragColor;

bool InsideRadialFill() {
    vec2 d = vLocal - vec2(0.5);
    if (dot(d, d) < 1e-10) return vParams.y > 0.0;
    float angle = degrees(atan(d.x, -d.y));
    float rel = vParams.w > 0.5 ? angle - vParams.z : vParams.z - angle;
    rel = mod(rel + 720.0, 360.0);
    return rel <= vParams.y * 360.0;
}

void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x >= vClip.z || vPos.y >= vClip.w) discard;
    if (vParams.x < 0.5) {
        if (vParams.y >= 0.0 && !InsideRadialFill()) discard;
        fragColor = texture(uSprites, vUv) * vColor;
    } else {
        float d = (texture(uFont, vUv).r * 255.0 - uSdfOnEdge) / uSdfScale * vParams.y;
        vec4 fill = vColor * clamp(d + 0.5, 0.0, 1.0);
        vec4 outline = vOutline * clamp(d + vParams.z + 0.5, 0.0, 1.0);
        fragColor = fill + outline * (1.0 - fill.a);
    }
}
)";

} // namespace tl::GlShaders
