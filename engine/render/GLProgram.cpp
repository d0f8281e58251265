/*
 * Builds a linked GL program from a vertex and a fragment source, and answers uniform lookups on
 * it. create() refuses to start without loaded GL functions, then build() compiles both stages
 * with the prelude in front, pins the attribute slots, links, and stores the locations of the
 * shared uniforms. A GL name of 0 means there is no program, which the destructor and
 * uniformLocation() both test.
 */
#include "engine/render/GLProgram.h"

#include <new>
#include <vector>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/DriverAllocationScope.h"
#include "engine/render/GLFunctions.h"

namespace engine {

namespace {

// GL counts the closing null in the length and reports 0 when there is no log. The buffer
// therefore holds at least one zeroed char, and the result is then an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    std::string full = GLProgram::prelude(kind == GL_FRAGMENT_SHADER) + source;
    GLuint shader = gl::CreateShader(kind);
    const char* text = full.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        ENGINE_LOG_ERROR("shader", "%s shader of '%s' does not compile: %s",
                         kind == GL_FRAGMENT_SHADER ? "fragment" : "vertex", name.c_str(),
                         shaderLog(shader).c_str());
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const std::string& GLProgram::standardVertexSource() {
    static const std::string source = R"(attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";
    return source;
}

// GLSL wants #version ahead of any other code, so the prelude goes first. ES gives floats a
// default precision in vertex shaders but not in fragment shaders, hence the extra block there.
std::string GLProgram::prelude(bool fragment) {
    if (!gl::isEmbedded())
        return "#version 120\n";
    if (!fragment)
        return "#version 100\n";
    return "#version 100\n"
           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
           "precision highp float;\n"
           "#else\n"
           "precision mediump float;\n"
           "#endif\n";
}

GLProgram* GLProgram::create(const std::string& vertexSource, const std::string& fragmentSource,
                             const std::string& name) {
    if (!gl::isLoaded()) {
        ENGINE_LOG_ERROR("shader", "cannot build program '%s' without a GL context", name.c_str());
        return nullptr;
    }
    return finishCreate(new (std::nothrow) GLProgram(), [&](GLProgram* program) {
        // Set before build(), whose error lines print name_.
        program->name_ = name;
        return program->build(vertexSource, fragmentSource);
    });
}

bool GLProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
    DriverAllocationScope driverAllocations;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, name_);
    if (!vertex)
        return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
    if (!fragment) {
        gl::DeleteShader(vertex);
        return false;
    }
    glName_ = gl::CreateProgram();
    gl::AttachShader(glName_, vertex);
    gl::AttachShader(glName_, fragment);
    // Bindings take effect at link time, so they must precede LinkProgram. Fixed slots let the
    // renderer set up its vertex pointers without asking which program is in use.
    gl::BindAttribLocation(glName_, kPosition, "a_position");
    gl::BindAttribLocation(glName_, kTexCoord, "a_texCoord");
    gl::BindAttribLocation(glName_, kColor, "a_color");
    gl::LinkProgram(glName_);
    // GL keeps attached shaders alive until the program is deleted, so our names can go whether or
    // not the link worked.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(glName_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        ENGINE_LOG_ERROR("shader", "program '%s' does not link: %s", name_.c_str(),
                         programLog(glName_).c_str());
        gl::DeleteProgram(glName_);
        // Back to 0, or the destructor would delete the same name again.
        glName_ = 0;
        return false;
    }
    projection_ = gl::GetUniformLocation(glName_, "u_projection");
    texture_ = gl::GetUniformLocation(glName_, "u_texture");
    time_ = gl::GetUniformLocation(glName_, "u_time");
    // Uniform1i acts on the program in use, so it is bound for the call. The value stays with the
    // program, so once is enough. Afterwards no program is bound, whatever was bound before.
    if (texture_ >= 0) {
        gl::UseProgram(glName_);
        gl::Uniform1i(texture_, 0);
        gl::UseProgram(0);
    }
    return true;
}

// After gl::unload() the delete pointer is null, so the check must come before the call.
GLProgram::~GLProgram() {
    if (glName_ != 0 && gl::isLoaded())
        gl::DeleteProgram(glName_);
}

// Misses are stored too: a name the program lacks gives -1 from the map on later calls, without
// another GL query.
int GLProgram::uniformLocation(const std::string& uniform) const {
    auto it = locations_.find(uniform);
    if (it != locations_.end())
        return it->second;
    int location = glName_ ? gl::GetUniformLocation(glName_, uniform.c_str()) : -1;
    locations_.emplace(uniform, location);
    return location;
}

}  // namespace engine
