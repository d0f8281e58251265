#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Command-line arguments of one job.
struct JobArgs {
    std::string out;     // resource root to write into
    std::string src;     // res/art: the text sources
    std::string design;  // res/design: the design tables, for jobs that draw what records name
    std::vector<std::string> rest;
};

struct Job {
    const char* help;
    std::function<bool(const JobArgs&)> run;
};

// Every job by name.
const std::map<std::string, Job>& jobs();
