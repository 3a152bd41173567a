// Problems and covers as text.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/karnaugh_map.hpp"
#include "zoltmin/c/pla_writer.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

// Prints small hand-built problems and covers to strings and compares the text exactly, down to
// blanks, line breaks and end markers. The two record builders return a fresh record on each call:
// one has only binary inputs, the other a three-part symbolic variable. Tests can therefore
// relabel a record or append cubes without disturbing another test. The printed record goes
// through the string helper for the chosen format, while the map tests parse a cover and print it
// in a single step.
std::string written(const pla_record& pla, pla_type type) {
    std::ostringstream out;
    pla_write(out, pla, type);
    return out.str();
}

pla_record two_outputs() {
    // Labels hold one entry per part, not per variable: two for each binary variable, the
    // complement first, then one for each output. Two inputs and two outputs thus need six. The
    // `?` in the third cube leaves both parts of the first variable empty.
    pla_record pla(cube_layout(2, {2}));
    pla.on = cover_from_text(pla.layout, "10 10, -1 11, ?1 10");
    pla.dc = cover_from_text(pla.layout, "00 01");
    pla.off = cover_from_text(pla.layout, "00 10");
    pla.labels = {"a.bar", "a", "b.bar", "b", "x", "y"};
    pla.phase = cube_from_text(pla.layout, "-- 10");
    return pla;
}

pla_record state_machine() {
    pla_record pla(cube_layout(1, {3, 1}));
    pla.on = cover_from_text(pla.layout, "1 100 1, 0 111 1");
    pla.dc = cover_from_text(pla.layout, "- 000 1");
    pla.labels = {"", "", "idle", "busy", "", ""};
    return pla;
}

