#pragma once

#include <iosfwd>
#include <string>

// `quarrion --reset-progress`: replaces the player's game database with the factory copy, keeping the old
// one beside it as "data.apm.<date>-<time>.bak".
class ProgressReset {
  public:
    ProgressReset() = delete;

    // Asks on `out` and reads the answer from `in` unless `assumeYes`; only "y" or "yes" goes on. The
    // writable path and the resource search paths must be set. Returns the process exit status: 0 reset
    // (or nothing to do after a "no"), 1 when the reset failed.
    static int run(bool assumeYes, std::istream& in, std::ostream& out);

    // "YYYYMMDD-HHMMSS" of the local time now.
    [[nodiscard]] static std::string timeStamp();
};
