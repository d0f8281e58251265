#pragma once

#include <functional>
#include <string>

namespace engine {

// What an automation script may ask of the application beyond input and dumps. The application registers
// the hooks it supports; a script command whose hook is missing fails the script.
//
// `clock +SECONDS`: moves the application's clock by SECONDS (negative moves it back). The hook returns
// an empty text when it did, or why it could not.
class AutomationHooks {
  public:
    using ClockHook = std::function<std::string(double seconds)>;

    static AutomationHooks& instance() {
        static AutomationHooks hooks;
        return hooks;
    }

    void setClock(ClockHook hook) { clock_ = std::move(hook); }
    [[nodiscard]] const ClockHook& clock() const { return clock_; }

  private:
    AutomationHooks() = default;
    ClockHook clock_;
};

}  // namespace engine
