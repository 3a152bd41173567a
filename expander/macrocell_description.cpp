// A pin's record names an entry of the type table, whose bits say what the cell has and which numbers follow. Most
// of those numbers are fuse data for other tools, and are only stepped over.

#include "expander/macrocell_description.hpp"

#include "expander/description_reader.hpp"

#include <algorithm>
#include <ostream>

namespace zolt::expander {
namespace {

/// The bits of a type. Their numbers follow in this order, from the highest bit down.
enum type_bit : int {
    selectable_storage = 1 << 13,
    clocked_storage = 1 << 12,
    product_terms = 1 << 10,
    active_high = 1 << 9,
    term_range = 1 << 8,
    programmable_polarity = 1 << 7,
    registered_feedback = 1 << 6,
    plain_register = 1 << 0,
};

/// The bits between `registered_feedback` and `plain_register` announce one number each.
constexpr int single_number_bits[] = {registered_feedback, 1 << 5, 1 << 4, 1 << 3, 1 << 2, 1 << 1};

// The values are the selector numbers as they stand in the description, counted from 0, so
// `by_family` is 5. Reordering them would change how the numbers are read.
enum class storage_selector { short_terms, fixed_a, fixed_b, programmable_a, programmable_b, by_family };
constexpr int storage_selector_mark = -2;

// `read_record` steps over six numbers for the product terms, or over two when a `short_terms`
// selector came before.
constexpr int long_term_numbers = 6;
constexpr int short_term_numbers = 2;

enum class option_form { count_only, two_numbers, pin_table, numbers, pairs, four_lists };

struct option_codes {
    int first;
    int last;
    option_form form;
};

// The ranges include both ends and together cover codes 1 to 26 without a gap. Code 12, for
// example, lies in {11, 13}, so one list is stepped over.
constexpr option_codes options[] = {
    {1, 3, option_form::count_only},   {4, 5, option_form::two_numbers},  {6, 6, option_form::pin_table},
    {7, 7, option_form::count_only},   {8, 9, option_form::numbers},      {10, 10, option_form::count_only},
    {11, 13, option_form::numbers},    {14, 15, option_form::count_only}, {16, 16, option_form::pairs},
    {17, 20, option_form::count_only}, {21, 25, option_form::four_lists}, {26, 26, option_form::numbers},
};

class parser {
public:
    parser(description_reader in, macrocell_format format, std::ostream& console)
        : in_(in), format_(format), console_(console) {}

    // The numbers carry no names, so meaning comes from order alone. The options must be read
    // before the records, because one of them can replace the positions, and each position then
    // takes one record.
    macrocell_description read() {
        macrocell_description described{.pin_count = in_.number()};
        read_header();
        in_.skip_to_data();
        for (int left = in_.count(); left > 0; --left)
            read_option();
        skip_lists(2);
        for (const int position : positions_)
            described.records.push_back(read_record(position));
        return described;
    }

private:
    void read_header() {
        in_.skip(2);
        in_.list(2);
        positions_ = in_.list();
        skip_lists(2);
        // One number in the header decides for all records whether each has an additional number
        // before its storage data.
        has_extra_number_ = in_.number() > 1;
        types_ = in_.list();
        if (format_ == macrocell_format::zeb)
            skip_lists(1);
    }

    void read_option() {
        const int code = in_.number();
        const auto* option = std::ranges::find_if(
            options, [code](const option_codes& codes) { return code >= codes.first && code <= codes.last; });
        // `option` is dereferenced next, so an unknown code must not get past this check.
        in_.require(option != std::end(options));
        switch (option->form) {
        case option_form::count_only: in_.skip(1); break;
        case option_form::two_numbers: in_.skip(2); break;
        // This table takes the place of the positions from the header, and so also sets how many
        // records are read.
        case option_form::pin_table: positions_ = in_.list(); break;
        case option_form::numbers: skip_lists(1); break;
        // At least one pair is read, even when the count is 0.
        case option_form::pairs: in_.entries(std::max(in_.count(), 1), 2); break;
        case option_form::four_lists: skip_lists(4); break;
        }
    }

