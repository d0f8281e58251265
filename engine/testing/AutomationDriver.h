#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/AutomationInput.h"
#include "engine/testing/AutomationRunner.h"

namespace engine {

// The automation driver as the application shell uses it for `--script FILE`: an AutomationRunner whose
// input goes to the EventDispatcher (the path real input takes) and whose screenshots are written after
// the frame has been drawn.
//
// Each frame the shell calls beforeFrame() after dispatching the real events and before the frame runs,
// then afterDraw() once the frame is in the back buffer; when isDone() it quits with exitCode().
class AutomationDriver {
  public:
    // The controller id scripted buttons and axes come from (no real controller has it).
    static constexpr int kScriptedController = -1;

    // Writes the frame just drawn to a PNG; false when it cannot.
    using ScreenshotWriter = std::function<bool(const std::string& file)>;

    // Null when the file cannot be read or a line is bad; the error ("FILE:LINE: reason") is then on
    // stderr.
    static std::unique_ptr<AutomationDriver> load(const std::string& path);

    // Without a writer (rendering off) `screenshot` fails the script.
    void setScreenshotWriter(ScreenshotWriter writer);
    void beforeFrame(float dtSeconds);
    void afterDraw();

    [[nodiscard]] bool isDone() const { return runner_.isDone(); }
    [[nodiscard]] int exitCode() const { return runner_.exitCode(); }
    [[nodiscard]] AutomationRunner& runner() { return runner_; }

  private:
    explicit AutomationDriver(AutomationScript script);

    // Sends scripted input to the event dispatcher; key names are SDL's ("Space", "Left", "A").
    class DispatcherInput : public AutomationInput {
      public:
        void touchDown(int touchId, Point designPoint) override;
        void touchMove(int touchId, Point designPoint) override;
        void touchUp(int touchId, Point designPoint) override;
        bool key(const std::string& name, bool down) override;
        void button(const std::string& name, bool down) override;
        void axis(const std::string& name, float value) override;
    };

    struct PendingShot {
        std::string file;
        int line;
    };

    DispatcherInput input_;
    AutomationRunner runner_;
    ScreenshotWriter writer_;
    std::vector<PendingShot> pending_;
};

}  // namespace engine
