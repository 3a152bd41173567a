/*
 * Cuts free text into words from the front of a string_view that shrinks as it is read, and stores
 * the findings in the fuse_map. read_header settles map.origin, and read_names consults it to
 * decide whether node numbers need translating, so the header has to be read before the notes.
 * note_reader::read chooses by the second word of a field; for names it goes on through
 * read_names, with_polarity and own_node_number.
 */
#include "disasm/notes.hpp"

#include "lib/jedec/scanner.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace zolt::disasm {
namespace {

constexpr std::string_view own_mark = "VORTEN";
constexpr std::string_view foreign_mark = "ABEL";
constexpr std::string_view simple_device_number = "24G";

// The colon counts as a blank, so "TITLE: x" still yields the keyword TITLE.
bool parts_words(char c) {
    return jedec::is_separator(c) || c == ':';
}

void skip_to_word(std::string_view& text) {
    support::take_while(text, parts_words);
}

// An empty result means that the text is used up, which is what ends the loops over words.
std::string_view take_word(std::string_view& text) {
    skip_to_word(text);
    return support::take_while(text, [](char c) { return !parts_words(c); });
}

header_texts texts_of(std::string_view header) {
    header_texts texts;
    const std::map<std::string, std::string*> keywords{
        {"CHIP", &texts.chip}, {"TITLE", &texts.title}, {"AUTHOR", &texts.author}, {"COMPANY", &texts.company},
        {"PATTERN", nullptr},  {"REVISION", nullptr},   {"DATE", nullptr}};
    // Null drops the words that follow: those before the first keyword, and those after PATTERN,
    // REVISION or DATE. "Title Bus Driver Date 5" leaves the title "Bus Driver".
    std::string* text = nullptr;
    for (auto word = take_word(header); !word.empty(); word = take_word(header)) {
        if (const auto keyword = keywords.find(support::to_upper(word)); keyword != keywords.end())
            text = keyword->second;
        else if (text)
            text->append(text->empty() ? "" : " ").append(word);
    }
    return texts;
}

group_note group_of(std::string_view text) {
    group_note group{std::string(take_word(text))};
    for (auto member = take_word(text); !member.empty(); member = take_word(text))
        group.members.emplace_back(member);
    return group;
}

/// The simulator's notes of node values look like a register vector under the number of the vector that they follow.
bool is_value_note(std::string_view keyword, std::string_view data) {
    // For "N0012 T0HL" the keyword gives the number 0012 and the data is "T0HL". substr(1) relies
    // on the field starting with its letter, so that the keyword is not empty.
    return support::parse_number<unsigned>(keyword.substr(1)) && data.size() > 2 && data[0] == 'T' &&
           support::is_digit(data[1]);
}

} // namespace

void read_header(std::string_view header, std::string_view design_field, fuse_map& map) {
    // Our mark may stand anywhere in the header, the other one must open the design field. With
    // neither, the origin stays as it was.
    if (support::contains(header, own_mark)) {
        map.origin = map_origin::own;
        map.header = texts_of(header);
    } else if (jedec::skip_separators(design_field).starts_with(foreign_mark)) {
        map.origin = map_origin::foreign;
    }
}

void note_reader::read(std::string_view field) {
    const auto keyword = take_word(field);
    const auto kind = take_word(field);
    if (support::equal_nocase(kind, "PINS"))
        read_names(field, signal_kind::pin);
    else if (support::equal_nocase(kind, "NODES") && !run_.options.ignore_node_names)
        read_names(field, signal_kind::node);
    else if (support::equal_nocase(kind, "GROUP"))
        map_.groups.push_back(group_of(field));
    else if (is_value_note(keyword, kind))
        map_.vectors.push_back({std::string(keyword), std::string(kind)});
    else if (support::contains(kind, simple_device_number) && !std::exchange(seen_simple_device_, true))
        map_.simple_device_resets = support::contains(field, " Y");
}

void note_reader::read_names(std::string_view text, signal_kind kind) {
    // Applied before the cast to int, so that a huge number cannot wrap round to a valid one.
    constexpr long beyond_any_device = 99'999;
    const bool of_nodes = kind == signal_kind::node;
    for (auto word = take_word(text); !word.empty(); word = take_word(text)) {
        skip_to_word(text);
        const auto number = jedec::take_number(text);
        // Without a number the word is dropped, and the following word is tried as a name.
        if (!number)
            continue;
        auto note = with_polarity(word, of_nodes);
        note.number = static_cast<int>(std::min(*number, beyond_any_device));
        if (of_nodes && map_.origin == map_origin::foreign)
            note.number = own_node_number(note.number);
        if (of_nodes ? run_.model.is_node(note.number) : note.number <= run_.arch().package.pins)
            map_.names.push_back(std::move(note));
        else
            run_.messages.issue(message::unknown_note_signal, note.name + " (" + std::to_string(note.number) + ")");
    }
}

/// "$name" has active-low equations; "name-" and "/name" are declared active low. Under -ip a pin keeps no '/', as
/// one from the placement file.
name_note note_reader::with_polarity(std::string_view word, bool is_node) const {
    // Normally "$Q" gives Q with active_high false, and "Q-" gives "/Q" for a pin but Q for a
    // node. Under the option "$Q" gives active_high true, and "Q-" and a pin's "/Q" give plain Q.
    const bool keeps_polarity = !run_.options.all_active_high;
    name_note note{.is_node = is_node};
    if (!keeps_polarity && !is_node && word.starts_with('/'))
        word.remove_prefix(1);
    if (word.starts_with('$')) {
        word.remove_prefix(1);
        note.active_high = !keeps_polarity;
    }
    if (word.ends_with('-')) {
        word.remove_suffix(1);
        if (keeps_polarity && !is_node && !word.starts_with('/'))
            note.name = "/";
    }
    note.name += word;
    return note;
}

/// The other compiler numbers the nodes on from the last pin, I/O cell by I/O cell.
int note_reader::own_node_number(int foreign) {
    // Issued once per reader, however many nodes are translated.
    if (!std::exchange(reported_foreign_numbers_, true))
        run_.messages.issue(message::foreign_node_numbers, run_.options.input);
    const auto& arch = run_.arch();
    // Counts from 1 for the first number after the last pin; zero or less means a pin's own
    // number.
    const int position = foreign - arch.package.pins;
    if (arch.interleaved() && position <= 0)
        return run_.model.pin_node(foreign);
    if (arch.is(device::series::zolt6))
        return 2 * position + 1;
    if (position <= 0)
        return 0;
    // Take 64 macrocells, 32 buried nodes and 32 I/O pins: 3 nodes per cell. Positions 1, 2 and 3
    // belong to cell 1 and give nodes 2, 66 and 3; position 4 gives node 4 of cell 2. The
    // remainder is the index, so the last node of a cell stands first in the table. The table has
    // three entries, so the quotient must not exceed 3.
    const int nodes_per_io_cell = (arch.total_macrocells() + arch.buried_nodes()) / arch.package.io_pins;
    const int io_cell = (position - 1) / nodes_per_io_cell + 1;
    const int nodes[] = {2 * io_cell + 1, 2 * io_cell, arch.total_macrocells() + io_cell + 1};
    return nodes[position % nodes_per_io_cell];
}

} // namespace zolt::disasm
