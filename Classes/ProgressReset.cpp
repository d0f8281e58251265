#include "Classes/ProgressReset.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <istream>
#include <ostream>

#include "Classes/GameBLL/GameDatabase.h"

std::string ProgressReset::timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

int ProgressReset::run(bool assumeYes, std::istream& in, std::ostream& out) {
    const std::string path = GameDatabase::path();
    if (!assumeYes) {
        out << "Replace the progress in " << path
            << " with the factory copy? The current file is kept beside it as a backup. [y/N] " << std::flush;
        std::string answer;
        std::getline(in, answer);
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (answer != "y" && answer != "yes") {
            out << "Nothing was changed." << std::endl;
            return 0;
        }
    }
    std::string backup;
    if (!GameDatabase::resetToFactory(timeStamp(), &backup)) {
        out << "The progress could not be reset; " << path << " is as it was." << std::endl;
        return 1;
    }
    out << "The progress in " << path << " is back to the factory copy.";
    if (!backup.empty())
        out << " The old file is " << backup << ".";
    out << std::endl;
    return 0;
}
