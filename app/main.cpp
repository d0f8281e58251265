/*
 * Turns the command line into one run of one mode: progress reset, media showcase, actor viewer,
 * engine showcase, arena or, by default, the game. addModes binds the options to a Modes object,
 * and two checks registered before parsing validate the clock time and the arena's values, leaving
 * their results in locals of main. After a successful parse the clock is set first, since every
 * mode comes after it, and then the first matching branch supplies the exit status.
 */
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ArenaApplication.h"
#include "Classes/ProgressReset.h"
#include "YvLib/YvDateHelper.h"
#include "app/ActorViewer.h"
#include "app/MediaShowcaseApplication.h"
#include "app/ShowcaseApplication.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileSystem.h"

namespace {

// What `quarrion` runs instead of the game, and the options of each mode.
struct Modes {
    bool showcase = false;
    bool mediaShowcase = false;
    bool viewer = false;
    bool resetProgress = false;
    bool assumeYes = false;
    // The arena values stay as text here; they are converted and judged together when the arena
    // check hands them on.
    std::string arenaLevel;
    std::string arenaHeroes;
    std::string arenaHeroLevel;
    std::string arenaLimit;
    bool arenaBoss = false;
    bool arenaAutoplay = false;
    // The option handles let main ask whether an option was given at all, which the bound string
    // alone cannot tell.
    CLI::Option* arena = nullptr;
    CLI::Option* heroes = nullptr;
    CLI::Option* heroLevel = nullptr;
    CLI::Option* limit = nullptr;
    std::string now;
    CLI::Option* nowOption = nullptr;
};

// The modes and their options, on top of the shell's. A new mode adds its flag (or option taking its
// argument) here, the options only it uses (with `needs` on the mode), a `conflict` with every other mode,
// and a branch in main().
void addModes(engine::CommandLine& line, Modes& m) {
    // CLI11 writes into the members of `m` while parsing, so `m` must outlive the parse; main
    // keeps both as locals.
    CLI::App& app = line.app();
    m.nowOption =
        app.add_option("--now", m.now, "Start the game's clock at local time TIME (2024-03-31T23:30)")
            ->type_name("TIME");
    // Collects the options that exclude one another; anything left out of this list gets no
    // conflicts from the loop at the end.
    std::vector<CLI::Option*> modes;
    modes.push_back(app.add_flag("--showcase", m.showcase, "Run the engine showcase instead of the game"));
    modes.push_back(app.add_flag("--media-showcase", m.mediaShowcase,
                                 "Run the showcase of text, fonts, clipping, bars and particles"));
    modes.push_back(app.add_flag("--viewer", m.viewer, "Run the actor viewer (docs/viewer.md)"));
    CLI::Option* reset = app.add_flag("--reset-progress", m.resetProgress,
                                      "Replace the saved progress with the factory copy (asks first)");
    modes.push_back(reset);
    line.needs(app.add_flag("--yes", m.assumeYes, "With --reset-progress: do not ask"), reset);

    // The battle arena; ArenaApplication::takeArguments checks the values.
    m.arena = app.add_option("--arena", m.arenaLevel, "Play level LEVEL's battle (docs/arena.md)")
                  ->type_name("LEVEL");
    modes.push_back(m.arena);
    m.heroes =
        app.add_option("--heroes", m.arenaHeroes, "With --arena: the heroes, one or two indices 0..3 (0,2)")
            ->type_name("LIST");
    line.needs(m.heroes, m.arena);
    m.heroLevel =
        app.add_option("--hero-level", m.arenaHeroLevel, "With --arena: the heroes play at level N (1..99)")
            ->type_name("N");
    line.needs(m.heroLevel, m.arena);
    m.limit = app.add_option("--limit", m.arenaLimit,
                             "With --arena: stop undecided after SECONDS of frame time (exit status 3)")
                  ->type_name("SECONDS");
    line.needs(m.limit, m.arena);
    line.needs(app.add_flag("--boss", m.arenaBoss, "With --arena: the boss battle of level 1..5"), m.arena);
    // Without --arena the autopilot plays every battle of the game (scripts of the whole game's loop).
    app.add_flag("--autoplay", m.arenaAutoplay,
                 "The autopilot plays the main hero (in the arena or every battle)");

    // Starting j after i declares each pair once: the five modes give ten conflicts.
    for (std::size_t i = 0; i < modes.size(); ++i) {
        for (std::size_t j = i + 1; j < modes.size(); ++j)
            line.conflict(modes[i], modes[j]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::setAppIdentity({"quarrion", "Quarrion", "QUARRION"});
    engine::CommandLine line("quarrion", "Quarrion: a 2D side-scrolling action RPG", QUARRION_VERSION);
    Modes modes;
    addModes(line, modes);
    std::time_t now = 0;
    // A check returns an empty string to accept and a message to refuse. This one also stores the
    // parsed time in `now`, which is used after the parse.
    line.addCheck([&]() -> std::string {
        if (modes.nowOption->count() == 0 || YvDateHelper::parseNow(modes.now, now))
            return {};
        return "--now: '" + modes.now + "' is not a local time YYYY-MM-DDTHH:MM";
    });
    std::optional<ArenaApplication::Settings> arena;
    line.addCheck([&]() -> std::string {
        if (modes.arena->count() == 0)
            return {};
        // Rebuilds an argument list from what was parsed, adding only the options that were given:
        // level 3 with the boss flag becomes --arena, 3, --boss.
        std::vector<std::string> arguments = {"--arena", modes.arenaLevel};
        if (modes.heroes->count() > 0)
            arguments.insert(arguments.end(), {"--heroes", modes.arenaHeroes});
        if (modes.heroLevel->count() > 0)
            arguments.insert(arguments.end(), {"--hero-level", modes.arenaHeroLevel});
        if (modes.limit->count() > 0)
            arguments.insert(arguments.end(), {"--limit", modes.arenaLimit});
        if (modes.arenaBoss)
            arguments.emplace_back("--boss");
        if (modes.arenaAutoplay)
            arguments.emplace_back("--autoplay");
        std::string error;
        // One call yields both the settings, kept for the arena branch below, and the error text
        // that decides the check.
        arena = ArenaApplication::takeArguments(arguments, error);
        return error;
    });
    // A status means the run is already over, so it is returned before the clock or any file path
    // is touched.
    if (const std::optional<int> status = line.parse(argc, argv))
        return *status;
    const engine::LaunchOptions& options = line.options();
    // Headless, the clock moves only with the frames (and scripts), from exactly --now.
    if (options.headless)
        YvDateHelper::setManual(true);
    // Without the option `now` is still 0, and setting that would move the clock to the epoch.
    if (modes.nowOption->count() > 0)
        YvDateHelper::setNow(now);

    // The reset works on files alone and starts no application, so it has to set the writable
    // folder and the resource folder itself.
    if (modes.resetProgress) {
        engine::FileSystem& files = engine::FileSystem::instance();
        if (!options.dataDir.empty())
            files.setWritablePath(options.dataDir);
        files.addResourceFolder("res");
        return ProgressReset::run(modes.assumeYes, std::cin, std::cout, std::cerr);
    }
    if (modes.mediaShowcase) {
        showcase::MediaShowcaseApplication application;
        return application.run(options);
    }
    if (modes.viewer) {
        ActorViewer application;
        return application.run(options);
    }
    if (modes.showcase) {
        showcase::ShowcaseApplication application;
        return application.run(options);
    }
    // Filled only by the arena check, so it is empty whenever --arena was not given.
    if (arena) {
        ArenaApplication application(*arena);
        return application.runArena(options);
    }
    ENGINE_LOG_DEBUG("main", "creating the application");
    AppDelegate application;
    // --autoplay needs no other option, which is why the ordinary game receives it too.
    application.setAutoplay(modes.arenaAutoplay);
    return application.run(options);
}
