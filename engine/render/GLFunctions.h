#pragma once

// The OpenGL entry points the engine uses, loaded at run time from the current context.
//
// Only the common ground of OpenGL ES 2.0 and desktop OpenGL 2.1 is listed, so code written against this
// table runs on both. The enum values come from the GL ES 2 header; desktop GL shares them.
// Call gl::load() once after a context is made current; until then every pointer is null.

#include <GLES2/gl2.h>

namespace engine::gl {

#define ENGINE_GL_FUNCTIONS(X)  \
    X(ActiveTexture)            \
    X(AttachShader)             \
    X(BindAttribLocation)       \
    X(BindBuffer)               \
    X(BindFramebuffer)          \
    X(BindTexture)              \
    X(BlendFunc)                \
    X(BufferData)               \
    X(BufferSubData)            \
    X(Clear)                    \
    X(ClearColor)               \
    X(ClearStencil)             \
    X(ColorMask)                \
    X(CompileShader)            \
    X(CreateProgram)            \
    X(CreateShader)             \
    X(DeleteBuffers)            \
    X(DeleteProgram)            \
    X(DeleteShader)             \
    X(DeleteTextures)           \
    X(Disable)                  \
    X(DisableVertexAttribArray) \
    X(DrawArrays)               \
    X(DrawElements)             \
    X(Enable)                   \
    X(EnableVertexAttribArray)  \
    X(Finish)                   \
    X(Flush)                    \
    X(GenBuffers)               \
    X(GenTextures)              \
    X(GetError)                 \
    X(GetIntegerv)              \
    X(GetProgramInfoLog)        \
    X(GetProgramiv)             \
    X(GetShaderInfoLog)         \
    X(GetShaderiv)              \
    X(GetString)                \
    X(GetUniformLocation)       \
    X(LinkProgram)              \
    X(PixelStorei)              \
    X(ReadPixels)               \
    X(Scissor)                  \
    X(ShaderSource)             \
    X(StencilFunc)              \
    X(StencilMask)              \
    X(StencilOp)                \
    X(TexImage2D)               \
    X(TexParameteri)            \
    X(TexSubImage2D)            \
    X(Uniform1f)                \
    X(Uniform1i)                \
    X(Uniform2f)                \
    X(Uniform3f)                \
    X(Uniform4f)                \
    X(UniformMatrix4fv)         \
    X(UseProgram)               \
    X(VertexAttribPointer)      \
    X(Viewport)

#define ENGINE_GL_DECLARE(name) extern decltype(&::gl##name) name;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

// Loads every entry point through SDL from the current context. Returns false (with a log line naming the
// first missing function) when one is missing; the table is then cleared.
bool load();
// True between a successful load() and unload().
[[nodiscard]] bool isLoaded();
// Clears the table; called when the context is destroyed, so GL objects released later are left alone.
void unload();
// True when the current context is OpenGL ES (shaders then get the ES prelude).
[[nodiscard]] bool isEmbedded();

}  // namespace engine::gl
