#include "zoltmin/stage/pipeline.hpp"

#include "zoltmin/stage/load.hpp"
#include "zoltmin/stage/minimise.hpp"
#include "zoltmin/stage/pairing.hpp"
#include "zoltmin/stage/polarity.hpp"
#include "zoltmin/stage/register_forms.hpp"
#include "zoltmin/stage/selection.hpp"
#include "zoltmin/stage/splitting.hpp"
#include "zoltmin/stage/write.hpp"

#include <algorithm>
#include <set>

namespace zolt::minimiser {
namespace {

/// A pin, a node, or a pin with the node that is paired with it.
struct macrocell {
    int pin = no_signal;
    int node = no_signal;

    int main_signal() const { return pin != no_signal ? pin : node; }
};

int pin_of_node(int node, const stage_context& context) {
    const auto& signals = context.signals;
    const int pin = signals.partner_of(node);
    if (pin != no_signal && !signals.is_pin(pin))
        context.log.fatal(message::partner_is_no_pin, signals.name(node), signals.name(pin));
    return pin;
}

int node_of_pin(int pin, const stage_context& context) {
    const int node = context.signals.paired_from(pin);
    return node != no_signal && !context.signals.is_pin(node) ? node : no_signal;
}

/// The nodes that have equations and then the remaining pins, each from the last to the first.
std::vector<macrocell> macrocells_of(std::vector<int> driven, const stage_context& context) {
    constexpr int pin_and_two_nodes = 3;
    std::ranges::reverse(driven);
    std::vector<macrocell> cells;
    std::set<int> taken_pins;
    for (const int signal : driven) {
        if (context.signals.is_pin(signal))
            continue;
        const int pin = pin_of_node(signal, context);
        if (pin != no_signal && !taken_pins.insert(pin).second)
            context.log.fatal(message::several_paired_nodes, pin_and_two_nodes, context.signals.name(pin));
        cells.push_back({pin, signal});
    }
    for (const int signal : driven)
        if (context.signals.is_pin(signal) && !taken_pins.contains(signal))
            cells.push_back({signal, node_of_pin(signal, context)});
    return cells;
}

std::string description_of(macrocell place, const design_signals& signals) {
    if (place.node == no_signal)
        return "pin " + signals.name(place.pin);
    const auto node = "node " + signals.name(place.node);
    return place.pin == no_signal ? node : node + " and paired pin " + signals.name(place.pin);
}

/// Where a register has a node to be read by, its pin's name means the pin, which others drive while it is disabled.
feedback feedback_of(const cell& main, const std::optional<paired_node>& node) {
    return node && main.has(slot::enable) ? feedback{node->signal, node->complemented} : feedback{main.signal()};
}

/// The finished cells in the order of writing: the macrocell's signals, then the nodes that splitting added.
std::vector<cell> process(macrocell place, const equation_loader& loader, equation_splitter& splitter,
                          stage_context& context) {
    const auto load = [&](int signal) {
        auto loaded = loader.load_signal(signal);
        force_true_forms(loaded, context);
        return loaded;
    };
    auto main = load(place.main_signal());
    std::optional<paired_node> node;
    if (place.pin != no_signal && place.node != no_signal)
        node = merge_pair_equations(main, load(place.node), context);
    main.fold_constants();

    convert_register_types(main, feedback_of(main, node), context);
    drop_unsupported_forms(main, context);
    plan_output_polarity(main, context);
    minimise_cell(main, context);
    select_register_form(main, context);
    auto cells = splitter.split_large_equations(main);
    for (auto& added : cells)
        minimise_new_node(added, context);

    cells.insert(cells.begin(), std::move(main));
    if (node) {
        const bool node_first = context.driven.contains(node->signal);
        cells.insert(cells.begin() + (node_first ? 0 : 1), mirror_pin_equations(cells.front(), *node));
    }
    return cells;
}

/// A register that the design gives by its inputs (.J and .K, .R and .S, or .T) may leave as a D register, with ":=".
/// Where its signal is declared COMB or LAT, that declaration now says REG: a tree whose declaration and equation
/// disagree is refused, and the source written back from it would build no register.
void declare_made_registers(const std::vector<cell>& cells, const design_signals& signals, tree::block& top) {
    for (const auto& made : cells) {
        const auto& d_form = made[slot::plain];
        const auto given = d_form ? d_form->given_form.kind : storage::none;
        if (!d_form || d_form->form().kind != storage::d ||
            (given != storage::t && given != storage::jk && given != storage::sr))
            continue;
        for (auto* list : {&top.positions, &top.floating_pins, &top.floating_nodes})
            for (auto& declared : *list)
                if (declared.name == signals.name(made.signal()) &&
                    (declared.storage == tree::token::equals || declared.storage == tree::token::latched))
                    declared.storage = tree::token::registered;
    }
}

} // namespace

void minimise_design(tree::design& design, const run_options& options, support::reporter& log, std::ostream& console) {
    stage_context context(design.top(), options, log, console);
    const equation_loader loader(design, context);
    equation_splitter splitter(context);

    std::vector<tree::node> statements;
    for (const auto place : macrocells_of(loader.signals(), context)) {
        log.note(message::working_on, description_of(place, context.signals));
        within_limits(place.main_signal(), context.signals, log, [&] {
            const auto finished_cells = process(place, loader, splitter, context);
            for (const auto& finished : finished_cells) {
                report_cell(finished, context);
                write_cell(finished, context.signals, statements);
            }
            declare_made_registers(finished_cells, context.signals, design.top());
        });
    }
    statements.insert(statements.end(), loader.others().begin(), loader.others().end());
    add_equations_section(design.top(), std::move(statements));
}

} // namespace zolt::minimiser
