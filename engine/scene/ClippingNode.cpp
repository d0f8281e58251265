/*
 * Limits the drawing of a node's children to the shape of a separate stencil node, using one
 * stencil-buffer bit per nesting level. `visit` records GL state changes and quads in a fixed
 * order: reset this level's bit, flip it where the stencil draws, draw the children under a test,
 * then restore the enclosing state. The stencil is held apart from the children, so lifecycle
 * calls are passed on to it by hand, and `setStencil` brings a new one into the running state of
 * this node.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Nesting at recording time. Commands run in recording order, so the bits chosen while recording are
// the bits in use when the commands run.
int gDepth = 0;
// Keeps the warning to a single line instead of one per frame.
bool gReportedTooDeep = false;

// Builds a shader that discards pixels at or below the threshold. The key carries the same four
// decimals as the source, so equal keys mean equal shaders.
GLProgram* alphaTestProgram(float threshold) {
    char key[64];
    std::snprintf(key, sizeof key, "clipping alpha test %.4f", threshold);
    char source[256];
    std::snprintf(source, sizeof source,
                  "void main() {\n"
                  "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
                  "    if (c.a <= %.4f) discard;\n"
                  "    gl_FragColor = c;\n"
                  "}\n",
                  threshold);
    return ProgramCache::instance().fromFragmentSource(key, source);
}

// Depth first, including `node` itself, because the sprites to be tested may sit anywhere under
// the stencil.
void collectSprites(Node* node, std::vector<Sprite*>& out) {
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        out.push_back(sprite);
    for (Node* child : node->children())
        collectSprites(child, out);
}

}  // namespace

ClippingNode* ClippingNode::create(Node* stencil) {
    return finishCreate(new (std::nothrow) ClippingNode(), [&](ClippingNode* node) {
        node->setStencil(stencil);
        return true;
    });
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        // A stencil that is still running has to leave before its reference is given up.
        if (stencil_->isRunning()) {
            stencil_->onExitStart();
            stencil_->onExit();
        }
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    // Without this, setting the same running stencil again would make it exit and re-enter.
    if (stencil == stencil_)
        return;
    // The old stencil exits while the pointer still refers to it; the new one enters only after
    // the swap.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitStart();
        stencil_->onExit();
    }
    assignRetained(stencil_, stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEntranceComplete();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // NaN and infinities become 1, the value at which `drawStencil` skips the alpha test.
    alphaThreshold_ = std::isfinite(threshold) ? std::clamp(threshold, 0.0f, 1.0f) : 1.0f;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_)
        stencil_->onEnter();
}

void ClippingNode::onEntranceComplete() {
    Node::onEntranceComplete();
    if (stencil_)
        stencil_->onEntranceComplete();
}

void ClippingNode::onExitStart() {
    // On the way out the stencil goes before the node, the reverse of entering.
    if (stencil_)
        stencil_->onExitStart();
    Node::onExitStart();
}

void ClippingNode::onExit() {
    if (stencil_)
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_)
        stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::drawStencil(Renderer& renderer, const Transform2D& world) {
    std::vector<std::pair<Sprite*, GLProgram*>> swapped;
    // Discarded pixels don't reach the stencil buffer. Without the test, a sprite's transparent
    // corners would count as part of the shape, since the whole quad is rasterized.
    if (alphaThreshold_ < 1.0f) {
        if (GLProgram* test = alphaTestProgram(alphaThreshold_)) {
            std::vector<Sprite*> sprites;
            collectSprites(stencil_, sprites);
            GLProgram* standard = ProgramCache::instance().textured();
            for (Sprite* sprite : sprites) {
                GLProgram* own = sprite->program();
                // Remembers each sprite's program for the loop below, with null in place of the
                // standard one.
                swapped.emplace_back(sprite, own == standard ? nullptr : own);
                sprite->setProgram(test);
            }
        }
    }
    // White and full opacity keep this node's tint and fading out of the alpha that is compared
    // with the threshold.
    stencil_->visit(renderer, world, Color::white(), 255);
    for (auto& [sprite, program] : swapped)
        sprite->setProgram(program);
}

void ClippingNode::visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
                         unsigned char parentOpacity) {
    if (!isVisible())
        return;
    if (!stencil_ || !stencil_->isVisible()) {
        // Nothing to clip with: an inverted mask shows everything, a plain one nothing.
        if (inverted_)
            Node::visit(renderer, parentWorld, parentColor, parentOpacity);
        return;
    }
    // Each level takes a bit of its own, so past the limit there is none left to use.
    if (gDepth >= kMaxDepth) {
        if (!gReportedTooDeep)
            ENGINE_LOG_WARN("clipping", "clipping nodes nested deeper than %d draw unclipped", kMaxDepth);
        gReportedTooDeep = true;
        Node::visit(renderer, parentWorld, parentColor, parentOpacity);
        return;
    }

    // At depth 2 this gives bit 4, outer 3 and all 7.
    const GLuint bit = 1u << gDepth;
    const GLuint outer = bit - 1u;  // bits of the enclosing clipping nodes
    const GLuint all = bit | outer;
    const bool inverted = inverted_;
    ++gDepth;

    // 1. This level's bit: 1 everywhere when inverted, 0 otherwise, without touching the colour.
    renderer.addCustomCommand([bit, inverted] {
        gl::Enable(GL_STENCIL_TEST);
        gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        gl::StencilMask(bit);
        // GL_NEVER fails every pixel, so the first operation, the one for a failed test, does the
        // writing. The mask confines it to this level's bit and leaves the enclosing clips intact.
        gl::StencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        gl::StencilOp(inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    });
    if (GLProgram* colored = ProgramCache::instance().colored()) {
        DrawState state;
        state.program = colored;
        Quad quad;
        // Reaches far beyond the view, so the bit is reset everywhere, including leftovers from an
        // earlier sibling at the same depth.
        const float far = 1.0e5f;
        quad.bottomLeft.x = -far, quad.bottomLeft.y = -far;
        quad.bottomRight.x = far, quad.bottomRight.y = -far;
        quad.topLeft.x = -far, quad.topLeft.y = far;
        quad.topRight.x = far, quad.topRight.y = far;
        renderer.addQuad(state, quad);
    }
    // 2. The stencil's pixels flip the bit.
    renderer.addCustomCommand([bit, inverted] {
        // Same test with the operation swapped: a plain mask sets the bit under the stencil, an
        // inverted one clears it.
        gl::StencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        gl::StencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    });
    // The stencil lives in this node's space and moves with it.
    const Transform2D world = parentWorld * localTransform();
    drawStencil(renderer, world);
    // 3. Children draw where this bit and every enclosing one are set.
    renderer.addCustomCommand([all] {
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::StencilMask(0);
        // The bit was written without regard to the enclosing clips, so the test has to cover them
        // all. The zero mask above keeps the children from changing any bit.
        gl::StencilFunc(GL_EQUAL, static_cast<GLint>(all), all);
        gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    });
    Node::visit(renderer, parentWorld, parentColor, parentOpacity);
    // 4. Back to the enclosing clip, or no stencil test at all.
    --gDepth;
    // The depth drops only after the children are recorded, so nested clips took higher bits and
    // the next sibling reuses this one.
    renderer.addCustomCommand([outer] {
        if (outer == 0) {
            gl::Disable(GL_STENCIL_TEST);
            // The write mask also governs stencil clears, so it must not be left at zero.
            gl::StencilMask(0xFF);
        } else {
            gl::StencilMask(0);
            // Resumes the enclosing node's test for its remaining children; with outer 3, both
            // lower bits must be set.
            gl::StencilFunc(GL_EQUAL, static_cast<GLint>(outer), outer);
        }
    });
}

}  // namespace engine
