#pragma once

// A state of an owner of type T. States are process-wide singletons without data; every call gets the
// owner. The machine never calls execute().
template <typename T>
class State {
  public:
    virtual ~State() = default;
    // Whether the machine may leave this state for `next`; the base always allows it.
    virtual bool canChangeState(State<T>* next) {
        (void)next;
        return true;
    }
    virtual void enter(T* owner) = 0;
    virtual void execute(T* owner) = 0;
    virtual void exit(T* owner) = 0;
    // Once per frame while current, with the frame time in (scaled) seconds.
    virtual void executeTime(T* owner, float dtSeconds) = 0;
};

// The current, previous and (optional) global state of an owner. Not owning: states are singletons, the
// owner outlives the machine.
template <typename T>
class StateMachine {
  public:
    explicit StateMachine(T* owner) : owner_(owner) {}

    // Sets the current state without calling exit or enter.
    void setCurrState(State<T>* state) { current_ = state; }
    void setPreviousState(State<T>* state) { previous_ = state; }
    void setGlobalState(State<T>* state) { global_ = state; }
    [[nodiscard]] State<T>* getCurrState() const { return current_; }
    [[nodiscard]] State<T>* getPreviousState() const { return previous_; }
    [[nodiscard]] State<T>* getGlobalState() const { return global_; }

    // Previous = current (also when refused); the current state may refuse; otherwise exit the current and
    // enter `next`. Changing to the current state exits and re-enters it. A null state is not entered.
    void changeState(State<T>* next) {
        if (!next)
            return;
        previous_ = current_;
        if (current_) {
            if (!current_->canChangeState(next))
                return;
            current_->exit(owner_);
        }
        current_ = next;
        current_->enter(owner_);
    }

    // Back to the previous state (which stays the previous one, so a second call re-enters it). Without a
    // previous state nothing happens: the machine never ends up with no state.
    void backState() {
        if (!previous_)
            return;
        if (current_)
            current_->exit(owner_);
        current_ = previous_;
        current_->enter(owner_);
    }

    void updateTime(float dtSeconds) {
        if (global_)
            global_->executeTime(owner_, dtSeconds);
        if (current_)
            current_->executeTime(owner_, dtSeconds);
    }

    [[nodiscard]] bool isInState(const State<T>* state) const { return current_ == state; }

  private:
    T* owner_;
    State<T>* current_ = nullptr;
    State<T>* previous_ = nullptr;
    State<T>* global_ = nullptr;
};
