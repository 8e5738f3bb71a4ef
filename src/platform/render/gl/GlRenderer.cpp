/*
 * Draws a RenderList in fixed passes: sky, opaque meshes, blob shadows, transparent meshes,
 * particles and then the UI. Initialize has to build the programs and buffers first. For each
 * frame CollectBatches sorts the mesh items, merges neighbours into batches and uploads one
 * instance buffer, which both DrawBatches calls then read by offset. The passes share GL state, so
 * their order and the depth, cull and blend settings between them matter. RenderToBitmap runs the
 * same Draw without the sky into an offscreen target.
 */
#include "platform/render/gl/GlRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlUiRenderer.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace tl {

namespace {

// Corners in order around the quad, as the four-vertex triangle fans of shadows and particles need
// them.
constexpr float CORNERS[8] = {-1, -1, 1, -1, 1, 1, -1, 1};

// Packs the state that splits batches into one sortable number, blend highest and mesh lowest, so
// that equal state ends up side by side. Shading and mirrored have one bit each: a mirrored mesh 5
// with the other fields 0 gets 2^40 + 5 and sorts after the unmirrored meshes of the same state.
uint64_t BatchKey(const MeshDrawItem& item, bool mirrored) {
    return (uint64_t(item.blend) << 42) | (uint64_t(item.shading) << 41) | (uint64_t(mirrored) << 40) |
           uint64_t(item.mesh);
}

// An odd number of flipped axes makes the determinant negative and turns the winding round: scale
// (-1, 1, 1) gives -1, while (-1, -1, 1) gives +1 and counts as a plain rotation.
bool IsMirrored(const glm::mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0.0f;
}

void SetBlend(BlendMode blend) {
    switch (blend) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that the target collects cover: 0.5 over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75. Over a cleared transparent target this leaves premultiplied colour,
        // which RenderToBitmap depends on.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Additive light brightens the colour but leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

// A vertex array of the shared corner quad plus per-instance vec4 attributes 1..count read from
// `instances`.
GLuint MakeBillboardVao(GLuint corners, GLuint instances, int vec4Count) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // glVertexAttribPointer records whichever buffer is bound at the time, so the instance buffer
    // is bound only after the corner attribute is set up.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = GLsizei(vec4Count * 4 * sizeof(float));
    for (int i = 0; i < vec4Count; ++i) {
        glEnableVertexAttribArray(GLuint(1 + i));
        glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(size_t(i) * 4 * sizeof(float)));
        // Divisor 1 moves these attributes on once per instance, while attribute 0 moves on with
        // every corner.
        glVertexAttribDivisor(GLuint(1 + i), 1);
    }
    glBindVertexArray(0);
    return vao;
}

void Upload(GLuint buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphan the old storage so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

} // namespace

GlRenderer::GlRenderer(const MeshLibrary& meshes, const SpriteAtlas& sprites, Font& font)
    : _meshLibrary(meshes), _meshes(std::make_unique<GlMeshCache>(meshes)),
      _ui(std::make_unique<GlUiRenderer>(sprites, font)), _meshProgram(std::make_unique<GlProgram>()),
      _skyProgram(std::make_unique<GlProgram>()), _shadowProgram(std::make_unique<GlProgram>()),
      _particleProgram(std::make_unique<GlProgram>()) {}

