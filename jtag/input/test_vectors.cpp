/*
 * Reads the V fields of a JEDEC file into vectors sorted by device pin, and rewrites such a file
 * for another package. Both jobs walk the fields in file order with one `vector_reader`, because a
 * P field changes the pin order for the vectors after it. Each symbol is checked against the kind
 * of its pin before it is stored. A wrong symbol or a wrong number of symbols is fatal.
 */
#include "jtag/input/test_vectors.hpp"

#include "lib/jedec/checksum.hpp"
#include "lib/support/text.hpp"

#include <numeric>

namespace zolt::jtag {
namespace {

using support::format;
using support::is_one_of;

// B and P occur in none of the pin rules, so only pins of a kind without a rule accept them. N is
// in every rule.
constexpr std::string_view vector_symbols = "01BCDFHKLNPUXZ";

struct pin_rule {
    pin_kind kind;
    std::string_view symbols;
    const char* complaint;
};

/// The kinds that are not here take any symbol.
constexpr pin_rule pin_rules[] = {
    {pin_kind::input, "01CDFKNUX", "is an input-only pin;\n\tuse symbols 0/1/X/F/U/D/N"},
    {pin_kind::tristate_output, "HLNXZ", "is output-only and\n\tcannot be driven"},
    {pin_kind::output, "HLNX", "is output-only and\n\tcannot be driven/tristated"},
    {pin_kind::clock, "01CDFKNUX", "is a clock-only pin;\n\tcannot drive/be tristated"},
    {pin_kind::not_logic, "N", "is not a logic/clock pin"},
};

class vector_reader {
public:
    // File and name are kept by reference and must outlive the reader. `pins_` has to stay
    // declared before `columns_`, which takes its size from it. Until a P field is read, column 0
    // is pin 0, column 1 is pin 1 and so on.
    vector_reader(const jedec_file& file, const std::string& part_name)
        : file_(file), part_name_(part_name), pins_(file.type().vector_pins), columns_(pins_.size()) {
        std::iota(columns_.begin(), columns_.end(), 0);
    }

    const pin_sequence& columns() const { return columns_; }
    void read_columns(const jedec::field& field) { columns_ = file_.read_pin_sequence(field); }

    // Symbols arrive in column order and are stored in pin order. With columns {2, 0, 1} the
    // symbols `1 0 H` become "0H1": the first goes to pin 2, the second to pin 0, the third to pin
    // 1.
    test_vector read_vector(const jedec::field& field) const {
        auto rest = field.value();
        test_vector vector{file_.take_number(rest), std::string(pins_.size(), 'N')};
        if (rest.empty() || !jedec::is_separator(rest.front()))
            file_.reject("Number extraction err", field.text);

        const auto label = format("Vect (%5ld): ", vector.number);
        std::size_t count = 0;
        for (; !(rest = jedec::skip_separators(rest)).empty(); rest.remove_prefix(1)) {
            const char symbol = support::to_upper(rest.front());
            if (!is_one_of(symbol, vector_symbols))
                file_.reject(label + format("Unknown vector symbol (%c)", symbol), rest);
            // This must come before `columns_` is indexed, or one symbol too many would read past
            // its end.
            if (count == pins_.size())
                file_.reject(label + "Too many symbols in this test vector", rest);
            const auto pin = columns_[count++];
            check_symbol(label, pin, symbol);
            vector.symbols[pin] = symbol;
        }
        if (count != pins_.size())
            throw fatal_error(label + format("Incorrect vector size for %s;\n\tshould have %zu elements",
                                             part_name_.c_str(), pins_.size()));
        return vector;
    }

private:
    void check_symbol(const std::string& label, std::size_t pin, char symbol) const {
        const auto about_pin = [&](const char* text) {
            return label + format("%s pin (%zu) %s", part_name_.c_str(), pin + 1, text);
        };
        for (const auto& rule : pin_rules)
            if (rule.kind == pins_[pin].kind && !is_one_of(symbol, rule.symbols))
                throw fatal_error(about_pin(rule.complaint));
        // F is among the symbols of a clock pin's rule, so it gets this far and only causes a
        // message; the vector is still accepted.
        if (pins_[pin].kind == pin_kind::clock && symbol == 'F')
            file_.out().say(about_pin("is a clock pin; use\n\tappropriate symbols"), framing::stands);
    }

    const jedec_file& file_;
    const std::string& part_name_;
    const std::vector<vector_pin>& pins_;
    pin_sequence columns_;
};

// The result has one symbol per entry of `pin_sources`. With the sources pin 1, none (fixed 'N')
// and pin 0, vector 7 with the symbols "H1" becomes `V00007 1NH*`.
std::string converted_vector(const part_type& type, const test_vector& vector) {
    auto text = format("V%05ld ", vector.number);
    for (const auto& source : type.pin_sources)
        text += source.pin ? vector.symbols[*source.pin] : source.fixed;
    return text + jedec::field_end;
}

// Gives the text that replaces one field, empty to drop it. A P field is dropped because converted
// vectors follow `pin_sources`, but it must still be read for the vectors after it to be
// understood.
std::string converted_field(const jedec_file& file, const jedec::field& field, vector_reader& reader) {
    switch (field.letter()) {
    case 'E':
    case 'U': return {};
    case 'P': reader.read_columns(field); return {};
    case 'V': return converted_vector(file.type(), reader.read_vector(field));
    default: break;
    }
    if (!field.text.starts_with("QP"))
        return std::string(field.whole());
    file.check_count(field);
    return format("QP%d*", file.type().pin_count);
}

} // namespace

vector_set read_vectors(const jedec_file& file, const std::string& part_name) {
    vector_reader reader(file, part_name);
    vector_set set;
    for (const auto& field : file.contents().fields) {
        if (field.letter() == 'P')
            reader.read_columns(field);
        else if (field.letter() == 'X')
            set.x_default = file.read_level(field);
        else if (field.letter() == 'V')
            set.vectors.push_back(reader.read_vector(field));
    }
    // The order after the last P field. The stored vectors do not depend on it, being in pin order
    // already.
    set.columns = reader.columns();
    return set;
}

std::string convert_jedec(const jedec_file& file, const std::string& part_name) {
    const auto& contents = file.contents();
    auto text = std::string(contents.header) + jedec::stx;
    text += format("\nNotice: This (%s) JEDEC map was converted from a (%s) map\n", file.type().jdf_device.c_str(),
                   part_name.c_str());
    vector_reader reader(file, part_name);
    // Marks how far the source has been copied, so that text between fields is kept unchanged.
    // This needs the design text, the fields and the body to be views of one buffer, with the
    // fields in ascending order.
    const char* copied_to = contents.design.text.data();
    for (const auto& field : contents.fields) {
        text.append(copied_to, field.text.data());
        text += converted_field(file, field, reader);
        copied_to = field.text.data() + field.whole().size();
    }
    text.append(copied_to, contents.body.data() + contents.body.size());
    return jedec::sealed(text) + "\r\n";
}

} // namespace zolt::jtag
