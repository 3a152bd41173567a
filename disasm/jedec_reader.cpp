#include "disasm/jedec_reader.hpp"

#include "disasm/notes.hpp"
#include "lib/jedec/checksum.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace zolt::disasm {
namespace {

using jedec::skip_separators;
using jedec::take_number;
using msgsys::severity;

bool is_binary_digit(char c) {
    return c == '0' || c == '1';
}

bool is_hex_digit(char c) {
    return jedec::hex_digit_value(c).has_value();
}

bool is_vector_character(char c) {
    return support::is_digit(c) || support::is_one_of(c, "BCDFHKLNPRTUXZ");
}

/// Takes white space and then the run of characters that pass `test` off the front of `text`.
std::string_view take_run(std::string_view& text, bool (*test)(char)) {
    text = skip_separators(text);
    return support::take_while(text, test);
}

std::string without_separators(std::string_view text) {
    std::string kept(text);
    std::erase_if(kept, jedec::is_separator);
    return kept;
}

/// Whether a value may stop here: at the end of its field, or of its line.
bool at_value_end(std::string_view rest) {
    const auto next = std::ranges::find_if_not(rest, support::is_blank);
    return next == rest.end() || *next == '\r' || *next == '\n';
}

/// Each handler takes a field's value and tells whether it was well formed. One that has a more telling message
/// issues that, and answers true.
class field_reader {
public:
    field_reader(const job& run, fuse_map& map)
        : arch_(run.arch()), messages_(run.messages), map_(map), notes_(run, map), given_(arch_.total_fuses()),
          pin_order_(arch_.package.pins) {
        std::iota(pin_order_.begin(), pin_order_.end(), 1);
        map_.fuses = jedec::fuse_image(given_.size());
    }

    void read(const jedec::field& field) {
        letter_ = field.letter();
        if (!dispatch(field) || !field.closed)
            messages_.issue(message::malformed_field, letter_);
    }

    bool has_fuse_list() const { return seen_.contains("L"); }

    /// Gives the default state to the fuses that no field gave, wherever in the file the F field stood.
    void finish() {
        for (std::size_t fuse = 0; fuse < given_.size(); ++fuse)
            if (!given_[fuse])
                map_.fuses.set(fuse, default_state_);
        if ((skipped_fuses_ || position_ < arch_.array_fuses) && !went_back_)
            messages_.issue(message::default_fuses, default_state_ ? 1 : 0);
        if (const auto sum = jedec::checksum_text(jedec::fuse_checksum(map_.fuses)); sum != fuse_checksum_)
            messages_.issue(message::wrong_fuse_checksum, fuse_checksum_, sum);
    }

private:
    bool dispatch(const jedec::field& field) {
        auto value = field.value();
        const auto digits = [&](bool (*test)(char), std::size_t count) {
            return take_run(value, test).size() == count && at_value_end(value);
        };
        switch (field.letter()) {
        case 'A': return access_time(value);
        case 'C': return fuse_checksum(value);
        case 'D': return report(message::repeated_field, letter_);
        case 'E': return extra_fuses(value);
        case 'F': return default_state(value);
        case 'G': return is_repeated("G") || digits(is_binary_digit, 1);
        case 'L': return fuse_list(value);
        case 'N': notes_.read(field.text); return true;
        case 'P': return pin_order(value);
        case 'Q': return count(value);
        case 'R': return digits(is_hex_digit, 8);
        case 'S': return signature_vector(value);
        case 'T': return take_number(value) && at_value_end(value);
        case 'U': return signature(value);
        case 'V': return vector(value);
        case 'X': return digits(is_binary_digit, 1);
        default: return report(message::unknown_field, letter_);
        }
    }

    template <typename... Values>
    bool report(support::message_for<Values...> id, const Values&... values) {
        messages_.issue(id, values...);
        return true;
    }

    bool is_repeated(const std::string& kind) {
        return !seen_.insert(kind).second && report(message::repeated_field, letter_);
    }

    bool access_time(std::string_view value) {
        take_run(value, support::is_letter);
        return take_number(value) ? at_value_end(value) : report(message::bad_access_time, letter_);
    }

    bool fuse_checksum(std::string_view value) {
        const auto digits = take_run(value, is_hex_digit);
        if (digits.size() != jedec::checksum_digits || !at_value_end(value))
            return false;
        if (!is_repeated("C"))
            fuse_checksum_ = digits;
        return true;
    }