TEST(pla_writer, writes_each_format_of_a_binary_problem) {
    const std::string header = ".i 2\n.o 2\n.ilb a b\n.ob x y\n#.phase 10\n";
    // The same output part is written differently by format: an absent one is `0` for the plain
    // on-set and `~` once sets are combined, where the off-set shows `0` and the don't-care set
    // `2`. The grouped form also applies the phase `10`, so outputs `11` of the second cube become
    // `10`. The equations give x two terms although three cubes drive it.
    const std::pair<pla_type, std::string> cases[] = {
        {pla_type::on_set, header + ".p 3\n10 10\n-1 11\n?1 10\n.e\n"},
        {pla_type::on_set | pla_type::off_set, ".type fr\n" + header + ".p 4\n10 1~\n-1 11\n?1 1~\n00 0~\n.end\n"},
        {pla_type::dc_set | pla_type::numeric_constraints, ".type d\n" + header + ".p 1\n00 ~2\n.end\n"},
        {pla_type::equations, "x = (a&!b) | (b);\n\ny = (b);\n\n"},
        {pla_type::equations_alt, "x = (a*/b) | (b);\n\ny = (b);\n\n"},
        {pla_type::grouped, ".option unmerged\n.label a.bar a b.bar b x y\n.group (a.bar a) ( b.bar b)\n.p 3\n"
                            "~11~ 1~\n11~1 10\n~~~1 1~\n.end\n"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(written(two_outputs(), type), expected);
    // With no outputs and no labels, the `.o`, `.ilb`, `.ob` and phase lines are all left out.
    EXPECT_EQ(written(pla_record(cube_layout(3, {})), pla_type::on_set), ".i 3\n.p 0\n.e\n");
}

TEST(pla_writer, writes_each_format_of_a_symbolic_problem) {
    pla_record pla = state_machine();
    EXPECT_EQ(written(pla, pla_type::on_set), ".mv 3 1 3 1\n.label var=1 idle busy v1.2\n.p 2\n1 100 1\n0 111 1\n.e\n");
    // A state field holds one part by its label, all parts as `-` or none as `~`. The cube with
    // `000` comes from the don't-care set, hence its output `2`.
    EXPECT_EQ(written(pla, pla_type::kiss), "1 idle 1\n0 - 1\n- ~ 2\n");
    // Symbolic parts are written inverted here: `100` becomes `~11` and the full `111` becomes
    // `~~~`. Empty labels are filled in from the variable and part numbers, as in `v1.2`.
    EXPECT_THAT(written(pla, pla_type::grouped), testing::EndsWith("v2.0\n.group (v0.bar v0) ( idle busy v1.2)\n"
                                                                   ".p 2\n~1~11 1\n1~~~~ 1\n.end\n"));

    // Now `110` occurs twice and `011` once, which gives the weights 2 and 1. The single part
    // `100` and the full `111` constrain nothing and make up the unconstrained weight of 2. The
    // append must follow the KISS check above, because `110` is neither one part nor all of them.
    pla.on.append(cover_from_text(pla.layout, "1 110 1, - 011 1, 0 110 1"));
    EXPECT_EQ(
        written(pla, pla_type::numeric_constraints | pla_type::symbolic_constraints),
        "# Symbolic constraints for variable 1 (Numeric form)\n# unconstrained weight = 2\nnum_codes=3\n"
        "weight=2:  0 1\nweight=1:  1 2\n"
        "# Symbolic constraints for variable 1 (Symbolic form)\n#   w=2: ( idle busy )\n#   w=1: ( busy v1.2 )\n");
    EXPECT_EQ(failure_of([&] { written(pla, pla_type::kiss); }), "more than 1 part in a symbolic variable\n");
    EXPECT_THAT(failure_of([&] { written(pla, pla_type::equations); }), testing::StartsWith("Must have binary"));
    EXPECT_THAT(failure_of([] { written(pla_record(cube_layout(1, {})), pla_type::equations); }),
                testing::StartsWith("Cannot have no-output"));
}

TEST(pla_writer, breaks_long_lines_but_not_a_wide_cube) {
    pla_record pla = two_outputs();
    const std::string a(33, 'a');
    const std::string b(35, 'b');
    pla.labels[1] = a;
    pla.labels[3] = b;
    // Equations continue on a new line with four blanks, whereas the label line below needs a
    // trailing backslash.
    EXPECT_THAT(written(pla, pla_type::equations),
                testing::StartsWith("x = (" + a + "\n    &!" + b + ") | (\n    " + b));
    EXPECT_THAT(written(pla, pla_type::grouped),
                testing::HasSubstr(".label a.bar " + a + " b.bar \\\n" + b + " x y\n"));

    const cube_layout wide(300, {2});
    EXPECT_EQ(cube_text(wide, wide.full_cube()), std::string(300, '-') + " 11");
}

std::string map_of(const cube_layout& layout, std::string_view cubes) {
    std::ostringstream out;
    cover_map_print(out, layout, cover_from_text(layout, cubes));
    return out.str();
}

TEST(karnaugh_map, is_in_gray_code_and_shows_every_minterm) {
    const std::string gap(8, ' ');
    // The four minterms of `1-1-` form a square in the middle only because rows and columns run in
    // Gray code; `0100` is the lone corner.
    EXPECT_EQ(map_of(cube_layout(4, {1}), "1-1- 1, 0100 1"),
              "\n\nOutput space # 0\n...1" + gap + "\n.11." + gap + "\n.11." + gap + "\n...." + gap + "\n");

    const std::string maps = map_of(cube_layout(10, {2}), "-------1-1 01, 0000000011 11");
    const std::size_t second = maps.find("# 1") + 3;
    // Two maps of 1024 cells make 2048. The first cube has eight free inputs and fills 256 cells
    // of the second output; the other cube lies outside it and adds one cell to each map.
    EXPECT_EQ(std::count(maps.begin(), maps.end(), '.'), 2048 - 256 - 2);
    // Counting starts behind the title, whose own digit 1 would otherwise be counted as a cell.
    EXPECT_EQ(std::count(maps.begin() + static_cast<std::ptrdiff_t>(second), maps.end(), '1'), 256 + 1);
}

} // namespace
} // namespace zolt::engine
