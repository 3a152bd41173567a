// Numbers, names and operators in a tree that the compiler never writes where they stand: every reader refuses them
// alike, with the line.
#include "lib/tree/reader.hpp"
#include "tests/chain/tree_lines.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::chain {
namespace {

using ::testing::HasSubstr;

/// A FOR that tests its variable, in a design that the examples do not have.
constexpr const char* loop_test_source = "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? Y COMB\n"
                                         "EQUATIONS\nY = A\n"
                                         "SIMULATION\nSETF /CLK A\nFOR I := 1 TO 3 DO BEGIN\n  CLOCKF CLK\n"
                                         "  IF I = 2 THEN BEGIN CHECK Y END ELSE BEGIN CHECK /A END\nEND\n";

int level_of(const std::string& line) {
    return std::stoi(words_of(line).at(0));
}

/// The same line one level up.
std::string one_level_up(const std::string& line) {
    auto words = words_of(line);
    words[0] = std::to_string(level_of(line) - 1);
    std::string raised;
    for (const auto& word : words)
        raised += (raised.empty() ? "" : " ") + word;
    return raised;
}

/// The line after the end marker of the section that holds line `at`, where the reader has read the section whole.
std::size_t after_section(const std::vector<std::string>& lines, std::size_t at) {
    while (at < lines.size() && level_of(lines[at]) >= 0)
        ++at;
    return at + 2;
}

/// Moves the line after `before` whose words are `wanted`, with all the lines below it, one level up.
line_edit raised(std::string before, std::string wanted) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        const auto at = find_line(lines, before, wanted);
        if (at == 0)
            return 0;
        const auto level = level_of(lines[at]);
        auto below = at;
        do
            lines[below] = one_level_up(lines[below]);
        while (++below < lines.size() && level_of(lines[below]) > level);
        return after_section(lines, below);
    };
}

/// As `raised`, but the line itself goes: the lines below it take its place.
line_edit lifted_out(std::string before, std::string wanted) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        const auto at = find_line(lines, before, wanted);
        if (at == 0)
            return 0;
        const auto level = level_of(lines[at]);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto below = at; below < lines.size() && level_of(lines[below]) > level; ++below)
            lines[below] = one_level_up(lines[below]);
        return after_section(lines, at);
    };
}

/// `change`, where the line refused is the one before the line changed: the operator over it.
line_edit change_under(std::string marker, std::string wanted, std::string replacement) {
    return [edit = change(std::move(marker), std::move(wanted), std::move(replacement))](auto& lines) {
        const auto line = edit(lines);
        return line == 0 ? 0 : line - 1;
    };
}

/// The line two above the line whose words are `wanted` changed to `replacement`: the assignment over a suffix.
line_edit change_above(std::string wanted, std::string replacement) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        const auto at = find_line(lines, "", wanted);
        if (at < 2)
            return 0;
        lines[at - 2] = replacement;
        return at - 1;
    };
}

/// MOORE_MACHINE and CLKF deleted, so that the clock's signal stands where the machine's name does.
std::size_t without_machine_kind_and_clock(std::vector<std::string>& lines) {
    const auto at = find_line(lines, "2 81", "2 92");
    if (at == 0 || words_of(lines.at(at + 1)) != words_of("2 50"))
        return 0;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(at) + 2);
    return at + 1;
}

/// The line after `before` whose words are `wanted` deleted, and nothing moved up: the line above it then stands over
/// what stood below it, two levels down. The line refused is the one above.
line_edit deleted(std::string before, std::string wanted) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        const auto at = find_line(lines, before, wanted);
        if (at == 0)
            return 0;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        return at;
    };
}

/// MEALY_MACHINE and CLKF deleted below the machine's name, so that the clock's signal stands as a second one.
std::size_t without_mealy_kind_and_clock(std::vector<std::string>& lines) {
    const auto at = find_line(lines, "3 2 M", "2 91");
    if (at == 0 || words_of(lines.at(at + 1)) != words_of("2 50"))
        return 0;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(at) + 2);
    return at + 1;
}

