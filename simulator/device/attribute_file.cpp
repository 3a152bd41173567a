// Names are matched by their beginning, and the first word that matches decides. All of that matching happens here,
// once, so that the rest of the simulator sees only typed fields.
#include "simulator/device/attribute_file.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <map>
#include <span>

namespace zolt::simulator {
namespace {

using word_list = std::vector<std::string_view>;

// Counts only the words after the set's number field; an eighth makes read_sets throw
// oversized_attribute_set.
constexpr std::size_t words_in_a_set = 7;
// Bounds both the plain numbers of a field and the values of properties. property_value also uses
// this plus one to mark digits that could not be parsed.
constexpr int highest_number = 32767;
constexpr std::string_view field_end = ";";
// An index offset of 1 is no position: it tells parse_device_profile to look for the section by
// its part number, after the sets.
constexpr std::size_t search_offset = 1;

template <typename Record, typename Field>
struct named_field {
    std::string_view name;
    Field Record::*field;
};

constexpr named_field<device_profile, int> number_properties[] = {
    {"PHYPINS", &device_profile::physical_pins},
    {"I_O_PINS", &device_profile::io_pins},
    {"NUM_BUR_VEC", &device_profile::buried_vector_count},
    {"DEFAULT_CLOCK", &device_profile::default_clock},
    {"GLOBAL_PIN", &device_profile::global_pin},
    {"VCC_PIN", &device_profile::vcc_pin},
    {"GND_PIN", &device_profile::gnd_pin},
    {"OE_PIN", &device_profile::enable_pin},
    {"OE_GATE", &device_profile::enable_gate_pin},
    {"PRELOAD_PIN", &device_profile::preload_pin},
};

// Names are compared as beginnings, so the order of words in the file matters. "XOR" also matches
// "XOR_COMPL1", where no digit follows directly, and if that word comes before "XOR1" the switch
// reads 0.
constexpr named_field<device_profile, bool> switch_properties[] = {
    {"SP", &device_profile::clocked_set},
    {"SR", &device_profile::clocked_reset},
    {"PROG_PR", &device_profile::swapped_set_and_reset_levels},
    {"BOTH_SET_RST", &device_profile::set_and_reset_pass_data},
    {"XOR", &device_profile::xor_storage},
    {"RA_PART", &device_profile::ra_part},
    {"KVR_PART", &device_profile::kvr_part},
    {"POL_CLOCKS", &device_profile::clock_polarity},
    {"POL_B4_REG", &device_profile::polarity_before_register},
    {"AL_T_FLIP_FLOP", &device_profile::active_low_t_flipflop},
    {"LATCH_ENABLE_HIGH", &device_profile::latch_enable_high},
    {"POL_LATCH_EN", &device_profile::latch_enable_polarity},
    {"LATCH_LOW", &device_profile::latch_ignores_polarity},
    {"IFF_LAT", &device_profile::latch_if_declared},
    {"CMBF_SUPPORT", &device_profile::register_bypass},
    {"LOW_POWERUP", &device_profile::low_power_up},
    {"LOW_BURIED_POWER", &device_profile::low_buried_power_up},
    {"SWAPFUSE", &device_profile::power_up_by_s6},
    {"AH_TRST", &device_profile::plain_output_enable},
    {"KVR_OE", &device_profile::enable_pin_active_low},
    {"NO_TRST", &device_profile::ignores_trst},
    {"SWITCH_OE", &device_profile::switched_enable},
    {"XOR_COMPL", &device_profile::complemented_pins},
    {"REGOUT_IO", &device_profile::registered_io},
    {"DUAL_FEEDBACK", &device_profile::dual_feedback},
    {"TWIN_FEEDBACK", &device_profile::twin_feedback},
    {"OBSMUX", &device_profile::observation_muxes},
    {"PTCLOCKS", &device_profile::product_term_clocks},
    {"K_VECTORS", &device_profile::inverted_pulses},
    {"UD_VECTOR", &device_profile::edge_vectors},
    {"TEST_VECTOR", &device_profile::test_vectors},
    {"BURIED_VECTOR", &device_profile::buried_preload_vectors},
    {"SWP", &device_profile::preload_ends_vectors},
    {"PRQ", &device_profile::preload_inverted},
    {"XOR_PRLD", &device_profile::preload_xor},
    {"MODEL1_PRLD", &device_profile::preload_model_1},
    {"MODEL2_PRLD", &device_profile::preload_model_2},
    {"MODEL3_PRLD", &device_profile::preload_model_3},
};

// Only the presence of a matching word counts here; whatever follows the name is ignored. "10$"
// does not set off the condition "1$", since its second character differs.
constexpr named_field<rule_words, bool> rule_switches[] = {
    {"PIN", &rule_words::pin},
    {"EQN", &rule_words::equation},
    {"BUR", &rule_words::buried},
    {"SEARCH", &rule_words::search},
    {"SYNC", &rule_words::sync},
    {"XSYNC", &rule_words::swapped_sync},
    {"AH", &rule_words::active_high},
    {"AL", &rule_words::active_low},
    {"SWAP", &rule_words::swap},
    {"LOAD", &rule_words::load},
    {"HIDDEN", &rule_words::hidden},
    {"INPUT_REG", &rule_words::input_register},
    {"OUTPUT_PIN", &rule_words::output_pin},
    {"LATCH", &rule_words::latch},
    {"GRAYCTR8", &rule_words::gray_counter},
    {"OBSF1", &rule_words::observe_1},
    {"OBSF2", &rule_words::observe_2},
    {"5$", &rule_words::pins_only},
    {"7$", &rule_words::needs_driven_pin},
    {"8$", &rule_words::unless_any_set_or_reset},
    {"10$", &rule_words::shared_control},
};

// The kind is written straight after the mark, as in "1$TRST". "LATCH" is also a switch and a kind
// name, so one such word can fill three fields.
constexpr named_field<rule_words, rule_words::condition> rule_conditions[] = {
    {"1$", &rule_words::unless_target_has},      {"2$", &rule_words::unless_design_has},
    {"3$", &rule_words::if_target_has},          {"4$", &rule_words::if_design_has},
    {"6$", &rule_words::unless_target_also_has}, {"LATCH", &rule_words::unless_latched_target_has},
};

/// In the order in which they are looked for.
constexpr std::pair<std::string_view, node_kind> kind_names[] = {
    {"TRST", node_kind::trst},       {"CLKF", node_kind::clkf},       {"COMB", node_kind::combinatorial},
    {"DEQN", node_kind::d_input},    {"SEQN", node_kind::s_input},    {"REQN", node_kind::r_input},
    {"SETF", node_kind::setf},       {"RSTF", node_kind::rstf},       {"TEQN", node_kind::t_input},
    {"OBSF1", node_kind::observe_1}, {"OBSF2", node_kind::observe_2}, {"PRLD", node_kind::prld},
    {"JEQN", node_kind::j_input},    {"KEQN", node_kind::k_input},    {"LATCH", node_kind::latch_input},
};

/// Hands out the words of a text. A record or set goes on over line ends and '!' comments.
class word_reader {
public:
    // The whole text is kept even when reading starts further on, so that refuse can count lines
    // from the top of the file.
    word_reader(std::string_view text, std::size_t start) : text_(text), lines_(text.substr(start)) {}

