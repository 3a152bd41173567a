// The compiler writes an EQUATIONS loop with its bounds a second time below ":=", and a loop around a state's statement
// as a line of its own after that statement. Trees written before have neither, and must go the same way.
#include "lib/files/input.hpp"
#include "tests/support/tool_chain.hpp"

#include <gmock/gmock.h>

#include <cstdio>

namespace zolt::chain {
namespace {

const std::string source = R"(TITLE t
PATTERN p
REVISION 1
AUTHOR a
COMPANY c
DATE d
CHIP t ZOLT610
PIN ? CLK
PIN ? GO
PIN ? D[0..3]
PIN ? ANY COMB
PIN ? E[0..3] COMB
PIN ? LIT COMB
NODE ? PHASE REG
EQUATIONS
FOR I := 0 TO 3 DO BEGIN ANY = D[I] E[I].TRST = D[3-I] END
E[0..3] = GO
STATE
MOORE_MACHINE
CLKF = CLK
DEFAULT_OUTPUT /LIT
OFF = /PHASE
ON = PHASE
FOR I := 1 TO 2 DO BEGIN OFF := GO -> ON +-> OFF END
ON := VCC -> OFF
FOR J := 2 TO 1 DO BEGIN ON.OUTF = LIT END
SIMULATION
TRACE_ON CLK GO LIT ANY E[0..3]
SETF /CLK /GO D[0..3] = 5
CLOCKF CLK
SETF GO
FOR I := 1 TO 3 DO BEGIN CLOCKF CLK END
CHECK ANY
)";

struct tree_line {
    int level = 0;
    int token = 0;
};

tree_line fields_of(std::string_view line) {
    tree_line fields;
    std::sscanf(std::string(line).c_str(), "%d %d", &fields.level, &fields.token);
    return fields;
}

/// The tree as written before: no copy of an EQUATIONS loop's bounds, no line for a loop in a STATE section.
std::string without_loop_lines(const std::string& tree) {
    constexpr int for_token = 41, to_token = 30, number_token = 4, state_token = 81, equations_token = 65;
    std::string older;
    int section = 0, skip_below = -1, to_level = -1;
    for (const auto line : files::split_lines(tree)) {
        const auto [level, token] = fields_of(line);
        if (skip_below >= 0 && level > skip_below)
            continue;
        skip_below = -1;
        if (level < 0 || token == state_token || token == equations_token)
            section = level < 0 ? 0 : token;
        if (section == state_token && token == for_token) {
            skip_below = level;
            continue;
        }
        if (to_level >= 0 && level <= to_level) {
            if (level == to_level && token == number_token)
                continue; // a copied bound, at the level of the TO before it
            to_level = -1;
        }
        if (section == equations_token && token == to_token)
            to_level = level;
        older.append(line) += '\n';
    }
    return older;
}

/// The converter's source, the tree after the last stage, and the simulator's listings. The post-processor passes a
/// STATE section on as it reads it, so its own tree shows which form it was given.
std::string results_of(const std::string& tree, const test::workspace& folder) {
    test::tool_chain chain;
    folder.write("VORTEN2.TRE", tree);
    EXPECT_TRUE(chain.convert("back.zbs")) << chain.transcript();
    std::string results = folder.read("back.zbs");
    folder.write("VORTEN2.TRE", tree);
    while (chain.run_next_stage()) {
    }
    EXPECT_TRUE(chain.simulate()) << chain.transcript();
    return results + folder.read("VORTEN2.TRE") + folder.read("t.HST") + folder.read("t.TRF");
}

TEST(loops, go_the_same_way_as_in_trees_written_before) {
    const test::workspace folder;
    folder.write("t.zbs", source);
    test::tool_chain chain;
    ASSERT_TRUE(chain.compile("t.zbs")) << chain.transcript();
    const auto tree = folder.read("VORTEN2.TRE");
    const auto older = without_loop_lines(tree);
    // Two copied bounds, and two loop lines with five lines below each.
    ASSERT_EQ(files::split_lines(tree).size(), files::split_lines(older).size() + 2 + 2 * 6) << tree;
    EXPECT_EQ(results_of(tree, folder), results_of(older, folder));
}

} // namespace
} // namespace zolt::chain
