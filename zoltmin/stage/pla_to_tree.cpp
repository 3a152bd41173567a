/*
 * Turns a parsed PLA into a design tree holding one block. The device is identified first, since
 * declaring the signals needs it, and the signals come before the equations, whose targets and
 * inputs are looked up among them. Output columns are then grouped by signal; a column_reader
 * makes a cell from a group, force_true_forms adjusts it and write_cell adds its statements.
 * Equations that load input latches and registers follow, and the finished block moves into the
 * design last.
 */
#include "zoltmin/stage/pla_to_tree.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/file_names.hpp"
#include "zoltmin/stage/pla_declarations.hpp"
#include "zoltmin/stage/polarity.hpp"
#include "zoltmin/stage/write.hpp"

#include <map>

namespace zolt::minimiser {
namespace {

using tree::token;

class column_reader {
public:
    // The PLA and the log are held by reference and must outlive the reader. Element i of
    // input_signals is the signal number of input column i.
    column_reader(const annotated_pla& pla, std::vector<int> input_signals, support::reporter& log)
        : pla_(pla), input_signals_(std::move(input_signals)), log_(log) {}

    /// The equations of a signal from its output columns.
    cell read_cell(int signal, const std::vector<int>& outputs) const {
        // Both halves of an exclusive-or map to the same slot, so the left ones wait in a map of
        // their own. Joining starts once all the columns are read, which lets the halves come in
        // either order.
        cell result(signal);
        std::map<slot, equation> left_halves;
        for (const int output : outputs) {
            const auto& label = pla_.outputs[output];
            auto eq = read_equation(output);
            const slot place = slot_for(eq.suffix, label.side != xor_side::none).value();
            const bool is_left = label.side == xor_side::left;
            // A left and a right half can share a slot, but two columns of the same side cannot.
            if (is_left ? left_halves.contains(place) : result.has(place))
                log_.fatal(message::assigned_twice, target_text({label.name, eq.suffix}));
            if (is_left)
                left_halves.emplace(place, std::move(eq));
            else
                result[place] = std::move(eq);
        }
        for (const int output : outputs)
            join_halves(pla_.outputs[output], left_halves, result);
        return result;
    }

private:
    /// The right half says how the whole is assigned. A left half whose sum gives where it is 0 turns the whole round.
    void join_halves(const output_label& label, const std::map<slot, equation>& left_halves, cell& target) const {
        if (label.side == xor_side::none)
            return;
        // Columns of either side run both checks, so a missing partner is found whichever half is
        // there. The joining is done from the right column alone, so it happens once.
        const slot place = slot_for(codes_of_word(label.word).suffix, true).value();
        if (!left_halves.contains(place))
            log_.fatal(message::lone_right_half, label.name);
        if (!target.has(place))
            log_.fatal(message::lone_left_half, label.name);
        if (label.side == xor_side::left)
            return;
        const auto& left = left_halves.at(place);
        target[place]->xor_input = left.logic;
        // A left half read from its off-set is the complement of the wanted operand. As /a :+: b
        // equals /(a :+: b), one more inversion of the whole restores it, and two inversions
        // cancel.
        target[place]->inverter = target[place]->inverter != left.inverter;
    }

    equation read_equation(int output) const {
        const auto& label = pla_.outputs[output];
        const auto codes = codes_of_word(label.word);
        equation eq{.assignment = codes.assignment,
                    .suffix = codes.suffix,
                    .true_form = label.true_form,
                    .inverter = label.inverter && label.side != xor_side::left};
        // The on-set and off-set terms share one input table, so their positions agree and the two
        // lists can be swapped without renumbering.
        eq.logic.terms = read_terms(pla_.table.on, output, eq.logic.inputs);
        if (includes(pla_.table.type, engine::pla_type::off_set))
            add_off_set(eq, output);
        return eq;
    }

    /// With both sets given, the .phase line and not the label says which is written first: the on-set in true form
    /// or the off-set in complemented form. When that set has no cubes, the other stands in its place.
    void add_off_set(equation& eq, int output) const {
        const auto& label = pla_.outputs[output];
        auto other = read_terms(pla_.table.off, output, eq.logic.inputs);
        const bool phase = pla_.table.phase.has(pla_.table.layout.output_part(output));
        bool takes_off_set = !phase;
        // With phase 1, an empty on-set and a filled off-set, the off-set is taken; with phase 0
        // and an empty off-set, the on-set is. When both are empty the result is the on-set, a sum
        // without terms.
        if ((takes_off_set ? other : eq.logic.terms).empty())
            takes_off_set = eq.logic.terms.empty() && !other.empty();
        if (takes_off_set)
            std::swap(eq.logic.terms, other);

        // An operand of the exclusive-or, and the toggle input, which a '/' does not complement, are complemented by
        // the inverter.
        if (label.side == xor_side::left || eq.suffix == token::t_input) {
            eq.true_form = phase;
            eq.inverter = eq.inverter != takes_off_set;
            return;
        }
        eq.true_form = !takes_off_set;
        // Only a whole signal can be given by both sets.
        if (eq.suffix == token::none && label.side == xor_side::none && !eq.inverter && !eq.logic.terms.empty() &&
            !other.empty())
            eq.opposite = std::move(other);
    }