GlRenderer::~GlRenderer() {
    // Without a completed setup the names below were never generated, so there is nothing to
    // delete here.
    if (!_initialized) return;
    const GLuint vaos[] = {_emptyVao, _shadowVao, _particleVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[] = {_cornerBuffer, _instanceBuffer, _shadowBuffer, _particleBuffer};
    glDeleteBuffers(4, buffers);
}

bool GlRenderer::Initialize(std::string* error) {
    using namespace GlShaders;
    // The programs come before the buffers, so a failure up to here returns with _initialized
    // still false, and Draw and the destructor then leave GL alone.
    if (!_meshProgram->Build("mesh", MESH_VERTEX, MESH_FRAGMENT, error)) return false;
    if (!_skyProgram->Build("sky", SKY_VERTEX, SKY_FRAGMENT, error)) return false;
    if (!_shadowProgram->Build("shadow", SHADOW_VERTEX, SHADOW_FRAGMENT, error)) return false;
    if (!_particleProgram->Build("particle", PARTICLE_VERTEX, PARTICLE_FRAGMENT, error)) return false;
    if (!_ui->Initialize(error)) return false;

    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as in the sky pass.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof CORNERS, CORNERS, GL_STATIC_DRAW);
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_shadowBuffer);
    glGenBuffers(1, &_particleBuffer);
    // The last argument is the number of vec4 per instance and must match what DrawShadows (8
    // floats) and DrawParticles (12 floats) write.
    _shadowVao = MakeBillboardVao(_cornerBuffer, _shadowBuffer, 2);
    _particleVao = MakeBillboardVao(_cornerBuffer, _particleBuffer, 3);
    // Set before the error check, so the destructor still frees these objects when that check
    // fails.
    _initialized = true;

    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = fmt::format("OpenGL error 0x{:x} while setting up the renderer", e);
        return false;
    }
    return true;
}

void GlRenderer::Render(const RenderList& list, glm::ivec2 size) {
    Draw(list, size, true);
}

