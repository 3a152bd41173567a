/*
 * Reads an annotated PLA by recursive descent with one token of lookahead, held in next_. The
 * rules test it with at, consume it with take or demand it with expect, and fill pla_ as they go.
 * Header lines come first, then the matrix lines, which fix the column counts before labels or
 * cubes are checked against them, and last the cubes. There is no recovery: a token that no rule
 * accepts ends the run.
 */
#include "zoltmin/stage/pla_parser.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/stage/messages.hpp"
#include "zoltmin/stage/pla_scanner.hpp"

#include <algorithm>
#include <ostream>
#include <utility>

namespace zolt::minimiser {
namespace {

using engine::pla_type;
using kind = pla_token_kind;

struct input_suffix {
    std::string_view word;
    input_source source;
};

constexpr input_suffix input_suffixes[] = {
    {"LD", input_source::signal},     {"G", input_source::signal},         {"T", input_source::signal},
    {"REG", input_source::signal},    {"FB", input_source::macrocell},     {"Q", input_source::macrocell},
    {"D", input_source::macrocell},   {"X", input_source::macrocell},      {"PIN", input_source::pin},
    {"L", input_source::input_latch}, {"R", input_source::input_register},
};

class parser {
public:
    parser(std::string_view text, const std::string& file_name, support::reporter& log, std::ostream& console)
        : scanner_(text, file_name, log, console), file_name_(file_name), log_(log), console_(console),
          next_(scanner_.next()) {}

    // Callable only on an rvalue, because it moves the result out and leaves the parser spent.
    annotated_pla parse() && {
        do
            header_line();
        while (at(kind::header_value) || at(kind::list_key));
        do
            matrix_line();
        while (!at(kind::keyword, ".p"));
        cube_section();
        return std::move(pla_);
    }

private:
    void header_line() {
        if (at(kind::header_value)) {
            auto line = advance();
            // A key that is not in the table is passed over with its value; a repeated key
            // replaces the earlier text.
            if (const auto* key = std::ranges::find(header_keys, line.text, &header_key::word);
                key != std::end(header_keys))
                pla_.*key->text = std::move(line.value);
        } else if (take(kind::list_key, "GROUP")) {
            group_line();
        } else if (at(kind::list_key, "PIN") || at(kind::list_key, "NODE")) {
            const bool pins = advance().text == "PIN";
            take(kind::number); // the count is not needed
            while (at(kind::name))
                declaration_entry(pins);
        } else {
            refuse();
        }
    }

    void group_line() {
        take(kind::number);
        const auto name = expect(kind::name);
        do
            pla_.groups.add(name, expect(kind::name), log_);
        while (at(kind::name));
        console_ << "\n";
    }

    void declaration_entry(bool is_pin) {
        // For example OUT-:14/FB1 gives the name OUT, inverted, position 14 and the pair FB1.
        pla_declaration entry{{.name = expect(kind::name)}, is_pin};
        entry.signal.inverted = minus_sign();
        if (take(kind::punctuation, ":"))
            entry.number = number();
        if (take(kind::punctuation, "/"))
            entry.signal.pair = expect(kind::name);
        pla_.declarations.push_back(std::move(entry));
    }

    /// .i comes before .o, each once, and the lines that speak of columns after both.
    void matrix_line() {
        if (take(kind::keyword, ".type")) {
            type_line();
        } else if (!input_count_ && take(kind::keyword, ".i")) {
            // Once this is set, a second .i matches no branch and is refused; has_sizes_ does the
            // same for .o.
            input_count_ = number();
        } else if (input_count_ && !has_sizes_ && take(kind::keyword, ".o")) {
            // The new table would drop a .type read earlier, so the type is carried over.
            pla_.table = pla_table(engine::cube_layout(*input_count_, {number()}), pla_.table.type);
            has_sizes_ = true;
        } else if (has_sizes_ && take(kind::keyword, ".phase")) {
            // The phase is taken as text, since a number would lose its leading zeros: 0110 must
            // stay four digits.
            if (!pla_.table.set_phase(expect(kind::number)))
                log_.fatal(message::bad_phase);
        } else if (input_count_ && take(kind::keyword, ".ilb")) {
            while (at(kind::name))
                input();
        } else if (has_sizes_ && take(kind::keyword, ".ob")) {
            while (at(kind::name))
                output();
        } else {
            refuse();
        }
    }

    void type_line() {
        const auto word = expect(kind::name);
        const auto type = pla_type_named(word);
        // An unknown word yields an empty optional, which equals neither type, so the dereference
        // below always has a value.
        if (type != pla_type::on_set && type != (pla_type::on_set | pla_type::off_set))
            log_.fatal(message::unknown_pla_type, word);
        pla_.table.type = *type;
    }