    /// Drops what is left of the current line. False at the end of the text.
    bool next_line() {
        const auto line = lines_.next();
        // At the end, the rest becomes an empty view at the end of the text and not a null one,
        // because refuse measures its distance from the start.
        rest_ = line ? line->text : text_.substr(text_.size());
        return line.has_value();
    }

    /// Moves on to the next line of a block that holds something; false at the "END" that closes the block.
    bool next_entry() {
        // END is tested before blanks are skipped, so it closes a block only at the very start of
        // a line. The end of the text closes the block too, without an error.
        while (next_line() && !rest_.starts_with("END"))
            if (!at_line_end())
                return true;
        return false;
    }

    /// Moves on to the line whose first word is `name`.
    bool find_line(std::string_view name) {
        // The search begins with the line after the current one. On success the reader stands just
        // behind the name, ready for the rest of that line.
        while (next_line())
            if (word_on_line() == name)
                return true;
        return false;
    }

    bool take(char mark) {
        if (at_line_end() || rest_.front() != mark)
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    /// Empty at the end of the line.
    std::string_view word_on_line() {
        if (at_line_end())
            return {};
        // The minimum of 1 makes a leading ';' a word of its own: "3 4;" gives "3", "4" and ";". A
        // '!' starts a comment only where a word would begin; inside a word it is kept.
        const auto word = rest_.substr(0, std::max<std::size_t>(rest_.find_first_of(" ;"), 1));
        rest_.remove_prefix(word.size());
        return word;
    }

    /// The words up to the next ';'.
    word_list words() {
        word_list field;
        // An empty word means that the line is used up, so reading goes on in the next one. A ';'
        // straight away gives an empty list, which callers have to expect.
        for (auto word = word_on_line(); word != field_end; word = word_on_line()) {
            if (!word.empty())
                field.push_back(word);
            else if (!next_line())
                refuse("the file ends where a ';' is missing");
        }
        return field;
    }

    std::vector<int> numbers() {
        std::vector<int> field;
        for (const auto word : words()) {
            const auto number = support::parse_number(word);
            // Zero is let through because signal_list takes it as an end mark.
            if (!number || *number < 0 || *number > highest_number)
                refuse("\"" + std::string(word) + "\" is no pin, node or set number");
            field.push_back(*number);
        }
        return field;
    }

    template <typename Failure = bad_attribute_file>
    [[noreturn]] void refuse(const std::string& reason) const {
        // Counts the line ends before the current position, so the line named is the one where
        // reading stopped, which may lie after the start of the entry.
        const auto line = 1 + std::count(text_.data(), rest_.data(), '\n');
        throw Failure("line " + std::to_string(line) + ": " + reason);
    }

private:
    bool at_line_end() {
        // On a line of blanks the search finds nothing and the minimum falls back to the full
        // length, which empties the rest.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
        return rest_.empty() || rest_.front() == '!';
    }

    std::string_view text_;
    files::line_reader lines_;
    std::string_view rest_;
};

/// What follows `name` in the first word that begins with it.
std::optional<std::string_view> after_name(std::span<const std::string_view> words, std::string_view name) {
    // The result separates a missing name (no value) from a name with nothing behind it (an empty
    // view).
    const auto word = std::ranges::find_if(words, [&](std::string_view each) { return each.starts_with(name); });
    return word == words.end() ? std::nullopt : std::optional(word->substr(name.size()));
}

std::optional<node_kind> named_kind(const word_list& words, std::string_view prefix) {
    // The order of the table decides, not that of the words: a set with "DEQN CLKF" gives clkf,
    // because CLKF is looked for first.
    for (const auto& [name, kind] : kind_names)
        if (after_name(words, std::string(prefix).append(name)))
            return kind;
    return std::nullopt;
}

// For "PIN 1$TRST DEQN" the kind is d_input, the pin switch is on, and unless_target_has is given
// with trst. The "1$TRST" word does not affect the kind, since it does not begin with TRST.
rule_words typed_set(const word_list& words) {
    rule_words set{.kind = named_kind(words, {})};
    for (const auto& [name, field] : rule_switches)
        set.*field = after_name(words, name).has_value();
    for (const auto& [name, field] : rule_conditions)
        set.*field = {after_name(words, name).has_value(), named_kind(words, name)};
    return set;
}

/// The number after the name; 0 when no digit follows it, or no property has the name.
int property_value(std::span<const std::string_view> properties, std::string_view name) {
    auto digits = after_name(properties, name).value_or("");
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    digits = digits.substr(0, digits.find_first_not_of("0123456789"));
    // Digits that cannot be parsed become 32768 and so meet the same refusal as a value that is
    // merely too large.
    const auto value = digits.empty() ? 0 : support::parse_number(digits).value_or(highest_number + 1);
    if (value > highest_number)
        throw bad_attribute_file("the value of " + std::string(name) + " is too large");
    return value;
}

// Every field in the two tables is assigned, so a property that is absent leaves 0 or false
// whatever the profile held before.
void apply_properties(const word_list& properties, device_profile& device) {
    device.family = series{property_value(properties, "ZOLT")};
    for (const auto& [name, field] : number_properties)
        device.*field = property_value(properties, name);
    for (const auto& [name, field] : switch_properties)
        device.*field = property_value(properties, name) != 0;

    // Each word is looked at alone, since a search over the whole list would stop at the first
    // match. "CLKF1 CLKF13" thus adds pins 1 and 13, in that order; a value of 0 adds nothing.
    for (const auto& property : properties) {
        if (const int pin = property_value({&property, 1}, "CLKF"))
            device.clock_pins.push_back(pin);
        if (const int pin = property_value({&property, 1}, "JTAG_HIGH"))
            device.jtag_levels.emplace_back(pin, logic::high);
        if (const int pin = property_value({&property, 1}, "JTAG_LOW"))
            device.jtag_levels.emplace_back(pin, logic::low);
    }
}

/// 0 when the index does not have the device.
std::size_t indexed_offset(word_reader& reader, std::string_view part_number) {
    // On a hit the reader is still inside the index, so read_sets can go on to find ATTRIBUTES. On
    // a miss that line may already be consumed, and the caller must not read the sets.
    while (reader.next_line()) {
        const auto name = reader.word_on_line();
        if (name == "ATTRIBUTES")
            break;
        if (name == part_number)
            return support::parse_number<std::size_t>(reader.word_on_line()).value_or(0);
    }
    return 0;
}

using set_table = std::map<int, rule_words>;

set_table read_sets(word_reader& reader) {
    set_table sets;
    if (!reader.find_line("ATTRIBUTES"))
        reader.refuse("the line ATTRIBUTES is missing");
    while (reader.next_entry()) {
        const auto numbers = reader.numbers();
        const auto words = reader.words();
        if (numbers.empty())
            reader.refuse("an attribute set has no number");
        if (words.size() > words_in_a_set)
            reader.refuse<oversized_attribute_set>("too many words in one attribute set");
        // The last number of the field names the set. If a number comes twice, the later set
        // replaces the earlier one.
        sets[numbers.back()] = typed_set(words);
    }
    return sets;
}

std::vector<int> signal_list(word_reader& reader) {
    auto list = reader.numbers();
    // Drops the first 0 and all that follows: "3 7 0 9" leaves 3 and 7. Without a 0 the list stays
    // whole.
    list.erase(std::ranges::find(list, 0), list.end());
    return list;
}

// Reads four fields in a fixed order. In "2 9; 3 4 0; 2 9; 20;" the source is set 2 and the target
// set 9, as one takes the first number and the other the last; the pins are 3 and 4, the node 20.
device_rule read_rule(word_reader& reader, set_table& sets) {
    device_rule rule;
    const auto first = reader.numbers();
    // An empty field stands for set 0. Looking up a number that has no set adds a blank one to the
    // table, which is why the table is not const.
    rule.source = sets[first.empty() ? 0 : first.front()];
    rule.pins = signal_list(reader);
    const auto second = reader.numbers();
    rule.target = sets[second.empty() ? 0 : second.back()];
    rule.nodes = signal_list(reader);
    return rule;
}

device_profile read_section(word_reader& reader, set_table& sets) {
    device_profile device;
    word_list properties;
    while (reader.next_entry()) {
        if (reader.take('#'))
            std::ranges::copy(reader.words(), std::back_inserter(properties));
        else if (!reader.take(';'))
            device.rules.push_back(read_rule(reader, sets));
    }
    // Waits until the block is closed, because the words of all '#' entries form one list in which
    // the first match decides.
    apply_properties(properties, device);
    return device;
}

} // namespace

// Finds the part in the index, reads the shared sets, then reads the part's own section, whose
// rules copy from those sets. A part that is not found gives an empty profile; malformed text
// throws.
device_profile parse_device_profile(std::string_view file_text, std::string_view part_number) {
    word_reader reader(file_text, 0);
    const auto offset = indexed_offset(reader, part_number);
    // The upper bound also keeps the subtraction from the text's size further down from wrapping
    // around.
    if (offset == 0 || offset > file_text.size())
        return {};
    auto sets = read_sets(reader);
    if (offset == search_offset)
        return reader.find_line(part_number) ? read_section(reader, sets) : device_profile{};

    // The offset counts back from the end: 200 in a text of 1000 characters starts at 800. The
    // first word there must be the part number, or the profile stays empty.
    word_reader section(file_text, file_text.size() - offset);
    return section.next_line() && section.word_on_line() == part_number ? read_section(section, sets)
                                                                        : device_profile{};
}

} // namespace zolt::simulator
