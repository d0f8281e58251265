#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Named sources of state for the automation dump: the game registers, say, "purse" with a function that
// returns the gold and diamonds, and a script checks `expect state.purse.gold >= 100`.
//
// Lifetime: a provider usually captures an object; that object removes its provider before it dies.
class StateProviders {
  public:
    using Provider = std::function<nlohmann::json()>;

    static StateProviders& instance();

    // Adds or replaces the provider under `name`.
    void add(const std::string& name, Provider provider);
    void remove(const std::string& name);
    void clear();
    [[nodiscard]] bool has(const std::string& name) const { return providers_.count(name) != 0; }
    // Every provider's current state, by name.
    [[nodiscard]] nlohmann::json capture() const;

  private:
    StateProviders() = default;
    std::map<std::string, Provider> providers_;
};

}  // namespace engine