void GlRenderer::Draw(const RenderList& list, glm::ivec2 size, bool sky) {
    // Reset before the early return, so a frame that is not drawn reports zero counts.
    _stats = {};
    if (!_initialized || size.x <= 0 || size.y <= 0) return;
    const glm::vec2 viewport(size);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys both the scissor test and the depth mask, so these two are reset before it;
    // otherwise part of the old colour or depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Without the sky the background starts fully transparent, so an offscreen image keeps only
    // what was drawn.
    glClearColor(0.0f, 0.0f, 0.0f, sky ? 1.0f : 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (sky) DrawSky(list, viewport);
    // Must come before both DrawBatches calls, which read the batches and the instance buffer it
    // fills.
    CollectBatches(list, viewport);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawBatches(list, viewport, false);

    // Everything after the opaque pass tests depth but does not write it.
    glDepthMask(GL_FALSE);
    // The shadow and particle quads are drawn with culling off, because glFrontFace still holds
    // whatever the last mesh batch chose.
    glDisable(GL_CULL_FACE);
    DrawShadows(list, viewport);
    glEnable(GL_CULL_FACE);
    DrawBatches(list, viewport, true);
    glDisable(GL_CULL_FACE);
    DrawParticles(list, viewport);

    // With the depth test off the UI covers the scene whatever its depth.
    glDisable(GL_DEPTH_TEST);
    _ui->Draw(list, size, _stats);

    // Puts back the depth mask and GL's default winding, so later drawing in this context does not
    // inherit the mesh settings.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
}

void GlRenderer::DrawSky(const RenderList& list, glm::vec2 viewport) {
    const SceneLighting& l = list.lighting;
    // With the depth test off GL writes no depth either, so the sky stays behind everything drawn
    // after it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    _skyProgram->Use();
    _skyProgram->Set("uInvViewProj", glm::inverse(list.camera.ViewProjection(viewport)));
    _skyProgram->Set("uCameraPos", list.camera.position);
    _skyProgram->Set("uTop", glm::vec3(l.skyTop));
    _skyProgram->Set("uHorizon", glm::vec3(l.skyHorizon));
    _skyProgram->Set("uBottom", glm::vec3(l.skyBottom));
    glBindVertexArray(_emptyVao);
    // One triangle from three vertices without attributes: the vertex shader has only the vertex
    // index to place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
}

void GlRenderer::CollectBatches(const RenderList& list, glm::vec2 viewport) {
    const auto& items = list.Meshes();
    _sortKeys.clear();
    _depthOrder.clear();
    const glm::vec3 eye = list.camera.position;
    const glm::vec3 forward = list.camera.Forward();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const MeshDrawItem& item = items[i];
        // Items with an unknown mesh are dropped here, before they take up an instance slot.
        if (!_meshLibrary.Mesh(item.mesh)) continue;
        if (item.blend == BlendMode::Opaque) {
            _sortKeys.emplace_back(BatchKey(item, IsMirrored(item.model)), i);
        } else {
            // Depth is measured along the view direction, not as the straight distance to the eye.
            // Depths 5 and 20 get the keys -5 and -20, so the item at 20 sorts first.
            const float depth = glm::dot(glm::vec3(item.model[3]) - eye, forward);
            _depthOrder.emplace_back(-depth, i); // far first
        }
    }
    // Pairs compare the index after the key, so items with equal keys keep the order of the list.
    std::sort(_sortKeys.begin(), _sortKeys.end());
    std::sort(_depthOrder.begin(), _depthOrder.end());

    _instances.clear();
    // Adds one instance and either extends the last batch or starts a new one. Looking only at the
    // last batch keeps the instances of each batch contiguous in _instances, from first for count
    // entries.
    auto append = [&](std::vector<Batch>& batches, uint32_t index) {
        const MeshDrawItem& item = items[index];
        const bool mirrored = IsMirrored(item.model);
        // Transparent items in depth order with meshes A, A, B, A give three batches with (first,
        // count) of (0, 2), (2, 1) and (3, 1): the last A may not join the first two, or it would
        // be drawn before B.
        if (batches.empty() || batches.back().mesh != item.mesh || batches.back().shading != item.shading ||
            batches.back().blend != item.blend || batches.back().mirrored != mirrored)
            batches.push_back({item.mesh, item.shading, item.blend, mirrored, _instances.size(), 0});
        ++batches.back().count;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.model), sizeof inst.model);
        const glm::mat3 linear(item.model);
        const float det = glm::determinant(linear);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // scale (2, 1, 1) gives (0.5, 1, 1). A matrix flattened to almost no volume cannot be
        // inverted, so its linear part is used as it is.
        const glm::mat3 normal = std::abs(det) > 1e-12f ? glm::inverseTranspose(linear) : linear;
        std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
        std::memcpy(inst.color, glm::value_ptr(item.color), sizeof inst.color);
        std::memcpy(inst.emission, glm::value_ptr(item.emission), sizeof inst.emission);
        _instances.push_back(inst);
    };
    _opaqueBatches.clear();
    _transparentBatches.clear();
    // Both lists append to the same _instances, so the transparent batches start where the opaque
    // ones end.
    for (const auto& [key, index] : _sortKeys)
        append(_opaqueBatches, index);
    // Back to front; neighbours that share mesh and state still draw as one call.
    for (const auto& [depth, index] : _depthOrder)
        append(_transparentBatches, index);
    // One upload serves both mesh passes, so it has to wait until both lists are appended.
    if (!_instances.empty()) Upload(_instanceBuffer, _instances.data(), _instances.size() * sizeof(Instance));
}

// Points the per-instance attributes at the instance numbered first, since the draw call itself
// has no such offset. The pointers are stored in the bound vertex array, so the mesh's own must be
// bound before this call.
void GlRenderer::BindInstanceAttributes(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    auto attribute = [&](GLuint location, int components, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset));
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column: the model uses 3 to 6 and the normal
    // matrix 7 to 9, after the mesh's own 0 to 2.
    for (GLuint c = 0; c < 4; ++c)
        attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attribute(10, 4, offsetof(Instance, color));
    attribute(11, 4, offsetof(Instance, emission));
}

