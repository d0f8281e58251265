#pragma once

#include <cstdint>

// Counts the calls of the global operator new in the benchmark program (every form, all threads). Read
// it before and after the measured work; the difference is the allocations it made.
namespace bench {
[[nodiscard]] std::uint64_t allocationCount();
// The same count for the calling thread alone (the GL driver's worker threads allocate on their own).
[[nodiscard]] std::uint64_t threadAllocationCount();
}  // namespace bench
