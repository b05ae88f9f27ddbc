// The include structure: every include reaches only a header of its own
// target or of one that its target links, the links run one way and no
// file includes another in a circle. Checked on the whole tree, and on
// planted trees that each hold one fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "architecture.h"

namespace {

std::vector<std::string> check(const std::string& targets, const std::string& root) {
    return archcheck::CheckArchitecture(archcheck::ReadTargets(targets), root);
}

std::string lines(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& problem : problems) out += problem + "\n";
    return out;
}

TEST(Architecture, TheTreeIncludesOnlyDownward) {
    const std::vector<std::string> problems = check(ARCHITECTURE_FILE, SOURCE_ROOT);
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST(Architecture, TheTreeDescriptionNamesTheGameAndItsTargets) {
    // A description that lost its targets would pass anything.
    const std::vector<archcheck::Target> targets = archcheck::ReadTargets(ARCHITECTURE_FILE);
    auto find = [&](const std::string& name) {
        return std::find_if(targets.begin(), targets.end(), [&](const archcheck::Target& t) { return t.name == name; });
    };
    for (const char* expected : {"app_vocabulary", "app_main", "game_sheet", "game_turn", "advisor_core", "advisor", "win"})
        EXPECT_NE(find(expected), targets.end()) << expected;
    // The advisor's core stands on nothing of the tree: no layer, no game.
    auto core = find("advisor_core");
    ASSERT_NE(core, targets.end());
    for (const std::string& link : core->links) EXPECT_EQ(find(link), targets.end()) << link;
}

TEST(Architecture, PlantedFaultsAreReported) {
    const std::string planted = std::string(SOURCE_ROOT) + "/tests/architecture/planted";
    struct Case {
        const char* targets;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"upward.txt", {"low/low.cpp (low) includes high/high.h of high, which low does not link"}},
        {"cycle.txt", {"cycle of links: high -> low -> high"}},
        {"ring.txt", {"circle of includes: ring/first.h -> ring/second.h -> ring/first.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        EXPECT_EQ(check(planted + "/" + c.targets, planted), c.problems);
    }
}

}  // namespace
