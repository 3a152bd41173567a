/*
 * Lays a design out as a matrix of products and outputs. load_columns turns the equations into
 * sums, each over its own input table, input_columns merges those tables into one numbering, and
 * merge_columns rewrites the terms in that numbering as rows. The order matters: the table's
 * layout needs the numbers of inputs and outputs, which are known once the equations are loaded.
 * An output's number is its index in the column list, so that list must keep its order from then
 * on.
 */
#include "zoltmin/stage/tree_to_pla.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"
#include "zoltmin/stage/load.hpp"

#include <map>

namespace zolt::minimiser {
namespace {

constexpr std::size_t dots_per_line = 71;

/// An equation, or one input of its exclusive-or. Of two forms only the first is kept, so what the design left free
/// is settled as it would be without minimising.
struct output_column {
    output_label label;
    sum_of_products sum;
};

// Prints one dot for each signal: 150 give two lines of 71 and one of 8. 142 give two full lines
// and then an empty one, and 0 gives just an empty line.
void show_progress(std::size_t signals, support::reporter& log) {
    for (; signals >= dots_per_line; signals -= dots_per_line)
        log.write(std::string(dots_per_line, '.') + "\n");
    log.write(std::string(signals, '.') + "\n");
}

void describe_design(const tree::design& design, const stage_context& context, annotated_pla& pla) {
    for (const auto& key : header_keys)
        if (key.item != tree::token::none)
            pla.*key.text = design.header.text(key.item);
    pla.design_name = design.header.name;
    pla.chip = design.top().name;
    pla.device = context.device.name;
    pla.jedec_file = files::with_extension(design.header.name, ".jed");
    pla.signature = design.top().signature.value_or("");
    pla.groups = context.groups;

    const int pin_count = design.top().pin_count;
    for (int signal = 1; signal <= context.signals.size(); ++signal) {
        const auto& entry = context.signals[signal];
        if (support::equal_nocase(entry.name, tree::nc_name) || entry.place == tree::signal_place::undeclared)
            continue;
        // A pin's number is its signal number, and the nodes count on after the pins: with 24
        // pins, signal 27 is node 3. Floating signals get 0.
        const int number = entry.place == tree::signal_place::pin    ? signal
                           : entry.place == tree::signal_place::node ? signal - pin_count
                                                                     : 0;
        pla.declarations.push_back({entry, context.signals.is_pin(signal), number});
    }
}

std::vector<output_column> load_columns(const equation_loader& loader, stage_context& context) {
    std::vector<output_column> columns;
    for (const int signal : loader.signals()) {
        const auto name = context.signals.name(signal);
        within_limits(signal, context.signals, context.log, [&] {
            auto loaded = loader.load_signal(signal);
            loaded.fold_constants();
            for (const slot which : all_slots) {
                auto& eq = loaded[which];
                // An equation with an exclusive-or gives two neighbouring columns, the left input
                // first.
                if (eq && eq->xor_input)
                    columns.push_back({label_of(name, *eq, xor_side::left), *eq->xor_input});
                // The braces are evaluated from left to right, so label_of reads the equation
                // before its logic is moved out.
                if (eq)
                    columns.push_back({label_of(name, *eq, xor_side::right), std::move(eq->logic)});
            }
        });
    }
    for (const auto& statement : loader.others())
        context.log.warning(message::not_in_pla, target_text(tree::target_of(statement.children.front())));
    return columns;
}

/// The input column of each signal that is read, in the order of the declarations.
std::map<int, int> input_columns(const std::vector<output_column>& outputs) {
    // The subscript alone creates an entry; the numbers follow below, once all keys are in and
    // sorted. Signals met as 9, 2, 5 get columns 2, 0, 1.
    std::map<int, int> columns;
    for (const auto& output : outputs)
        for (int position = 0; position < output.sum.inputs.size(); ++position)
            columns[output.sum.inputs.signal_at(position)];
    int next = 0;
    for (auto& entry : columns)
        entry.second = next++;
    return columns;
}

/// Collects the lines, output by output. A product joins the first line with its inputs that the output has not used.
class line_merger {
public:
    explicit line_merger(pla_table& table) : table_(table) {}

    // An output can bring the same product more than once, and each copy gets a row of its own. If
    // output 0 brings a product twice, it gets rows 0 and 1; output 1 with the same product then
    // joins row 0. The terms of one output must come in one run, since a change of output sets the
    // count of used rows back to 0.
    void add(const engine::bit_set& inputs, int output) {
        auto& same = lines_with_[inputs];
        if (same.output != output)
            same = {std::move(same.lines), output, 0};
        if (same.used == same.lines.size()) {
            // The row is remembered by index because the list grows. The map's key stays the cube
            // as it came, so output bits added to the row do not disturb later lookups.
            same.lines.push_back(table_.on.size());
            table_.on.push_back(inputs);
        }
        table_.on[same.lines[same.used++]].insert(table_.layout.output_part(output));
    }

private:
    struct equal_lines {
        std::vector<std::size_t> lines;
        int output = 0;       ///< the last that came here
        std::size_t used = 0; ///< by that output
    };

    pla_table& table_;
    std::map<engine::bit_set, equal_lines> lines_with_;
};

void merge_columns(const std::vector<output_column>& outputs, const std::map<int, int>& column_of, pla_table& table,
                   const stage_context& context) {
    line_merger lines(table);
    for (int output = 0; output < std::ssize(outputs); ++output) {
        const auto& [label, sum] = outputs[output];
        for (const auto term : sum.terms) {
            // Columns of signals outside this sum's table stay as the mask has them. A term's
            // position counts in that table, so the way to the shared column leads through the
            // signal number.
            auto cube = table.layout.binary_vars_mask();
            for (int position = 0; position < sum.inputs.size(); ++position)
                engine::set_literal(cube, column_of.at(sum.inputs.signal_at(position)), term.at(position));
            lines.add(cube, output);
        }
        if (context.options.debug_level >= debug::problems)
            context.log.write("\tMerging " + label.name + "." + label.word + "... Ok\n");
    }
}

} // namespace

annotated_pla tree_to_pla(tree::design design, const run_options& options, support::reporter& log,
                          std::ostream& console) {
    stage_context context(design.top(), options, log, console);
    const equation_loader loader(design, context);
    const auto outputs = load_columns(loader, context);
    const auto column_of = input_columns(outputs);
    show_progress(context.driven.size(), log);

    annotated_pla pla;
    describe_design(design, context, pla);
    // The map runs in the order in which its columns were numbered, so an entry's index in
    // pla.inputs is its column in the table.
    for (const auto& entry : column_of)
        pla.inputs.push_back({context.signals.name(entry.first)});
    for (const auto& output : outputs)
        pla.outputs.push_back(output.label);

    const auto input_count = static_cast<int>(pla.inputs.size());
    const auto output_count = static_cast<int>(pla.outputs.size());
    if (options.debug_level >= debug::sizes)
        log.write(support::format("(PLA_inp, PLA_out = (%d, %d)\n", input_count, output_count));
    pla.table = pla_table(engine::cube_layout(input_count, {output_count}), engine::pla_type::on_set);
    merge_columns(outputs, column_of, pla.table, context);
    show_progress(context.driven.size(), log);
    if (options.debug_level >= debug::sizes)
        log.write(support::format("wsize=%d, pterms=%zu\n", engine::words_per_set(pla.table.layout.part_count()),
                                  pla.table.on.size()));
    return pla;
}

} // namespace zolt::minimiser
