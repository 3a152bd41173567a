/*
 * Gives meaning to the characters of PLA lines and stores cubes by set. add_cube turns one line
 * into up to three rows, asking set_marked about each output mark and leaving out sets that the
 * type does not include. The other functions turn characters and keyword words into literals,
 * phases and types, and report bad input through their return value.
 */
#include "zoltmin/stage/pla_table.hpp"

namespace zolt::minimiser {

using engine::pla_type;

void pla_table::add_cube(const engine::bit_set& inputs, std::string_view marks) {
    // Marks 10- under type fd give an on-set row for output 0 and a don't-care row for output 2;
    // the 0 is dropped. A set that no mark names adds no row.
    const auto add_to = [&](cube_rows& rows, pla_type set) {
        auto cube = inputs;
        for (int output = 0; output < std::ssize(marks); ++output)
            if (set_marked(marks[output]) == set)
                cube.insert(layout.output_part(output));
        if (includes(type, set) && cube != inputs)
            rows.push_back(std::move(cube));
    };
    add_to(on, pla_type::on_set);
    add_to(dc, pla_type::dc_set);
    add_to(off, pla_type::off_set);
}

bool pla_table::set_phase(std::string_view digits) {
    if (std::ssize(digits) != layout.output_count() || digits.find_first_not_of("01") != std::string_view::npos)
        return false;
    // Reached after the digits are checked, so a refused line leaves the phase as it was.
    phase = layout.full_cube();
    for (int output = 0; output < layout.output_count(); ++output)
        if (digits[output] == '0')
            phase.erase(layout.output_part(output));
    return true;
}

/// The letters stand in the order f, d, r. A closing c asks other tools for constraints, and changes nothing here.
std::optional<pla_type> pla_type_named(std::string_view word) {
    constexpr std::pair<char, pla_type> letters[] = {
        {'f', pla_type::on_set}, {'d', pla_type::dc_set}, {'r', pla_type::off_set}};
    auto type = pla_type::none;
    // One pass in fixed order: fr is accepted, but rf leaves an f over and is refused.
    for (const auto& [letter, set] : letters) {
        if (word.starts_with(letter)) {
            type = type | set;
            word.remove_prefix(1);
        }
    }
    return type != pla_type::none && (word.empty() || word == "c") ? std::optional(type) : std::nullopt;
}

std::optional<engine::literal> literal_marked(char mark) {
    switch (mark) {
    case '0': return engine::literal::zero;
    case '1': return engine::literal::one;
    case '2':
    case '-': return engine::literal::any;
    // An empty literal is still a value, unlike nullopt, which means an unknown character.
    case '?': return engine::literal::none;
    default: return std::nullopt;
    }
}

std::optional<pla_type> set_marked(char mark) {
    switch (mark) {
    case '1':
    case '4': return pla_type::on_set;
    case '0':
    case '3': return pla_type::off_set;
    case '2':
    case '-': return pla_type::dc_set;
    case '~': return pla_type::none;
    default: return std::nullopt;
    }
}

} // namespace zolt::minimiser
