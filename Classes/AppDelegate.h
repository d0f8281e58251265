#pragma once

#include "engine/core/Application.h"

// The game's application object: one is created by main() and run by the shell.
//
// The shell opens the view (named "Quarrion", 1280 x 720) before launched() is called; launching sets the
// design resolution, the frame interval and the resource search path, puts the game database in place on
// the first run and shows the first screen. Going to the background stops the frame loop and coming back
// starts it; nothing is saved then, since every change is saved when it is made.
//
// Launching fails (exit status 1, one error line) when the resources are missing. A save folder that
// cannot be used does not stop the game: it runs on the factory progress in memory with the notice
// kUnsavedNotice in the top-right corner.
class AppDelegate : public engine::Application {
  public:
    static constexpr const char* kUnsavedNotice = "进度无法保存";

    // 8 bits per colour channel and alpha, 24-bit depth, 8-bit stencil.
    void configureContext(engine::ContextAttributes& attributes) override;
    bool launched() override;
    void toBackground() override;
    void toForeground() override;
    // Headless, the game's clock (YvDateHelper) is manual and moves by each frame's step. With autoplay on,
    // the arena's autopilot plays the main hero of every running battle.
    void beforeFrame(float dtSeconds) override;
    // --autoplay without --arena: scripts that play the whole game leave the fighting to the autopilot.
    void setAutoplay(bool on) { autoplay_ = on; }

  protected:
    // Everything launched() does before the first screen: design area, frame interval, search paths, the
    // game database on the first run, the automation state providers, the controls. False when the game
    // cannot start (a broken factory copy).
    [[nodiscard]] bool prepare();

  private:
    static bool resourcesPresent();
    bool autoplay_ = false;
    void showUnsavedNotice();
};
