// The real compiler is the judge of what a rewritten source says. The test plays the fitter.
#include "lib/tree/reader.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::backannot {
namespace {

// Fourteen pins float, two single signals and Address_Lines[11..0], and so do the twelve nodes of
// Kept. The two number tables below need one entry for each of them. Moved alone has a fixed node,
// for the fitter to change.
const std::string source = "TITLE Annotate me\r\n"
                           "CHIP cpu ZOLT510\r\n"
                           "PIN ? /An_Active_Low_Select ; shortened\r\n"
                           "PIN ? 1ST  PIN 7 NC\r\n"
                           "PIN 22 VCC\r\n"
                           "PIN ? /Address_Lines[11..0] REG\r\n"
                           "    PAIR Kept[0..11]\r\n"
                           "NODE ? Kept[0..11] REG;buried\r\n"
                           "NODE 30 Moved\r\n"
                           "EQUATIONS\r\n"
                           "Moved = An_Active_Low_Select * 1ST\r\n";

/// Pin and node numbers, in the order of the declarations.
constexpr int pin_numbers[] = {35, 10, 2, 3, 4, 5, 6, 8, 9, 14, 21, 20, 19, 18};
// Kept[10] goes to node 25 and Kept[11] to node 18, both in the range that the translation to the
// ZOLT511 turns round.
constexpr int node_numbers[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 25, 18};
constexpr int moved_from = 30;
constexpr int moved_to = 33;

class compiled : public testing::Test {
protected:
    // The tree is read by a relative name, so the workspace has to be the current directory here.
    tree::block compile() {
        const auto result = folder.run("zoltpar", {"cpu.zbs"});
        EXPECT_EQ(result.status, 0) << result.out << folder.read("cpu.zbs");
        return tree::read_design("VORTEN2.TRE").top();
    }

    /// Writes the placement, under the names that the compiler made, and gives the declarations as they are placed.
    std::vector<tree::declaration> fit(const tree::block& chip) {
        auto positions = chip.positions;
        const auto node_at = [&](int number) -> auto& {
            return positions.at(chip.pin_count + number - 1);
        };
        // Moved is not among the floating nodes, so it is placed by a swap with what node 33 held.
        std::swap(node_at(moved_from), node_at(moved_to));
        for (std::size_t i = 0; i < std::size(pin_numbers); ++i)
            positions.at(pin_numbers[i] - 1) = chip.floating_pins.at(i);
        for (std::size_t i = 0; i < std::size(node_numbers); ++i)
            node_at(node_numbers[i]) = chip.floating_nodes.at(i);

        std::string placement = "Placement of CPU\n";
        for (int number = 0; const auto& placed : positions) {
            // The pins come first and the nodes after them, each counted from 1: with 44 pins, the
            // 45th position is written as NODE 1.
            const bool is_pin = ++number <= chip.pin_count;
            if (placed.is_signal())
                placement += (is_pin ? "PIN " : "NODE ") + std::to_string(is_pin ? number : number - chip.pin_count) +
                             (placed.inverted ? " /" : " ") + placed.name + "\n";
        }
        folder.write("cpu.plc", placement);
        return positions;
    }

    // Allows no error or warning, and checks that the backup holds the text from just before this
    // run.
    void rewrite(const std::vector<std::string>& words) {
        const auto before = folder.read("cpu.zbs");
        const auto result = folder.run("zoltbak", words);
        EXPECT_TRUE(result.says("ERROR count: 0  WARNING count: 0")) << result.out;
        EXPECT_EQ(folder.read("cpu.bak"), before);
    }

    test::workspace folder;
};

TEST_F(compiled, each_signal_sits_where_it_was_placed) {
    folder.write("cpu.zbs", source);
    auto placed = fit(compile());
    rewrite({"cpu"});
    EXPECT_EQ(compile().positions, placed);

    // Undoing frees Moved too, so the next run has to take all numbers from cpu.plc again.
    rewrite({"cpu", "-udo"});
    EXPECT_THAT(compile().positions, testing::Each(testing::Property(&tree::declaration::is_signal, false)));
    rewrite({"cpu"});
    EXPECT_EQ(compile().positions, placed);

    // Node n becomes 51 - n: Moved goes from 33 to 18 and Kept[11] from 18 to 33, while pins stay.
    rewrite({"cpu", "-xlt", "ZOLT511"});
    std::reverse(placed.end() - 16, placed.end()); // nodes 18 to 33
    EXPECT_EQ(compile().positions, placed);
}

} // namespace
} // namespace zolt::backannot
