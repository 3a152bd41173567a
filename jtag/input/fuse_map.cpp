#include "jtag/input/fuse_map.hpp"

#include "lib/jedec/checksum.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace zolt::jtag {
namespace {

using support::format;

/// How the digits of an E or U field are written. The value is the number of bits in each.
enum class encoding { binary = 1, hexadecimal = 4, ascii = 8 };

/// Looks for a word that begins like the part's own name, up to its first digit, and yet is another.
void check_device_name(const jedec_file& file) {
    const auto& device = file.type().jdf_device;
    if (device.empty())
        return;
    const auto family = device.substr(0, std::min(device.find_first_of("0123456789"), device.size() - 1) + 1);

    auto words = support::to_lower(file.contents().design.text);
    std::ranges::replace_if(
        words, [](char c) { return !support::is_name_character(c); }, ' ');
    for (const auto word : support::split_words(words)) {
        if (!word.starts_with(family))
            continue;
        if (word != device)
            file.out().warn(format("Device (%s) in JEDEC map does not match\n\tspecified JTAG device (%s)\n",
                                   std::string(word).c_str(), device.c_str()));
        return;
    }
}

/// The fuses of a map as zoltjed reads them too: each is given by the last field that names it, and the F field gives
/// the state of those that none names, wherever it stands in the map.
class fuse_reader {
public:
    explicit fuse_reader(const jedec_file& file)
        : file_(file), fuses_(file.type().geometry.fuse_map_size), given_(fuses_.size()) {}

    void read(const jedec::field& field) {
        switch (field.letter()) {
        case 'C': read_checksum(field); break;
        case 'E':
        case 'U': read_named_field(field); break;
        case 'F': read_default(field); break;
        case 'L': read_list(field); break;
        case 'P': file_.read_pin_sequence(field); break;
        case 'Q': file_.check_count(field); break;
        case 'X': file_.read_level(field); break;
        default: break;
        }
    }

    /// The fuses that no field gave take the default state.
    void finish() {
        if (!default_state_)
            return;
        for (std::size_t fuse = 0; fuse < fuses_.size(); ++fuse)
            if (!given_[fuse])
                fuses_.set(fuse, true);
    }

    void check_checksum(debug_bits debug) const {
        auto& out = file_.out();
        const auto computed = fuse_checksum(file_.type(), fuses_);
        const auto given = support::to_upper(checksum_.value_or("")); // a map may write its digits in lower case
        if (debug.has(debug::status)) {
            out.detail(format("=Checksum C%s*%c", computed.c_str(), jedec::etx), framing::continues);
        } else if (computed != given && given == "0000") {
            out.say("Warning: Fuse checksum computation turned off", framing::stands);
        } else if (computed != given) {
            const auto sums = format("Fuse checksums do not match\n\t=> Computed (%s)\t=> In JEDEC file (%s)\n",
                                     computed.c_str(), checksum_ ? checksum_->c_str() : "none");
            // Nothing vouches for the fuses of a map without a C field, and they are taken with a warning. A map whose
            // own checksum disowns its fuses has lost some on the way (a field that this reader passes over, such as
            // a lower-case l, loses its fuses without a word), and they must not go into a chip.
            if (!checksum_)
                out.warn(sums);
            else
                throw fatal_error(sums);
        }
    }

    const jedec::fuse_image& fuses() const { return fuses_; }
    bool has_lists() const { return list_count_ > 0; }

private:
    void set(std::size_t fuse, bool value) {
        fuses_.set(fuse, value);
        given_.set(fuse, true);
    }

    void read_default(const jedec::field& field) {
        if (!field.closed)
            file_.reject("F field must end with '*'", field.text);
        if (std::exchange(has_default_, true))
            file_.reject("Specify F field only once", field.value());
        default_state_ = file_.read_level(field);
    }

    /// The checksum vouches for the fuses only if there is exactly one, and it is a number: zoltjed checks the first C
    /// field and refuses one that is not four hexadecimal digits, so what one reader calls the map's checksum must
    /// not be what the other passes over.
    void read_checksum(const jedec::field& field) {
        if (!field.closed)
            file_.reject("C field must end with '*'", field.text);
        if (checksum_)
            file_.reject("Specify C field only once", field.text);
        const auto digits = support::trim(field.value());
        if (digits.size() != jedec::checksum_digits ||
            !std::ranges::all_of(digits, [](char c) { return jedec::hex_digit_value(c).has_value(); }))
            file_.reject("C field must have four hexadecimal digits", field.text);
        checksum_ = std::string(digits);
    }

    /// The L fields hold the fuses that QF counts. Those behind them belong to the E and U fields, which come after
    /// the L fields in a map and would silently undo an L field that reached into them, or be undone by one that
    /// follows.
    void read_list(const jedec::field& field) {
        constexpr int lists_per_report = 100;
        auto rest = field.value();
        const long address = file_.take_number(rest);
        if (jedec::skip_separators(rest).empty())
            file_.reject("Number extraction err", field.text);
        if (++list_count_ % lists_per_report == 0)
            file_.out().detail(format("Fuse Location [%10ld]", address), framing::counter);

        std::vector<bool> values;
        for (; !(rest = jedec::skip_separators(rest)).empty(); rest.remove_prefix(1)) {
            if (rest.front() != '0' && rest.front() != '1')
                file_.reject("Looking for '*'", rest);
            values.push_back(rest.front() == '1');
        }
        if (!field.closed)
            file_.reject("Looking for '*'", rest);
        check_list_range(field, address, std::ssize(values));
        for (std::size_t bit = 0; bit < values.size(); ++bit)
            set(static_cast<std::size_t>(address) + bit, values[bit]);
    }

