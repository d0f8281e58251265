#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {

class Scene;

// How the design area maps onto the window.
enum class ResolutionPolicy {
    // The whole design area is visible with its aspect ratio kept; the rest of the window is letterboxed.
    ShowAll = 2,
};

// Runs one scene at a time and the frame: scheduler tick (actions and updates in scaled time), drawing,
// then the release pool drain. Input is dispatched by the shell before each frame.
class SceneRunner {
  public:
    static SceneRunner& instance();

    // --- scenes ----------------------------------------------------------------------------------
    // Runs the first scene (entered at once).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame, without a transition.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* runningScene() const { return running_; }
    // Exits and releases the running and pending scenes (shutdown and tests).
    void end();

    // --- resolution ------------------------------------------------------------------------------
    void setDesignResolution(Size design, ResolutionPolicy policy);
    [[nodiscard]] Size designSize() const { return design_; }
    [[nodiscard]] ResolutionPolicy resolutionPolicy() const { return policy_; }
    // The drawable's size in pixels; the shell reports it at start and on every resize.
    void setFramePixelSize(Size pixels);
    [[nodiscard]] Size framePixelSize() const { return frame_; }
    // Part of the design area that is visible, and its origin, in design points.
    [[nodiscard]] Size visibleSize() const;
    [[nodiscard]] Point visibleOrigin() const;
    // Pixels per design point, and the letterboxed viewport in pixels (origin bottom-left).
    [[nodiscard]] float pixelsPerPoint() const { return scale_; }
    [[nodiscard]] Rect viewportPixels() const { return viewport_; }
    // Window pixel (origin top-left, y down) -> design point (origin bottom-left, y up).
    [[nodiscard]] Point windowToDesign(Point windowPixel) const;
    // `windowPixel` is in window coordinates, which differ from drawable pixels on high-DPI displays by the
    // factor drawable / window. The shell gives the window size here so the mapping can account for it.
    void setWindowSize(Size windowPoints) { window_ = windowPoints; }
    // The window size given by the shell, or the drawable size when none was given.
    [[nodiscard]] Size windowSize() const {
        return window_.width > 0.0f && window_.height > 0.0f ? window_ : frame_;
    }

    // --- frame loop ------------------------------------------------------------------------------
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    [[nodiscard]] float frameInterval() const { return frameInterval_; }
    void setShowStatistics(bool on) { showStatistics_ = on; }
    [[nodiscard]] bool showStatistics() const { return showStatistics_; }
    // Stopping the frame loop stops ticks and drawing (the application is in the background).
    void stopFrameLoop() { loopRunning_ = false; }
    void startFrameLoop() { loopRunning_ = true; }
    [[nodiscard]] bool isFrameLoopRunning() const { return loopRunning_; }
    // Pausing stops ticks but keeps drawing.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    // Ends the process's main loop after the current frame.
    void requestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // One frame: swap in a pending scene, tick the scheduler with dt (unless paused), draw the running
    // scene through the draw function (unless none is set), drain the release pool.
    void runFrame(float dtSeconds);
    [[nodiscard]] unsigned long long frameCount() const { return frames_; }
    // The shell's renderer draws the running scene with this.
    void setDrawFunction(std::function<void(Scene&)> draw) { draw_ = std::move(draw); }

  private:
    SceneRunner() = default;
    void swapScene();
    void updateViewport();

    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    Size design_{1280.0f, 720.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size frame_{1280.0f, 720.0f};
    Size window_{0.0f, 0.0f};
    float scale_ = 1.0f;
    Rect viewport_{0, 0, 1280, 720};
    float frameInterval_ = 1.0f / 60.0f;
    bool showStatistics_ = false;
    bool loopRunning_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    unsigned long long frames_ = 0;
    std::function<void(Scene&)> draw_;
};

}  // namespace engine
