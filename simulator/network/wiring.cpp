/*
 * Adds the nodes that each signal's equations call for and joins them with edges that lead from
 * the equations to the pin. wire_network links pins to the equations that read them, groups the
 * equations by signal, and hands each group to a macrocell_builder, which drops, adds, settles
 * polarity and then connects. The signals that observation multiplexers show are connected last,
 * because the builders create those multiplexers. The circuit is the shared state: later steps
 * find nodes there by kind and signal.
 */
#include "simulator/network/wiring.hpp"

#include "simulator/basics/messages.hpp"

#include <map>

namespace zolt::simulator {
namespace {

/// The primitive that an equation calls for, and the input that it feeds there.
struct feed {
    node_kind primitive;
    port input;
};

// Kinds that are absent here, such as the combinatorial one, call for no primitive of their own.
const std::map<node_kind, feed> primitive_feeds = {
    {node_kind::trst, {node_kind::output_enable, port::select}},
    {node_kind::d_input, {node_kind::d_register, port::data}},
    {node_kind::s_input, {node_kind::sr_flipflop, port::data}},
    {node_kind::r_input, {node_kind::sr_flipflop, port::second_data}},
    {node_kind::observe_1, {node_kind::observe_mux_1, port::select}},
    {node_kind::observe_2, {node_kind::observe_mux_2, port::select}},
    {node_kind::j_input, {node_kind::jk_flipflop, port::data}},
    {node_kind::k_input, {node_kind::jk_flipflop, port::second_data}},
    {node_kind::latch_input, {node_kind::latch, port::data}},
    {node_kind::t_input, {node_kind::t_flipflop, port::data}},
};

/// These go to whichever storage element the signal has.
const std::map<node_kind, port> control_inputs = {
    {node_kind::clkf, port::clock},   {node_kind::setf, port::set},    {node_kind::rstf, port::reset},
    {node_kind::prld, port::preload}, {node_kind::cmbf, port::select},
};

constexpr std::array controlled_storage{node_kind::d_register, node_kind::latch, node_kind::sr_flipflop,
                                        node_kind::jk_flipflop, node_kind::t_flipflop};

// The edge is kept at the source alone and holds the target's address, so a node must stay where
// it is once something is connected to it.
void connect(node& source, node& target, port input) {
    source.fanout.push_back({&target, input});
}

bool is_observation_mux(const node& target) {
    return target.kind == node_kind::observe_mux_1 || target.kind == node_kind::observe_mux_2;
}

/// Connects a stage of an output path to the next. A multiplexer tells its two inputs apart by what drives them.
void connect_data(const circuit& model, node& source, node& target, support::reporter& log) {
    if (!is_observation_mux(target))
        return connect(source, target, port::data);
    // An inverter, an output enable or an SR flip-flop takes the data port; a D register, a latch
    // or a pin falls to second_data. A signal with both multiplexers ends in the fatal case, since
    // connect_output_path then tries to feed the second from the first.
    switch (source.kind) {
    case node_kind::sr_flipflop:
    case node_kind::output_enable:
    case node_kind::inverter: return connect(source, target, port::data);
    case node_kind::jk_flipflop:
    case node_kind::observe_mux_1: log.fatal(message::cannot_wire, model.signals[target.signal].name);
    default: return connect(source, target, port::second_data);
    }
}

class macrocell_builder {
public:
    // The list of equations is the builder's own. Dropping one takes it out of this list only: its
    // node and the edges from its operands stay in the circuit, but it gets no edge onward from
    // here.
    macrocell_builder(circuit& model, int signal, std::vector<node*> equations, support::reporter& log)
        : model_(model), signal_(signal), name_(model.signals[signal].name), equations_(std::move(equations)),
          log_(log) {}

    // Drops come first, so that a dropped equation calls for no node. Primitives must be there
    // before connect_equation, which dereferences what it finds, and polarity must be settled
    // before it too, as it may swap the inputs of a flip-flop.
    void build() {
        drop_unsupported();
        if (first(node_kind::combinatorial))
            drop_controls_of_combinatorial();
        // The find keeps a second equation for the same primitive from adding another: with J and
        // K, only the first adds the flip-flop.
        for (const node* equation : equations_)
            if (const auto fed = primitive_feeds.find(equation->kind); fed != primitive_feeds.end())
                if (!find(fed->second.primitive))
                    model_.nodes.add(fed->second.primitive, signal_);

        if (model_.device.polarity_before_register)
            mark_inversions();
        else if (needs_inverter())
            model_.nodes.add(node_kind::inverter, signal_);

        for (node* equation : equations_)
            connect_equation(*equation);
        connect_output_path();
    }

private:
    node* find(node_kind kind) const { return model_.nodes.find(kind, signal_); }