    void check_list_range(const jedec::field& field, long address, long count) const {
        const auto& type = file_.type();
        const long fuses = std::min(type.jedec_fuse_count, type.geometry.fuse_map_size);
        if (address < fuses && count <= fuses - address)
            return;
        const auto reach = address < fuses ? format(" runs to fuse %ld", address + count - 1) : std::string();
        file_.reject(
            format("Exceeded fuse array size: an L field at fuse %ld%s, where the %s has fuses 0 to %ld (QF%ld)",
                   address, reach.c_str(), type.jdf_device.c_str(), fuses - 1, type.jedec_fuse_count),
            field.text);
    }

    /// The value is a number that ends at the field's highest fuse: a short one is filled up with 0s, a long one loses
    /// its first bits.
    void read_named_field(const jedec::field& field) {
        const auto* place = file_.type().field(field.letter());
        if (!place) {
            file_.out().warn(format("Part does not support '%c' field", field.letter()));
            return;
        }
        auto digits = field.value();
        // A U field without a value gives no user code, as zoltjed reads it: its fuses keep the default state.
        if (field.letter() == fuse_field::usercode_letter && support::trim(digits).empty() && field.closed)
            return;
        const auto how = take_encoding(field.letter(), digits);
        auto value = reversed(decode(field.letter(), digits, how));
        if (!field.closed)
            throw fatal_error("Field must end with '*'");
        value.resize(place->bit_count);
        for (int bit = 0; bit < place->bit_count; ++bit)
            set(place->lowest_fuse() + place->bit_count - 1 - bit, value[bit]);
    }

    encoding take_encoding(char letter, std::string_view& digits) const {
        if (digits.empty() || digits.front() == '0' || digits.front() == '1')
            return encoding::binary;
        // An E field may give its qualifier in either case, a U field only in upper case, as zoltjed reads them: a
        // user code that one of them refuses must not go into a chip by the other.
        const bool is_usercode = letter == fuse_field::usercode_letter;
        const char qualifier = is_usercode ? digits.front() : support::to_upper(digits.front());
        if (qualifier == 'A' && !is_usercode)
            file_.reject("Invalid qualifier for E field", digits);
        if (qualifier != 'A' && qualifier != 'H')
            file_.reject("Invalid JEDEC field qualifier", digits);
        digits.remove_prefix(1);
        return qualifier == 'A' ? encoding::ascii : encoding::hexadecimal;
    }

    /// Most significant bit first. A text that runs over a line end has a blank there, as zoltjed reads it.
    static bits decode(char letter, std::string_view digits, encoding how) {
        bits value;
        for (char c : digits) {
            if (c == '\r' || (c == '\n' && how != encoding::ascii) || (c == ' ' && how != encoding::ascii))
                continue;
            if (c == '\n')
                c = ' ';
            const auto digit = bits_of(digit_value(letter, c, how), static_cast<std::size_t>(how));
            value.insert(value.end(), digit.rbegin(), digit.rend());
        }
        return value;
    }

    static unsigned digit_value(char letter, char c, encoding how) {
        const unsigned code = static_cast<unsigned char>(c);
        if (code < ' ')
            throw fatal_error(format("%c field has control characters", letter));
        if (how == encoding::ascii)
            return code;
        const auto value = jedec::hex_digit_value(c);
        if (!value || (how == encoding::binary && *value > 1))
            throw fatal_error(
                format("%c field must have only %s values", letter, how == encoding::binary ? "binary" : "hex"));
        return *value;
    }

    const jedec_file& file_;
    jedec::fuse_image fuses_;
    jedec::fuse_image given_;
    std::optional<std::string> checksum_;
    bool has_default_ = false;
    bool default_state_ = false;
    long list_count_ = 0;
};

} // namespace

jedec::fuse_image read_fuse_map(const jedec_file& file, debug_bits debug) {
    file.out().detail(format("Reading JEDEC map [%s]", file.name().c_str()), framing::overwrites);
    check_device_name(file);
    fuse_reader reader(file);
    for (const auto& field : file.contents().fields)
        reader.read(field);
    // A map that gives no fuse at all holds no design, whatever its default says. Without a C field nothing else
    // would tell it from one whose fuse lists were lost.
    if (!reader.has_lists())
        throw fatal_error(format("Invalid JEDEC map: [%s] has no fuse list (L field)", file.name().c_str()));
    reader.finish();
    reader.check_checksum(debug);
    return reader.fuses();
}

std::string fuse_checksum(const part_type& type, const jedec::fuse_image& fuses) {
    bits summed;
    const auto add = [&](long first, long count) {
        for (long fuse = first; fuse < first + count; ++fuse)
            summed.push_back(fuses[fuse]);
    };
    add(0, type.jedec_fuse_count);
    for (const auto& field : type.geometry.fields)
        if (field.letter != fuse_field::no_letter && field.in_checksum)
            add(field.lowest_fuse(), field.bit_count);

    jedec::fuse_image image(summed.size());
    for (std::size_t fuse = 0; fuse < summed.size(); ++fuse)
        image.set(fuse, summed[fuse]);
    return jedec::checksum_text(jedec::fuse_checksum(image));
}

} // namespace zolt::jtag
