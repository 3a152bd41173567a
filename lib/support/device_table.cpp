/*
 * Parses the device table into records and looks them up by linear search. The constructor walks
 * the lines and tracks the open section; for a record line it calls read_record, whose number_list
 * draws the following lines from the same reader, so the constructor resumes after them. Damage
 * does not stop the parse but is remembered in whole_, by which load refuses a table that read
 * still hands out.
 */
#include "lib/support/device_table.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::support {
namespace {

/// The words of a record line, in order.
enum word : std::size_t {
    // These indexes count from 0, one less than the word numbers given in device_record. The jumps
    // to 8 and 12 pass over words that are not read here.
    code_word,
    name_word,
    pins_word,
    nodes_word,
    states_word,
    reset_node_word,
    simulate_word = 8,
    vcc_word,
    gnd_word,
    power_lists_word = 12,
    pin_map_word,
    pairs_word,
    words_per_record,
};

/// The numbers that follow a record, over as many lines as they take. It reads no line that begins otherwise.
class number_list {
public:
    explicit number_list(files::line_reader& lines) : lines_(lines) {}

    // Gives 0 once the numbers run out or a word is not a number. complete_ then stays false, so
    // callers may read on and check once at the end.
    int next() {
        while (complete_ && trim(rest_).empty()) {
            // Looks ahead on a copy of the reader and adopts its position only if the line is
            // usable. A '#' line thus stays unread, and the constructor still sees the section
            // change.
            auto ahead = lines_;
            const auto line = ahead.next();
            complete_ = line && !line->text.starts_with('#');
            if (complete_) {
                rest_ = line->text;
                lines_ = ahead;
            }
        }
        const auto number = parse_number(take_word(rest_));
        complete_ = complete_ && number;
        return number.value_or(0);
    }

    bool complete() const { return complete_; }

private:
    // A reference, so that lines taken here are also taken for the constructor.
    files::line_reader& lines_;
    std::string_view rest_;
    bool complete_ = true;
};

// With listed set, field counts the pins to read: 2 takes two numbers. Otherwise field is itself
// the pin, and nothing is read.
std::vector<int> read_power_pins(int field, bool listed, number_list& numbers) {
    if (!listed)
        return {field};
    std::vector<int> pins;
    // Testing complete() stops a count larger than the file can supply at the first missing
    // number.
    for (int i = 0; i < field && numbers.complete(); ++i)
        pins.push_back(numbers.next());
    return pins;
}

std::optional<device_record> read_record(std::string_view line, files::line_reader& lines) {
    const auto words = split_words(line);
    if (words.size() < words_per_record)
        return std::nullopt;
    // The code and the four counts must be numbers, since a wrong count would shift every list
    // after it. Other numeric words that do not parse become 0.
    for (const auto counted : {code_word, vcc_word, gnd_word, pin_map_word, pairs_word})
        if (!parse_number(words[counted]))
            return std::nullopt;
    const auto number = [&](word index) { return std::max<int>(0, parse_number<short>(words[index]).value_or(0)); };
    const auto yes = [&](word index) { return words[index] == "YES"; };

    device_record record{.code = number(code_word),
                         .name = std::string(words[name_word]),
                         .pin_count = number(pins_word),
                         .node_count = number(nodes_word),
                         .states_allowed = yes(states_word),
                         .has_reset_node = yes(reset_node_word),
                         .can_simulate = words[simulate_word] != "NO"};
    number_list numbers(lines);
    // The lists stand in the file in this order, and each starts where the one before stopped, so
    // these reads cannot be rearranged.
    record.vcc_pins = read_power_pins(number(vcc_word), yes(power_lists_word), numbers);
    record.gnd_pins = read_power_pins(number(gnd_word), yes(power_lists_word), numbers);
    // Braces evaluate from left to right, which keeps the three numbers in file order; function
    // arguments carry no such promise, hence the separate first below.
    for (int i = number(pin_map_word); i > 0 && numbers.complete(); --i)
        record.pin_map.push_back({numbers.next(), numbers.next(), numbers.next()});
    for (int i = number(pairs_word); i > 0 && numbers.complete(); --i) {
        const int first = numbers.next();
        record.pairs.emplace_back(first, numbers.next());
    }
    return numbers.complete() ? std::optional(std::move(record)) : std::nullopt;
}

// The pointer reaches into the table's own vector and is valid only as long as those records stay
// in place.
template <typename Test>
const device_record* first_record(const std::vector<device_record>& records, Test test) {
    const auto found = std::ranges::find_if(records, test);
    return found == records.end() ? nullptr : &*found;
}

} // namespace

