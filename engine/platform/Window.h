#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

enum class GLFlavour {
    Automatic,  // desktop OpenGL 2.1, else OpenGL ES 2.0 (<PREFIX>_GL=es or =desktop in the environment
                // forces one; the prefix is the application's, see AppIdentity.h)
    Desktop,    // OpenGL 2.1
    Embedded,   // OpenGL ES 2.0
};

// What the GL context is asked for. Bits per channel of the default framebuffer.
struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;  // clipping needs a stencil buffer
    GLFlavour flavour = GLFlavour::Automatic;
    bool vsync = true;  // ignored headless
};

struct WindowSettings {
    std::string title;  // empty: the application's title (AppIdentity)
    int width = 1280;   // window size at start, in window coordinates (points on high-DPI screens)
    int height = 720;
    bool headless = false;    // SDL's offscreen driver: renders into an EGL surface, no display
    bool fullscreen = false;  // full screen at the desktop's resolution (ignored headless)
    ContextAttributes context;
};

// The SDL2 window with its GL context (resizable, high-DPI aware) or, headless, an offscreen surface of
// the same size. Owns SDL's video subsystem while it lives; only one window exists at a time.
// Destroying it clears the texture and program caches first, since their GL objects die with the context.
class Window {
  public:
    // Opens the window, creates the context, makes it current and loads GL. Null with a log line on failure.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swapBuffers();

    // Size of the window in window coordinates and of its framebuffer in pixels (larger on high-DPI).
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] int framebufferWidth() const;
    [[nodiscard]] int framebufferHeight() const;
    // Framebuffer pixels per window coordinate (1 on ordinary screens).
    [[nodiscard]] float pixelDensity() const;
    // Resizes the window (the offscreen surface too, headless).
    void resize(int width, int height);
    // Full screen at the desktop's resolution, or back to the window. False (logged) when SDL refuses;
    // headless there is no full screen.
    bool setFullscreen(bool on);
    [[nodiscard]] bool isFullscreen() const;

    // The framebuffer as drawn so far this frame (call before swapBuffers), rows top to bottom, alpha 255.
    [[nodiscard]] Image readPixels() const;
    // readPixels() written to a PNG; false with a log line on failure.
    bool saveScreenshot(const std::string& path) const;

    [[nodiscard]] bool isHeadless() const { return headless_; }
    [[nodiscard]] bool isEmbeddedGL() const;
    [[nodiscard]] SDL_Window* handle() const { return window_; }

    // The open window, or null.
    [[nodiscard]] static Window* current();

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool headless_ = false;
};

}  // namespace engine
