// The asset tools' command lines: --version, both forms of an option's value, and one line with exit
// status 2 for an unknown option, a missing option or a bad value.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The status stays -1 when the pipe cannot be opened or the shell does not exit normally. No case
// expects -1, so such a run fails its test.
struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

ToolRun run(const std::string& command) {
    ToolRun result;
    // popen captures standard output only, so 2>&1 adds the error messages to the same pipe. Input
    // from /dev/null gives a tool that reads it an immediate end of file instead of a wait on the
    // terminal.
    FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n = 0;
    // Reads to the end of file before pclose, because a tool still writing into a closed pipe
    // would be stopped by SIGPIPE and its real status lost.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the macros must unpack it before it can
    // be compared with 0 or 2.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// Each tool sits in a folder of its own name: "dbdump" gives tools/dbdump/dbdump under the binary
// folder.
std::string tool(const std::string& name) {
    return std::string(QUARRION_BINARY_DIR) + "/tools/" + name + "/" + name;
}

TEST(ToolCommandLine, EveryToolPrintsItsVersionAndRefusesAnUnknownOptionInOneLine) {
    for (const char* name : {"assetgen", "dbbuild", "dbdump", "soundgen", "uigen"}) {
        SCOPED_TRACE(name);
        const ToolRun version = run(tool(name) + " --version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output, std::string(name) + " 0.2\n");
        const ToolRun unknown = run(tool(name) + " --colour=red");
        EXPECT_EQ(unknown.status, 2);
        // The whole output is compared, so a second line or a usage text after the message fails
        // too.
        EXPECT_EQ(unknown.output,
                  std::string(name) + ": unknown argument --colour=red (see " + name + " --help)\n");
    }
}

TEST(ToolCommandLine, MissingAndBadValuesEndWithStatusTwoAndBothValueFormsWork) {
    const std::string db = std::string(QUARRION_RES_DIR) + "/data/data.db";
    struct Case {
        const char* what;
        std::string command;
        int status;
        std::string says;  // part of the output
    };
    // The last two rows ask for the same section in both value forms and must report the same 7
    // records.
    const std::vector<Case> cases = {
        {"missing option", tool("dbbuild") + " --out /tmp/never.db", 2, "dbbuild: --design is required"},
        {"option without its value", tool("dbbuild") + " --out", 2, "dbbuild: --out"},
        {"folder that does not exist", tool("uigen") + " --ui /no/such/folder --res /tmp", 2,
         "uigen: --ui: Directory does not exist: /no/such/folder"},
        {"value outside its set", tool("dbdump") + " --section hill " + db, 2,
         "dbdump: --section: hill not in"},
        {"unknown job", tool("assetgen") + " sketch --out /tmp", 2, "assetgen: JOB: sketch not in"},
        {"--opt=value", tool("dbdump") + " --section=dayreward " + db, 0, "# dayreward: 7 records"},
        {"--opt value", tool("dbdump") + " --section dayreward " + db, 0, "# dayreward: 7 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(c.command);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
