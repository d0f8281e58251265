#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Classes/GameBLL/DatabaseSection.h"

// The game database file: where it is, how a section is copied out of it and written back, and how it is
// put in place from the factory copy.
//
// Every write replaces the whole file atomically (temporary file in the same folder, then rename), so a
// crash or a full disk leaves either the old file or the new one, never a part of either.
class GameDatabase {
  public:
    GameDatabase() = delete;

    static constexpr const char* kFolder = "0.2";
    static constexpr const char* kFactoryResource = "data/data.db";

    // The player's database path ("<writable>/0.2/data.apm"); creates the folder "0.2" when missing.
    [[nodiscard]] static std::string path();

    // Copies `section` out of the file at `path` into `out` (section.size() bytes). False, with `out`
    // zeroed, when the file cannot be read or ends before the section does. `store` names the caller in
    // the log line, which is written once while the same failure repeats.
    static bool readSection(const std::string& path, const DatabaseSection& section, void* out,
                            const char* store);

    // Reads the file at `path` again, puts `data` over the section's bytes and writes the whole file back
    // (bytes of other sections and any past the end of the table stay as they are in the file now).
    // Writes nothing, logs and returns false when the read-back fails or the file ends before the section.
    static bool writeSection(const std::string& path, const DatabaseSection& section, const void* data,
                             const char* store);

    // One read-change-write of a section: reads the file at `path` once, hands `edit` the section's bytes
    // inside that copy (section.size() bytes, not aligned for any type) and, when `edit` returns true,
    // writes the whole copy back atomically. True when the change is saved or `edit` asked for none;
    // false, with the file untouched and a log line, when the file cannot be read whole or the write
    // fails.
    static bool updateSection(const std::string& path, const DatabaseSection& section,
                              const std::function<bool(void* sectionBytes)>& edit, const char* store);

    // Logs `damage` (the faults a store found in the records it loaded from `path`) once while the same
    // store finds the same damage there; an empty `damage` clears the report.
    static void reportDamage(const char* store, const std::string& path, const std::string& damage);

    // Removes the temporary files that writes cut short (a crash, a kill) left in the writable folder and
    // in the database folder. Run at start, before anything is written.
    static void removeStaleTemporaries();

    // Outcome of putting the database in place at launch.
    enum class Bootstrap {
        Existing,        // a database of the right length was there; untouched
        WrongLength,     // a database of another length was there; untouched and reported
        Copied,          // the factory copy was written
        FactoryMissing,  // no database and no readable factory copy; nothing written
        FactoryDamaged,  // no database and a factory copy that is short or holds damaged records; nothing
                         // written
        WriteFailed,     // the copy could not be written; the old state is kept
    };
    // For a run whose save folder cannot be used (engine::FileSystem::isWritable): from now on the
    // database at path() is the factory copy held in memory, read and written there, and lost at exit.
    // False, with a log line, when the factory copy is missing or cut short.
    static bool useMemoryCopy();
    static void dropMemoryCopy();
    [[nodiscard]] static bool isInMemory();

    // First-run copy: when the database is missing or empty, writes the factory copy in its place. Without
    // a whole factory copy (long enough, every record passing RecordCheck) nothing is written, so the next
    // launch tries again.
    static Bootstrap installFactoryCopy();

    // Replaces the player's database with the factory copy after saving the current one beside it as
    // "data.apm.<stamp>.bak" (nothing to save on a first run). `stamp` is a date and time such as
    // "20260101-120000". A factory copy shorter than the table or with damaged records is refused. Returns
    // the backup's path (empty when there was nothing to back up) through `backupPath`; false, with the
    // database untouched, when the factory copy is missing or a write fails.
    static bool resetToFactory(const std::string& stamp, std::string* backupPath);
};
