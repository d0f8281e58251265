// assetgen: draws the game's pictures, sheets, armatures, font and particles into the resource folder.
//
//   assetgen JOB --out RES_DIR [--src ART_DIR] [--design DESIGN_DIR] [JOB ARGUMENTS]
//
// Each job writes one group of files (see the list printed by `assetgen --help`); the build runs one
// command per group so that a changed source regenerates only its own group. Files whose bytes would not
// change are left untouched.

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "Jobs.h"
#include "tools/toolcli/ToolCommandLine.h"

int main(int argc, char** argv) {
    JobArgs args;
    std::string jobName;
    std::vector<std::string> jobNames;
    std::string jobList = "Jobs:\n";
    for (const auto& [name, job] : jobs()) {
        jobNames.push_back(name);
        char line[256];
        std::snprintf(line, sizeof line, "  %-14s %s\n", name.c_str(), job.help);
        jobList += line;
    }
    CLI::App app("Draws the game's pictures, sheets, armatures, font and particles into the resource folder.",
                 "assetgen");
    toolcli::addVersion(app);
    app.footer(jobList);
    app.add_option("JOB", jobName, "The group of files to write (see the list of jobs)")
        ->required()
        ->check(CLI::IsMember(jobNames))
        ->type_name("JOB");
    app.add_option("--out", args.out, "Resource folder to write into")->required()->type_name("DIR");
    app.add_option("--src", args.src, "Folder of the art sources (res/art)")->type_name("DIR");
    app.add_option("--design", args.design,
                   "Folder of the design tables (res/design), for jobs that draw records")
        ->type_name("DIR");
    app.add_option("ARGS", args.rest, "The job's own arguments (a record number for actor, ...)")
        ->type_name("ARG");
    if (const auto status = toolcli::parse(app, argc, argv))
        return *status;

    const auto& job = jobs().at(jobName);
    bool ok = false;
    try {
        ok = job.run(args);
    } catch (const std::exception& e) {
        // A source with a value of the wrong type: report it rather than crash.
        std::fprintf(stderr, "assetgen: %s: %s\n", jobName.c_str(), e.what());
    }
    cairo_debug_reset_static_data();
    if (!ok)
        std::fprintf(stderr, "assetgen: job %s failed\n", jobName.c_str());
    return ok ? 0 : 1;
}
