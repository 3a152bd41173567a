#include "simulator/outputs/jedec_copy.hpp"

#include "lib/jedec/checksum.hpp"
#include "lib/jedec/scanner.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <span>

namespace zolt::simulator {
namespace {

using field_list = std::vector<jedec::field>;

bool is_count(std::string_view text, std::string_view field_name) {
    return text.starts_with(field_name) && support::parse_number<long>(support::trim(text.substr(field_name.size())));
}

bool is_pin_count(const jedec::field& field) {
    return is_count(field.text, "QP");
}

bool belongs_to_old_test(const jedec::field& field) {
    return field.text.starts_with("QV") || field.letter() == 'V' || field.letter() == 'X';
}

/// Some maps do not close their opening text with a '*', so that a count is its last line.
field_list fields_of(const jedec::transmission& map) {
    auto fields = map.fields;
    const auto last_line = jedec::skip_separators(map.design.text.substr(map.design.text.rfind('\n') + 1));
    if (is_count(last_line, "QP") || is_count(last_line, "QV"))
        fields.insert(fields.begin(), {last_line, map.design.closed});
    return fields;
}

/// The text from `start` to `end`, in which `fields` lie, without the old test.
std::string without_old_test(const char* start, const char* end, std::span<const jedec::field> fields) {
    std::string kept;
    for (const auto& field : fields) {
        if (!belongs_to_old_test(field))
            continue;
        kept.append(start, field.text.data());
        start = std::find_if_not(field.text.data() + field.whole().size(), end, jedec::is_separator);
    }
    return kept.append(start, end);
}

std::string as_line(const jedec::field& field) {
    return std::string(field.text) + jedec::field_end + '\n';
}

/// Of what follows the fuse checksum, the fields that program something: late fuse lists, the security fuse, the
/// electrical fuses and the user code. Of each but the first kind, the last one counts.
std::string late_fuse_fields(std::span<const jedec::field> fields) {
    std::string kept;
    for (const auto& field : fields)
        if (field.letter() == 'L')
            kept += as_line(field);
    for (const char letter : {'G', 'E', 'U'}) {
        const auto last = std::ranges::find(fields.rbegin(), fields.rend(), letter, &jedec::field::letter);
        if (last != fields.rend())
            kept += as_line(*last);
    }
    return kept;
}

} // namespace

std::optional<jedec_copy> jedec_copy::of(std::string_view fuse_map) {
    const auto map = jedec::scan(fuse_map);
    if (!map || !map->has_etx)
        return std::nullopt;
    const auto fields = fields_of(*map);
    const auto pins = std::ranges::find_if(fields, is_pin_count);
    const auto checksum = std::ranges::find(pins, fields.end(), 'C', &jedec::field::letter);
    if (checksum == fields.end())
        return std::nullopt;

    jedec_copy copy;
    auto digits = pins->value().substr(1);
    copy.pin_count_ = jedec::take_number(digits).value_or(0);
    copy.before_count_ = without_old_test(fuse_map.data(), pins->text.data(), {fields.begin(), pins});
    copy.after_count_ = without_old_test(pins->text.data(), checksum->text.data(), {pins, checksum});
    if (!copy.after_count_.ends_with('\n'))
        copy.after_count_ += '\n';
    copy.after_count_ += late_fuse_fields({checksum + 1, fields.end()});
    copy.fuse_checksum_ = as_line(*checksum);
    return copy;
}

/// The format has four digits for the number of a vector.
std::string jedec_copy::numbered(std::string_view field_name) const {
    return std::string(field_name) + support::format("%04d", vector_count_ % 10000);
}

void jedec_copy::add_default_level(bool high) {
    after_count_ += high ? "X1*\n" : "X0*\n";
}

void jedec_copy::add_vector(std::string_view vector) {
    ++vector_count_;
    after_count_.append(numbered("V")).append(" ").append(vector).append("*\n");
}

void jedec_copy::add_note(std::string_view note) {
    after_count_.append(numbered("N")).append(" ").append(note).append("*\n");
}

std::string jedec_copy::text() const {
    return jedec::sealed(before_count_ + numbered("QV") + "*\n" + after_count_ + fuse_checksum_ + jedec::etx) + "\r\n";
}

} // namespace zolt::simulator