    // Each bit of the type must step over exactly its own numbers, or every later record is read
    // from the wrong place. Type 9280 is 8192 + 1024 + 64: a mark and a selector follow, then the
    // product terms (two numbers if the selector is 0), then one number for the feedback bit.
    pin_record read_record(int position) {
        in_.skip(1);
        pin_record record{.position = position, .pair_group = in_.number()};
        const int type_number = in_.number();
        // Type numbers count from 1, so type 1 is `types_[0]`.
        in_.require(type_number >= 1 && type_number <= std::ssize(types_));
        const auto has = [type = types_[static_cast<std::size_t>(type_number - 1)]](int bit) {
            return (type & bit) != 0;
        };
        in_.skip(has_extra_number_);

        // The selector is read only when the type has one, and before the product terms, whose
        // length it may change.
        const bool selected = has(selectable_storage) && read_storage_selector();
        record.has_register = selected || has(clocked_storage) || has(plain_register);
        record.active_high = has(active_high);
        record.programmable_polarity = has(programmable_polarity);
        record.registered_feedback = has(registered_feedback);

        // The exchange clears the flag as it is used, so only one record gets the short form. A
        // record without product terms leaves the flag set.
        if (has(product_terms))
            in_.skip(std::exchange(short_terms_, false) ? short_term_numbers : long_term_numbers);
        in_.skip(has(term_range) ? 2 : 0);
        in_.skip(std::ranges::count_if(single_number_bits, has));
        return record;
    }

    /// Whether the selector gives the cell a register.
    bool read_storage_selector() {
        // A wrong mark is only reported. The number after it is still taken as the selector.
        if (in_.number() != storage_selector_mark)
            console_ << "Error is in PDF FFSI Storage Select I.\n";
        switch (storage_selector{in_.number()}) {
        case storage_selector::short_terms: short_terms_ = true; return false;
        case storage_selector::fixed_a:
        case storage_selector::fixed_b: return true;
        case storage_selector::programmable_a:
        case storage_selector::programmable_b: in_.skip(2); return true;
        case storage_selector::by_family:
            // In the ZEB format one more number follows and the cell has no register from this; in
            // the ZOLT format nothing follows and it has one.
            in_.skip(format_ == macrocell_format::zeb);
            return format_ == macrocell_format::zolt;
        }
        // Only a number outside 0 to 5 gets here, and the record is then read on without a
        // register from the selector.
        console_ << "Error is in PDF FFSI Storage Select II.\n";
        return false;
    }

    void skip_lists(int count) {
        for (; count > 0; --count)
            in_.list();
    }

    // All methods draw from this one reader, so the order of their calls is the order of the text.
    description_reader in_;
    macrocell_format format_;
    std::ostream& console_;
    std::vector<int> positions_;
    std::vector<int> types_;
    bool has_extra_number_ = false;
    bool short_terms_ = false; ///< until a record with product terms uses it, which may be a later one
};

} // namespace

// The result points into `records` and is valid only while that vector is unchanged.
const pin_record* macrocell_description::find(int position) const {
    const auto found = std::ranges::find(records.rbegin(), records.rend(), position, &pin_record::position);
    return found == records.rend() ? nullptr : &*found;
}

std::optional<std::pair<int, int>> macrocell_description::pair_of(int position) const {
    const auto* own = find(position);
    if (!own || own->pair_group <= 0)
        return std::nullopt;
    // This search cannot fail, since the position's own record is in the group, so `first + 1` is
    // at most the end. With positions 5 and 20 in group 1, in that order, both give (20, 5); a
    // group with a single record gives nothing.
    const auto first = std::ranges::find(records.rbegin(), records.rend(), own->pair_group, &pin_record::pair_group);
    const auto second = std::ranges::find(first + 1, records.rend(), own->pair_group, &pin_record::pair_group);
    if (second == records.rend())
        return std::nullopt;
    return std::pair(first->position, second->position);
}

macrocell_description read_macrocell_description(std::string_view text, std::string_view part_number,
                                                 macrocell_format format, std::ostream& console) {
    return parser(description_reader(text, part_number), format, console).read();
}

} // namespace zolt::expander
