#pragma once

#include "Classes/GameBLL/StateMachine.h"

class GameBLL;

// The battle's states. Each is a singleton reached through instance(); none has data.

// Getting ready, and after a defeat: nothing is updated.
class GameStateReadly : public State<GameBLL> {
  public:
    static GameStateReadly* instance();
    void enter(GameBLL*) override {}
    void execute(GameBLL*) override {}
    void exit(GameBLL*) override {}
    void executeTime(GameBLL*, float) override {}
};

// The running battle: camera, heroes, enemies, bullets, drops and the wave check, in that order.
class GameStateRun : public State<GameBLL> {
  public:
    static GameStateRun* instance();
    // Presses let go while the battle stood (a pop-up, a revival) do not act once it runs again.
    void enter(GameBLL* owner) override;
    void execute(GameBLL*) override {}
    void exit(GameBLL*) override {}
    void executeTime(GameBLL* owner, float dtSeconds) override;
};

// Under the pause pop-up: every frame pauses every enemy, bullet and hero (so actors that join during the
// pause freeze too); leaving resumes them all.
class GameStatePause : public State<GameBLL> {
  public:
    static GameStatePause* instance();
    void enter(GameBLL*) override {}
    void execute(GameBLL*) override {}
    void exit(GameBLL* owner) override;
    void executeTime(GameBLL* owner, float dtSeconds) override;
};

// Never entered.
class GameStateFinish : public State<GameBLL> {
  public:
    static GameStateFinish* instance();
    void enter(GameBLL*) override {}
    void execute(GameBLL*) override {}
    void exit(GameBLL*) override {}
    void executeTime(GameBLL*, float) override {}
};

// Never set as the machine's global state.
class GameStateGlobal : public State<GameBLL> {
  public:
    static GameStateGlobal* instance();
    void enter(GameBLL*) override {}
    void execute(GameBLL*) override {}
    void exit(GameBLL*) override {}
    void executeTime(GameBLL*, float) override {}
};
