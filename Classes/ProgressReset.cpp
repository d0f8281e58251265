/*
 * Puts the factory database back in place of the player's progress. run checks that the folder is
 * writable, asks for consent unless told not to, and has GameDatabase do the reset with a stamp
 * from timeStamp. Only after a reset that left a backup does it call pruneBackups, which relies on
 * the stamp's format to find the oldest files.
 */
#include "Classes/ProgressReset.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <istream>
#include <ostream>
#include <tuple>
#include <vector>

#include "Classes/GameBLL/GameDatabase.h"
#include "YvLib/YvDateHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

std::string ProgressReset::timeStamp() {
    const std::time_t now = YvDateHelper::now();
    std::tm local{};
    localtime_r(&now, &local);
    // A stamp such as "20300131-235959" takes 15 characters and a terminator. Fixed-width fields
    // from year to second make text order equal time order, which pruneBackups needs.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

int ProgressReset::pruneBackups(const std::string& database, int keep) {
    namespace fs = std::filesystem;
    const fs::path target(database);
    const std::string prefix = target.filename().string() + ".";
    // (stamp, counter, path): a second backup within the same second is "<stamp>-2.bak", and so on.
    std::vector<std::tuple<std::string, int, fs::path>> backups;
    std::error_code ec;
    // If the folder cannot be opened, the error code keeps this from throwing and the loop sees no
    // entries, so nothing is removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first: it guarantees at least one character between prefix and
        // ".bak", so the subtraction below cannot wrap around.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".bak") != 0)
            continue;
        std::string stamp = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        int counter = 1;
        // The stamp itself is "YYYYMMDD-HHMMSS"; a further "-N" is the counter.
        const auto dash = stamp.rfind('-');
        // In "20300131-235959" the last dash is at 8 and belongs to the stamp. In
        // "20300131-235959-2" it is at 15, so the counter becomes 2 and the stamp is cut back to
        // 15 characters.
        if (dash != std::string::npos && dash > 8 && dash + 1 < stamp.size() &&
            std::all_of(stamp.begin() + static_cast<long>(dash) + 1, stamp.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
            counter = std::stoi(stamp.substr(dash + 1));
            stamp.resize(dash);
        }
        backups.emplace_back(stamp, counter, entry.path());
    }
    // Oldest first. The counter compares as a number, so "-10" sorts after "-2".
    std::sort(backups.begin(), backups.end());
    int removed = 0;
    // Adding keep to i instead of subtracting it from the size avoids unsigned wrap-around with
    // few backups. With 7 backups and keep 5, only 0 and 1 are removed.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < backups.size(); ++i) {
        if (fs::remove(std::get<2>(backups[i]), ec))
            ++removed;
        else
            ENGINE_LOG_WARN("reset", "cannot remove the old backup %s", std::get<2>(backups[i]).c_str());
    }
    return removed;
}

int ProgressReset::run(bool assumeYes, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!engine::FileSystem::instance().isWritable())
        return 1;  // the folder's problem and what to do about it are already on stderr
    const std::string path = GameDatabase::path();
    std::error_code ec;
    const bool hadSave = std::filesystem::exists(path, ec);
    if (!assumeYes) {
        if (hadSave)
            out << "Replace the progress in " << path
                << " with the factory copy? The current file is kept beside it as a backup. [y/N] "
                << std::flush;
        else
            out << "There is no saved progress in " << path << ". Put the factory copy there? [y/N] "
                << std::flush;
        std::string answer;
        std::getline(in, answer);
        // Lower-casing lets "Y" and "YES" pass. End of input leaves the answer empty, which counts
        // as a no.
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (answer != "y" && answer != "yes") {
            out << "Nothing was changed." << std::endl;
            return 0;
        }
    }
    std::string backup;
    if (!GameDatabase::resetToFactory(timeStamp(), &backup)) {
        err << "The progress could not be reset; " << path << " is as it was." << std::endl;
        return 1;
    }
    // An empty backup path after a successful reset means there was no old file to keep, so
    // pruning is skipped.
    if (backup.empty()) {
        out << "There was no saved progress; " << path << " now holds the factory copy." << std::endl;
        return 0;
    }
    out << "The progress in " << path << " is back to the factory copy. The old file is " << backup << ".";
    const int removed = pruneBackups(path, kBackupsKept);
    if (removed > 0)
        out << " Older backups beyond the newest " << kBackupsKept << " were removed (" << removed << ").";
    out << std::endl;
    return 0;
}
