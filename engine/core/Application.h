#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Window.h"

union SDL_Event;

namespace engine {

class AutomationDriver;
class Node;
class Renderer;

// The shell around the game: opens the window (or the headless surface), calls the application's hooks
// and runs the frame loop until quit. run(argc, argv) reads the shell's options alone (CommandLine);
// programs with options of their own parse with a CommandLine and call run(options).
//
// Before the window opens, a --screenshot file whose folder does not exist ends the run with status 1.
// In a window, F11 or Alt+Enter turns full screen on and off (--fullscreen starts in it).
//
// Each frame: SDL events go to the event observers (input dispatch) and to the window handling here; one
// finished asynchronous texture load is delivered; beforeFrame() runs; the automation script (--script)
// runs its commands due; the scene runner ticks, draws the running scene through the renderer (unless
// --no-render) and drains the release pool; the script's screenshots are written; the frame is shown.
// The script's end quits with its exit status (docs/automation.md); a run that stops before the script's
// end (--frames, the window closed) fails with "FILE:LINE: script ended at LINE of N".
//
// Sound: the audio device opens unless --mute, or headless without --audio (the silent backend then
// records what is played).
// Headless, every frame advances a fixed 1/60 s; in a window, the measured time (at most 0.25 s).
//
// One Application exists at a time; run() is called once.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the program; returns the process exit status (0 normal, 1 start-up failure or quit(1), 2 bad
    // command line).
    int run(int argc, char** argv);
    int run(const LaunchOptions& options);

    // --- hooks, all on the main thread ---------------------------------------------------------
    // Before the window opens: adjust the GL context request (bits, flavour, vsync).
    virtual void configureContext(ContextAttributes& attributes);
    // The window and GL are ready: set the design resolution and run the first scene. Returning false
    // ends the program with status 1; the application logs why.
    virtual bool launched() = 0;
    // The window lost focus or was minimised (or a phone sent the app away). The default stops the frame
    // loop; an override should call it (or stop the loop itself) and pause sound.
    virtual void toBackground();
    // The window is back (focus regained, restored). The default starts the frame loop again.
    virtual void toForeground();
    // Every frame before the scene runner's tick; dt in seconds of real time.
    virtual void beforeFrame(float dtSeconds);

    // --- services ------------------------------------------------------------------------------
    [[nodiscard]] static Application* current();
    [[nodiscard]] const LaunchOptions& options() const { return options_; }
    [[nodiscard]] Window* window() const { return window_.get(); }
    [[nodiscard]] Renderer& renderer() const { return *renderer_; }
    [[nodiscard]] bool isInBackground() const { return background_; }
    // Ends the loop after the current frame with this exit status.
    void quit(int status = 0);
    // Exit status of a run that an exception ended (logged as "stopped on an unexpected error").
    static constexpr int kUnexpectedErrorStatus = 70;

    // Every SDL event is handed to the observers in the order they were added, before the shell's own
    // handling (window resize, focus, quit). Returns an id for removal.
    using EventObserver = std::function<void(const SDL_Event& event)>;
    int addEventObserver(EventObserver observer);
    void removeEventObserver(int id);

    // A node drawn over every scene, in design points (a notice that must outlive scene changes). The
    // application retains it; null removes it. It is drawn, not updated, and hears no input.
    void setOverlay(Node* node);
    [[nodiscard]] Node* overlay() const { return overlay_.get(); }
    // More nodes drawn over every scene, after the overlay above, in the order they were added (the
    // keyboard focus frame). Retained until removed or the run ends.
    void addOverlay(Node* node);
    void removeOverlay(Node* node);

    // Draws the running scene once into the back buffer (no tick). The frame loop calls it through the
    // scene runner; a screenshot outside the loop can call it first.
    void drawScene();

  private:
    void handleEvent(const SDL_Event& event);
    void goToBackground();
    void goToForeground();
    void updateSizes();
    void writeScreenshot();

    LaunchOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AutomationDriver> automation_;  // --script: runs before each frame
    Retained<Node> overlay_;
    std::vector<Retained<Node>> moreOverlays_;
    struct Observer {
        int id;
        EventObserver fn;
    };
    std::vector<Observer> observers_;
    int nextObserverId_ = 1;
    bool background_ = false;
    bool quit_ = false;
    bool windowClosed_ = false;
    int exitStatus_ = 0;
};

}  // namespace engine
