/*
 * Copies a library mesh into GPU buffers the first time Get asks for it and hands back the same
 * entry from then on. A non-zero vao marks an uploaded entry, and the destructor relies on the
 * same mark. Uploading and deleting both make GL calls, so the context must be current for each.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

namespace tl {

GlMeshCache::~GlMeshCache() {
    for (GpuMesh& m : _meshes) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
}

const GlMeshCache::GpuMesh* GlMeshCache::Get(MeshId id) {
    const MeshData* data = _library.Mesh(id);
    if (!data || data->indices.empty()) return nullptr;
    // Growing the vector can move its entries, so a pointer from an earlier Get is only sure to
    // hold until a higher id is asked for.
    if (_meshes.size() < id) _meshes.resize(id);
    GpuMesh& m = _meshes[id - 1];
    if (m.vao) return &m;

    // Interleaved position, normal, uv.
    std::vector<float> vertices;
    vertices.reserve(data->VertexCount() * 8);
    for (size_t i = 0; i < data->VertexCount(); ++i) {
        const glm::vec3& p = data->positions[i];
        // Missing normals point up and missing uvs are zero, so each vertex still fills its eight
        // floats.
        const glm::vec3 n = i < data->normals.size() ? data->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < data->uvs.size() ? data->uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.indexBuffer);
    // The vertex array records this binding, so it must be made while m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data->indices.size() * sizeof(uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = int(data->indices.size());
    return &m;
}

} // namespace tl
