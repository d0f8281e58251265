/*
 * Runs the program from launch options to exit status. run() seeds the random source, opens window
 * and audio, loads an optional automation script, calls launched() and then loops: events, hooks,
 * one frame from the scene runner, screenshot, buffer swap. The runner draws by calling back into
 * drawScene(). Quit requests only set flags that the loop checks, so shutdown happens in one place
 * after it, in a fixed order that closes the window last.
 */
#include "engine/core/Application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AutomationDriver.h"

namespace engine {

namespace {

// Resident memory of the process in MB (0 where /proc is not there).
double residentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0.0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    // The second field of statm counts pages, not bytes: 25600 pages of 4096 bytes make 100 MB.
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0
                     : 0.0;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
Application* gCurrent = nullptr;
// Headless frames advance by this fixed step whatever time they really take, so 60 frames are one
// second of scene time.
constexpr float kHeadlessStepSeconds = 1.0f / 60.0f;
constexpr float kLongestStepSeconds = 0.25f;
}  // namespace

Application::Application() : renderer_(std::make_unique<Renderer>()) {
    // The report does not stop construction, so the newest Application becomes the current one.
    if (gCurrent)
        logAssert("a second Application was created");
    gCurrent = this;
}

Application::~Application() {
    // An older instance must not clear the pointer once a newer one has taken it over.
    if (gCurrent == this)
        gCurrent = nullptr;
}

Application* Application::current() {
    return gCurrent;
}

void Application::configureContext(ContextAttributes&) {}
void Application::toBackground() {
    // Stopping the frame loop makes run() wait for events instead of drawing, until toForeground()
    // starts it again. An override that skips this call keeps frames running in the background.
    SceneRunner::instance().stopFrameLoop();
}
void Application::toForeground() {
    SceneRunner::instance().startFrameLoop();
}
void Application::beforeFrame(float) {}

void Application::setOverlay(Node* node) {
    overlay_ = node;
}

void Application::quit(int status) {
    // Only records the request; a frame in progress is completed first. When called more than
    // once, the last status wins.
    exitStatus_ = status;
    quit_ = true;
}

int Application::addEventObserver(EventObserver observer) {
    // Ids only count up, so a removed observer's id is not handed out again and a late second
    // removal matches nothing.
    int id = nextObserverId_++;
    observers_.push_back({id, std::move(observer)});
    return id;
}

void Application::removeEventObserver(int id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

int Application::run(int argc, char** argv) {
    CommandLine line(appIdentity().name, appIdentity().title, "");
    // A status from the parser means the run is not to start, and it becomes the program's exit
    // status.
    if (const std::optional<int> status = line.parse(argc, argv))
        return *status;
    return run(line.options());
}

void Application::updateSizes() {
    SceneRunner& runner = SceneRunner::instance();
    // Both sizes are passed on because they can differ: on a high-density display the framebuffer
    // has more pixels than the window has units.
    runner.setFramePixelSize(
        {static_cast<float>(window_->framebufferWidth()), static_cast<float>(window_->framebufferHeight())});
    runner.setWindowSize({static_cast<float>(window_->width()), static_cast<float>(window_->height())});
}

void Application::addOverlay(Node* node) {
    // Null and already listed nodes are ignored; a node listed twice would be drawn twice in each
    // frame.
    if (node && std::none_of(moreOverlays_.begin(), moreOverlays_.end(),
                             [node](const Retained<Node>& n) { return n.get() == node; }))
        moreOverlays_.emplace_back(node);
}

void Application::removeOverlay(Node* node) {
    std::erase_if(moreOverlays_, [node](const Retained<Node>& n) { return n.get() == node; });
}

void Application::drawScene() {
    Scene* scene = SceneRunner::instance().runningScene();
    if (!window_ || options_.noRender)
        return;
    // Computed anew for each draw from the current framebuffer size, so a resized window needs no
    // further step here.
    const ShowAllViewport viewport = ShowAllViewport::compute(
        SceneRunner::instance().designSize(), window_->framebufferWidth(), window_->framebufferHeight());
    renderer_->beginFrame(viewport, Scheduler::instance().scaledTime());
    // Without a running scene the overlays are still drawn. The scene goes first, then overlay_,
    // then the added overlays in the order they were added.
    if (scene)
        scene->visit(*renderer_, Transform2D::identity(), Color::white(), 255);
    if (overlay_)
        overlay_->visit(*renderer_, Transform2D::identity(), Color::white(), 255);
    for (const Retained<Node>& node : moreOverlays_)
        node->visit(*renderer_, Transform2D::identity(), Color::white(), 255);
    renderer_->render();
}

void Application::writeScreenshot() {
    if (options_.screenshotFile.empty())
        return;
    if (options_.noRender) {
        // drawScene() returns early in this mode, so there is no picture to save.
        ENGINE_LOG_WARN("app", "--no-render: no screenshot written to %s", options_.screenshotFile.c_str());
        return;
    }
    window_->saveScreenshot(options_.screenshotFile);
}

int Application::run(const LaunchOptions& options) {
    options_ = options;
    const auto runStarted = std::chrono::steady_clock::now();
    // Seeding comes before launched(), so random choices made while the application starts also
    // repeat under a given seed.
    if (options_.seed)
        Random::seed(*options_.seed);
    else
        Random::seed((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    if (!options_.dataDir.empty())
        FileSystem::instance().setWritablePath(options_.dataDir);
    // Headless runs repeat frame for frame: pictures asked for asynchronously arrive at fixed frames.
    TextureCache::instance().setDecodeOnDelivery(options_.headless);

    if (!options_.screenshotFile.empty()) {
        // Found out now rather than after the whole run.
        const auto slash = options_.screenshotFile.rfind('/');
        // The slash is kept so that a file in the root still names a folder: "/a.png" gives "/",
        // "shots/a.png" gives "shots/" and "a.png" gives ".".
        const std::string folder =
            slash == std::string::npos ? "." : options_.screenshotFile.substr(0, slash + 1);
        if (!FileSystem::instance().directoryExists(folder)) {
            ENGINE_LOG_ERROR("app", "--screenshot %s: the folder %s does not exist",
                             options_.screenshotFile.c_str(), folder.c_str());
            return 1;
        }
    }

    WindowSettings settings;
    settings.headless = options_.headless;
    settings.fullscreen = options_.fullscreen;
    settings.width = options_.windowWidth;
    settings.height = options_.windowHeight;
    // Must run before Window::open, which reads the context attributes from these settings.
    configureContext(settings.context);
    window_ = Window::open(settings);
    if (!window_) {
        ENGINE_LOG_ERROR("app", "no window%s; try --headless", options_.headless ? "" : " (no display?)");
        return 1;
    }
    // The runner needs both sizes before launched(), where the application may already lay out its
    // first scene.
    updateSizes();
    const double windowMs = millisecondsSince(runStarted);
    // Headless runs are silent unless audio is asked for, and mute wins over that request.
    const bool silent = options_.mute || (options_.headless && !options_.audio);
    AudioPlayer::instance().open(silent ? AudioPlayer::Output::Silent : AudioPlayer::Output::Device);
    if (!options_.scriptFile.empty()) {
        // Loaded before launched(), so a script that cannot be loaded ends the run before the
        // application starts.
        automation_ = AutomationDriver::load(options_.scriptFile);
        if (!automation_) {
            window_.reset();
            return 1;
        }
        if (!options_.noRender)
            automation_->setScreenshotWriter(
                [this](const std::string& file) { return window_->saveScreenshot(file); });
    }
    SceneRunner& runner = SceneRunner::instance();
    // The callback captures this, so every later way out of run() clears it again.
    runner.setDrawFunction([this](Scene&) { drawScene(); });

    const double beforeLaunchMs = millisecondsSince(runStarted);
    if (!launched()) {
        ENGINE_LOG_DEBUG("app", "the application did not launch");
        // A refused launch never reaches the shutdown at the end of run(), so it undoes its own
        // set-up here and returns 1 whatever status was set.
        overlay_ = nullptr;
        runner.end();
        runner.setDrawFunction({});
        window_.reset();
        return 1;
    }

    const double launchMs = millisecondsSince(runStarted) - beforeLaunchMs;
    using Clock = std::chrono::steady_clock;
    // Taken after launched(), so loading time does not count toward the first frame's step.
    auto last = Clock::now();
    int frames = 0;
    bool screenshotTaken = false;
    bool failed = false;
    // An exception out of a library (the JSON writer, the standard library) ends the run here with one
    // clear line instead of an abort.
    try {
        // A negative frame limit means none. With a limit of 0 the body never runs, and with 3 the
        // test fails once three frames are counted.
        while (!quit_ && !runner.quitRequested() && !(options_.frames >= 0 && frames >= options_.frames)) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                handleEvent(event);
            // An event may just have asked to quit; leaving here avoids running one more frame. No
            // screenshot has been taken on this way out, so the code after the loop draws again.
            if (quit_ || runner.quitRequested())
                break;
            // Background passes do not raise `frames`, so a frame limit counts only frames that
            // were run. The 100 ms timeout brings the loop back to its quit checks even when no
            // event arrives.
            if (!runner.isFrameLoopRunning()) {
                // In the background: sleep until something happens instead of drawing.
                if (SDL_WaitEventTimeout(&event, 100))
                    handleEvent(event);
                // Without this the whole time in the background would count toward the first step
                // after it.
                last = Clock::now();
                continue;
            }
            float dt = kHeadlessStepSeconds;
            auto now = Clock::now();
            if (!options_.headless)
                dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestStepSeconds);
            last = now;

            // Comes before the hooks and runFrame, so whatever is delivered is in place for this
            // frame.
            TextureCache::instance().deliverOneCompletion();
            beforeFrame(dt);
            if (automation_)
                automation_->beforeFrame(dt);
            runner.runFrame(dt);
            ++frames;
            if (automation_) {
                automation_->afterDraw();
                // Finishing the script sets quit_, which makes this frame the last one in the test
                // below, so its screenshot is still taken.
                if (automation_->isDone())
                    quit(automation_->exitCode());
            }
            // Evaluated after runFrame and afterDraw because either may have asked to quit during
            // this frame.
            const bool lastFrame =
                (options_.frames >= 0 && frames >= options_.frames) || quit_ || runner.quitRequested();
            if (lastFrame && runner.runningScene()) {
                // The back buffer still holds the frame just drawn.
                writeScreenshot();
                screenshotTaken = true;
            }
            // Has to follow the screenshot: after a swap the back buffer's content is undefined.
            window_->swapBuffers();
            if (frames == 1) {
                // Where start-up goes; the wall clock lets a caller add the time before run() (loading
                // the program and its libraries), which it measures from its own launch.
                const double totalMs = millisecondsSince(runStarted);
                const double wallClock =
                    std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                        .count();
                // The parts are differences of running totals. With windowMs 80, beforeLaunchMs
                // 95, launchMs 200 and totalMs 310, audio is 15 and the first frame 15. The audio
                // figure also covers loading the script.
                ENGINE_LOG_INFO(
                    "app",
                    "first frame shown %.1f ms into the run (window and GL %.1f ms, audio %.1f ms, "
                    "launch %.1f ms, first frame %.1f ms), %.1f MB resident, wall clock %.6f",
                    totalMs, windowMs, beforeLaunchMs - windowMs, launchMs,
                    totalMs - beforeLaunchMs - launchMs, residentMegabytes(), wallClock);
            }
            if (!options_.headless) {
                // Without vsync (some virtual displays), keep to the frame interval instead of spinning.
                auto spent = Clock::now() - now;
                auto interval = std::chrono::duration<float>(runner.frameInterval());
                // Sleeps off the rest of the interval: at 1/60 s, a frame that took 5 ms waits
                // about 11.7 ms. With vsync on, the swap has already waited.
                if (spent < interval && SDL_GL_GetSwapInterval() == 0)
                    std::this_thread::sleep_for(interval - spent);
            }
        }
    } catch (const std::exception& error) {
        // `frames` counts completed frames, so the one that threw is usually the next number.
        ENGINE_LOG_ERROR("app", "stopped on an unexpected error in frame %d: %s", frames + 1, error.what());
        failed = true;
    } catch (...) {
        ENGINE_LOG_ERROR("app", "stopped on an unexpected error in frame %d", frames + 1);
        failed = true;
    }
    if (failed)
        exitStatus_ = kUnexpectedErrorStatus;
    // A script that did not reach its end did not pass, whatever stopped it.
    if (automation_ && !automation_->isDone()) {
        const bool limit = options_.frames >= 0 && frames >= options_.frames;
        // The frame limit is named first, then a closed window; any other stop is reported as the
        // program quitting.
        automation_->runner().cutShort(limit ? "--frames " + std::to_string(options_.frames) + " reached"
                                       : windowClosed_ ? "the window was closed"
                                                       : "the program quit");
        // The script's exit code replaces any status set earlier, including the one for an
        // unexpected error.
        exitStatus_ = automation_->exitCode();
    } else if (automation_ && automation_->runner().status() == AutomationRunner::Status::Finished) {
        // Written straight to stderr, so the log level cannot hide the result.
        std::fprintf(stderr, "%s\n", automation_->runner().summary().c_str());
        std::fflush(stderr);
    }
    // Quit through an event (window closed) or --frames 0: the last shown frame is gone, draw it again.
    if (!failed && !screenshotTaken && !options_.screenshotFile.empty()) {
        // Draws the current state without advancing it, so the picture shows the scene as the last
        // frame left it.
        drawScene();
        writeScreenshot();
    }
    ENGINE_LOG_INFO("app", "stopped after %d frames", frames);
    // Overlays are let go before the pool is drained, so releases their destruction queues are
    // handled by that drain.
    overlay_ = nullptr;
    moreOverlays_.clear();
    runner.end();
    runner.setDrawFunction({});
    // Runs while window_ still exists, so objects destroyed here can still free what depends on
    // its graphics context.
    ReleasePool::instance().drain();
    SdlInput::instance().reset();  // closes game controllers while SDL is still up
    TextureCache::instance().stopWorker();
    window_.reset();
    return exitStatus_;
}

void Application::handleEvent(const SDL_Event& event) {
    // Touches, mouse, keys and controllers go to the event dispatcher first.
    handleSdlEvent(event);
    // Observers see every event, including those the switch below acts on, and run before it.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        observers_[i].fn(event);
    switch (event.type) {
        case SDL_QUIT:
            // Remembered apart from quit_ so that an unfinished script can name the closed window
            // as its reason.
            windowClosed_ = true;
            // Passes the current status back in, so closing the window keeps a status the
            // application set earlier.
            quit(exitStatus_);
            break;
        case SDL_KEYDOWN:
            // F11, or Alt+Enter: full screen on and off (a window only).
            if (!event.key.repeat && window_ && !options_.headless &&
                (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                 ((event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                   event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                  (event.key.keysym.mod & KMOD_ALT) != 0))) {
                // Sizes are read again only when the switch succeeded; otherwise the window is as
                // it was.
                if (window_->setFullscreen(!window_->isFullscreen()))
                    updateSizes();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            goToBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            goToForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSizes();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Headless runs ignore focus and visibility, which would otherwise pause them
                    // and break their fixed frame sequence.
                    if (!options_.headless)
                        goToBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!options_.headless)
                        goToForeground();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Application::goToBackground() {
    // Minimising can bring focus-lost, minimised and hidden events in a row; the flag lets only
    // the first reach toBackground().
    if (background_)
        return;
    background_ = true;
    toBackground();
}

void Application::goToForeground() {
    // The matching guard: a shown or focus event at start-up, with no background phase before it,
    // does not call toForeground().
    if (!background_)
        return;
    background_ = false;
    toForeground();
}

}  // namespace engine
