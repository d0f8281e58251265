// Automation scripts and `expect` on a dump. The input is split at the first "\n--\n": the part before is
// a dump (JSON; the input bytes may be any, so strings may be invalid UTF-8), the part after a script. Every
// `expect` line of a script that parses is checked against the dump as the runner does, and every result
// and reason must be writable as JSON.
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/testing/AutomationScript.h"
#include "engine/testing/DumpQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view dumpText;
    if (const auto cut = text.find("\n--\n"); cut != std::string_view::npos) {
        dumpText = text.substr(0, cut);
        text.remove_prefix(cut + 4);
    }
    // The parser's own UTF-8 check is kept on: a dump the game writes is valid. A hand-made string holding
    // raw bytes goes in unchecked, as a save's text would.
    nlohmann::json dump = nlohmann::json::parse(dumpText, nullptr, false);
    if (dump.is_discarded())
        dump = {{"state", {{"name", std::string(dumpText.substr(0, 64))}}}, {"frame", 1}};
    engine::DumpQuery::makeValidUtf8(dump);
    (void)engine::DumpQuery::text(dump, 2);

    std::string error;
    auto script = engine::AutomationScript::parse(text, error);
    if (!script)
        return error.empty() ? (__builtin_trap(), 0) : 0;
    for (const engine::AutomationCommand& command : script->commands()) {
        if (command.kind != engine::AutomationCommand::Kind::Expect)
            continue;
        const nlohmann::json* actual = engine::DumpQuery::find(dump, command.text);
        if (!actual)
            continue;
        std::string reason;
        const nlohmann::json expected = engine::DumpQuery::parseValue(command.value);
        (void)engine::DumpQuery::compare(*actual, command.op, expected, reason);
        (void)engine::DumpQuery::text(expected);
        (void)engine::DumpQuery::text(nlohmann::json(reason));
    }
    return 0;
}