// ZEBCE24GH-25 loses "-25", then 'C' and 'E' at places 3 and 4, then the final 'H', leaving
// ZEB24G. Places are those of the word as written, so removing 'C' does not shift the test for
// 'E'.
std::string chip_device_name(std::string_view word) {
    using namespace chip_marks;
    word = word.substr(0, word.find(speed_grade));
    const auto is_process_letter = [&](std::size_t place) {
        return place >= process_letters_at && place < process_letters_at + process_letters.size() &&
               word[place] == process_letters[place - process_letters_at];
    };
    std::string name;
    for (std::size_t place = 0; place < word.size(); ++place)
        if (!is_process_letter(place))
            name += word[place];
    if (!name.empty() && is_one_of(name.back(), power_grades))
        name.pop_back();
    return name;
}

std::string device_record::part_number() const {
    constexpr std::string_view long_prefix = "ZOLT";
    constexpr std::size_t other_prefix_length = 3;
    // The min keeps substr from throwing on a name shorter than its prefix; such a name gives an
    // empty part number.
    return name.substr(std::min(name.starts_with(long_prefix) ? long_prefix.size() : other_prefix_length, name.size()));
}

int device_record::pair_lookup(int first) const {
    // A pair ending in 0 does not end the search, so a later pair with the same first number can
    // still answer.
    for (const auto& pair : pairs)
        if (pair.first == first && pair.second != 0)
            return pair.second;
    return 0;
}

device_table::device_table(std::string_view text) {
    files::line_reader lines(text);
    std::string_view section;
    bool damaged = false;
    while (const auto line = lines.next()) {
        if (line->text.starts_with('#')) {
            auto rest = line->text.substr(1);
            // A lone '#' yields an empty word, which closes the section: lines are then skipped
            // until the next named one.
            section = take_word(rest);
            whole_ = whole_ || section == table_section::end;
            if (!section.empty())
                lines.next(); // the heading
        } else if (!section.empty() && !trim(line->text).empty()) {
            auto record = read_record(line->text, lines);
            damaged = damaged || !record; // a record cut short or run into the next one
            if (record) {
                // Copies the name, as the view points into text that the table does not keep.
                record->section = section;
                records_.push_back(std::move(*record));
            }
        }
    }
    // Needs both the END section and no damaged record, so it is settled after the last line.
    whole_ = whole_ && !damaged;
}

std::optional<device_table> device_table::load(data_search search) {
    auto table = read(search);
    return table && table->whole() ? std::move(table) : std::nullopt;
}

std::optional<device_table> device_table::read(data_search search) {
    const auto text = read_data_file(device_table_file, search);
    return text ? std::optional<device_table>(std::in_place, *text) : std::nullopt;
}

const device_record* device_table::find_by_code(int code) const {
    return first_record(records_, [&](const device_record& record) { return record.code == code; });
}

const device_record* device_table::find_by_name(std::string_view name) const {
    return first_record(records_, [&](const device_record& record) { return equal_nocase(record.name, name); });
}

const device_record* device_table::find_in_section(std::string_view section, std::string_view name) const {
    return first_record(records_,
                        [&](const device_record& record) { return record.section == section && record.name == name; });
}

const device_record* device_table::find_chip(std::string_view word) const {
    // The stripped word must match in letter case too, unlike in find_by_name.
    return find_in_section(table_section::chips, chip_device_name(word));
}

const device_record* device_table::find_macro_type(std::string_view name) const {
    return find_in_section(table_section::macro_types, name);
}

const device_record* device_table::find_hard_macro(std::string_view name) const {
    return find_in_section(table_section::hard_macros, name);
}

} // namespace zolt::support