std::vector<hand_edit> value_edits() {
    std::vector<hand_edit> rows = {
        {"a FOR bound that is no decimal", "traffic_light.zbs", "zoltmin -tre2tre",
         change("7 4 1", "7 4 3", "7 4  3x")},
        {"a declared signal compared with a number in place of a FOR variable", "t.zbs", "zoltmin -tre2tre",
         change_under("7 24", "8 1 I", "8 1  A")},
        {"a FOR that counts with an element", "traffic_light.zbs", "zoltmin -tre2tre",
         change("5 10", "6 1 I", "6 1  D[1]")},
        {"a FOR that counts with a signal's element", "traffic_light.zbs", "zoltmin -tre2tre",
         change("5 10", "6 1 I", "6 1  PHASE[1]")},
        {"a group as a target after zoltbpp", "serial_transmitter.zbs", "zoltmin -tre2tre",
         change("4 50", "5 1 SHIFT[2]", "5  1  DATA_PATH")},
        {"two equations for one target in a minimised tree", "serial_transmitter.zbs", "zoltmin -tre2tre",
         change("3 10", "4 1 SHIFT[1]", "4  1  SHIFT[0]")},
        {"a list separator in place of a product", "counter.zbs", "zoltmin -tre2tre", change("4 16", "5 17", "5  36")},
        {"a list separator in place of a sum", "counter.zbs", "zoltmin -tre2tre", change("4 1 Q[0]", "4 16", "4  36")},
        {"a range changed into a difference in a target", "seven_segment.zbs", "zoltpar",
         change("7 1 SEG", "8 302", "8 19")},
        {"a BEGIN group that stands by itself in EQUATIONS", "counter.zbs", "zoltpar", raised("8 4 0", "4 83")},
        {"an ELSE without its BEGIN in a simulation", "t.zbs", "zoltmin -tre2tre", lifted_out("9 1 Y", "7 83")},
        {"a BEGIN group that stands by itself in a simulation", "t.zbs", "zoltmin -tre2tre", raised("9 1 Y", "7 83")},
        {"a group of statements as a radix's digits", "address_decoder.zbs", "zoltpar",
         change_under("6 604", "7 1 80", "7 83 80")},
        {"a chip named as an element", "counter.zbs", "zoltmin -tre2tre", change("1 60", "2 1 COUNTER", "2  1  D[0]")},
        {"a chip named with a ';'", "counter.zbs", "zoltmin -tre2tre", change("1 60", "2 1 COUNTER", "2  1  TL;X")},
        {"a chip named with a '-'", "counter.zbs", "zoltbpp", change("1 60", "2 1 COUNTER", "2  1  A-B")},
        {"a SETF's number that is no decimal", "counter.zbs", "zoltpar", change("", "6 4 12", "6 4 12x")},
        {"a range changed into a difference in a register's target", "bus_port.zbs", "zoltpar",
         change("6 1 PORT", "7 302", "7 19")},
        {"a group read as a machine's clock", "serial_transmitter.zbs", "zoltpar",
         change("2 50", "3 1 CLK", "3 1 DATA_PATH")},
        {"a STATE section named by its clock", "traffic_light.zbs", "zoltbpp", without_machine_kind_and_clock},
        {"a group's clock assigned with \":=\"", "register_file.zbs", "zoltpar", change_above("5 1 WORDS", "3 10")},
        {"a register's second kind of input in a minimised tree", "counter.zbs", "zoltmin -tre2tre",
         change("3 24", "4 51", "4 612")},
        {"a list separator in place of a product in a condition", "serial_transmitter.zbs", "zoltpar",
         change("3 3 LAST_BIT", "3 17", "3 36")},
        {"a machine named as a signal", "nested.zbs", "zoltpar", change("2 81", "3 2 M", "3 2 CLK")},
        {"a machine named as a group", "nested.zbs", "zoltpar", change("2 81", "3 2 M", "3 2 SHIFTER")},
        {"a machine's clock read as a second name", "nested.zbs", "zoltbpp", without_mealy_kind_and_clock},
        {"a letter compared in a simulation that names the machine", "nested.zbs", "zoltbpp",
         change("11 24", "12 1 J", "12  1  M")},
        {"a second .OUTF of a state", "loops.zbs", "zoltpar", change("3 54", "4 2 RUN", "4 2 IDLE")},
        {"a group's member over two indices", "loops.zbs", "zoltpar", deleted("3 1 Q", "4 302")},
        {"a state's outputs given to a signal's name", "vending_machine.zbs", "zoltpar",
         change("3 54", "4 2 PAID_5", "4 2 CLK")},
        {"a FOR variable of one letter among a machine's outputs before zoltbpp", "traffic_light.zbs", "zoltpar",
         change("3 18", "4 1 MAIN_AMBER", "4 1 I")},
        // "SHIFTING = /_ST0 * _ST1" loses its target and its product: "/_ST0 = _ST1" beside "_ST0 := ..."
        {"an equation of a register's complement in a minimised tree", "serial_transmitter.zbs", "zoltmin -tre2tre",
         [](std::vector<std::string>& lines) -> std::size_t {
             const auto at = find_line(lines, "3 24", "4 1 SHIFTING");
             if (at == 0)
                 return 0;
             lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         lines.begin() + static_cast<std::ptrdiff_t>(at) + 2);
             return at + 1;
         }},
        {"a group given a signal's name", "register_file.zbs", "zoltmin -tre2tre",
         change("2 512", "3 1 WORDS", "3 1 CLK")},
        {"a state's name with a blank after it", "traffic_light.zbs", "zoltpar",
         change("", "3 2 MAIN_STOP", "3 2 MAIN_STOP ")},
        {"a state's name in lower case", "traffic_light.zbs", "zoltbpp", change("", "3 2 MAIN_GO", "3 2 main_go")},
        {"a group traced after zoltbpp", "serial_transmitter.zbs", "zoltmin -tre2tre",
         change("7 4 0", "5 1 BUSY", "5 1 DATA_PATH")},
        // "Q[0] := LOAD * D[0] * (...) + ...": the sum below the product is refused
        {"a sum changed into a product in a minimised tree", "counter.zbs", "zoltmin -tre2tre",
         [](std::vector<std::string>& lines) -> std::size_t {
             const auto line = change("4 1 Q[0]", "4 16", "4  17")(lines);
             return line == 0 ? 0 : find_line(lines, "", "5 16", line) + 1;
         }},
    };
    // A FOR whose body never uses its variable, over a test of a letter that nothing declares: one of the two renamed
    const auto renamed_head = [](std::string name) -> line_edit {
        return [name](std::vector<std::string>& lines) -> std::size_t {
            if (change("5 10", "6 1 I", "6 1 " + name)(lines) == 0)
                return 0;
            const auto test = find_line(lines, "7 24", "8 1 I");
            return test == 0 ? 0 : test + 1;
        };
    };
    for (const auto* stage : {"zoltbpp", "zoltmin -tre2tre"}) {
        rows.push_back({"a FOR head renamed into a letter", "t.zbs", stage, renamed_head("J")});
        rows.push_back({"a FOR head renamed into a word", "t.zbs", stage, renamed_head("LOOP")});
        rows.push_back({"a FOR head renamed into a signal that the body checks", "t.zbs", stage, renamed_head("Y")});
        rows.push_back(
            {"a FOR variable in a test renamed into a letter", "t.zbs", stage, change("7 24", "8 1 I", "8 1 B")});
    }
    // What an IF compares its FOR variable with
    for (const auto* number : {"2x", "-2", "+2", "99999999999", "4294967298", ""})
        rows.push_back({std::string("a comparand of \"") + number + "\"", "t.zbs", "zoltmin -tre2tre",
                        change("8 1 I", "8 4 2", std::string("8 4 ") + number)});
    return rows;
}

