#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ArenaApplication.h"
#include "Classes/ProgressReset.h"
#include "app/ActorViewer.h"
#include "app/MediaShowcaseApplication.h"
#include "app/ShowcaseApplication.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace {

// Removes every `option` from `arguments`; true when there was one.
bool take(std::vector<std::string>& arguments, const char* option) {
    const auto end = std::remove(arguments.begin(), arguments.end(), option);
    const bool found = end != arguments.end();
    arguments.erase(end, arguments.end());
    return found;
}

}  // namespace

// Besides the shell's options: --showcase runs the engine showcase instead of the game, --media-showcase
// the showcase of text, bitmap fonts, clipping, progress and particles;
// --reset-progress [--yes] replaces the player's game database with the factory copy (after asking).
int main(int argc, char** argv) {
    engine::setAppIdentity({"quarrion", "Quarrion", "QUARRION"});
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool showcase = take(arguments, "--showcase");
    const bool viewer = take(arguments, "--viewer");
    const bool mediaShowcase = take(arguments, "--media-showcase");
    const bool resetProgress = take(arguments, "--reset-progress");
    const bool assumeYes = take(arguments, "--yes");

    std::string error;
    const auto arena = ArenaApplication::takeArguments(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const std::optional<engine::LaunchOptions> options = engine::LaunchOptions::parse(arguments, error);
    if (!options) {
        const bool help = error == engine::LaunchOptions::usage();
        std::fprintf(help ? stdout : stderr, "%s\n%s", error.c_str(),
                     help
                         ? "  --showcase         run the engine showcase\n"
                           "  --media-showcase   run the showcase of text, fonts, clipping, bars, particles\n"
                           "  --arena LEVEL [--heroes 0,2]  play level LEVEL's battle (docs/arena.md)\n"
                           "  --viewer           run the actor viewer (docs/viewer.md)\n"
                           "  --reset-progress   replace the saved progress with the factory copy "
                           "(asks first; --yes does not)\n"
                         : "");
        return help ? 0 : 2;
    }

    if (resetProgress) {
        engine::FileSystem& files = engine::FileSystem::instance();
        if (!options->dataDir.empty())
            files.setWritablePath(options->dataDir);
        files.addResourceFolder("res", "quarrion");
        return ProgressReset::run(assumeYes, std::cin, std::cout);
    }
    if (mediaShowcase) {
        showcase::MediaShowcaseApplication application;
        return application.run(*options);
    }
    if (viewer) {
        ActorViewer application;
        return application.run(*options);
    }
    if (showcase) {
        showcase::ShowcaseApplication application;
        return application.run(*options);
    }
    if (arena) {
        ArenaApplication application(*arena);
        return application.runArena(*options);
    }
    ENGINE_LOG_DEBUG("main", "creating the application");
    AppDelegate application;
    return application.run(*options);
}
