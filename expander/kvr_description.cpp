// Each pin and macrocell names a flag word, whose bits say what it has and which numbers follow. Those numbers and the
// tables behind the macrocells are fuse data for other tools. They are still read to the end mark, because only that
// shows that the reading kept in step with the file.

#include "expander/kvr_description.hpp"

#include "expander/description_reader.hpp"

#include <algorithm>
#include <map>
#include <ostream>
#include <span>

namespace zolt::expander {
namespace {

// The values are the numbers with which the file introduces an option, so the order of the names
// matters.
enum class option { pins = 1, macrocells, default_branch_signals, auxiliary_inputs, node_count, pairs };

// The lowest bits of a flag word hold the kind of cell, which is never 0.
constexpr int kind_mask = 7;
constexpr int kind_without_register = 1;

// Two bits above the kind select the entry. A flag word of 18 has kind 18 & 7 = 2 and type 18 >> 3
// & 3 = 2, which is register_type::t. The mask keeps the index within the four entries.
constexpr int type_shift = 3;
constexpr int type_mask = 3;
constexpr register_type register_types[] = {register_type::d, register_type::rs, register_type::t, register_type::jk};

constexpr int feedback_bit = 1 << 8;
constexpr int selector_bit = 1 << 13;
constexpr int three_selectors_bit = 1 << 14;
constexpr int closing_number_bit = 1 << 15;

// If the bit is set in a flag word, that many numbers follow in the record.
struct announcement {
    int bit;
    int numbers;
};

constexpr announcement pin_numbers[] = {{1 << 10, 2}, {1 << 11, 1}, {closing_number_bit, 1}};
// The closing number is missing here, unlike in the table for pins, because in a macrocell's
// record it comes after the selectors.
constexpr announcement macrocell_numbers[] = {{1 << 9, 1}, {1 << 10, 2}, {1 << 11, 1}, {1 << 12, 2}};

constexpr int last_group_kind = 3; // has one number more than the others
constexpr int closing_record_numbers = 9;

constexpr int end_of_list = -1;
constexpr int end_of_sections = -9;
constexpr int first_block_key = 900;
constexpr int last_block_key = 999;
constexpr int assignment_keys[] = {1200, 1210, 1220, 1230, 1240, 1250, 1260, 1270, 1280};

// Goes through the text once, from front to back. Nothing in the file is looked up by place, so
// each step must use up exactly its own numbers or all later ones are misread.
class parser {
public:
    parser(description_reader in, std::ostream& console) : in_(in), console_(console) {}

    // Can be called only on a temporary, since it moves the result out and leaves the reader at
    // the end.
    kvr_description read() && {
        read_header();
        in_.skip_to_data();
        // The options must be read before the records: they can replace the lists of the header,
        // and the number of pin and macrocell records depends on those lists.
        for (int left = in_.count(); left > 0; --left)
            read_option();
        for (auto left = pins_.size(); left > 0; --left)
            read_pin();
        for (const int position : macrocells_)
            described_.macrocells.push_back(read_macrocell(position));
        skip_registers();
        skip_groups();
        const auto blocks = read_blocks();
        in_.skip(closing_record_numbers);
        skip_sections(blocks);
        return std::move(described_);
    }

private:
    /// These lists hold an entry even when their count is 0.
    std::vector<int> filled_list(int width) { return in_.entries(std::max(in_.count(), 1), width); }

    void read_header() {
        described_.pin_count = in_.number();
        in_.skip(1);
        described_.node_count = in_.number();
        pins_ = filled_list(2);
        macrocells_ = filled_list(2);
        // These lists are not used, but must be read to reach the ones after them.
        for (int unused = 0; unused < 3; ++unused)
            in_.list();
        described_.auxiliary_inputs = in_.list();
        in_.list(2);
        described_.default_branch_signals = filled_list(3);
        flag_words_ = in_.list();
    }

    // An option replaces what the header gave. A number outside the enumeration is a valid value
    // for the type and ends in the default case, which rejects the file, since the length of such
    // an option is unknown.
    void read_option() {
        switch (option{in_.number()}) {
        case option::pins: pins_ = filled_list(2); break;
        case option::macrocells: macrocells_ = filled_list(2); break;
        case option::default_branch_signals: described_.default_branch_signals = filled_list(3); break;
        case option::auxiliary_inputs: described_.auxiliary_inputs = in_.list(); break;
        case option::node_count: described_.node_count = in_.number(); break;
        case option::pairs: in_.list(2); break;
        default: in_.require(false);
        }
    }