    node* first(node_kind kind) const {
        const auto found = std::ranges::find(equations_, kind, &node::kind);
        return found == equations_.end() ? nullptr : *found;
    }

    /// Takes one equation of a kind out of the macrocell; false when there is none.
    bool drop(node_kind kind) { return std::erase(equations_, first(kind)) != 0; }

    void drop_unsupported() {
        for (const auto& [kind, word] : {std::pair{node_kind::t1_input, "T1"}, std::pair{node_kind::t2_input, "T2"},
                                         std::pair{node_kind::turbo, "TURBO"}})
            while (drop(kind))
                log_.error(message::suffix_not_simulated, name_, word);
    }

    void drop_controls_of_combinatorial() {
        const auto drop_with_warning = [&](node_kind kind, const char* word) {
            if (drop(kind))
                log_.warning(message::control_of_combinatorial, name_, word, name_);
        };
        // A clock without CMBF is kept when the partner node has a D equation. The return then
        // also skips the drops below, so SETF, RSTF and PRELOAD stay too, without a warning. A
        // partner of 0 means that there is none.
        if (first(node_kind::clkf) && !first(node_kind::cmbf)) {
            const int partner = model_.macrocell_of(signal_).node;
            if (partner != 0 && model_.nodes.has(node_kind::d_input, partner))
                return;
            drop_with_warning(node_kind::clkf, "CLKF");
        }
        drop_with_warning(node_kind::setf, "SETF");
        drop_with_warning(node_kind::rstf, "RSTF");
        drop_with_warning(node_kind::prld, "PRELOAD");
        if (!model_.device.register_bypass)
            drop_with_warning(node_kind::cmbf, "CMBF");
    }

    /// Whether an inverter is what it takes for the pin to have its declared polarity.
    bool needs_inverter() const {
        const bool opposite = std::ranges::any_of(equations_, [this](const node* equation) {
            // The JK and RS registers of a sequencer drive their pins directly, however those are declared.
            const bool counts = model_.device.kvr_part ? gives_polarity(equation->kind) : !is_control(equation->kind);
            return counts && equation->opposite_polarity;
        });
        // The pin's own inversion counts as one: an opposite equation at an inverting pin needs no
        // inverter, while an opposite equation at a plain pin, or none at an inverting pin, does.
        return opposite != model_.inverted_at_pin(signal_);
    }

    /// Where polarity is chosen ahead of the register, the register holds the level of its pin. A T flip-flop
    /// toggles the same way in both polarities, and a buried register leaves the inversion to its readers.
    void mark_inversions() {
        auto& own = model_.signals[signal_];
        const int input_pin = model_.sites[signal_].input_pair_owner;
        // With a pin, the output is inverted as the pin is declared, and the feedback only where
        // signal and pin differ. If both are opposite, the output is inverted and the feedback is
        // not; with a T equation neither is.
        if (const int pin = model_.polarity_pin(signal_)) {
            const bool pin_opposite = model_.signals[pin].opposite_polarity();
            own.feedback_inverted = own.opposite_polarity() != pin_opposite;
            own.output_inverted = pin_opposite && !first(node_kind::t_input);
        } else if (input_pin != 0) {
            constexpr std::array data_kinds{node_kind::d_input, node_kind::combinatorial, node_kind::t_input,
                                            node_kind::latch_input};
            const node* data = model_.nodes.find_first(data_kinds, signal_);
            // Two inversions cancel: an inverted equation with an inverted input pin gives false.
            // Without a data equation the input pin alone decides.
            own.output_inverted = (data && data->function.is_inversion()) != model_.signals[input_pin].inverted;
            own.feedback_inverted = own.output_inverted;
        } else {
            own.feedback_inverted = own.opposite_polarity();
        }
    }

    void connect_equation(node& equation) {
        if (const auto fed = primitive_feeds.find(equation.kind); fed != primitive_feeds.end()) {
            auto [primitive, input] = fed->second;
            // A register that holds the inverted level is set by what would otherwise reset it, so
            // J and K, or S and R, trade places: an S equation then feeds second_data.
            const bool has_two_inputs = primitive == node_kind::jk_flipflop || primitive == node_kind::sr_flipflop;
            if (has_two_inputs && model_.signals[signal_].output_inverted)
                input = input == port::data ? port::second_data : port::data;
            connect(equation, *find(primitive), input);
        }
        // A control equation of a signal without a storage element gets no edge here.
        node* storage = model_.nodes.find_first(controlled_storage, signal_);
        if (const auto input = control_inputs.find(equation.kind); input != control_inputs.end() && storage) {
            if (equation.kind == node_kind::cmbf && storage->kind != node_kind::d_register)
                log_.fatal(message::cannot_wire, name_);
            connect(equation, *storage, input->second);
        }
    }

