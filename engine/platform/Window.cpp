/*
 * Opens one SDL window with a GL context, draws its frames to the screen or an offscreen surface,
 * and reads the pixels back. open() goes through fixed stages: video driver, window and context,
 * GL functions, then registration in gCurrent, with each failing stage undoing the earlier ones.
 * The destructor runs the other way, emptying the GL caches while the context still exists. The
 * size queries ask SDL every time, so they follow resizes and full screen changes without any
 * cached state.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/render/DriverAllocationScope.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Not an owner: the unique_ptr from open() holds the window, and the destructor resets this
// pointer.
Window* gCurrent = nullptr;

// SDL reads these attributes when the window and context are created, so they must be set before
// each attempt. The reset clears what an earlier attempt left, such as the ES profile.
void setAttributes(const ContextAttributes& a, bool embedded) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (embedded) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
}

// An explicit choice in the settings wins over the environment. Any value other than "es" or
// "desktop" counts as unset.
GLFlavour flavourFromEnvironment(GLFlavour asked) {
    if (asked != GLFlavour::Automatic)
        return asked;
    const char* env = appEnvironment("GL");
    if (env && std::strcmp(env, "es") == 0)
        return GLFlavour::Embedded;
    if (env && std::strcmp(env, "desktop") == 0)
        return GLFlavour::Desktop;
    return GLFlavour::Automatic;
}

}  // namespace

Window* Window::current() {
    return gCurrent;
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    if (gCurrent) {
        ENGINE_LOG_ERROR("window", "a window is already open");
        return nullptr;
    }
    // The caches must outlive any window kept in a static: constructed first, they are destroyed last.
    (void)ProgramCache::instance();
    (void)TextureCache::instance();
    // The hint has to come before SDL_InitSubSystem, which picks the video driver.
    if (settings.headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_ERROR("window", "cannot start SDL video%s: %s", settings.headless ? " (offscreen)" : "",
                         SDL_GetError());
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);

    std::unique_ptr<Window> window(new Window());
    window->headless_ = settings.headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.headless)
        flags |= SDL_WINDOW_HIDDEN;
    else if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    GLFlavour flavour = flavourFromEnvironment(settings.context.flavour);
    // tries[i] says whether attempt i asks for ES. Automatic gives {false, true} with two
    // attempts, so desktop GL first and then ES; Desktop gives one attempt with false, Embedded
    // one attempt with true.
    const bool tries[2] = {flavour == GLFlavour::Embedded, true};
    int attempts = flavour == GLFlavour::Automatic ? 2 : 1;
    DriverAllocationScope driverAllocations;
    for (int attempt = 0; attempt < attempts && !window->context_; ++attempt) {
        bool embedded = tries[attempt];
        setAttributes(settings.context, embedded);
        window->window_ = SDL_CreateWindow(
            (settings.title.empty() ? appIdentity().title : settings.title).c_str(), SDL_WINDOWPOS_CENTERED,
            SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!window->window_) {
            ENGINE_LOG_ERROR("window", "cannot open a %dx%d window: %s", settings.width, settings.height,
                             SDL_GetError());
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (!window->context_) {
            ENGINE_LOG_WARN("window", "no OpenGL%s context: %s", embedded ? " ES 2.0" : " 2.1",
                            SDL_GetError());
            // The window was made for this attempt's attributes, so the next attempt needs a new
            // one. Clearing the pointer also keeps the destructor from destroying it twice when no
            // attempt succeeds.
            SDL_DestroyWindow(window->window_);
            window->window_ = nullptr;
        }
    }
    if (!window->context_) {
        ENGINE_LOG_ERROR("window", "could not create any GL context");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    if (!gl::load()) {
        SDL_GL_DeleteContext(window->context_);
        SDL_DestroyWindow(window->window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Both pointers are cleared because the Window is destroyed on return: its destructor
        // would otherwise clear the caches and delete the context and window a second time.
        window->context_ = nullptr;
        window->window_ = nullptr;
        return nullptr;
    }
    // The swap interval applies to the current context, hence its place after SDL_GL_MakeCurrent.
    // A refusal is only a warning and the window opens without vsync.
    if (!settings.headless && settings.context.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        ENGINE_LOG_WARN("window", "vsync unavailable: %s", SDL_GetError());
    }
    // Asks for the stencil size actually obtained, which can differ from the one requested.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    ENGINE_LOG_INFO("window", "%s on %s, %s (%s video, %dx%d pixels, stencil %d bits)",
                    reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
                    reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)),
                    settings.headless ? "headless" : "windowed", SDL_GetCurrentVideoDriver(),
                    window->framebufferWidth(), window->framebufferHeight(), stencil);
    // Set only once everything has succeeded, so a failed open() leaves it null and another can be
    // tried.
    gCurrent = window.get();
    return window;
}

Window::~Window() {
    if (context_) {
        // The order matters: the caches release their GL objects while the functions are loaded
        // and the context is alive, then the functions go, then the context. A window whose open()
        // failed has no context and skips all of it.
        ProgramCache::instance().clear();
        TextureCache::instance().clear();
        gl::unload();
        SDL_GL_DeleteContext(context_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    if (gCurrent == this)
        gCurrent = nullptr;
    // SDL's video subsystem stays up until the process ends: quitting it unloads the GL driver, whose
    // one-off allocations then show up in leak checks without a module to attribute them to.
}

void Window::swapBuffers() {
    // Headless, nothing waits for the offscreen surface: without a fence the software driver queues
    // frame after frame (memory grows without bound) and the frame loop measures only the recording.
    if (headless_)
        gl::Finish();
    SDL_GL_SwapWindow(window_);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelDensity() const {
    int w = width();
    // For example, a 2560 pixel framebuffer on a 1280 wide window gives 2.0. A zero width gives
    // 1.0 instead of a division by zero.
    return w > 0 ? static_cast<float>(framebufferWidth()) / static_cast<float>(w) : 1.0f;
}

void Window::resize(int width, int height) {
    DriverAllocationScope driverAllocations;  // the surface is made again
    SDL_SetWindowSize(window_, width, height);
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also
    // recognises the mode setFullscreen() uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::setFullscreen(bool on) {
    if (headless_ || !window_)
        return false;
    // Already in the wanted state counts as success, without making the surface again.
    if (on == isFullscreen())
        return true;
    DriverAllocationScope driverAllocations;  // the surface is made again
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENGINE_LOG_WARN("window", "cannot %s full screen: %s", on ? "enter" : "leave", SDL_GetError());
        return false;
    }
    return true;
}

bool Window::isEmbeddedGL() const {
    return gl::isEmbedded();
}

Image Window::readPixels() const {
    Image image;
    if (!gl::isLoaded())
        return image;
    image.width = framebufferWidth();
    image.height = framebufferHeight();
    if (image.empty())
        return image;
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // GL returns the bottom row first, so the pixels land here and are copied in reverse row
    // order. For a 4x3 image a row is 16 bytes and the buffer 48; output row 0 comes from offset
    // (3 - 1 - 0) * 16 = 32, the last row read.
    std::vector<std::uint8_t> bottomUp(row * image.height);
    // Rows are packed without padding, matching the row size computed above.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    DriverAllocationScope driverAllocations;
    gl::ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.rgba[y * row], &bottomUp[(image.height - 1 - y) * row], row);
    }
    // Alpha is every fourth byte, at 3, 7, 11 and so on. Blending can leave other values there,
    // which would make parts of the picture translucent.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    // With alpha at 255, premultiplied and straight colours are the same, so the flag holds
    // without changing the colours.
    image.premultiplied = true;
    return image;
}

bool Window::saveScreenshot(const std::string& path) const {
    // Reads the framebuffer as it stands, so the call belongs after drawing and before
    // swapBuffers().
    Image image = readPixels();
    if (image.empty()) {
        ENGINE_LOG_ERROR("window", "no framebuffer to write to '%s'", path.c_str());
        return false;
    }
    if (!image.savePng(path))
        return false;
    ENGINE_LOG_INFO("window", "screenshot written to %s", path.c_str());
    return true;
}

}  // namespace engine
