#pragma once

#include <iosfwd>
#include <string>

// `quarrion --reset-progress`: replaces the player's game database with the factory copy, keeping the old
// one beside it as "data.apm.<date>-<time>.bak"; only the five newest backups are kept.
class ProgressReset {
  public:
    ProgressReset() = delete;

    static constexpr int kBackupsKept = 5;

    // Asks on `out` and reads the answer from `in` unless `assumeYes`; only "y" or "yes" goes on. Reports
    // go to `out`, failures to `err`. The writable path and the resource search paths must be set.
    // Returns the process exit status: 0 reset (or nothing to do after a "no"), 1 when the reset failed.
    static int run(bool assumeYes, std::istream& in, std::ostream& out, std::ostream& err);

    // "YYYYMMDD-HHMMSS" of the local time now.
    [[nodiscard]] static std::string timeStamp();

    // Removes the oldest backups of `database` ("<database>.<stamp>[-N].bak") beyond the newest `keep`.
    // Returns how many were removed.
    static int pruneBackups(const std::string& database, int keep);
};
