#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefCounted.h"

namespace engine {

// A linked GL shader program with the engine's vertex layout.
//
// Every program shares our vertex shader's inputs: attribute a_position (vec2, design points), a_texCoord
// (vec2), a_color (vec4, premultiplied), uniform u_projection (mat4); it passes v_texCoord and v_color to
// the fragment shader, which also sees u_texture (unit 0) and u_time (seconds of scaled game time).
// Sources are written without a #version line: prelude() is put in front for the current context
// (GL ES 2: "#version 100" and a default float precision; GL 2.1: "#version 120").
class GLProgram : public RefCounted {
  public:
    enum Attribute : unsigned { kPosition = 0, kTexCoord = 1, kColor = 2 };

    // Compiles and links. A compile or link error gives a log line with the GL log and null.
    static GLProgram* create(const std::string& vertexSource, const std::string& fragmentSource,
                             const std::string& name);
    ~GLProgram() override;

    // The engine's vertex shader (without prelude).
    [[nodiscard]] static const std::string& standardVertexSource();
    // Text put in front of a shader source for the current context.
    [[nodiscard]] static std::string prelude(bool fragment);

    [[nodiscard]] unsigned glName() const { return glName_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // Location of a uniform; -1 when the program has none of that name (cached after the first ask).
    [[nodiscard]] int uniformLocation(const std::string& uniform) const;
    [[nodiscard]] int projectionLocation() const { return projection_; }
    [[nodiscard]] int textureLocation() const { return texture_; }
    [[nodiscard]] int timeLocation() const { return time_; }

    // Renderer bookkeeping: the frame stamp of the projection and time last sent to this program.
    unsigned long long uploadedStamp = 0;

  private:
    GLProgram() = default;
    bool build(const std::string& vertexSource, const std::string& fragmentSource);

    unsigned glName_ = 0;
    std::string name_;
    int projection_ = -1;
    int texture_ = -1;
    int time_ = -1;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
