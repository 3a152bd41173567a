/*
 * Reads plain PLA text in one pass and builds the table, labels, pairing and symbolic lists of a
 * plain_pla. The loop in read() sends a word that begins with a dot to its handler, and takes
 * other text as cubes once a layout exists. Handlers and cube readers share one cursor, rest_, and
 * leave it behind what they used. Sizes must come before cubes and before the keywords that need
 * columns, because set_layout starts table, sources and labels afresh. Output phases are applied
 * last, by moving cubes between the on-set and the off-set.
 */
#include "zoltmin/stage/pla_reader.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>
#include <utility>

namespace zolt::minimiser {
namespace {

using engine::bit_set;
using engine::cube_layout;
using engine::engine_failure;
using engine::pla_type;

/// Moves the outputs in complemented form from each set into the other. A cube takes the line it came from along.
void split_cubes_by_phase(pla_table& table, cube_sources& sources) {
    if (!table.layout.has_outputs())
        return;
    const auto& outputs = table.layout.outputs().mask;
    // Both masks keep the input parts, so each half of a split cube has its inputs whole. With
    // outputs a and b and phase 0 for b, an on-set cube for both becomes an on-set cube for a and
    // an off-set cube for b.
    const auto complemented = table.layout.full_cube() - (table.phase & outputs);
    struct set {
        cube_rows& rows;
        std::vector<std::string>& sources;
    };
    const auto distribute = [&](const cube_rows& rows, const std::vector<std::string>& lines, set same, set other) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (auto [part, target] :
                 {std::pair(rows[i] & table.phase, &same), std::pair(rows[i] & complemented, &other)}) {
                // A half without outputs says nothing and is dropped. While every output is in
                // true form, that is the fate of each complemented half.
                if (setp_no_overlap(part, outputs))
                    continue;
                target->rows.push_back(std::move(part));
                target->sources.push_back(lines[i]);
            }
    };
    // The old rows are moved out first, since both calls below append to both sets and would
    // otherwise split cubes that are already placed.
    const auto on = std::exchange(table.on, {});
    const auto off = std::exchange(table.off, {});
    const auto on_lines = std::exchange(sources.on, {});
    const auto off_lines = std::exchange(sources.off, {});
    distribute(on, on_lines, {table.on, sources.on}, {table.off, sources.off});
    distribute(off, off_lines, {table.off, sources.off}, {table.on, sources.on});
}

class reader {
public:
    reader(std::string_view text, const plain_pla& earlier, support::reporter& log) : rest_(text), log_(log) {
        // With the layout of the earlier file in place, cubes can be read though this text
        // declares no sizes. The labels start out empty here; the earlier ones come in through a
        // .mv line.
        if (earlier.table)
            set_layout(earlier.table->layout);
        sizes_are_inherited_ = earlier.table.has_value();
        earlier_labels_ = earlier.labels;
    }

    plain_pla read() && {
        while (skip_space(), !rest_.empty()) {
            if (rest_.front() == '.') {
                const auto keyword = word();
                if (keyword == ".e" || keyword == ".end")
                    break;
                keyword_line(keyword);
            } else if (rest_.front() == '#' || !pla_.table) {
                // Before the sizes are known a line cannot be cut into columns, so it is passed
                // over like a comment, without a warning.
                skip_line();
            } else {
                cube_line();
            }
        }
        // Done after the last line, so that .phase holds for cubes on both sides of it.
        if (pla_.table)
            split_cubes_by_phase(*pla_.table, pla_.sources);
        return std::move(pla_);
    }

private:
    void keyword_line(std::string_view keyword) {
        using handler = void (reader::*)();
        static constexpr std::pair<std::string_view, handler> handlers[] = {
            {".i", &reader::input_count},     {".o", &reader::output_count},
            {".mv", &reader::variable_sizes}, {".p", &reader::cube_count},
            {".kiss", &reader::state_table},  {".type", &reader::type},
            {".ilb", &reader::input_labels},  {".ob", &reader::output_labels},
            {".label", &reader::part_labels}, {".symbolic", &reader::symbolic_input},
            {".phase", &reader::phase},       {".symbolic-output", &reader::symbolic_output},
            {".pair", &reader::pairs},
        };
        // The whole word must match, so .p does not catch .phase. Most handlers take just their
        // operands, and what follows on the line goes back to the loop in read(). A keyword that
        // is not in the table loses its line.
        for (const auto& [name, read_line] : handlers)
            if (name == keyword)
                return (this->*read_line)();
        skip_line();
    }

    void input_count() {
        // The count is kept even when a table exists, because variable_sizes uses its presence to
        // refuse a mix of .i and .mv.
        inputs_ = number("error reading .i");
        if (pla_.table && *inputs_ != layout().num_binary_vars())
            log_.fatal(message::inputs_differ);
    }