    // The numbers in the file count from 1: number 1 picks element 0, while 0 or a number above
    // the size is rejected before the access.
    int flag_word() {
        const int number = in_.number();
        in_.require(number >= 1 && number <= std::ssize(flag_words_));
        return flag_words_[static_cast<std::size_t>(number - 1)];
    }

    void skip_announced(int flags, std::span<const announcement> announcements) {
        for (const auto& announced : announcements)
            if (flags & announced.bit)
                in_.skip(announced.numbers);
    }

    void read_pin() {
        const int flags = flag_word();
        // The word goes out before the requirement below, which fails for the same fault.
        if ((flags & kind_mask) == 0)
            console_ << "illegal hex value \n";
        in_.require((flags & kind_mask) != 0);
        skip_announced(flags, pin_numbers);
    }

    kvr_macrocell read_macrocell(int position) {
        const int flags = flag_word();
        in_.require((flags & kind_mask) != 0);
        kvr_macrocell cell{.position = position,
                           .type = register_types[flags >> type_shift & type_mask],
                           .offers_register = (flags & kind_mask) != kind_without_register};
        in_.skip(1);
        // Only with this bit do the two numbers follow. Without it the cell has no feedback and
        // its alternate position stays 0.
        if (flags & feedback_bit) {
            cell.has_feedback = in_.number() != 0;
            cell.alternate_position = in_.number();
        }
        skip_announced(flags, macrocell_numbers);
        // There are 0, 1, 3 or 4 selectors, depending on the two bits. Each is a number followed
        // by one more, except that -1 stands alone. The comparison is used as the count to skip, 0
        // or 1.
        for (int left = (flags & selector_bit ? 1 : 0) + (flags & three_selectors_bit ? 3 : 0); left > 0; --left)
            in_.skip(in_.number() != end_of_list);
        in_.skip((flags & closing_number_bit) != 0);
        return cell;
    }

    // The records carry no length of their own, so their layout is spelled out here, with a word
    // among the numbers.
    void skip_registers() {
        for (int left = in_.count(); left > 0; --left) {
            in_.skip(1);
            in_.word();
            in_.skip(2);
            in_.list(2);
            in_.list(2);
            in_.list();
            in_.skip(3);
        }
    }

    void skip_groups() {
        for (int left = in_.count(); left > 0; --left) {
            in_.skip(1);
            const int kind = in_.number();
            // A kind out of range is refused, as it would leave the length of the record in doubt.
            in_.require(kind >= 0 && kind <= last_group_kind);
            in_.skip(kind == last_group_kind);
            in_.list();
            in_.list();
        }
    }

    /// By key: how many further values each group of the block's section has.
    std::map<int, int> read_blocks() {
        std::map<int, int> blocks;
        for (int left = in_.count(); left > 0; --left) {
            in_.skip(1);
            const int key = in_.number();
            // If a key comes twice, the first count is kept. The second is still read, because the
            // argument is evaluated either way.
            blocks.emplace(key, in_.count());
        }
        return blocks;
    }

    void skip_sections(const std::map<int, int>& blocks) {
        // A section starts with its key, and -9 in the place of a key ends them all.
        for (int key = in_.number(); key != end_of_sections; key = in_.number()) {
            const bool names_block = key >= first_block_key && key <= last_block_key;
            in_.require(names_block || std::ranges::count(assignment_keys, key) != 0);
            // A block that was not announced has no groups here, so the next number is already
            // another key. This also ensures that at() below finds its key.
            if (names_block && !blocks.contains(key))
                continue;
            // A -1 ends the list only where a group would begin. With 3 further values, a block's
            // group takes 1 + 1 + 3 = 5 numbers, while a group under an assignment key takes 2.
            while (in_.number() != end_of_list) {
                in_.skip(1);
                in_.skip(names_block ? blocks.at(key) : 0);
            }
        }
    }

    description_reader in_;
    std::ostream& console_;
    kvr_description described_;
    // Only the length of this list is used, as the number of pin records to read.
    std::vector<int> pins_;
    std::vector<int> macrocells_;
    std::vector<int> flag_words_;
};

} // namespace

kvr_description read_kvr_description(std::string_view text, std::string_view part_number, std::ostream& console) {
    return parser(description_reader(text, part_number), console).read();
}

} // namespace zolt::expander
