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

namespace {
void usage() {
    std::fprintf(stderr,
                 "usage: assetgen JOB --out RES_DIR [--src ART_DIR] [--design DESIGN_DIR] [ARGS]\njobs:\n");
    for (const auto& [name, job] : jobs())
        std::fprintf(stderr, "  %-14s %s\n", name.c_str(), job.help);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        usage();
        return argc < 2 ? 2 : 0;
    }
    JobArgs args;
    const std::string jobName = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--src" || a == "--design") && i + 1 < argc) {
            (a == "--out" ? args.out : a == "--src" ? args.src : args.design) = argv[++i];
        } else {
            args.rest.push_back(a);
        }
    }
    const auto& table = jobs();
    auto it = table.find(jobName);
    if (it == table.end()) {
        std::fprintf(stderr, "assetgen: unknown job \"%s\"\n", jobName.c_str());
        usage();
        return 2;
    }
    if (args.out.empty()) {
        std::fprintf(stderr, "assetgen: %s needs --out\n", jobName.c_str());
        return 2;
    }
    bool ok = false;
    try {
        ok = it->second.run(args);
    } catch (const std::exception& e) {
        // A source with a value of the wrong type: report it rather than crash.
        std::fprintf(stderr, "assetgen: %s: %s\n", jobName.c_str(), e.what());
    }
    cairo_debug_reset_static_data();
    if (!ok)
        std::fprintf(stderr, "assetgen: job %s failed\n", jobName.c_str());
    return ok ? 0 : 1;
}
