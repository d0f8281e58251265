/*
 * Holds named functions in one process-wide map and, on capture, calls them in name order to build
 * a JSON object.
 */
#include "engine/testing/StateProviders.h"

namespace engine {

StateProviders& StateProviders::instance() {
    static StateProviders providers;
    return providers;
}

void StateProviders::add(const std::string& name, Provider provider) {
    providers_[name] = std::move(provider);
}

void StateProviders::remove(const std::string& name) {
    providers_.erase(name);
}

void StateProviders::clear() {
    providers_.clear();
}

nlohmann::json StateProviders::capture() const {
    nlohmann::json state = nlohmann::json::object();
    // An empty function gives a JSON null, so its name still appears.
    for (const auto& [name, provider] : providers_)
        state[name] = provider ? provider() : nlohmann::json();
    return state;
}

}  // namespace engine
