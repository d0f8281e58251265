// The application shell's frame loop, run for real (headless) inside the test process.
#include "engine/core/Application.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// SDL copies the event into its queue, so a local one will do, and SDL_PushEvent may be called
// from another thread, as the waker below does.
void push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// Sends itself to the background on its third frame, twice (the second must be ignored), and comes back
// from inside the background callback; counts what happened.
class ProbeApplication : public Application {
  public:
    bool launched() override {
        Scene* scene = Scene::create();
        scene->scheduleUpdate();
        SceneRunner::instance().runWithScene(scene);
        return true;
    }
    void beforeFrame(float dtSeconds) override {
        ++frames;
        steps.push_back(dtSeconds);
        if (frames == 3) {
            // Queued during frame 3, so the shell handles them after this callback. Had the second
            // one reached toBackground, backgrounds would be 2.
            push(SDL_APP_WILLENTERBACKGROUND);
            push(SDL_APP_WILLENTERBACKGROUND);
        }
    }
    void toBackground() override {
        ++backgrounds;
        // Read before the base class call, so it records the state in which the callback was
        // entered.
        wasRunningAtBackground = SceneRunner::instance().isFrameLoopRunning();
        Application::toBackground();
        framesAtBackground = frames;
        // Back 50 ms later, from another thread, as the system would.
        waker = std::thread([] {
            // The thread is started once per probe: assigning to waker while it is still joinable
            // would terminate the process, so a second toBackground must not happen.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            push(SDL_APP_DIDENTERFOREGROUND);
        });
        wentAway = std::chrono::steady_clock::now();
    }
    void toForeground() override {
        ++foregrounds;
        framesAtForeground = frames;
        awayFor = std::chrono::steady_clock::now() - wentAway;
        Application::toForeground();
    }
    // Destroying a joinable std::thread terminates the process, so it is joined first, also when
    // the run ended early.
    ~ProbeApplication() override {
        if (waker.joinable())
            waker.join();
    }

    // The two frame marks start at different values, -1 and -2, so comparing them fails if neither
    // callback ran.
    int frames = 0, backgrounds = 0, foregrounds = 0, framesAtBackground = -1, framesAtForeground = -2;
    std::thread waker;
    std::chrono::steady_clock::time_point wentAway;
    std::chrono::steady_clock::duration awayFor{};
    bool wasRunningAtBackground = false;
    std::vector<float> steps;
};

TEST(Application, BackgroundStopsFramesUntilForegroundAndHeadlessStepsAreFixed) {
    if (Window::current())
        GTEST_SKIP()
            << "another test of this process holds the window; run this test on its own (ctest does)";
    ProbeApplication app;
    LaunchOptions options;
    options.headless = true;
    options.frames = 8;
    options.seed = 3;
    EXPECT_EQ(app.run(options), 0);
    // The time away uses up none of the 8 frames: the count stops at the background and goes on
    // after the return.
    EXPECT_EQ(app.frames, 8);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(app.wasRunningAtBackground);
    EXPECT_EQ(app.framesAtBackground, app.framesAtForeground);  // no frame ran while away
    // The clock starts just after the 50 ms thread does, so the measured time can fall slightly
    // short; 40 ms leaves room for that.
    EXPECT_GE(app.awayFor, std::chrono::milliseconds(40));
    EXPECT_FALSE(app.isInBackground());
    // The wait in the background must not show up as one long step either: each step is 1/60 s
    // whatever the real time.
    for (float dt : app.steps)
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    EXPECT_EQ(SceneRunner::instance().runningScene(), nullptr);  // the shell ended the scene on the way out
    EXPECT_EQ(Window::current(), nullptr);
}

TEST(Application, LaunchFailureEndsWithStatusOne) {
    if (Window::current())
        GTEST_SKIP()
            << "another test of this process holds the window; run this test on its own (ctest does)";
    struct Refusing : Application {
        // Returning false from launched ends the run with status 1; the 3 frames asked for do not
        // change that.
        bool launched() override { return false; }
    } app;
    LaunchOptions options;
    options.headless = true;
    options.frames = 3;
    EXPECT_EQ(app.run(options), 1);
}

TEST(Application, AnExceptionInAFrameEndsTheRunWithOneErrorLine) {
    if (Window::current())
        GTEST_SKIP()
            << "another test of this process holds the window; run this test on its own (ctest does)";
    struct Throwing : Application {
        bool launched() override {
            SceneRunner::instance().runWithScene(Scene::create());
            return true;
        }
        void beforeFrame(float) override {
            // Thrown on the third call, which is the frame number the error line has to name. The
            // exception must not leave run, which turns it into a status instead.
            if (++frames == 3)
                throw std::runtime_error("bad byte in a text");
        }
        int frames = 0;
    } app;
    std::vector<std::string> errors;
    // The sink refers to the local errors vector, so it has to be taken out again before the
    // vector goes; the setLogSink({}) after the run does that.
    setLogSink([&](LogLevel level, const std::string& tag, const std::string& message) {
        if (level == LogLevel::Error)
            errors.push_back(tag + ": " + message);
    });
    LaunchOptions options;
    options.headless = true;
    options.frames = 10;
    EXPECT_EQ(app.run(options), Application::kUnexpectedErrorStatus);
    setLogSink({});
    EXPECT_EQ(app.frames, 3);
    EXPECT_EQ(errors,
              std::vector<std::string>{"app: stopped on an unexpected error in frame 3: bad byte in a text"});
    EXPECT_EQ(SceneRunner::instance().runningScene(), nullptr);
    EXPECT_EQ(Window::current(), nullptr);
}

}  // namespace

namespace {

// The window closed (SDL_QUIT) while a script still has lines to run: the run has failed.
TEST(Application, AScriptCutShortByClosingTheWindowFails) {
    if (Window::current())
        GTEST_SKIP()
            << "another test of this process holds the window; run this test on its own (ctest does)";
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string script = testing::TempDir() + "closed_" + std::to_string(::getpid()) + ".script";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("frames 30\nlog never reached\n", f);
        std::fclose(f);
    }
    struct Closing : Application {
        bool launched() override {
            SceneRunner::instance().runWithScene(Scene::create());
            return true;
        }
        void beforeFrame(float) override {
            if (++frames == 3)
                push(SDL_QUIT);
        }
        int frames = 0;
    } app;
    LaunchOptions options;
    options.headless = true;
    options.noRender = true;
    options.scriptFile = script;
    // Capturing starts before the run and ends right after it, so the text holds what the run
    // wrote to stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(options), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(script + ":1: script ended at 1 of 2 (the window was closed)"), std::string::npos)
        << errors;
    std::remove(script.c_str());
}

}  // namespace