    /// Works back from the pin.
    void connect_output_path() {
        // path is the stage that the next one found must feed. With an inverter and an output
        // enable, the enable feeds the pin, the inverter feeds the enable, and the storage then
        // feeds the inverter.
        node* path = &model_.nodes.pin(signal_);
        for (const auto kind :
             {node_kind::observe_mux_2, node_kind::observe_mux_1, node_kind::output_enable, node_kind::inverter}) {
            if (node* stage = find(kind)) {
                connect_data(model_, *stage, *path, log_);
                path = stage;
            }
        }

        node* combinatorial = first(node_kind::combinatorial);
        node* bypass = first(node_kind::cmbf);
        // The new multiplexer takes the combinatorial equation at data and the register at
        // second_data. The return matters: without it both would feed the path directly as well.
        if (combinatorial && bypass && find(node_kind::d_register)) {
            auto& choice = model_.nodes.add(node_kind::bypass_mux, signal_);
            connect(*bypass, choice, port::select);
            connect(*combinatorial, choice, port::data);
            connect(*find(node_kind::d_register), choice, port::second_data);
            return connect_data(model_, choice, *path, log_);
        }
        if (combinatorial)
            connect_data(model_, *combinatorial, *path, log_);
        for (const auto kind : storage_kinds)
            if (node* storage = find(kind))
                connect_data(model_, *storage, *path, log_);
    }

    circuit& model_;
    int signal_;
    // Refers into the circuit's signals, which must stay in place while a builder lives.
    const std::string& name_;
    std::vector<node*> equations_;
    support::reporter& log_;
};

template <typename Predicate>
const device_rule* find_rule(const circuit& model, Predicate matches) {
    const auto found = std::ranges::find_if(model.device.rules, matches);
    return found == model.device.rules.end() ? nullptr : &*found;
}

/// The rule's pins are the counter's inputs, in the order of its ports, and its nodes are the outputs.
void connect_gray_counter(circuit& model, node& counter, support::reporter& log) {
    const auto* rule = find_rule(model, [](const device_rule& each) { return each.source.gray_counter; });
    if (!rule)
        return;
    auto inputs = rule->pins;
    std::erase_if(inputs, [&](int signal) { return model.signals[signal].name.empty(); });
    for (const int signal : inputs) {
        // The port is the distance from the lowest pin left: pins 5, 6 and 8 go to ports 0, 1 and
        // 3. min needs a list that is not empty, which holds inside this loop.
        const auto place = static_cast<std::size_t>(signal - std::ranges::min(inputs));
        if (place >= port_count)
            log.fatal(message::cannot_wire, gray_counter::macro_name);
        connect(model.nodes.pin(signal), counter, static_cast<port>(place));
    }
    model.counter.outputs = rule->nodes;
    model.counter.outputs.resize(std::min(rule->nodes.size(), gray_counter::bits));
}

/// The rule's nodes come in pairs: a pin, and the signal that the pin's multiplexer can show.
void connect_observations(circuit& model, bool rule_words::*word, node_kind mux_kind, support::reporter& log) {
    constexpr std::array observable{node_kind::d_register, node_kind::sr_flipflop, node_kind::jk_flipflop,
                                    node_kind::t_flipflop, node_kind::latch,       node_kind::pin};
    const auto* rule = find_rule(model, [&](const device_rule& each) { return each.target.*word; });
    // With nodes 14, 30, 15 and 31, the multiplexer of 14 shows 30 and that of 15 shows 31. A last
    // node without a partner is passed over, and so is a pin that has no such multiplexer.
    for (std::size_t i = 0; rule && i + 1 < rule->nodes.size(); i += 2)
        if (node* mux = model.nodes.find(mux_kind, rule->nodes[i]))
            connect_data(model, *model.nodes.find_first(observable, rule->nodes[i + 1]), *mux, log);
}

} // namespace

void wire_network(circuit& model, support::reporter& log) {
    std::map<int, std::vector<node*>> equations_by_signal;
    for (node* equation : model.nodes.equations()) {
        for (const int operand : equation->function.signals())
            connect(model.nodes.pin(operand), *equation, port::data);
        // Equations of signal 0 get the edges from their operands but no macrocell.
        if (equation->signal != 0)
            equations_by_signal[equation->signal].push_back(equation);
    }
    if (node* counter = model.nodes.find(node_kind::gray_counter, 0))
        connect_gray_counter(model, *counter, log);

    // The builders take the lists over, so the map is spent afterwards. Its order makes the
    // signals come by ascending number.
    for (auto& [signal, equations] : equations_by_signal)
        macrocell_builder(model, signal, std::move(equations), log).build();

    if (model.device.observation_muxes) {
        connect_observations(model, &rule_words::observe_1, node_kind::observe_mux_1, log);
        connect_observations(model, &rule_words::observe_2, node_kind::observe_mux_2, log);
    }
}

} // namespace zolt::simulator
