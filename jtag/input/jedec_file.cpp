#include "jtag/input/jedec_file.hpp"

#include "lib/support/text.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace zolt::jtag {

using support::format;

namespace {

bool is_fuse_list(std::string_view text) {
    if (!text.starts_with('L'))
        return false;
    text.remove_prefix(1);
    return jedec::take_number(text) &&
           std::ranges::all_of(text, [](char c) { return c == '0' || c == '1' || jedec::is_separator(c); });
}

bool is_binary(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return c == '0' || c == '1'; }) &&
           std::ranges::all_of(text, [](char c) { return c == '0' || c == '1' || jedec::is_separator(c); });
}

bool is_hexadecimal(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return jedec::hex_digit_value(c).has_value(); }) &&
           std::ranges::all_of(text, [](char c) { return jedec::hex_digit_value(c) || jedec::is_separator(c); });
}

/// An E or U field: binary digits, or after H hexadecimal ones.
bool is_bit_field(std::string_view text, char letter) {
    if (!text.starts_with(letter))
        return false;
    text.remove_prefix(1);
    return is_binary(text) || (text.starts_with('H') && is_hexadecimal(text.substr(1)));
}

bool is_default_state(std::string_view text) {
    text = support::trim(text);
    return text == "F0" || text == "F1";
}

bool is_checksum(std::string_view text) {
    const auto digits = support::trim(text.substr(std::min<std::size_t>(1, text.size())));
    return text.starts_with('C') && !digits.empty() &&
           std::ranges::all_of(digits, [](char c) { return jedec::hex_digit_value(c).has_value(); });
}

/// ETX ends the fields of a map: zoltjed reads none after it, and passes what follows its transmission checksum on as
/// it stands. A fuse list or a C field there is lost to both, and a map without it must not go into a chip as if it
/// were whole; nor must one whose default state, extra fuses or user code stand there. Gives the first such field, and
/// what it is.
std::optional<std::pair<std::string_view, const char*>> field_after_etx(const jedec::transmission& map) {
    const auto* etx_end = map.body.data() + map.body.size();
    std::string_view rest(etx_end, static_cast<std::size_t>(map.trailer.data() + map.trailer.size() - etx_end));
    // The transmission checksum, when its digits stand alone.
    const auto digits = map.checksum.size();
    if (const auto after = jedec::skip_separators(rest);
        digits > 0 && (after.size() == digits || jedec::is_separator(after[digits])))
        rest = after.substr(digits);

    while (!(rest = jedec::skip_separators(rest)).empty()) {
        const auto end = rest.find(jedec::field_end);
        const auto text = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (is_fuse_list(text))
            return std::pair(text, "a fuse list (L field)");
        if (end == std::string_view::npos)
            continue;
        if (is_checksum(text))
            return std::pair(text, "a C field");
        if (is_default_state(text))
            return std::pair(text, "an F field");
        if (is_bit_field(text, 'E'))
            return std::pair(text, "an E field");
        if (is_bit_field(text, 'U'))
            return std::pair(text, "a U field");
    }
    return std::nullopt;
}

/// The line of the file in which `place` stands, counted from 1.
std::size_t line_of(std::string_view text, std::string_view place) {
    return static_cast<std::size_t>(std::count(text.data(), place.data(), '\n')) + 1;
}

} // namespace

jedec_file::jedec_file(std::string name, std::string_view text, const part_type& type, console& out)
    : name_(std::move(name)), text_(text), type_(type), out_(out) {
    auto scanned = jedec::scan(text);
    if (!scanned)
        throw fatal_error("Invalid JEDEC map").after(severity::note, "No STX");
    if (!scanned->design.closed)
        throw fatal_error("Invalid JEDEC map")
            .after(severity::note, format("Missing '*' in JEDEC file [%s]", name_.c_str()));
    // A download or a copy that stopped early leaves a map that reads well as far as it goes: the fuses that it lost
    // would take the default, and the test vectors would be fewer.
    if (!scanned->has_etx)
        throw fatal_error(format("Invalid JEDEC map: [%s] ends before ETX, so its end is missing", name_.c_str()))
            .after(severity::note, "No ETX");
    if (const auto late = field_after_etx(*scanned)) {
        const auto& [field, what] = *late;
        constexpr std::size_t shown = 20;
        const auto etx = scanned->body.substr(scanned->body.size() - 1);
        throw fatal_error(
            format("Invalid JEDEC map: [%s] has %s after ETX, which ends the fields of a map", name_.c_str(), what))
            .after(severity::note,
                   format("ETX in line %zu, and in line %zu after it [%s]", line_of(text, etx), line_of(text, field),
                          std::string(field.substr(0, std::min(shown, field.find_first_of("\r\n")))).c_str()));
    }
    contents_ = std::move(*scanned);
}

void jedec_file::reject(const std::string& complaint, std::string_view place) const {
    constexpr std::size_t shown = 100;
    out_.note(complaint);
    out_.show(format("\n[Next %zu characters in the file]\n", shown));
    out_.show(text_.substr(static_cast<std::size_t>(place.data() - text_.data()), shown));
    throw fatal_error("Invalid data");
}

long jedec_file::take_number(std::string_view& text) const {
    const auto number = jedec::take_number(text);
    if (!number)
        reject("Number extraction err", text);
    return *number;
}

bool jedec_file::read_level(const jedec::field& field) const {
    const auto digit = support::trim(field.value());
    if (digit != "0" && digit != "1")
        reject("F0/1 only", field.value());
    return digit == "1";
}

void jedec_file::check_count(const jedec::field& field) const {
    const auto check = [&](const char* what, long expected) {
        auto digits = field.value().substr(1);
        if (const long given = take_number(digits); given != expected)
            out_.warn(format("Incorrect %s count:\n\t(%ld) Device [%s]\n\t(%ld) JEDEC file [%s]\n", what, expected,
                             type_.jdf_device.c_str(), given, name_.c_str()));
    };
    switch (const char which = field.value().empty() ? jedec::field_end : field.value().front()) {
    case 'F': check("fuse", type_.jedec_fuse_count); break;
    case 'P': check("pin", type_.jedec_pins); break;
    case 'V': break;
    default: out_.warn(format("Unknown Q[%c] field", which));
    }
}

pin_sequence jedec_file::read_pin_sequence(const jedec::field& field) const {
    pin_sequence sequence;
    auto rest = field.value();
    while (std::ssize(sequence) < type_.jedec_pins && !jedec::skip_separators(rest).empty()) {
        const long pin = take_number(rest);
        check_range(pin, 1, type_.jedec_pins + 1, "Invalid pin number in P field");
        sequence.push_back(pin - 1);
    }
    if (std::ssize(sequence) < type_.jedec_pins - 1)
        throw fatal_error("Invalid P field: incomplete pin sequence");
    check_each_pin_once(sequence);
    if (sequence.size() != type_.vector_pins.size())
        throw fatal_error(format("VSP(%zu:%zu)", sequence.size(), type_.vector_pins.size()));
    return sequence;
}

void jedec_file::check_each_pin_once(const pin_sequence& sequence) const {
    std::vector<int> uses(type_.jedec_pins);
    for (const auto pin : sequence)
        ++uses[pin];
    bool sound = true;
    for (std::size_t pin = 0; pin < uses.size(); ++pin) {
        if (uses[pin] != 1) {
            out_.note(format("Pin %zu %s in P field", pin + 1, uses[pin] == 0 ? "not specified" : "redefined"));
            sound = false;
        }
    }
    if (!sound)
        throw fatal_error("Incomplete/invalid pin sequence");
}

} // namespace zolt::jtag
