/*
 * Compiles a vertex and a fragment body, links them into one program and sets uniforms on it.
 * Build passes each body through Compile, which puts the version header in front, and reports the
 * first failing step with its log. The object owns the linked program and deletes it when it is
 * replaced or destroyed. A GL context must be current before Build, because the header depends on
 * its kind.
 */
#include "platform/render/gl/GlProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace tl {

namespace {

std::string_view VersionHeader() {
    // GLSL ES has no default float precision in fragment shaders, so the ES header declares one.
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint Compile(GLenum stage, std::string_view body, std::string* log) {
    const std::string header(VersionHeader());
    // GL joins the two strings; explicit lengths mean the body needs no terminating zero.
    const char* sources[2] = {header.c_str(), body.data()};
    const GLint lengths[2] = {GLint(header.size()), GLint(body.size())};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        *log = text.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string* error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, &log);
    if (!vs) {
        if (error) *error = fmt::format("shader {} (vertex): {}", name, log);
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = fmt::format("shader {} (fragment): {}", name, log);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        if (error) *error = fmt::format("shader {} (link): {}", name, text.c_str());
        return false;
    }
    // The old program goes only after the new one has linked, so a failed Build leaves the
    // previous program usable.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

// glUniform writes to the program in use, so call Use first. A name the program lacks gives
// location -1, which GL ignores.
void GlProgram::Set(const char* name, int value) const {
    glUniform1i(glGetUniformLocation(_program, name), value);
}
void GlProgram::Set(const char* name, float value) const {
    glUniform1f(glGetUniformLocation(_program, name), value);
}
void GlProgram::Set(const char* name, const glm::vec2& v) const {
    glUniform2fv(glGetUniformLocation(_program, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(glGetUniformLocation(_program, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec4& v) const {
    glUniform4fv(glGetUniformLocation(_program, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::mat4& m) const {
    // glm stores matrices by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(glGetUniformLocation(_program, name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace tl