    void output_count() {
        if (!inputs_ && !pla_.table)
            throw engine_failure(".o cannot appear before .i");
        const int outputs = number("error reading .o");
        // The one size in the list is that of the output variable. With .i 4 and .o 3 the layout
        // has 4 variables of two parts and one of three, 11 parts in all.
        if (!pla_.table)
            set_layout(cube_layout(*inputs_, {outputs}));
        else if (outputs != layout().output_count())
            log_.fatal(message::outputs_differ);
    }

    void variable_sizes() {
        // The first .mv line may replace an inherited layout. The exchange clears the flag, so a
        // later .mv line, or one after sizes declared in this text, is skipped.
        if (pla_.table && !std::exchange(sizes_are_inherited_, false))
            return skip_line();
        if (inputs_)
            throw engine_failure("cannot mix .i and .mv");
        const int variables = number("error reading .mv");
        const int binary = number("error reading .mv");
        if (binary < 0)
            throw engine_failure("num_binary_vars (second field of .mv) cannot be negative");
        if (variables <= binary)
            throw engine_failure("num_vars (1st field of .mv) must exceed num_binary_vars (2nd field of .mv)");
        sizes_.clear();
        // The first field counts the binary variables too: .mv 5 3 4 2 leaves variables 3 and 4,
        // with the sizes 4 and 2.
        for (int variable = binary; variable < variables; ++variable)
            sizes_.push_back(number("error reading .mv"));
        set_layout(cube_layout(binary, sizes_));
        inherit_symbols();
    }

    /// The values of a symbolic variable take their parts as they come, so two files must share what came first.
    void inherit_symbols() {
        // The copy goes by part index and so needs lists of equal length. Without an earlier table
        // the earlier list is empty and nothing is copied.
        if (earlier_labels_.size() != pla_.labels.size())
            return;
        for (const auto& variable : layout().symbolic_vars())
            std::copy_n(earlier_labels_.begin() + variable.first_part, variable.part_count,
                        pla_.labels.begin() + variable.first_part);
    }

    void cube_count() {
        // The count is optional and its value is not used. It is tried on a copy of the cursor, so
        // that a word which is no number stays for the loop in read().
        auto ahead = rest_;
        if (support::parse_number(support::take_word(ahead)))
            word();
    }

    // Bears on the cubes read after it, and on those only if the layout has symbolic variables.
    void state_table() { is_state_table_ = true; }

    void type() {
        const auto named = pla_type_named(word());
        if (!named)
            throw engine_failure("unknown type in .type command");
        type_ = *named;
        // add_cube looks at the type as a cube comes in, so a change here leaves the rows already
        // stored as they are. type_ keeps it for a table that is made later.
        if (pla_.table)
            pla_.table->type = type_;
    }

    void input_labels() {
        require_sizes(".ilb or .ob");
        for (const auto& variable : layout().vars().first(layout().num_binary_vars())) {
            const std::string name(word());
            // A binary variable has two parts, the complemented one first: the name x labels them
            // x.bar and x.
            pla_.labels[variable.first_part] = name + ".bar";
            pla_.labels[variable.first_part + 1] = name;
        }
    }

    void output_labels() {
        require_sizes(".ilb or .ob");
        read_labels(layout().outputs());
    }

    void part_labels() {
        require_sizes(".label");
        constexpr std::string_view prefix = "var=";
        const auto text = word();
        // In .label var=2 lo mid hi the variable is counted from 0, and it needs one word for each
        // of its parts.
        const auto index = text.starts_with(prefix) ? support::parse_number(text.substr(prefix.size())) : std::nullopt;
        if (!index || *index < 0 || *index >= layout().num_vars())
            throw engine_failure("Error reading labels");
        read_labels(layout().var(*index));
    }

    void read_labels(const engine::variable& variable) {
        // word() passes line ends, so a list that is too short goes on into the next line.
        for (int part = variable.first_part; part < variable.end_part(); ++part)
            pla_.labels[part] = word();
    }

    void symbolic_input() { pla_.symbolic_inputs.push_back(symbolic_list("error reading .symbolic")); }
    void symbolic_output() { pla_.symbolic_outputs.push_back(symbolic_list("error reading .symbolic-output")); }

    engine::symbolic_list symbolic_list(const char* complaint) {
        engine::symbolic_list list;
        // The semicolon must stand as a word of its own. At the end of the text word() is empty,
        // which position_of refuses, so this loop ends there; the next loop makes that test
        // itself.
        for (auto label = word(); label != ";"; label = word())
            list.items.push_back(position_of(label, complaint));
        for (auto name = word(); name != ";"; name = word()) {
            if (name.empty())
                throw engine_failure(complaint);
            list.value_labels.emplace_back(name);
        }
        return list;
    }

