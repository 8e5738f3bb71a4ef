#pragma once
// A linked GLSL program built from vertex and fragment bodies. The version line is added for
// the context at hand (330 core or 300 es), so every shader must stay inside the ES 3.0 subset.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace tl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Fails with the compiler's log and the stage named.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string* error);
    void Use() const;
    unsigned Handle() const { return _program; }

    // Uniforms (looked up by name on each call; programs have few)
    void Set(const char* name, int value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, const glm::vec2& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, const glm::vec4& value) const;
    void Set(const char* name, const glm::mat4& value) const;

private:
    unsigned _program = 0;
};

} // namespace tl