    term_list read_terms(const cube_rows& rows, int output, input_table& inputs) const {
        const auto& layout = pla_.table.layout;
        term_list terms;
        for (const auto& cube : rows) {
            if (!cube.has(layout.output_part(output)))
                continue;
            product_term term;
            // A dash adds no factor, so the cube 1-0 yields a product of the first and third
            // inputs alone. A column that no cube tests stays out of the input table.
            for (int column = 0; column < layout.num_binary_vars(); ++column)
                if (const auto value = literal_at(cube, column); value != literal::any)
                    term = term.times(inputs.position_of(input_signals_[column]), value);
            // Columns that lead to the same signal share a position, so a cube asking for it as
            // both 1 and 0 gives a product that cannot be met and adds nothing to the sum.
            if (!term.is_void())
                terms.push_back(term);
        }
        return in_written_order(std::move(terms));
    }

    // A complemented column stands for the inverted signal, so a 1 there asks for the signal to be
    // 0. The values any and none have no opposite and pass unchanged.
    literal literal_at(const engine::bit_set& cube, int column) const {
        const auto value = engine::literal_of(cube, column);
        if (!pla_.inputs[column].complemented || value == literal::any || value == literal::none)
            return value;
        return value == literal::one ? literal::zero : literal::one;
    }

    const annotated_pla& pla_;
    std::vector<int> input_signals_;
    support::reporter& log_;
};

struct signal_columns {
    int signal;
    std::vector<int> outputs;
};

/// In the order in which the signals first appear.
std::vector<signal_columns> outputs_by_signal(const annotated_pla& pla, const design_signals& signals,
                                              support::reporter& log) {
    std::vector<signal_columns> result;
    for (int output = 0; output < std::ssize(pla.outputs); ++output) {
        const auto& name = pla.outputs[output].name;
        const int signal = signals.find(name);
        if (signal == no_signal || !signals[signal].is_signal())
            log.fatal(message::undeclared_output, name);
        // Columns named X, Y, X give X with 0 and 2, then Y with 1. The iterator from insert is
        // valid even if the vector has moved its storage, so found can be used below.
        auto found = std::ranges::find(result, signal, &signal_columns::signal);
        if (found == result.end())
            found = result.insert(found, {signal, {}});
        found->outputs.push_back(output);
    }
    return result;
}

/// An input latch or register gets the equation that loads it from its pin, unless a column has given it one.
void add_input_equations(const annotated_pla& pla, const std::vector<std::string>& input_names,
                         std::vector<tree::node>& statements) {
    // A column for a control input does not count as an assignment, so such an input still gets
    // its loading equation.
    std::set<std::string> assigned;
    for (const auto& output : pla.outputs)
        if (const auto codes = codes_of_word(output.word); !tree::is_control_suffix(codes.suffix))
            assigned.insert(output.name);
    // The insertion also records the names handled here, so an input that appears in two columns
    // gets one equation.
    for (const auto& [source, assignment] : {std::pair(input_source::input_latch, token::latched),
                                             std::pair(input_source::input_register, token::registered)})
        for (std::size_t column = 0; column < pla.inputs.size(); ++column)
            if (pla.inputs[column].source == source && assigned.insert(input_names[column]).second)
                statements.push_back(make_node(assignment, tree::name_node(input_names[column]),
                                               tree::name_node(pla.inputs[column].name)));
}

tree::design_header header_of(const annotated_pla& pla, const std::string& path) {
    tree::design_header header{.name = tree::design_line_name(path)};
    for (const auto& key : header_keys)
        if (key.item != token::none)
            header.text(key.item) = pla.*key.text;
    return header;
}

} // namespace

tree::design pla_to_tree(const annotated_pla& pla, const run_options& options, support::reporter& log,
                         std::ostream& console) {
    if (pla.device.empty())
        log.fatal(message::no_device_line, options.input);
    const auto device = identify_device(std::string(support::trim(pla.device)), log);
    auto [top, input_names] = declare_signals(pla, device, log);
    // A name that came with the declarations is kept; a blank one is replaced by one derived from
    // the input path.
    if (support::trim(top.name).empty())
        top.name = tree::chip_name(options.input);
    stage_context context(top, options, log, console);
    const auto& signals = context.signals;

    std::vector<int> input_signals;
    input_signals.reserve(input_names.size());
    for (const auto& name : input_names)
        input_signals.push_back(signals.find(name));
    const column_reader columns(pla, std::move(input_signals), log);

    std::vector<tree::node> statements;
    for (const auto& each : outputs_by_signal(pla, signals, log)) {
        log.note(message::working_on, signals.name(each.signal));
        within_limits(each.signal, signals, log, [&] {
            auto equations = columns.read_cell(each.signal, each.outputs);
            force_true_forms(equations, context);
            write_cell(equations, signals, statements);
        });
    }
    add_input_equations(pla, input_names, statements);
    add_equations_section(top, std::move(statements));

    tree::design design{header_of(pla, options.input)};
    design.blocks.push_back(std::move(top));
    return design;
}

} // namespace zolt::minimiser
