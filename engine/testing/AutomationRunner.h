#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "engine/testing/AutomationScript.h"

namespace engine {

class AutomationInput;
class Node;
class Scene;

// Plays an automation script against the running game, a few commands per frame.
//
// The shell calls step() once per frame, after the real input events and before the frame runs. step()
// carries out commands until one has to wait (wait, frames, a tap waiting for its node or for the release
// frame, a drag in progress, a key tap); so commands without waiting (press, dump, expect, log, ...) in a
// row take effect in the same frame. Times count the frame's dt, the fixed 1/60 s when headless.
//
// A failure (a name not found in time, a failed expect or until, an unknown key, a file that cannot be
// written) stops the run: status() becomes Failed, failure() is "NAME:LINE: reason" (NAME the script's
// file), which is also written to stderr, and exitCode() is 1. Reaching the end or `quit` gives Finished
// with exit code 0 (the shell then writes summary() on stderr). A run that stops before then (the frame
// limit, the window closed) must be reported with cutShort(): a script never passes by not running.
//
// Lifetime: the input and the scene given here must outlive the runner's use of them.
class AutomationRunner {
  public:
    enum class Status { Running, Finished, Failed };

    // Takes a screenshot of the frame about to be drawn into `file`; false (with `error`) when it cannot.
    using ScreenshotFunction = std::function<bool(const std::string& file, std::string& error)>;

    explicit AutomationRunner(AutomationScript script);

    // Without input the touch and key commands fail with a reason.
    void setInput(AutomationInput* input) { input_ = input; }
    // Without a screenshot function `screenshot` fails (rendering is off).
    void setScreenshotFunction(ScreenshotFunction fn) { screenshot_ = std::move(fn); }
    // Where taps look and dumps start; default: the scene runner's running scene.
    void setSceneSource(std::function<Node*()> source) { sceneSource_ = std::move(source); }
    // Seconds a tap waits for its node before failing (the script's `timeout` changes it). Default 5.
    void setTapTimeout(float seconds) { tapTimeout_ = seconds; }

    // Runs the commands due in this frame; `dtSeconds` is the frame's time step.
    Status step(float dtSeconds);

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool isDone() const { return status_ != Status::Running; }
    [[nodiscard]] int exitCode() const { return status_ == Status::Failed ? 1 : 0; }
    [[nodiscard]] const std::string& failure() const { return failure_; }
    // Line of the command in progress (0 before the first).
    [[nodiscard]] int currentLine() const { return current_ ? current_->line : 0; }
    // Stops the run as failed at `line` (for failures found outside the runner, such as a screenshot that
    // could not be written after the frame was drawn). Does nothing when the run has already ended badly.
    void failAt(int line, const std::string& reason);
    // Ends a run still going as failed: "NAME:LINE: script ended at LINE of LAST (why)".
    void cutShort(const std::string& why);
    // "NAME: passed: C commands run, E expects passed" (untils count as expects).
    [[nodiscard]] std::string summary() const;
    [[nodiscard]] int commandsRun() const { return commandsRun_; }
    [[nodiscard]] int expectsPassed() const { return expectsPassed_; }
    // Where `dump -` writes (standard output by default).
    void setDumpOutput(std::function<void(const std::string& text)> output) {
        dumpOutput_ = std::move(output);
    }

    // The last dump taken, null before the first.
    [[nodiscard]] const nlohmann::json& lastDump() const { return lastDump_; }

    // The visible node named or aliased `name` (visible with all its ancestors) in depth-first order below
    // and including `root`; null when none.
    [[nodiscard]] static Node* findVisibleByName(Node* root, const std::string& name);

  private:
    enum class Outcome { Done, Wait, Fail };

    Outcome run(const AutomationCommand& cmd, float dt);
    Outcome fail(const std::string& reason);
    void finish();
    // `actual OP VALUE` on the last dump; false with `reason` when it does not hold or nothing is there.
    bool check(const AutomationCommand& cmd, std::string& reason) const;
    bool needInput();
    Node* root() const;

    AutomationScript script_;
    std::size_t next_ = 0;
    bool commandStarted_ = false;
    // State of the command in progress.
    double remaining_ = 0.0;
    double elapsed_ = 0.0;
    long framesLeft_ = 0;
    int phase_ = 0;
    Point tapPoint_;

    Status status_ = Status::Running;
    std::string failure_;
    const AutomationCommand* current_ = nullptr;
    AutomationInput* input_ = nullptr;
    ScreenshotFunction screenshot_;
    std::function<Node*()> sceneSource_;
    float tapTimeout_ = 5.0f;
    nlohmann::json lastDump_;
    int commandsRun_ = 0;
    int expectsPassed_ = 0;
    std::function<void(const std::string&)> dumpOutput_;
    Point touch0_;
    bool touch0Down_ = false;
    std::set<int> touchesDown_;
    std::map<int, Point> touchPoints_;
};

}  // namespace engine
