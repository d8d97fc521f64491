#pragma once
// The window's duties are hooks that stay empty until their part of the program exists.
#include <functional>

// Runs `hook` when it is set; an empty hook does nothing.
inline void callHook(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
