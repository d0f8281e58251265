#pragma once

#include "engine/platform/Window.h"

// The process's one headless GL context, shared by every benchmark that needs one: opened on first use and
// never closed (closing it from a static destructor would run after the caches it clears are gone).
// Null when no context can be made.
inline engine::Window* benchGlContext() {
    if (engine::Window* current = engine::Window::current())
        return current;
    engine::WindowSettings settings;
    settings.headless = true;
    return engine::Window::open(settings).release();
}