class tree_value : public testing::TestWithParam<hand_edit> {};

TEST_P(tree_value, is_refused_by_every_reader_with_the_line) {
    const auto& row = GetParam();
    test::use_build_as_installation();
    expect_refused_with_the_line(row, row.source == "t.zbs" ? source_tree_after("t.zbs", loop_test_source, row.stage)
                                                            : example_tree_after(row.source, row.stage));
}

INSTANTIATE_TEST_SUITE_P(edits, tree_value, testing::ValuesIn(value_edits()), [](const auto& row) {
    return test_name_of(row.param.name) + "_" + std::to_string(row.index);
});

/// The compiler takes a state or a condition under a "/" among the signals of SETF and CHECK, which the expander then
/// spells out or refuses itself; the source written back from the compiler's tree must say the same.
TEST(inverted_state, in_a_simulation_is_written_back_as_source_that_compiles) {
    test::use_build_as_installation();
    const test::workspace folder;
    folder.write("t.zbs", "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? Y COMB\n"
                          "STATE\nCLKF = CLK\nIDLE := GO -> RUN +-> IDLE\nRUN := VCC -> IDLE\nRUN.OUTF = Y\n"
                          "CONDITIONS\nGO = A\n"
                          "SIMULATION\nSETF /CLK /GO /RUN\nCHECK /IDLE /GO\nTESTF /RUN\n");
    test::tool_chain chain;
    ASSERT_TRUE(chain.compile("t.zbs")) << chain.transcript();
    ASSERT_TRUE(chain.convert("back.zbs")) << chain.transcript();
    const auto back = files::read_file("back.zbs").value_or("");
    EXPECT_THAT(back, HasSubstr("SETF  /CLK  /GO  /RUN"));
    EXPECT_TRUE(chain.compile("back.zbs")) << back << chain.transcript();
}

/// A group of one letter, which zoltbpp does not pass on, compared with a number in a simulation: nothing names it
/// any more, and the simulator says so as it does where an expression names it, in place of never taking the branch.
TEST(group_left_behind, compared_with_a_number_is_refused_by_the_simulator) {
    test::use_build_as_installation();
    const test::workspace folder;
    folder.write("t.zbs", "CHIP t ZOLT610\nPIN ? A\nPIN ? Q COMB\nPIN ? Y COMB\nGROUP G Q Y\n"
                          "EQUATIONS\nG = A\n"
                          "SIMULATION\nSETF A\nIF G = 2 THEN BEGIN CHECK Q END\n");
    test::tool_chain chain;
    ASSERT_TRUE(chain.build("t.zbs")) << chain.transcript();
    EXPECT_FALSE(chain.simulate());
    EXPECT_THAT(chain.transcript(),
                HasSubstr("S3130  An expression holds an item that cannot be evaluated: G is no pin"));
}

} // namespace
} // namespace zolt::chain