    void input() {
        if (std::ssize(pla_.inputs) == input_count_)
            log_.fatal(message::too_many_input_labels);
        input_label label{expect(kind::name)};
        if (at(kind::suffix)) {
            const auto* suffix = std::ranges::find(input_suffixes, next_.text, &input_suffix::word);
            if (suffix == std::end(input_suffixes))
                refuse();
            label.source = suffix->source;
            advance();
        }
        label.complemented = minus_sign();
        pla_.inputs.push_back(std::move(label));
    }

    void output() {
        if (std::ssize(pla_.outputs) == pla_.table.layout.output_count())
            log_.fatal(message::too_many_output_labels);
        output_label label{expect(kind::name)};
        if (at(kind::suffix) && !at_xor_half() && next_.text != "PLC")
            label.word = advance().text;
        // The half, if there is one, decides the side, otherwise the word does. Q.D.X2 has the
        // word D and the side of X2; Q.X1 has no word and the side of X1.
        label.side = codes_of_word(at_xor_half() ? advance().text : label.word).side;
        label.true_form = !minus_sign();
        label.inverter = take(kind::punctuation, "%") || take(kind::punctuation, "@");
        skip_attributes();
        pla_.outputs.push_back(std::move(label));
    }

    bool at_xor_half() const { return at(kind::suffix, "X1") || at(kind::suffix, "X2"); }

    /// They steer other tools, and a tree has no place for them.
    void skip_attributes() {
        // The equals sign is itself an attribute token. Stopping at a stray one leaves it for the
        // caller to refuse; FI and TH consume theirs with the number.
        while (at(kind::attribute) && next_.text != "=") {
            if (const auto word = advance().text; word == "FI" || word == "TH") {
                expect(kind::attribute, "=");
                expect(kind::attribute_number);
            }
        }
    }

    void cube_section() {
        if (!has_sizes_)
            refuse();
        const auto& layout = pla_.table.layout;
        // Too many labels were refused while reading, so past this test there is exactly one for
        // each column.
        if (std::ssize(pla_.inputs) < layout.num_binary_vars() || std::ssize(pla_.outputs) < layout.output_count())
            log_.fatal(message::labels_missing, file_name_);
        expect(kind::keyword, ".p");
        // The count after .p must be there but is not compared with the cubes; .e ends them.
        expect(kind::number);
        while (!take(kind::keyword, ".e")) {
            auto inputs = layout.empty_cube();
            if (const int count = layout.num_binary_vars(); count > 0) {
                const auto marks = cube_part(count, message::wrong_input_count);
                for (int column = 0; column < count; ++column)
                    set_literal(inputs, column, literal_marked(marks[column]).value_or(engine::literal::none));
            }
            pla_.table.add_cube(inputs, cube_part(layout.output_count(), message::wrong_output_count));
        }
        expect(kind::end);
    }

    std::string cube_part(int columns, support::message_taking<"sddd"> wrong_length) {
        // Checked ahead of expect to name the mismatch: 10-1 where 5 columns are due reports 4 and
        // 5. A token of another kind falls through to the syntax error.
        if (at(kind::cube) && std::ssize(next_.text) != columns)
            log_.fatal(wrong_length, file_name_, next_.line, next_.text.size(), columns);
        return expect(kind::cube);
    }

    // A plus is consumed but, like a missing sign, gives false.
    bool minus_sign() { return !take(kind::punctuation, "+") && take(kind::punctuation, "-"); }

    int number() {
        const auto value = support::parse_number(next_.text);
        if (!value)
            refuse();
        expect(kind::number);
        return *value;
    }

    bool at(kind wanted, std::string_view text = {}) const {
        return next_.kind == wanted && (text.empty() || next_.text == text);
    }

    // Returns the current token after reading the one behind it, so refuse reports the line of the
    // first token not yet consumed.
    pla_token advance() { return std::exchange(next_, scanner_.next()); }

    bool take(kind wanted, std::string_view text = {}) {
        const bool found = at(wanted, text);
        if (found)
            advance();
        return found;
    }

    std::string expect(kind wanted, std::string_view text = {}) {
        if (!at(wanted, text))
            refuse();
        return advance().text;
    }

    [[noreturn]] void refuse() { log_.fatal(message::syntax_error, file_name_, next_.line); }

    // Members are initialised in this order, and next_ needs a ready scanner_ to draw the first
    // token from. file_name_ is a reference, so the caller's string must outlive the parser.
    pla_scanner scanner_;
    const std::string& file_name_;
    support::reporter& log_;
    std::ostream& console_;
    pla_token next_;
    annotated_pla pla_;
    std::optional<int> input_count_;
    bool has_sizes_ = false;
};

} // namespace

annotated_pla parse_annotated_pla(std::string_view text, const std::string& file_name, support::reporter& log,
                                  std::ostream& console) {
    return parser(text, file_name, log, console).parse();
}

} // namespace zolt::minimiser
