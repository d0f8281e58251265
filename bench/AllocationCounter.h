#pragma once

#include <cstdint>

// Heap allocations made so far by the calling thread, counted by the bench program's replacement of the
// global operator new (bench/AllocationCounter.cpp). Benchmarks read it before and after their loop.
std::uint64_t threadAllocations();