void GlRenderer::DrawBatches(const RenderList& list, glm::vec2 viewport, bool transparent) {
    const std::vector<Batch>& batches = transparent ? _transparentBatches : _opaqueBatches;
    if (batches.empty()) return;
    const SceneLighting& l = list.lighting;
    _meshProgram->Use();
    _meshProgram->Set("uViewProj", list.camera.ViewProjection(viewport));
    // The light direction points away from the light, so it is negated for the shader. A zero
    // vector cannot be normalized and falls back to light from straight above.
    const glm::vec3 toLight =
        glm::length(l.lightDirection) > 0.0f ? -glm::normalize(l.lightDirection) : glm::vec3(0, 1, 0);
    _meshProgram->Set("uToLight", toLight);
    _meshProgram->Set("uLightColor", glm::vec3(l.lightColor) * l.lightIntensity);
    _meshProgram->Set("uAmbient", glm::vec3(l.ambient));
    // -1 equals neither 0 nor 1, so the first batch drawn sets the uniform, and later ones only
    // when the value changes.
    int unlit = -1;
    for (const Batch& b : batches) {
        const GlMeshCache::GpuMesh* mesh = _meshes->Get(b.mesh);
        // Get also returns null for a mesh without indices. Skipping its batch is harmless to the
        // rest, as each batch carries its own first.
        if (!mesh) continue;
        if (int(b.shading == ShadingModel::Unlit) != unlit) {
            unlit = int(b.shading == ShadingModel::Unlit);
            _meshProgram->Set("uUnlit", unlit);
        }
        SetBlend(b.blend);
        // Our triangles are clockwise seen from outside; a mirroring transform flips that.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh->vao);
        BindInstanceAttributes(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        ++_stats.drawCalls;
        _stats.meshInstances += int(b.count);
        // Ten instances of a mesh with 36 indices add 10 * 36 / 3 = 120 triangles.
        _stats.triangles += int(b.count) * mesh->indexCount / 3;
    }
    glDisable(GL_BLEND);
}

void GlRenderer::DrawShadows(const RenderList& list, glm::vec2 viewport) {
    const auto& shadows = list.BlobShadows();
    if (shadows.empty()) return;
    _billboards.clear();
    // Two vec4 per shadow, position with radius and normal with opacity, in the layout given to
    // MakeBillboardVao.
    for (const BlobShadowItem& s : shadows)
        _billboards.insert(_billboards.end(), {s.position.x, s.position.y, s.position.z, s.radius, s.normal.x,
                                               s.normal.y, s.normal.z, s.opacity});
    Upload(_shadowBuffer, _billboards.data(), _billboards.size() * sizeof(float));
    _shadowProgram->Use();
    _shadowProgram->Set("uViewProj", list.camera.ViewProjection(viewport));
    SetBlend(BlendMode::Alpha);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the quads towards the viewer in depth, so they do not flicker
    // against the surface they lie on.
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(shadows.size()));
    ++_stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawParticles(const RenderList& list, glm::vec2 viewport) {
    const auto& particles = list.Particles();
    if (particles.empty()) return;
    const glm::vec3 eye = list.camera.position;
    const glm::vec3 forward = list.camera.Forward();
    // Alpha-blended particles back to front, then the additive ones (order-free).
    _particleOrder.clear();
    size_t alphaCount = 0;
    for (uint32_t i = 0; i < particles.size(); ++i) {
        const ParticleItem& p = particles[i];
        const bool additive = p.blend == BlendMode::Additive;
        alphaCount += additive ? 0 : 1;
        const float depth = glm::dot(p.position - eye, forward);
        // The large key puts additive particles after the blended ones: blended depths 4 and 9 and
        // one additive particle sort as -9, -4, 1e30. The first alphaCount entries are then
        // exactly the blended ones, which the two draws below rely on.
        _particleOrder.emplace_back(additive ? 1e30f : -depth, i);
    }
    std::sort(_particleOrder.begin(), _particleOrder.end());
    _billboards.clear();
    for (const auto& [key, index] : _particleOrder) {
        const ParticleItem& p = particles[index];
        _billboards.insert(_billboards.end(),
                           {p.position.x, p.position.y, p.position.z, p.size, p.velocity.x, p.velocity.y,
                            p.velocity.z, p.stretch, p.color.r, p.color.g, p.color.b, p.color.a});
    }
    Upload(_particleBuffer, _billboards.data(), _billboards.size() * sizeof(float));

    const glm::mat3 rotation = glm::mat3_cast(list.camera.rotation);
    _particleProgram->Use();
    _particleProgram->Set("uViewProj", list.camera.ViewProjection(viewport));
    // The columns of the rotation matrix are the camera's own axes in world space, from which the
    // quads can be turned to face it.
    _particleProgram->Set("uCamRight", rotation[0]);
    _particleProgram->Set("uCamUp", rotation[1]);
    _particleProgram->Set("uCamForward", rotation[2]);
    glBindVertexArray(_particleVao);
    auto draw = [&](size_t first, size_t count, BlendMode blend) {
        if (count == 0) return;
        SetBlend(blend);
        // The instance attributes start at `first`: re-point them (no base-instance in ES 3.0).
        glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
        // Twelve floats per particle: with three blended particles the additive draw starts at
        // float 36, byte 144. The pointers stay in the vertex array between frames, so the blended
        // draw has to set them back to its own start too.
        const GLsizei stride = 12 * sizeof(float);
        for (GLuint a = 0; a < 3; ++a)
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>((first * 12 + a * 4) * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(count));
        ++_stats.drawCalls;
    };
    draw(0, alphaCount, BlendMode::Alpha);
    draw(alphaCount, particles.size() - alphaCount, BlendMode::Additive);
    _stats.particles = int(particles.size());
    glDisable(GL_BLEND);
}

Bitmap GlRenderer::ReadPixels(glm::ivec2 size) const {
    Bitmap image(size.x, size.y, 4);
    // A size without pixels returns before any GL call.
    if (size.x <= 0 || size.y <= 0) return image;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    image.FlipRows(); // GL rows run bottom to top
    // The alpha left by blending has no meaning for a picture of the screen, so it is made opaque.
    for (size_t i = 3; i < image.ByteSize(); i += 4)
        image.Data()[i] = 255;
    return image;
}

// Draws at supersampling times the size into a temporary framebuffer and averages each block of
// samples into one pixel. The result is premultiplied, and empty when the arguments or the target
// are unusable. Draw also replaces _stats with the counts of this image.
Bitmap GlRenderer::RenderToBitmap(const RenderList& list, glm::ivec2 size, int supersampling) {
    if (!_initialized || size.x <= 0 || size.y <= 0 || supersampling < 1) return {};
    const glm::ivec2 big = size * supersampling;
    GLint previous = 0;
    // Remembered because the caller may be drawing into a framebuffer other than the default one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0}; // colour, depth
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, big.x, big.y);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, big.x, big.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

    Bitmap image;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        Draw(list, big, false);
        Bitmap drawn(big.x, big.y, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, big.x, big.y, GL_RGBA, GL_UNSIGNED_BYTE, drawn.Data());
        drawn.FlipRows(); // GL rows run bottom to top
        // Averaging premultiplied samples is the right filter: edges fade in colour and cover alike.
        image = Bitmap(size.x, size.y, 4);
        const int samples = supersampling * supersampling;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int sy = 0; sy < supersampling; ++sy)
                        for (int sx = 0; sx < supersampling; ++sx)
                            sum += drawn.Pixel(x * supersampling + sx, y * supersampling + sy)[c];
                    // Adding half the divisor rounds to nearest: with 4 samples a sum of 510 gives
                    // (510 + 2) / 4 = 128, where plain division would give 127.
                    image.Pixel(x, y)[c] = uint8_t((sum + samples / 2) / samples);
                }
    } else {
        Log::Warning("offscreen target of {}x{} is not usable", big.x, big.y);
    }
    // Reached on success and failure alike, so the caller's framebuffer is bound again and the
    // temporary objects are freed either way.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return image;
}

} // namespace tl
