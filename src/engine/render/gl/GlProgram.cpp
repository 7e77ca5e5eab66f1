/*
 * Turns a pair of GLSL sources into one linked program and remembers its uniform locations.
 * build() sends each stage through compile(), links them and swaps the result in only once
 * everything has succeeded; uniform() then fills its cache as names are asked for. Building, using
 * and destroying a built program all need the GL context to be current.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/render/gl/GlApi.h"

#include <vector>

namespace eng::gl {

namespace {

// GL counts the terminating NUL in the length and reports 0 when there is no log, so the buffer
// holds at least one zero byte and can be read as a C string.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ' ';  // one line for the log
    return s;
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
                      std::string& error) {
    std::string why;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, why);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + why;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, why);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + why;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so this only flags them; GL frees them when the program
    // itself goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program survives until this point, so a failed rebuild leaves it usable. Its cached
    // locations mean nothing in the new one and go with it.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    uniforms_.clear();
    // glUniform1i writes to the program in use, so build() leaves the new one current.
    glUseProgram(id_);
    for (const char* sampler : {"uMainTex", "uSource"})
        if (const int loc = uniform(sampler); loc >= 0) glUniform1i(loc, 0);
    return true;
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::uniform(std::string_view name) const {
    if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
    std::string key(name);
    const int loc = glGetUniformLocation(id_, key.c_str());
    // A miss is stored as -1 as well, so an absent name costs one driver query.
    uniforms_.emplace(std::move(key), loc);
    return loc;
}

}  // namespace eng::gl
