#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

// Marks a stretch of code whose lasting allocations belong to the GL driver, not to us.
//
// The software GL driver keeps one-off allocations (compiled shader variants, context state) for the life
// of the process, reached only through JIT-compiled and frame-pointer-less code that the leak checker cannot
// unwind, so they cannot be suppressed by library name. In sanitizer builds leak tracking is off inside
// the scope; elsewhere the scope does nothing. Keep scopes tight: our own leaks inside would be hidden too.
class DriverAllocationScope {
  public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationScope() {
        __lsan_disable();
    }
    ~DriverAllocationScope() {
        __lsan_enable();
    }
#else
    DriverAllocationScope() {}  // user-provided, so an unused scope object draws no warning
#endif
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace engine