    void phase() {
        require_sizes(".phase");
        if (std::exchange(has_phase_, true))
            return skip_line();
        // Blanks are passed but not a line end, so the digits must follow on the same line,
        // without gaps. With three outputs, 101 puts the second in complemented form.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(" \t"), rest_.size()));
        const auto digits = rest_.substr(0, layout().output_count());
        if (!pla_.table->set_phase(digits))
            throw engine_failure("only 0 or 1 allowed in phase description");
        rest_.remove_prefix(digits.size());
    }

    void pairs() {
        if (std::exchange(has_pairs_, true))
            return skip_line();
        constexpr auto complaint = "syntax error in .pair";
        for (int count = number(complaint); count > 0; --count) {
            auto first = word();
            auto second = word();
            // The parentheses must touch the names: (a b) is read as the words "(a" and "b)",
            // which are trimmed to a and b.
            first.remove_prefix(first.starts_with('(') ? 1 : 0);
            second.remove_suffix(second.ends_with(')') ? 1 : 0);
            pla_.pairing.push_back({position_of(first, complaint).var + 1, position_of(second, complaint).var + 1});
        }
    }

    /// While nothing has a label, a variable goes by its number.
    engine::symbolic_list::item position_of(std::string_view label, const char* complaint) const {
        // Words in symbolic columns become labels as well, so plain numbers are no longer looked
        // up as such once a cube has brought in a value.
        if (std::ranges::all_of(pla_.labels, &std::string::empty)) {
            if (const auto index = support::parse_number<std::int16_t>(label))
                return {*index, *index};
        } else if (const auto found = std::ranges::find(pla_.labels, label);
                   found != pla_.labels.end() && !label.empty()) {
            const auto part = static_cast<int>(found - pla_.labels.begin());
            // There is a label for each part of the layout, so a part that was found lies in some
            // variable and the loop ends. With two binary variables in front, part 3 is part 1 of
            // variable 1.
            for (int index = 0;; ++index)
                if (part < layout().var(index).end_part())
                    return {index, part - layout().var(index).first_part};
        }
        throw engine_failure(complaint);
    }

    void cube_line() {
        pla_.has_cubes = true;
        const auto start = rest_;
        auto inputs = layout().empty_cube();
        std::string marks;
        // The readers must run in column order, as each goes on where the one before stopped. The
        // size test catches a cube that took no characters, which would keep the loop in read() on
        // the same spot.
        if (!read_binary_inputs(inputs) || !read_other_inputs(inputs) || !read_outputs(marks) ||
            rest_.size() == start.size()) {
            log_.warning(message::cube_ignored, line_);
            return skip_line();
        }
        auto& table = *pla_.table;
        const auto on_before = table.on.size();
        const auto off_before = table.off.size();
        if (is_state_table_ && !layout().symbolic_vars().empty())
            add_transition(inputs, marks);
        else
            table.add_cube(inputs, marks);
        const std::string source(start.substr(0, start.size() - rest_.size()));
        // split_cubes_by_phase finds the line of a row by its index, so the sources must grow by
        // as many entries as the rows did. Under type fd the line "10 1" adds one row to on and
        // none to off, and its text goes to sources.on alone.
        pla_.sources.on.resize(table.on.size() - on_before + pla_.sources.on.size(), source);
        pla_.sources.off.resize(table.off.size() - off_before + pla_.sources.off.size(), source);
    }

    /// In a state table the last input variable is the next state: the line says yes to that one and no to the others.
    void add_transition(const bit_set& inputs, std::string_view marks) {
        // A scratch table sorts the marks by set and type. The line then gives exactly one row to
        // on and one to off, even where no mark asked for it, so the next state is not lost. With
        // three states, 010 in the on-set row becomes 101 in the off-set row.
        pla_table line(layout(), type_);
        line.add_cube(inputs, marks);
        auto& table = *pla_.table;
        table.on.push_back(line.on.empty() ? inputs : line.on.front());
        table.off.push_back((line.off.empty() ? inputs : line.off.front()) ^ layout().symbolic_vars().back().mask);
        table.dc.insert(table.dc.end(), line.dc.begin(), line.dc.end());
    }

    bool read_binary_inputs(bit_set& cube) {
        for (int input = 0; input < layout().num_binary_vars(); ++input) {
            // A '?' passes as a value, the empty literal; a character without a meaning rejects
            // the cube.
            const auto value = literal_marked(next_mark());
            if (!value)
                return false;
            set_literal(cube, input, *value);
        }
        return true;
    }

