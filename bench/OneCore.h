#pragma once

#include <sched.h>

namespace bench {

// Pins the calling thread to the first core it may run on, for the lifetime of this object, and gives the
// old set of cores back on destruction. Benchmarks that report one core's figure hold one around their
// loop. When the set of cores cannot be read, nothing is pinned.
class OneCore {
  public:
    OneCore() {
        pinned_ = sched_getaffinity(0, sizeof(before_), &before_) == 0;
        if (!pinned_)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof(one), &one);
    }
    ~OneCore() {
        if (pinned_)
            sched_setaffinity(0, sizeof(before_), &before_);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

  private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

}  // namespace bench