    bool default_state(std::string_view value) {
        if (is_repeated("F"))
            return true;
        const auto digit = take_run(value, is_binary_digit);
        default_state_ = digit == "1";
        return digit.size() == 1 && at_value_end(value);
    }

    bool count(std::string_view value) {
        if (value.empty() || !support::is_one_of(value.front(), "FPV"))
            return report(message::unknown_field, letter_);
        const char which = value.front();
        if (is_repeated(letter_ + which))
            return true;
        value.remove_prefix(1);
        const auto number = take_number(value);
        if (!number)
            return false;
        if (which == 'F' && *number != arch_.total_fuses() && *number != arch_.array_fuses)
            messages_.issue(message::wrong_fuse_count, *number, arch_.total_fuses(), name_of(arch_.id));
        if (which == 'P' && *number != arch_.package.pins)
            messages_.fatal(message::wrong_pin_count, *number, arch_.package.pins, name_of(arch_.id));
        if (which == 'V')
            map_.announced_vectors = number;
        return at_value_end(value);
    }

    void set_fuse(long fuse, bool value) {
        map_.fuses.set(fuse, value);
        given_[fuse] = true;
    }

    void report_stray_character(char c) {
        if (!jedec::is_separator(c))
            messages_.issue(message::bad_fuse_character, static_cast<unsigned char>(c));
    }

    bool fuse_list(std::string_view value) {
        seen_.insert("L");
        const auto start = take_number(value);
        if (!start)
            return false;
        if (*start >= arch_.array_fuses) {
            messages_.issue_as(severity::warning, message::fuse_out_of_range, *start);
            return true;
        }
        skipped_fuses_ = skipped_fuses_ || *start > position_;
        went_back_ = went_back_ || *start < position_;
        position_ = *start;
        for (const char c : value) {
            if (is_binary_digit(c))
                next_array_fuse(c == '1');
            else
                report_stray_character(c);
        }
        return true;
    }

    void next_array_fuse(bool value) {
        if (position_ < arch_.array_fuses)
            set_fuse(position_, value);
        else
            messages_.issue_as(severity::error, message::fuse_out_of_range, position_);
        if (position_ >= arch_.total_fuses())
            messages_.issue(message::fuse_out_of_range, position_);
        ++position_;
    }

    bool extra_fuses(std::string_view value) {
        value = skip_separators(value);
        const bool hexadecimal = support::starts_with_nocase(value, "H");
        const int width = hexadecimal ? 4 : 1;
        std::vector<bool> bits(arch_.extra_fuses()); // the value is aligned at its last bit
        for (const char c : value.substr(hexadecimal ? 1 : 0)) {
            if (const auto digit = jedec::hex_digit_value(c); digit && *digit < 1U << width)
                for (int bit = width - 1; bit >= 0; --bit)
                    bits.push_back((*digit >> bit & 1) != 0);
            else
                report_stray_character(c);
        }
        for (int i = 1; i <= arch_.extra_fuses(); ++i)
            set_fuse(arch_.total_fuses() - i, bits[bits.size() - i]);
        return true;
    }

    bool signature(std::string_view value) {
        value = skip_separators(value);
        if (value.empty() || arch_.usercode_bits == 0)
            return true;
        if (value.starts_with('A')) {
            map_.signature = {user_code::form::text, signature_text(value.substr(1))};
            return true;
        }
        const bool hexadecimal = value.starts_with('H');
        map_.signature = {hexadecimal ? user_code::form::hexadecimal : user_code::form::binary,
                          without_separators(value.substr(hexadecimal ? 1 : 0))};
        return std::ranges::all_of(map_.signature.characters, hexadecimal ? is_hex_digit : is_binary_digit);
    }

    /// Blanks in front belong to the code only as far as it needs them for its four characters.
    static std::string signature_text(std::string_view value) {
        constexpr std::size_t full_length = 4;
        std::string text(value);
        std::erase(text, '\r');
        std::ranges::replace(text, '\n', ' ');
        const auto spare = text.size() - std::min(text.size(), full_length);
        return text.erase(0, std::min(spare, text.find_first_not_of(" \t")));
    }

    bool signature_vector(std::string_view value) const {
        const auto digits = without_separators(value);
        return std::ssize(digits) == arch_.package.pins && std::ranges::all_of(digits, is_binary_digit);
    }

