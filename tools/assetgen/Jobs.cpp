/*
 * Maps command names to functions that check their arguments and pass them on to the drawing and
 * writing code. The small functions at the top adapt those writers to one signature, turning an
 * error string into a line on stderr and a false result. The table at the end binds names, help
 * texts and functions, with lambdas where a job needs fixed extra arguments or reads positional
 * ones. One entry runs the resource jobs by walking the table again and then draws the actors.
 */
#include "Jobs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ActorJob.h"
#include "ArmaturePreview.h"
#include "Backgrounds.h"
#include "BattleMockup.h"
#include "ContactSheet.h"
#include "EffectJob.h"
#include "HitFont.h"
#include "Output.h"
#include "Particles.h"
#include "Pictures.h"
#include "RecordPictures.h"
#include "tools/dbcommon/DesignTableCells.h"

namespace {

// Writes a frame and two fill layers for each side. The chain of && stops at the first file that
// fails, and files written before it stay on disk. Both second layers share the same pale yellow.
bool barsJob(const JobArgs& a) {
    const Output out(a.out);
    Style style;
    const Color hero = Color::parse("#4cc24a"), enemy = Color::parse("#e0402e");
    return out.writePng("imgs/xuetiao_beijing.png", pictures::barFrame(style)) &&
           out.writePng("imgs/hero_xuetiao.png", pictures::barFill(hero, false)) &&
           out.writePng("imgs/hero_xuetiao_2.png", pictures::barFill(Color::parse("#f4e27a"), true)) &&
           out.writePng("imgs/guaiwu_xuetiao.png", pictures::barFill(enemy, false)) &&
           out.writePng("imgs/guaiwu_xuetiao_2.png", pictures::barFill(Color::parse("#f4e27a"), true));
}

bool dropsJob(const JobArgs& a) {
    const Output out(a.out);
    Style style;
    return out.writePng("imgs/jinbi_2.png", pictures::coin(style, 34)) &&
           out.writePng("Default/clipping.png", pictures::streak());
}

// The description file is looked up inside the source directory. An empty source path ends the
// condition before the writer runs, so the error string is still empty, and that is how the
// message below tells a missing option from a failed write.
bool effectsJob(const JobArgs& a, const char* desc) {
    std::string error;
    if (a.src.empty() || !writeEffects(Output(a.out), a.src + "/" + desc, a.design, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.empty() ? "effects need --src" : error.c_str());
        return false;
    }
    return true;
}

// The group name selects which pictures the shared writer makes. Missing options and writer errors
// are told apart by the empty error string, as in effectsJob.
bool recordJob(const JobArgs& a, const char* group) {
    std::string error;
    if (a.src.empty() || a.design.empty() ||
        !writeRecordPictures(Output(a.out), a.src, a.design, group, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.empty() ? "needs --src and --design" : error.c_str());
        return false;
    }
    return true;
}

bool actorJob(const JobArgs& a) {
    if (a.rest.empty() || a.src.empty() || a.design.empty()) {
        std::fprintf(stderr, "assetgen: actor needs --src, --design and a record number\n");
        return false;
    }
    std::string error;
    // atoi gives 0 for text that does not start with a number, so such an argument reaches the
    // writer as record 0, while records count from 1.
    if (!writeActor(Output(a.out), a.src, a.design, std::atoi(a.rest[0].c_str()), &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Every record of the action-file table.
bool allActors(const JobArgs& a) {
    // The table is loaded here only to learn how many rows there are; each actor is then drawn by
    // number through actorJob.
    DesignTableCells t;
    std::string error;
    if (!t.load(a.design + "/actionfile.txt", &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return false;
    }
    for (size_t r = 1; r <= t.rows(); ++r) {
        // A copy of the arguments with the record number as its only positional argument, so
        // actorJob sees the same input as from the command line. The first failing record ends the
        // run.
        JobArgs one = a;
        one.rest = {std::to_string(r)};
        if (!actorJob(one))
            return false;
    }
    return true;
}

}  // namespace

const std::map<std::string, Job>& jobs() {
    // Built once, on the first call. The lambda for "all" calls jobs() again, which works because
    // it runs only after the table is complete; calling it while the table is being built would
    // re-enter this initialisation.
    static const std::map<std::string, Job> table = {
        {"contact-sheet",
         {"OUT.png [CELL] [FILTER...]: every picture under --out in one labelled PNG",
          [](const JobArgs& a) {
              if (a.rest.empty())
                  return false;
              int cell = 200;
              std::vector<std::string> filters;
              for (size_t i = 1; i < a.rest.size(); ++i) {
                  // Only the argument right after the output name can be the cell size, and only
                  // if it begins with a digit. "OUT.png 120 hero" gives cell 120 and one filter,
                  // whereas "OUT.png hero 120" keeps 200 and has two filters. The cast keeps
                  // isdigit defined for bytes above 127.
                  if (i == 1 && std::isdigit(static_cast<unsigned char>(a.rest[i][0]))) {
                      cell = std::stoi(a.rest[i]);
                  } else {
                      filters.push_back(a.rest[i]);
                  }
              }
              return writeContactSheet(a.out, a.rest[0], filters, cell);
          }}},
        {"actor", {"RECORD: the armature of action-file record RECORD (1-based) with its sheet", actorJob}},
        {"preview",
         {"FILE.csb OUT.png [SAMPLES]: poses of every movement of an armature file under --out",
          [](const JobArgs& a) {
              if (a.rest.size() < 2)
                  return false;
              const int samples = a.rest.size() > 2 ? std::stoi(a.rest[2]) : 7;
              // Arguments from the fourth on are passed as a list of names. The min keeps the
              // start within the vector: with two arguments it equals the end and the list is
              // empty.
              const std::vector<std::string> only(a.rest.begin() + std::min<size_t>(3, a.rest.size()),
                                                  a.rest.end());
              return writeArmaturePreview(a.out, a.rest[0], a.rest[1], samples, only);
          }}},
        {"lineup",
         {"OUT.png FILE.csb...: the first pose of each armature file side by side",
          [](const JobArgs& a) {
              if (a.rest.size() < 2)
                  return false;
              // The output name comes first on the command line but last in the call.
              return writeLineup(a.out, std::vector<std::string>(a.rest.begin() + 1, a.rest.end()),
                                 a.rest[0]);
          }}},
        {"effects",
         {"the battle effect armature kelm_effect_1 with its sheet (shadows, projectiles)",
          [](const JobArgs& a) { return effectsJob(a, "effects.json"); }}},
        {"uiarmature",
         {"the interface armature kelm_ui with its sheet",
          [](const JobArgs& a) { return effectsJob(a, "ui_effects.json"); }}},
        {"heroes",
         {"hero battle portraits, portraits and attack buttons named by hero.txt",
          [](const JobArgs& a) { return recordJob(a, "heroes"); }}},
        {"icon",
         {"the program's desktop icon (hicolor/SIZExSIZE/apps/quarrion.png) from the first hero",
          [](const JobArgs& a) { return recordJob(a, "icon"); }}},
        {"skills",
         {"skill icons named by skill.txt", [](const JobArgs& a) { return recordJob(a, "skills"); }}},
        {"equipment",
         {"equipment pictures named by weapon.txt",
          [](const JobArgs& a) { return recordJob(a, "equipment"); }}},
        {"backgrounds",
         {"battle backgrounds named by level.txt",
          [](const JobArgs& a) {
              std::string error;
              // The order of the tests matters: the writer runs only when both directories are
              // given.
              if (a.src.empty() || a.design.empty() ||
                  !writeBackgrounds(Output(a.out), a.src, a.design, &error)) {
                  std::fprintf(stderr, "assetgen: %s\n",
                               error.empty() ? "needs --src and --design" : error.c_str());
                  return false;
              }
              return true;
          }}},
        {"mockup",
         {"OUT.png BACKGROUND.png FILE.csb...: a battle still with those armatures on that background",
          [](const JobArgs& a) {
              // Three arguments are the least that include an armature: output, background and one
              // file.
              if (a.rest.size() < 3)
                  return false;
              return writeBattleMockup(a.out, a.rest[1],
                                       std::vector<std::string>(a.rest.begin() + 2, a.rest.end()), a.rest[0]);
          }}},
        {"bars", {"actor health bar frame and layers (imgs/xuetiao_*.png ...)", barsJob}},
        {"drops", {"gold coin drop and the icon light streak", dropsJob}},
        {"hitfont",
         {"font/hit.fnt and its page", [](const JobArgs& a) { return writeHitFont(Output(a.out)); }}},
        {"particles",
         {"imgs/kaipian_lizi_2.plist and its texture",
          [](const JobArgs& a) { return writeParticles(Output(a.out)); }}},
        {"all",
         {"every job above that makes the game's resources, in turn, into --out (the build runs them one by "
          "one instead)",
          [](const JobArgs& a) {
              // The map is sorted, so jobs run in alphabetical order. "all" must skip itself or it
              // would recurse without end; the picture tools and "actor" need positional arguments
              // of their own, and the desktop icon is left to its own command.
              for (const auto& [name, job] : jobs()) {
                  if (name == "all" || name == "contact-sheet" || name == "preview" || name == "lineup" ||
                      name == "mockup" || name == "actor" || name == "icon")
                      continue;
                  if (!job.run(a))
                      return false;
              }
              // Actors come last, one for each table row, in place of the single-record job
              // skipped above.
              return a.design.empty() || allActors(a);
          }}},
    };
    return table;
}