    bool read_other_inputs(bit_set& cube) {
        for (std::size_t i = 0; i < layout().symbolic_vars().size(); ++i) {
            const auto& variable = layout().symbolic_vars()[i];
            // sizes_ is filled by .mv alone, hence the bound: for other layouts it is empty. A
            // variable of size 3 takes three marks, and 010 sets its middle part.
            if (i < sizes_.size() && sizes_[i] < 0) {
                if (!read_symbol(layout().num_binary_vars() + static_cast<int>(i), cube))
                    return false;
                continue;
            }
            for (int part = variable.first_part; part < variable.end_part(); ++part) {
                const char mark = next_mark();
                if (mark != '0' && mark != '1')
                    return false;
                if (mark == '1')
                    cube.insert(part);
            }
        }
        return true;
    }

    bool read_symbol(int index, bit_set& cube) {
        const auto& variable = layout().var(index);
        const auto symbol = word();
        if (symbol == "-" || symbol == "ANY") {
            // A don't-care sets the whole variable, save for the next state of a state table, the
            // last variable before the outputs, which then stays empty.
            if (!is_state_table_ || index != layout().num_vars() - 2)
                cube |= variable.mask;
        } else if (symbol != "~" && !symbol.empty()) {
            const auto labels = std::span(pla_.labels).subspan(variable.first_part, variable.part_count);
            // Labels fill up from the front, so a known word is met before the first free place.
            // The words red, blue, red take parts 0, 1 and 0. When no place is left, fatal must
            // not return, because found is written through next.
            const auto found =
                std::ranges::find_if(labels, [&](const auto& label) { return label == symbol || label.empty(); });
            if (found == labels.end())
                log_.fatal(message::too_many_values, index);
            *found = symbol;
            cube.insert(variable.first_part + static_cast<int>(found - labels.begin()));
        }
        return !symbol.empty();
    }

    bool read_outputs(std::string& marks) {
        while (std::ssize(marks) < layout().output_count()) {
            // At the end of the text next_mark gives a character that names no set, so a cube that
            // is cut short ends this loop.
            marks += next_mark();
            if (!set_marked(marks.back()))
                return false;
        }
        return true;
    }

    /// The next character of a cube; at the end of the file one that no cube has.
    char next_mark() {
        while (!rest_.empty()) {
            const char c = take_character();
            // A line end counts as a blank, so a short cube takes its missing marks from the next
            // line. The warning comes once for the whole text.
            if (c == '\n' && !std::exchange(warned_of_long_cube_, true))
                log_.warning(message::cube_spans_lines);
            if (c != '|' && !support::is_space(c))
                return c;
        }
        return '\0';
    }

    char take_character() {
        const char c = rest_.front();
        rest_.remove_prefix(1);
        line_ += c == '\n';
        return c;
    }

    void skip_space() {
        while (!rest_.empty() && support::is_space(rest_.front()))
            take_character();
    }

    // The newline stays, so that skip_space passes it through take_character, where lines are
    // counted.
    void skip_line() { rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size())); }

    std::string_view word() {
        skip_space();
        return support::take_word(rest_);
    }

    int number(const char* complaint) {
        const auto value = support::parse_number(word());
        if (!value)
            throw engine_failure(complaint);
        return *value;
    }

    /// A new layout begins an empty table: the cubes read before it, and their lines, are gone.
    void set_layout(const cube_layout& columns) {
        // emplace destroys the old table before columns is read again below, so columns must not
        // be the layout of that very table.
        pla_.table.emplace(columns, type_);
        pla_.sources = {};
        pla_.labels.assign(columns.part_count(), "");
    }

    void require_sizes(const std::string& keywords) const {
        if (!pla_.table)
            throw engine_failure("PLA size must be declared before " + keywords);
    }

    // Needs a table. Keyword handlers make sure of one first, and cube lines are not read without
    // one.
    const cube_layout& layout() const { return pla_.table->layout; }

    // A view of what is still to be read; the caller's text must outlive the reader.
    std::string_view rest_;
    support::reporter& log_;
    int line_ = 1;
    plain_pla pla_;
    pla_type type_ = pla_type::on_set | pla_type::dc_set;
    // Holds the .i count until .o completes the layout.
    std::optional<int> inputs_;
    std::vector<int> sizes_; ///< as .mv gives them: negative for a variable whose values are written as words
    std::vector<std::string> earlier_labels_;
    bool sizes_are_inherited_ = false;
    bool is_state_table_ = false;
    bool has_phase_ = false;
    bool has_pairs_ = false;
    bool warned_of_long_cube_ = false;
};

} // namespace

// The reader serves for one call, since read() moves the result out of it.
plain_pla read_plain_pla(std::string_view text, const plain_pla& earlier, support::reporter& log) {
    return reader(text, earlier, log).read();
}

} // namespace zolt::minimiser
