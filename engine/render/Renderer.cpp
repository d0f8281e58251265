/*
 * Records a frame's quads and custom commands, then draws them in the order they came.
 * beginFrame() sets the viewport, projection and stamp; adding quads extends the last command when
 * the state matches, or starts a new one. render() clears, uploads all quads in one go and walks
 * the commands, while applyState() sends what differs from the cached GL state. That cache holds
 * only while nobody else touches GL, so it is reset at the start and after each custom command.
 * The recording is dropped at the end of render().
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DriverAllocationScope.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/UniformSet.h"

namespace engine {

namespace {

// Frame stamps are shared by every renderer, so a program used by two renderers never skips an upload.
unsigned long long gNextFrameStamp = 0;

bool emptyUniforms(const UniformSet* set) {
    return set == nullptr || set->empty();
}

// A null set and an empty one count as equal, since neither has anything to send. Past those
// checks both pointers are non-null, and separate sets with equal content still match.
bool sameUniforms(const UniformSet* a, const UniformSet* b) {
    if (a == b)
        return true;
    if (emptyUniforms(a) && emptyUniforms(b))
        return true;
    if (emptyUniforms(a) || emptyUniforms(b))
        return false;
    return *a == *b;
}

GLenum glFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SourceColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSourceColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SourceAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSourceAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestinationColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDestinationColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DestinationAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDestinationAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the listed ones.
    return GL_ONE;
}

}  // namespace

// These settings cannot change inside one draw call, so all must match. Uniforms come last because
// comparing them may mean comparing contents.
bool DrawState::batchesWith(const DrawState& other) const {
    return texture == other.texture && program == other.program && blend == other.blend &&
           sameUniforms(uniforms, other.uniforms);
}

Renderer::Renderer() {
    quads_.resize(4096);
    commands_.reserve(256);
}

Renderer::~Renderer() {
    if (gl::isLoaded()) {
        if (vertexBuffer_)
            gl::DeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_)
            gl::DeleteBuffers(1, &indexBuffer_);
    }
}

void Renderer::beginFrame(const ShowAllViewport& viewport, double timeSeconds) {
    viewport_ = viewport;
    time_ = timeSeconds;
    // A new stamp makes every program's uploadedStamp stale, so projection and time are sent
    // again. The first stamp is 1, which differs from the 0 a new program starts with.
    frameStamp_ = ++gNextFrameStamp;
    quadCount_ = 0;
    commands_.clear();
    // Orthographic: x in [0, W] -> [-1, 1], y in [0, H] -> [-1, 1].
    float w = viewport.design.width > 0 ? viewport.design.width : 1.0f;
    // A zero or negative size becomes 1 to keep the divisions below defined.
    float h = viewport.design.height > 0 ? viewport.design.height : 1.0f;
    std::fill(std::begin(projection_), std::end(projection_), 0.0f);
    // The matrix is column-major, so slots 12 and 13 hold the translation. For a width of 800, x =
    // 0 gives -1, x = 400 gives 400 * 2 / 800 - 1 = 0, and x = 800 gives 1.
    projection_[0] = 2.0f / w;
    projection_[5] = 2.0f / h;
    projection_[10] = -1.0f;
    projection_[12] = -1.0f;
    projection_[13] = -1.0f;
    projection_[15] = 1.0f;
}

// Reserves `count` slots in a row and returns the first, or null when there is nothing to draw or
// no program. The caller must fill every slot, as they may hold old quads. The pointer is good
// until the next add, which may grow quads_ and move it.
Quad* Renderer::addQuadsSlow(const DrawState& state, std::size_t count) {
    if (count == 0 || state.program == nullptr)
        return nullptr;
    // Growth at least doubles: with 4096 slots full, 10 more quads give 8192 slots, while 10000
    // more give 14096.
    std::size_t first = quadCount_;
    // Storage only grows; slots past quadCount_ hold stale quads that are overwritten before use.
    if (first + count > quads_.size())
        quads_.resize(std::max(quads_.size() * 2, first + count));
    quadCount_ = first + count;
    // Only the last command can take the quads; joining an earlier one would draw them beneath
    // whatever was recorded in between.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (!last.custom && last.state.batchesWith(state)) {
            last.quadCount += count;
            return &quads_[first];
        }
    }
    Command command;
    command.state = state;
    command.firstQuad = first;
    command.quadCount = count;
    commands_.push_back(std::move(command));
    return &quads_[first];
}

void Renderer::addQuad(const DrawState& state, const Quad& quad) {
    if (Quad* slot = addQuads(state, 1))
        *slot = quad;
}

// Also ends the current batch: quads added afterwards start a new command even if their state
// equals the one before.
void Renderer::addCustomCommand(std::function<void()> command) {
    if (!command)
        return;
    Command c;
    c.custom = std::move(command);
    commands_.push_back(std::move(c));
}

// Counts commands, not draw calls; render() may split a large batch into several.
std::size_t Renderer::recordedBatches() const {
    return static_cast<std::size_t>(
        std::count_if(commands_.begin(), commands_.end(), [](const Command& c) { return !c.custom; }));
}

// Keeps the storage of both vectors for the next frame.
void Renderer::discardFrame() {
    quadCount_ = 0;
    commands_.clear();
}

void Renderer::ensureBuffers() {
    if (vertexBuffer_ == 0)
        gl::GenBuffers(1, &vertexBuffer_);
    if (indexBuffer_ == 0) {
        gl::GenBuffers(1, &indexBuffer_);
        // The index pattern is the same for every quad, so it is filled once and reused. Indices
        // are 16-bit, which limits kMaxQuadsPerDraw to 16384: quad 16383 starts at vertex 65532
        // and ends at 65535.
        std::vector<std::uint16_t> indices(kMaxQuadsPerDraw * 6);
        for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
            // Quad 2 has base 8 and gives 8, 9, 10 and 10, 9, 11: two triangles sharing the edge
            // between vertices 9 and 10.
            auto base = static_cast<std::uint16_t>(q * 4);
            std::uint16_t* i = &indices[q * 6];
            i[0] = base;
            i[1] = static_cast<std::uint16_t>(base + 1);
            i[2] = static_cast<std::uint16_t>(base + 2);
            i[3] = static_cast<std::uint16_t>(base + 2);
            i[4] = static_cast<std::uint16_t>(base + 1);
            i[5] = static_cast<std::uint16_t>(base + 3);
        }
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                       GL_STATIC_DRAW);
    }
}

// ~0u stands for "unknown", so the next applyState() binds program and texture afresh. Blend uses
// a flag for the same purpose.
void Renderer::resetStateCache() {
    boundTexture_ = ~0u;
    boundProgram_ = ~0u;
    blendKnown_ = false;
    boundUniforms_ = nullptr;
}

// Sets what every draw relies on but applyState() does not track. Unit 0 must be active because
// applyState() binds textures to the active unit, and GLProgram points u_texture at unit 0.
void Renderer::bindBuffers() {
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl::EnableVertexAttribArray(GLProgram::kPosition);
    gl::EnableVertexAttribArray(GLProgram::kTexCoord);
    gl::EnableVertexAttribArray(GLProgram::kColor);
    gl::Viewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    gl::Enable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::ActiveTexture(GL_TEXTURE0);
}

void Renderer::applyState(const DrawState& state) {
    GLProgram* program = state.program;
    // The program comes first because the uniform calls below act on the program in use. Custom
    // values belong to one program, so what was sent to the previous one says nothing about this
    // one.
    bool programChanged = boundProgram_ != program->glName();
    if (programChanged) {
        gl::UseProgram(program->glName());
        boundProgram_ = program->glName();
        boundUniforms_ = nullptr;
    }
    // GL keeps uniform values in the program, so switching from A to B and back to A within a
    // frame uploads to A once.
    if (program->uploadedStamp != frameStamp_) {
        if (program->projectionLocation() >= 0)
            gl::UniformMatrix4fv(program->projectionLocation(), 1, GL_FALSE, projection_);
        if (program->timeLocation() >= 0)
            gl::Uniform1f(program->timeLocation(), static_cast<float>(time_));
        program->uploadedStamp = frameStamp_;
    }
    if (!emptyUniforms(state.uniforms) && (programChanged || !sameUniforms(boundUniforms_, state.uniforms))) {
        for (const UniformSet::Entry& e : state.uniforms->entries()) {
            int location = program->uniformLocation(e.name);
            // The program has no active uniform of this name, so the entry is skipped.
            if (location < 0)
                continue;
            switch (e.components) {
                case 1:
                    gl::Uniform1f(location, e.values[0]);
                    break;
                case 2:
                    gl::Uniform2f(location, e.values[0], e.values[1]);
                    break;
                case 3:
                    gl::Uniform3f(location, e.values[0], e.values[1], e.values[2]);
                    break;
                default:
                    gl::Uniform4f(location, e.values[0], e.values[1], e.values[2], e.values[3]);
                    break;
            }
        }
        boundUniforms_ = state.uniforms;
    }
    if (boundTexture_ != state.texture) {
        gl::BindTexture(GL_TEXTURE_2D, state.texture);
        boundTexture_ = state.texture;
    }
    if (!blendKnown_ || !(boundBlend_ == state.blend)) {
        gl::BlendFunc(glFactor(state.blend.source), glFactor(state.blend.destination));
        boundBlend_ = state.blend;
        blendKnown_ = true;
    }
}

void Renderer::clearFramebuffer() {
    // Whole framebuffer black (the letterbox), then the design area in the clear colour.
    DriverAllocationScope driverAllocations;  // a new framebuffer size makes the driver allocate
    // Clearing obeys the scissor box and the write masks. Any left over from earlier drawing would
    // leave parts of the old picture, so they are reset first.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_STENCIL_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::StencilMask(0xFF);
    gl::Viewport(0, 0, viewport_.framebufferWidth, viewport_.framebufferHeight);
    gl::ClearColor(0, 0, 0, 1);
    gl::ClearStencil(0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A black clear colour needs no second pass, as the framebuffer is already black.
    if (!(clearColor_ == Color::black()) && viewport_.width > 0 && viewport_.height > 0) {
        ColorF c(clearColor_);
        // Clearing ignores the viewport, so the scissor box is what confines the colour to the
        // design area.
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        // Stored premultiplied: red 1 with alpha 0.5 is written as red 0.5, alpha 0.5.
        gl::ClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
    }
}

void Renderer::render() {
    drawCallsLastFrame_ = 0;
    quadsLastFrame_ = 0;
    if (!gl::isLoaded()) {
        // Without GL the recording is still dropped, or it would carry over and keep growing.
        discardFrame();
        return;
    }
    ensureBuffers();

    clearFramebuffer();

    bindBuffers();
    // All commands draw from this one upload, each by its own offset. Giving the buffer new
    // storage each frame spares the driver from waiting for draws that still read the old
    // contents.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount_ * sizeof(Quad)),
                   quadCount_ == 0 ? nullptr : quads_.data(), GL_STREAM_DRAW);
    resetStateCache();

    for (Command& command : commands_) {
        if (command.custom) {
            // The callback may leave GL in any state, hence the rebind and reset after it. It must
            // not record into this renderer, because the loop is still walking commands_.
            command.custom();
            bindBuffers();
            resetStateCache();
            continue;
        }
        applyState(command.state);
        std::size_t done = 0;
        while (done < command.quadCount) {
            // The index buffer covers kMaxQuadsPerDraw quads, so a command with five more than
            // twice that takes three draws, the last with 5 quads.
            std::size_t count = std::min(kMaxQuadsPerDraw, command.quadCount - done);
            auto offset = static_cast<std::uintptr_t>((command.firstQuad + done) * sizeof(Quad));
            // Indices start at vertex 0 in every draw, and GL ES 2 has no base-vertex draw, so
            // each chunk moves the attribute pointers to its first quad instead.
            gl::VertexAttribPointer(GLProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                    reinterpret_cast<const void*>(offset + offsetof(Vertex, x)));
            gl::VertexAttribPointer(GLProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                    reinterpret_cast<const void*>(offset + offsetof(Vertex, u)));
            // GL_TRUE maps colour bytes 0 to 255 onto 0.0 to 1.0.
            gl::VertexAttribPointer(GLProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                    reinterpret_cast<const void*>(offset + offsetof(Vertex, r)));
            {
                DriverAllocationScope driverAllocations;  // the driver compiles draw variants on first use
                // Null here is byte offset 0 in the bound index buffer.
                gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            }
            ++drawCallsLastFrame_;
            done += count;
        }
        quadsLastFrame_ += command.quadCount;
    }
    gl::UseProgram(0);
    boundProgram_ = 0;
    discardFrame();
}

}  // namespace engine
