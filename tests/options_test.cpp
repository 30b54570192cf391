#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/options.hpp"

namespace scomponi {
namespace {

struct line_case {
    std::vector<const char*> arguments; // after the program's name
    command action;
    bool no_wait;
    bool complete;
    std::string argument;
};

TEST(CommandLine, ReadsTheOptionsInOrder) {
    const line_case table[] = {
        {{}, command::dialogue, false, false, ""},
        {{"--no-wait"}, command::dialogue, true, false, ""},
        {{"--complete", "--no-wait", "--complete"}, command::dialogue, true, true, ""},
        {{"--help"}, command::help, false, false, ""},
        {{"--version", "--help"}, command::version, false, false, ""},
        // --help acts where it stands: an error before it wins, one after it is never read.
        {{"--help", "--bogus"}, command::help, false, false, ""},
        {{"--no-wait", "--bogus", "--help"}, command::unrecognised, true, false, "--bogus"},
        // No abbreviations, short options, operands or "=" values.
        {{"--comp"}, command::unrecognised, false, false, "--comp"},
        {{"-h"}, command::unrecognised, false, false, "-h"},
        {{"3"}, command::unrecognised, false, false, "3"},
        {{"--"}, command::unrecognised, false, false, "--"},
        {{"--no-wait=1"}, command::unrecognised, false, false, "--no-wait=1"},
        {{""}, command::unrecognised, false, false, ""},
    };
    for (const auto& c : table) {
        std::vector<const char*> argv = {"scomponi"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const command_line line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.no_wait, c.no_wait) << shown;
        EXPECT_EQ(line.complete, c.complete) << shown;
        EXPECT_EQ(std::string(line.argument), c.argument) << shown;
    }
}

TEST(CommandLine, TheVersionComesFromTheProject) {
    EXPECT_TRUE(version_text(false).starts_with("scomponi " SCOMPONI_VERSION "\n"));
    EXPECT_TRUE(version_text(true).starts_with(version_text(false)));
    EXPECT_NE(version_text(true).find("NTL"), std::string_view::npos);
}

} // namespace
} // namespace scomponi
