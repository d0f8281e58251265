/*
 * Runs a parsed automation script against the live scene, a frame at a time. Each call of step
 * carries out commands until one has to wait, with run returning Done, Wait or Fail for the
 * command at next_. A waiting command is called again on the next step and finds its place through
 * phase_, remaining_, elapsed_ and framesLeft_, which are reset when a command starts. Touch state
 * outlives single commands, and a dump stays in lastDump_ for later expect commands. A failure
 * ends the script.
 */
#include "engine/testing/AutomationRunner.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AutomationHooks.h"
#include "engine/testing/AutomationInput.h"
#include "engine/testing/DumpQuery.h"
#include "engine/testing/SceneDump.h"

namespace engine {

namespace {

// Absorbs the rounding left by adding up float frame times: a remainder of 1e-8 s counts as zero
// instead of costing another frame.
constexpr double kEpsilon = 1e-6;

std::string formatPoint(Point p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", p.x, p.y);
    return buffer;
}

}  // namespace

AutomationRunner::AutomationRunner(AutomationScript script) : script_(std::move(script)) {}

Node* AutomationRunner::root() const {
    if (sceneSource_)
        return sceneSource_();
    return SceneRunner::instance().runningScene();
}

// Searches depth first, a node before its children, and the first match wins. A hidden node ends
// the search of its whole subtree, so a visible child of a hidden parent is not found.
Node* AutomationRunner::findVisibleByName(Node* node, const std::string& name) {
    if (!node || !node->isVisible())
        return nullptr;
    if (node->name() == name || (!node->alias().empty() && node->alias() == name))
        return node;
    for (Node* child : node->children())
        if (Node* found = findVisibleByName(child, name))
            return found;
    return nullptr;
}

AutomationRunner::Outcome AutomationRunner::fail(const std::string& reason) {
    int line = current_ ? current_->line : 0;
    failure_ = script_.name() + ":" + std::to_string(line) + ": " + reason;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    std::fflush(stderr);
    status_ = Status::Failed;
    return Outcome::Fail;
}

// For failures found after their command has finished, such as a screenshot written once the frame
// is drawn. An earlier failure is kept, but a script that is already Finished still turns to
// Failed.
void AutomationRunner::failAt(int line, const std::string& reason) {
    if (status_ == Status::Failed)
        return;
    failure_ = script_.name() + ":" + std::to_string(line) + ": " + reason;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    std::fflush(stderr);
    status_ = Status::Failed;
}

bool AutomationRunner::needInput() {
    if (input_)
        return true;
    fail("no input dispatcher to send input to");
    return false;
}

void AutomationRunner::cutShort(const std::string& why) {
    if (status_ != Status::Running)
        return;
    // Names the command that was waiting or next to run, or the script's last line when no command
    // is left.
    const int line = next_ < script_.commands().size() ? script_.commands()[next_].line : script_.lastLine();
    failAt(line, "script ended at " + std::to_string(line) + " of " + std::to_string(script_.lastLine()) +
                     " (" + why + ")");
}

std::string AutomationRunner::summary() const {
    return script_.name() + ": passed: " + std::to_string(commandsRun_) + " command" +
           (commandsRun_ == 1 ? "" : "s") + " run, " + std::to_string(expectsPassed_) + " expect" +
           (expectsPassed_ == 1 ? "" : "s") + " passed";
}

void AutomationRunner::finish() {
    status_ = Status::Finished;
}

bool AutomationRunner::check(const AutomationCommand& cmd, std::string& reason) const {
    const nlohmann::json* actual = DumpQuery::find(lastDump_, cmd.text);
    if (!actual) {
        reason = "no value at '" + cmd.text + "'";
        return false;
    }
    return DumpQuery::compare(*actual, cmd.op, DumpQuery::parseValue(cmd.value), reason);
}

// Commands that finish at once share a step: press, move and release on three lines all go out
// before the same frame. Wait leaves the rest to the next call.
AutomationRunner::Status AutomationRunner::step(float dt) {
    while (status_ == Status::Running) {
        if (next_ >= script_.commands().size()) {
            finish();
            break;
        }
        const AutomationCommand& cmd = script_.commands()[next_];
        current_ = &cmd;
        // Done once per command. Without the reset, a second tap would start in phase 1 and send a
        // release with no press.
        if (!commandStarted_) {
            commandStarted_ = true;
            remaining_ = 0.0;
            elapsed_ = 0.0;
            framesLeft_ = 0;
            phase_ = 0;
        }
        Outcome outcome = run(cmd, dt);
        if (outcome == Outcome::Wait)
            break;
        if (outcome == Outcome::Fail)
            break;
        commandStarted_ = false;
        ++commandsRun_;
        ++next_;
    }
    return status_;
}

AutomationRunner::Outcome AutomationRunner::run(const AutomationCommand& cmd, float dt) {
    using Kind = AutomationCommand::Kind;
    const auto num = [&](std::size_t i) { return static_cast<float>(cmd.numbers[i]); };
    switch (cmd.kind) {
        // The time is checked before it is used up: a wait of 1 s at 0.25 s a step returns Wait
        // four times and Done on the fifth call. The next command then starts in that same step,
        // so consecutive waits add up without an extra frame between them.
        case Kind::Wait:
            if (phase_ == 0) {
                remaining_ = cmd.numbers[0];
                phase_ = 1;
            }
            if (remaining_ <= kEpsilon)
                return Outcome::Done;
            remaining_ -= dt;
            return Outcome::Wait;

        // The same pattern with a count: for 2 frames it returns Wait twice and lets the script go
        // on in the third step.
        case Kind::Frames:
            if (phase_ == 0) {
                framesLeft_ = static_cast<long>(cmd.numbers[0]);
                phase_ = 1;
            }
            if (framesLeft_ <= 0)
                return Outcome::Done;
            --framesLeft_;
            return Outcome::Wait;

        case Kind::Timeout:
            tapTimeout_ = num(0);
            return Outcome::Done;

        // Takes at least two steps: the press goes out in one and the release in the next, so a
        // frame can run with the touch down. The node is looked for before the time is checked, so
        // a timeout of 0 still allows one try.
        case Kind::Tap: {
            if (!needInput())
                return Outcome::Fail;
            if (phase_ == 1) {
                input_->touchUp(0, tapPoint_);
                touch0Down_ = false;
                return Outcome::Done;
            }
            Node* node = findVisibleByName(root(), cmd.text);
            if (!node) {
                if (elapsed_ >= tapTimeout_)
                    return fail("no visible node named '" + cmd.text + "' after " +
                                std::to_string(tapTimeout_) + " s");
                elapsed_ += dt;
                return Outcome::Wait;
            }
            Size size = node->contentSize();
            tapPoint_ = node->convertToWorldSpace(Point{size.width * 0.5f, size.height * 0.5f});
            if (touch0Down_)
                input_->touchUp(0, touch0_);
            input_->touchDown(0, tapPoint_);
            touch0_ = tapPoint_;
            touch0Down_ = true;
            phase_ = 1;
            ENGINE_LOG_DEBUG("script", "tap %s at %s", cmd.text.c_str(), formatPoint(tapPoint_).c_str());
            return Outcome::Wait;
        }

        case Kind::Press:
            if (!needInput())
                return Outcome::Fail;
            // A touch 0 still held is released first, so that no second touchDown goes out for it.
            if (touch0Down_)
                input_->touchUp(0, touch0_);
            touch0_ = Point{num(0), num(1)};
            touch0Down_ = true;
            input_->touchDown(0, touch0_);
            return Outcome::Done;

        case Kind::Move:
            if (!needInput())
                return Outcome::Fail;
            if (!touch0Down_)
                return fail("move without press");
            touch0_ = Point{num(0), num(1)};
            input_->touchMove(0, touch0_);
            return Outcome::Done;

        case Kind::Release:
            if (!needInput())
                return Outcome::Fail;
            if (!touch0Down_)
                return fail("release without press");
            touch0Down_ = false;
            input_->touchUp(0, touch0_);
            return Outcome::Done;

        // Whether this is a down or a move depends on the id's state: id 3 at (10, 20) and then id
        // 3 at (30, 40) sends a down followed by a move. Id 0 shares its state with tap, press and
        // drag; other ids are kept in touchesDown_.
        case Kind::Touch: {
            if (!needInput())
                return Outcome::Fail;
            int id = static_cast<int>(cmd.numbers[0]);
            Point p{num(1), num(2)};
            bool down = id == 0 ? touch0Down_ : touchesDown_.count(id) != 0;
            if (down)
                input_->touchMove(id, p);
            else
                input_->touchDown(id, p);
            if (id == 0) {
                touch0Down_ = true;
                touch0_ = p;
            } else {
                touchesDown_.insert(id);
                touchPoints_[id] = p;
            }
            return Outcome::Done;
        }

        case Kind::Untouch: {
            if (!needInput())
                return Outcome::Fail;
            int id = static_cast<int>(cmd.numbers[0]);
            if (id == 0) {
                if (!touch0Down_)
                    return fail("touch 0 is not down");
                touch0Down_ = false;
                input_->touchUp(0, touch0_);
            } else {
                if (!touchesDown_.erase(id))
                    return fail("touch " + std::to_string(id) + " is not down");
                input_->touchUp(id, touchPoints_[id]);
            }
            return Outcome::Done;
        }

        // Presses in the first step and moves from the next one on: x from 0 to 100 in 1 s at 0.25
        // s a step gives moves to 25, 50, 75 and 100, then the release. With 0 seconds the press,
        // the move to the end and the release all happen in one step.
        case Kind::Drag: {
            if (!needInput())
                return Outcome::Fail;
            Point from{num(0), num(1)};
            Point to{num(2), num(3)};
            double seconds = cmd.numbers[4];
            if (phase_ == 0) {
                if (touch0Down_)
                    input_->touchUp(0, touch0_);
                input_->touchDown(0, from);
                touch0_ = from;
                touch0Down_ = true;
                phase_ = 1;
                if (seconds > kEpsilon)
                    return Outcome::Wait;
            }
            elapsed_ += dt;
            double t = seconds > kEpsilon ? std::min(1.0, elapsed_ / seconds) : 1.0;
            touch0_ = from + (to - from) * static_cast<float>(t);
            input_->touchMove(0, touch0_);
            if (t < 1.0 - kEpsilon)
                return Outcome::Wait;
            input_->touchUp(0, to);
            touch0Down_ = false;
            return Outcome::Done;
        }

        case Kind::Key: {
            if (!needInput())
                return Outcome::Fail;
            // Second step of a key tap. The name was accepted when the key went down, so the
            // result is not looked at.
            if (cmd.op == "tap" && phase_ == 1) {
                input_->key(cmd.text, false);
                return Outcome::Done;
            }
            bool down = cmd.op != "up";
            if (!input_->key(cmd.text, down))
                return fail("unknown key '" + cmd.text + "'");
            if (cmd.op == "tap") {
                phase_ = 1;
                return Outcome::Wait;
            }
            return Outcome::Done;
        }

        case Kind::Screenshot: {
            if (!screenshot_)
                return fail("screenshots need rendering (not available in this run)");
            std::string error;
            // Success may mean only that the shot was queued: AutomationDriver writes it after
            // drawing and reports a failed write through failAt.
            if (!screenshot_(cmd.text, error))
                return fail("screenshot " + cmd.text + ": " + error);
            return Outcome::Done;
        }

        case Kind::Dump: {
            lastDump_ = SceneDump::capture(root());
            const std::string text = DumpQuery::text(lastDump_, 2) + "\n";
            if (cmd.text == "-") {
                if (dumpOutput_) {
                    dumpOutput_(text);
                } else {
                    std::fwrite(text.data(), 1, text.size(), stdout);
                    std::fflush(stdout);
                }
                return Outcome::Done;
            }
            if (!FileSystem::instance().writeFileAtomic(cmd.text, text))
                return fail("cannot write " + cmd.text);
            return Outcome::Done;
        }

        // Tests the last dump and does not capture one, so it sees the scene as it was then, not
        // as it is now.
        case Kind::Expect: {
            if (lastDump_.is_null())
                return fail("expect before any dump");
            std::string reason;
            if (!check(cmd, reason)) {
                // Matches the wording that check gives a missing path; the two texts must change
                // together.
                if (reason.rfind("no value at", 0) == 0)
                    return fail(reason + " in the last dump");
                return fail("expect " + cmd.text + " " + cmd.op + " " + cmd.value + ": " + reason);
            }
            ++expectsPassed_;
            return Outcome::Done;
        }

        // The check comes before the time limit, so a limit of 0 still gets one try. With 1 s at
        // 0.25 s a step it is tried up to five times, at 0, 0.25, 0.5, 0.75 and 1 s. The last dump
        // stays behind for a following expect.
        case Kind::Until: {
            // Checked on a fresh dump every frame until it holds or the time is up.
            lastDump_ = SceneDump::capture(root());
            std::string reason;
            if (check(cmd, reason)) {
                ++expectsPassed_;
                return Outcome::Done;
            }
            if (elapsed_ >= cmd.numbers[0] - kEpsilon) {
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", cmd.numbers[0]);
                return fail("until " + cmd.text + " " + cmd.op + " " + cmd.value + ": not met after " +
                            seconds + " s (" + reason + ")");
            }
            elapsed_ += dt;
            return Outcome::Wait;
        }

        case Kind::Button:
            if (!needInput())
                return Outcome::Fail;
            input_->button(cmd.text, cmd.op == "down");
            return Outcome::Done;

        case Kind::Axis:
            if (!needInput())
                return Outcome::Fail;
            input_->axis(cmd.text, static_cast<float>(cmd.numbers[0]));
            return Outcome::Done;

        case Kind::Clock: {
            const AutomationHooks::ClockHook& hook = AutomationHooks::instance().clock();
            if (!hook)
                return fail("clock: this application has no clock to move");
            const std::string error = hook(cmd.numbers[0]);
            if (!error.empty())
                return fail("clock: " + error);
            return Outcome::Done;
        }

        case Kind::Log:
            ENGINE_LOG_INFO("script", "%s", cmd.text.c_str());
            return Outcome::Done;

        case Kind::Quit:
            // Skips the remaining commands. step then adds one more to next_, so its end test has
            // to be >= and not ==; the script ends as Finished, not Failed.
            next_ = script_.commands().size();
            return Outcome::Done;
    }
    return Outcome::Done;
}

}  // namespace engine
