#pragma once
// The GLSL bodies of the backend's programs. GlProgram prepends the version line; everything
// here stays inside the OpenGL ES 3.0 subset so the same text builds on both kinds of context.

namespace tl::GlShaders {

// Instanced Lambert + ambient meshes with emission (unlit when uUnlit is set).
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Full-screen sky gradient by view direction.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// Soft blob shadows: instanced discs lying on the ground.
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// Camera-facing and stretched billboards.
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
// UI: sprites (with radial fill) and SDF text (with outline), clipped per vertex.
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

} // namespace tl::GlShaders
