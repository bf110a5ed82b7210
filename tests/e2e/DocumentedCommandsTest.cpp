// The command blocks of the README and docs/levels.md run as printed, in order, from the source
// tree, and leave nothing behind in it. Lines that open a window (--watch) or need ImageMagick
// (tools/make-screenshots) are left to the window check and the content workflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(QUORVIN_SOURCE_ASSETS).parent_path();
const std::string kDocumented = "build/release/quorvin";

// The first ```sh block after the heading `heading` of `page`.
std::string ShellBlockAfter(const std::filesystem::path& page, const std::string& heading) {
    std::ifstream in(kSourceRoot / page);
    std::string block;
    bool underHeading = false;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (inBlock) {
            if (line == "```") return block;
            if (line.find("--watch") != std::string::npos || line.find("tools/make-screenshots") != std::string::npos) continue;
            // The executable under test, wherever this preset built it.
            const std::string built = std::string("'") + QUORVIN_EXECUTABLE + "'";
            for (std::size_t at = line.find(kDocumented); at != std::string::npos; at = line.find(kDocumented, at + built.size())) {
                line.replace(at, kDocumented.size(), built);
            }
            block += line + "\n";
        } else if (line == heading) {
            underHeading = true;
        } else if (underHeading && line == "```sh") {
            inBlock = true;
        }
    }
    return {};
}

std::string TreeStatus(const std::filesystem::path& dir) {
    return testing_support::RunCommand("git -C '" + kSourceRoot.string() + "' status --porcelain --untracked-files=all",
                                       dir)
        .stdoutText;
}

struct Block {
    const char* page;
    const char* heading;
};

TEST(DocumentedCommands, RunAsPrintedAndLeaveTheTreeAsItWas) {
    for (const Block& b : {Block{"README.md", "## Prove a change"}, Block{"docs/levels.md", "## The loop"}}) {
        SCOPED_TRACE(std::string(b.page) + " " + b.heading);
        testing_support::TempDir dir;
        const std::string block = ShellBlockAfter(b.page, b.heading);
        ASSERT_FALSE(block.empty()) << "no sh block";
        const std::filesystem::path script = dir.path() / "block.sh";
        std::ofstream(script) << "set -e\n" << block;
        const std::string before = TreeStatus(dir.path());
        const testing_support::RunResult r = testing_support::RunCommand(
            "cd '" + kSourceRoot.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                (dir.path() / "xdg").string() + "' bash '" + script.string() + "'",
            dir.path());
        EXPECT_EQ(r.exitCode, 0) << block << r.stderrText;
        EXPECT_EQ(TreeStatus(dir.path()), before) << "the commands wrote into the source tree";
    }
}

}  // namespace
