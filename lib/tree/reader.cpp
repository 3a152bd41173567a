/*
 * Turns the text of a tree file into a `design`, from top to bottom and in one pass. `read_design`
 * fetches the text and `parse_design` reads the design line, the header items, the macros and last
 * the CHIP block. Below the design line all functions draw on one `line_source`, so each must
 * leave it at the line where the next begins, and their order is the order of the file. A block is
 * first read whole, with the line numbers of its parts kept beside it, and only then checked for
 * names, numbers and spelling. Failures leave as exceptions, so no half-read design is returned.
 */
#include "lib/tree/reader.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/line_source.hpp"
#include "lib/tree/names.hpp"
#include "lib/tree/numbers.hpp"
#include "lib/tree/shapes.hpp"
#include "lib/tree/spelling.hpp"
#include "lib/tree/targets.hpp"

#include <algorithm>
#include <iterator>

namespace zolt::tree {
namespace {

/// The name is the first word and the flags are the six characters after it, with or without blanks between them.
/// Anything more or less would put a flag into the name, or a word of the name into the flags.
void parse_design_line(std::string_view line, design_header& header) {
    // The whole line is compared, so a design whose name is the error word but which has its flags
    // after it is still read as a design.
    if (support::equal_nocase(support::trim(line), error_line))
        throw failed_compilation();
    header.name = support::take_word(line);
    auto& letters = header.flags.letters;
    std::size_t read = 0;
    // Blanks are trimmed before each character, so "AB C" gives three letters. The loop stops when
    // the flags are full or the text runs out, and what is left in `line` is then surplus.
    for (line = support::trim_left(line); read < letters.size() && !line.empty(); line = support::trim_left(line)) {
        letters[read++] = line.front();
        line.remove_prefix(1);
    }
    if (header.name.empty() || read < letters.size() || !line.empty())
        throw read_error(result::unusable, "line 1: a design name and six flags are needed, and nothing more");
    // Done after the count check, so the letter replaced here is one that the file really had.
    if (!header.flags.third_flag())
        letters[2] = stage_flags::done;
}

void read_header_items(line_source& lines, design_header& header) {
    // The header comes in with the items that a tree must have. They are copied because the same
    // list is then cleared and filled from the file.
    const auto wanted = header.items;
    header.value = static_cast<int>(lines.take_plain_text_line().token);
    header.items.clear();
    while (!lines.at_any_marker()) {
        // The indent belongs to the line still to be taken, so it is asked for first; `indents`
        // and `items` stay parallel.
        header.indents.emplace_back(lines.indent());
        header.items.push_back(lines.take_free_text_line());
    }
    lines.take(end_marker::header);

    // The codes run on in the order of the wanted items: if the third is missing, the result is 5
    // + 2 = 7, `no_revision`.
    auto missing = static_cast<int>(result::no_title);
    for (const auto& item : wanted) {
        if (std::ranges::count(header.items, item.token, &node::token) == 0)
            throw read_error(result{missing}, "the header has no " + std::string(keyword_of(item.token)));
        ++missing;
    }
    // A second title passes the search above, which only asks whether a kind is there, and is
    // stopped by the count.
    if (header.items.size() != wanted.size())
        lines.refuse("the header has too many lines");
}

bool begins_declaration(token kind) {
    return kind == token::identifier || kind == token::not_op || kind == token::nc || kind == token::vcc ||
           kind == token::gnd;
}

// Storage, output and pair go into their own fields, and a number becomes part of the name, so `Q`
// over 3 is declared as that element. False means that the node is none of these, and the caller
// then drops the whole declaration.
bool take_attribute(const node& attribute, declaration& declared) {
    switch (attribute.token) {
    case token::registered:
    case token::equals:
    case token::latched: declared.storage = attribute.token; return true;
    case token::two_state:
    case token::three_state: declared.output = attribute.token; return true;
    case token::pair: declared.pair = attribute.text; return true;
    default: break;
    }
    const auto index = literal_value(attribute);
    if (index)
        declared.name = element_name(declared.name, *index);
    return index.has_value();
}

std::optional<declaration> declaration_of(const node& entry) {
    // One '/' over one name is taken off here. A '/' with another number of children stays as the
    // name itself, and like a second '/' it fails the `not_op` test below.
    const bool inverted = entry.token == token::not_op && entry.children.size() == 1;
    const node& name = inverted ? entry.children.front() : entry;
    declaration declared{.name = name.token == token::identifier ? name.text : signal_name(name), .inverted = inverted};
    if (!begins_declaration(name.token) || name.token == token::not_op || declared.name.empty())
        return std::nullopt;
    // The attributes hang under the name, not under the '/' that may stand above it.
    for (const auto& attribute : name.children)
        if (!take_attribute(attribute, declared))
            return std::nullopt;
    return declared;
}

std::vector<declaration> read_declarations(line_source& lines) {
    std::vector<declaration> list;
    for (const auto& entry : lines.take_trees(end_marker::declarations)) {
        auto declared = declaration_of(entry);
        if (!declared)
            lines.refuse("the list before this line holds something that is no declaration");
        list.push_back(std::move(*declared));
    }
    return list;
}

/// Decimal digits, or no text for none. Anything else is an edit, and reading it as a count would change the pins.
int pin_count_of(const line_source& lines) {
    // The line is only looked at, not taken, because `read_head` still needs its token as the
    // device code. The digit test stops text such as "-5", which a signed parse may accept, and
    // the 16-bit type stops 40000.
    const auto digits = support::trim(lines.current_text());
    const auto count = support::parse_number<std::int16_t>(digits);
    if (!digits.empty() && (!count || !std::ranges::all_of(digits, support::is_digit)))
        lines.refuse("the device's pin count is no decimal number");
    return count.value_or(0);
}

/// A signal declared twice is a duplicated line of a list: every stage would take one of the two, and the pin or the
/// storage of the other would be lost.
void refuse_repeated_signals(const line_source& lines, const block_head& head) {
    // The views point into the names held by `head`, which stays unchanged while they are in use.
    // Sorting brings equal names together, so one look at neighbours finds a repeat, even across
    // two lists.
    std::vector<std::string_view> names;
    for (const auto* list : {&head.positions, &head.floating_pins, &head.floating_nodes})
        for (const auto& declared : *list)
            if (declared.is_signal())
                names.push_back(declared.name);
    std::ranges::sort(names);
    if (std::ranges::adjacent_find(names) != names.end())
        lines.refuse("the lists before this line declare a signal twice");
}

block_head read_head(line_source& lines, token keyword) {
    block_head head;
    lines.take(keyword);
    // The compiler's CHIP names its part with a word: "D[0]" or "A-B" would be written back as no source
    if (keyword == token::chip && !holds_control_character(lines.current_text()) && !is_chip_name(lines.current_text()))
        lines.refuse("the chip's name is no word that the compiler takes");
    head.name = lines.take_token_line().text;
    if (keyword == token::chip)
        std::erase(head.name, ' ');

    // A head names its type with a word, or else gives one line that holds both the pin count and
    // the device code.
    if (lines.current_token() == token::identifier) {
        head.type_name = lines.take_token_line().text;
    } else {
        head.pin_count = pin_count_of(lines);
        head.device_code = static_cast<int>(lines.take_plain_text_line().token);
    }

    head.positions = read_declarations(lines);
    // The two floating lists may be left out, but only together. An end marker right here means
    // that the first of them is empty, not that it is absent.
    if (lines.at(end_marker::declarations) || (!lines.at_any_marker() && begins_declaration(lines.current_token()))) {
        head.floating_pins = read_declarations(lines);
        head.floating_nodes = read_declarations(lines);
        // Remembers lists that are in the file with nothing in them, which empty vectors alone
        // would not tell from lists left out.
        head.keeps_floating_lists = !head.has_floating_lists();
    }
    refuse_repeated_signals(lines, head);
    return head;
}

/// The trees between a part's own line and its end marker, of which the first `names` must be there.
std::vector<node> read_part(line_source& lines, token keyword, end_marker marker, std::size_t names,
                            part_lines* line_numbers = nullptr) {
    lines.take(keyword);
    auto contents = lines.take_trees(marker, line_numbers);
    // The size is tested first, as the iterator arithmetic below and the callers' `contents[0]`
    // and `contents[1]` rely on it.
    if (contents.size() < names || !std::ranges::all_of(contents, has_its_operands))
        lines.refuse("the part before this line is incomplete");
    // Only the text of a name is kept: a line below it would be lost
    const auto is_name = [](const node& line) { return line.token == token::identifier && line.children.empty(); };
    if (!std::all_of(contents.begin(), contents.begin() + static_cast<std::ptrdiff_t>(names), is_name))
        lines.refuse("the part before this line begins with something that is no name");
    return contents;
}

std::vector<node> all_after(std::vector<node> nodes, std::ptrdiff_t count) {
    nodes.erase(nodes.begin(), nodes.begin() + count);
    return nodes;
}

group read_group(line_source& lines, part_lines& line_numbers) {
    auto contents = read_part(lines, token::group, end_marker::group, 1, &line_numbers);
    // Braces evaluate from left to right, so the name is moved out before the vector is given
    // away. In a call with parentheses that order would not be fixed.
    return {std::move(contents[0].text), all_after(std::move(contents), 1)};
}

macref read_macref(line_source& lines) {
    auto contents = read_part(lines, token::macref, end_marker::macref, 2);
    return {std::move(contents[0].text), std::move(contents[1].text), all_after(std::move(contents), 2)};
}

/// A SIGNATURE or COLLECTOR is text that the fitter gets as the designer wrote it, and may hold any character, as a
/// header text may. The compiler cuts it to the length of a name.
std::optional<std::string> read_value(line_source& lines, token keyword, end_marker marker) {
    if (!lines.at(keyword))
        return std::nullopt;
    lines.take(keyword);
    if (lines.at_any_marker() || lines.current_token() != token::identifier)
        lines.refuse("a SIGNATURE or COLLECTOR has no text here");
    if (lines.current_text().size() > longest_text)
        lines.refuse("a text holds more than " + std::to_string(longest_text) + " characters");
    auto value = lines.take_free_text_line().text;
    lines.take(marker);
    return value;
}

section read_section(line_source& lines, const section_form& form, part_lines& line_numbers) {
    // `take_trees` fills in the line numbers of a section with an end marker; a section of one
    // line has its number noted by hand, before the line is taken.
    if (!form.end)
        line_numbers.push_back(lines.line_number());
    auto trees = form.end ? lines.take_trees(*form.end, &line_numbers) : std::vector{lines.take_token_line()};
    // The first tree is the section's own line, whose text and children become its name and
    // heading; the trees after it are the items.
    section part{form.kind, std::move(trees[0].text), std::move(trees[0].children), all_after(std::move(trees), 1)};
    if (!is_well_formed(part))
        lines.refuse("the section before this line holds a malformed statement");
    return part;
}

block read_block(line_source& lines, token keyword, const stage_flags& flags) {
    block result{read_head(lines, keyword), keyword == token::macro};
    block_lines line_numbers;
    while (lines.at(token::chip))
        result.further_heads.push_back(read_head(lines, token::chip));
    while (lines.at(token::group))
        result.groups.push_back(read_group(lines, line_numbers.groups.emplace_back()));
    while (lines.at(token::macref))
        result.macrefs.push_back(read_macref(lines));
    result.signature = read_value(lines, token::signature, end_marker::signature);
    result.collector = read_value(lines, token::collector, end_marker::collector);
    while (!lines.at_any_marker() && form_of_section(lines.current_token()))
        result.sections.push_back(
            read_section(lines, *form_of_section(lines.current_token()), line_numbers.sections.emplace_back()));
    // The end marker is taken before the checks, so a block that is cut short is refused for that
    // first.
    lines.take(result.is_macro ? end_marker::macro : end_marker::design);
    check_names(result, line_numbers, flags.pending(stage::bpp) ? post_processing::pending : post_processing::done);
    check_number_ranges(result, line_numbers);
    check_state_spelling(result, line_numbers);
    if (flags.letters[0] == stage_flags::minimised && !flags.pending(stage::minimize))
        check_minimised_targets(result, line_numbers);
    return result;
}

} // namespace

design parse_design(std::string_view text) {
    design result;
    files::line_reader all_lines(text);
    // An empty text gives an empty first line, which is refused for want of a name. `line_source`
    // then goes on with the same reader, from the second line.
    parse_design_line(all_lines.next().value_or(files::text_line()).text, result.header);
    line_source lines(all_lines);
    read_header_items(lines, result.header);
    while (lines.at(token::macro))
        result.blocks.push_back(read_block(lines, token::macro, result.header.flags));
    // The CHIP block is required and comes after the macros, so the top level is the last of
    // `blocks`.
    result.blocks.push_back(read_block(lines, token::chip, result.header.flags));
    return result;
}

design read_design(const std::string& path, files::named_by chosen) {
    std::optional<std::string> text;
    try {
        text = files::read_file(path, chosen);
    } catch (const files::planted_input& refused) {
        throw read_error(result::unusable, refused.reason());
    }
    if (!text)
        throw read_error(result::cannot_open, "the file cannot be opened");
    return parse_design(*text);
}

} // namespace zolt::tree