    /// Pins that the list leaves out follow it in ascending order.
    bool pin_order(std::string_view value) {
        std::ranges::sort(pin_order_);
        auto unlisted = pin_order_.begin();
        while (const auto pin = take_number(value)) {
            const auto found = std::find(unlisted, pin_order_.end(), *pin);
            if (found == pin_order_.end())
                return false;
            std::rotate(unlisted++, found, found + 1);
        }
        return skip_separators(value).empty();
    }

    bool vector(std::string_view value) {
        const auto number = take_run(value, support::is_digit);
        test_vector vector{letter_ + std::string(number), std::string(take_run(value, is_vector_character))};
        const std::size_t first_value = vector.is_for_registers() ? 2 : 0;
        for (std::size_t i = first_value; i < vector.data.size(); ++i)
            if (support::is_digit(vector.data[i]) && !is_binary_digit(vector.data[i]))
                messages_.issue(message::super_voltage);
        if (const auto rest = skip_separators(value); !rest.empty())
            return is_vector_character(rest.front()) ? report(message::split_vector, vector.data.size())
                                                     : report(message::bad_vector_character, rest.substr(0, 1));
        if (std::ssize(vector.data) != arch_.package.pins)
            return report(message::wrong_vector_length, vector.data.size(), arch_.package.pins);
        if (!vector.is_for_registers()) {
            vector.by_pin = vector.data;
            for (std::size_t i = 0; i < pin_order_.size(); ++i)
                vector.by_pin[pin_order_[i] - 1] = vector.data[i];
        }
        map_.vectors.push_back(std::move(vector));
        return !number.empty();
    }

    const device::architecture& arch_;
    msgsys::MsgSys& messages_;
    fuse_map& map_;
    note_reader notes_;
    std::vector<bool> given_;
    std::vector<int> pin_order_;
    std::set<std::string> seen_;
    std::string letter_;
    std::string fuse_checksum_ = "not found";
    long position_ = 0;
    bool default_state_ = false;
    bool skipped_fuses_ = false;
    bool went_back_ = false; // the lists are then out of order, and a gap between two of them means nothing
};

} // namespace

device::part detect_device(const jedec::transmission& file, const options& chosen, msgsys::MsgSys& messages) {
    constexpr std::size_t name_length = 7;
    if (!file.design.closed && !file.has_etx)
        messages.fatal(message::field_cut_short, chosen.input);
    // Only the first mention counts, so a map that names its maker before its device needs -dev.
    const auto text = support::to_upper(file.design.text);
    const auto at = text.find(device::family_name);
    if (at == std::string::npos)
        messages.fatal(message::no_device_in_map);
    constexpr std::string_view name_ends{"\0\t\n\r ", 5};
    const auto name = text.substr(at, text.find_first_of(name_ends, at) - at).substr(0, name_length);
    const auto* member = device::member_named(name);
    if (!member)
        messages.fatal(message::no_device_in_map);
    messages.issue(message::device_from_map, name_of(member->id));
    return member->id;
}

file_ending ending_of(const jedec::transmission& file) {
    const auto after_etx = skip_separators({file.body.end(), file.trailer.end()});
    const auto start = after_etx.substr(0, jedec::checksum_digits);
    const auto checksum = start.substr(0, std::ranges::find_if(start, jedec::is_separator) - start.begin());
    return {checksum, after_etx.substr(checksum.size())};
}

fuse_map read_jedec(const jedec::transmission& file, const job& run, std::ostream& console) {
    auto& messages = run.messages;
    if (!file.has_etx)
        messages.fatal(message::no_etx, run.options.input);
    if (!file.design.closed)
        messages.fatal(message::no_fuse_data);

    fuse_map map;
    read_header(file.header, file.design.text, map);
    field_reader fields(run, map);
    bool past_fuses = false;
    for (const auto& field : file.fields) {
        const bool holds_fuses = support::is_one_of(field.letter(), "LUE");
        if (fields.has_fuse_list() && !holds_fuses && !std::exchange(past_fuses, true))
            console << '\n';
        fields.read(field);
    }

    const auto given_sum = ending_of(file).checksum;
    if (given_sum.empty())
        messages.fatal(message::file_cut_short, run.options.input);
    if (file.checksum.size() != jedec::checksum_digits)
        messages.issue(message::malformed_transmission_checksum);
    if (!fields.has_fuse_list())
        messages.fatal(message::no_fuse_data);
    fields.finish();
    if (const auto sum = jedec::checksum_text(jedec::transmission_checksum(file.body)); sum != given_sum)
        messages.issue(message::wrong_transmission_checksum, given_sum, sum);
    return map;
}

} // namespace zolt::disasm
