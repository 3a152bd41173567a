// The signals come first, in banks, so that a register can be read by any equation. Then each bank gets its logic, from
// the inputs, the registers and the banks before it.
#include "tests/chain/generator.hpp"

#include "data/generator/description.hpp"
#include "lib/files/input.hpp"
#include "tests/chain/random_machine.hpp"
#include "tests/chain/reference.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace zolt::chain {
namespace {

using generator::description;

// Files are keyed by stem in a sorted map, so the order in which the directory lists them doesn't
// reach the reader. A file that can't be read ends the run through `value()`.
std::vector<description> read_zolt_devices() {
    std::map<std::string, std::string> texts;
    for (const auto& file : std::filesystem::directory_iterator(test::source_directory() + "/data/devices"))
        texts[file.path().stem()] = files::read_text_file(file.path()).value();
    auto devices = generator::read_descriptions(texts);
    // What remains has an architecture, which `random_device` and the designer's constructor
    // dereference without asking.
    std::erase_if(devices, [](const description& each) { return !each.architecture; });
    return devices;
}

/// Every series comes up equally often.
const description& random_device(dice& random, const design_scope& scope) {
    using enum device::series;
    // Read once and kept to the end of the program, so the reference handed out, and those that a
    // designer keeps into it, stay valid.
    static const auto devices = read_zolt_devices();
    // A scope that names devices bypasses the draw by series. The name must be one that
    // `read_zolt_devices` kept, as the result of the search is dereferenced unchecked.
    if (!scope.devices.empty()) {
        const auto name = random.pick(scope.devices);
        return *std::ranges::find(devices, name, [](const description& each) { return each.record.name; });
    }
    // The series is drawn once, then devices are drawn until one belongs to it, so a series with
    // many devices gets no more than its share. The loop ends only if each of the four series has
    // a device in the list.
    for (const auto series = random.pick({zolt5, zolt6, zolt7, zolt8});;)
        if (const auto& device = devices[random.below(std::ssize(devices))]; device.architecture->is(series))
            return device;
}

// `count_to(3)` gives 0, 1, 2, and `count_to(0)` nothing.
std::vector<int> count_to(int limit) {
    std::vector<int> numbers(limit);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// The inputs that need a target of their own in the equations. A JK or SR register gets two;
// combinatorial signals, latches and D registers share the default.
std::vector<port> inputs_of(storage kind) {
    switch (kind) {
    case storage::t: return {port::t};
    case storage::jk: return {port::j, port::k};
    case storage::sr: return {port::s, port::r};
    default: return {port::value};
    }
}

/// Signals of one kind: the elements of a vector, or single signals that a group may name together.
struct bank {
    // Never empty. The first signal speaks for the whole bank wherever a kind or a partner is
    // looked up.
    signal_list signals;
    // Set for pins only; `add_logic` then adds an enable target for them.
    bool three_state = false;
    // Given only to a single pin that has no partner and no enable equation.
    std::optional<signal_id> twin;
};

/// Says of `twin` whatever the statements say of `signal`, where they say it.
void copy_statements(std::vector<statement>& statements, signal_id signal, signal_id twin) {
    // Goes by index, because the insertion below can move the elements. With the match at 1, the
    // copy lands at 2 and the loop goes on at 3, so a copy is never visited itself.
    for (std::size_t i = 0; i < statements.size(); ++i) {
        for (auto& each : statements[i].branches)
            copy_statements(each.body, signal, twin);
        // The match ignores which input is assigned, so clock, set and reset equations are copied
        // as well as the logic. The target must be exactly this one signal.
        if (auto copy = statements[i]; copy.assigned.subject.signals == signal_list{signal}) {
            copy.assigned.subject = {{twin}};
            statements.insert(statements.begin() + ++i, std::move(copy));
        }
    }
}

// Serves for one design: `make` may be called only on an expiring object, since it moves the
// result out. Equations draw on `readable_`, which grows as signals become fit to be read, so the
// order of the steps decides what may read what.
class designer {
public:
    // `chip_` and the list of cells are taken from `device_`, so the members must stay declared in
    // this order. A changed order of the draws would also change the design that a seed gives.
    designer(dice& random, const design_scope& scope)
        : random_(random), scope_(scope), device_(random_device(random, scope)), chip_(*device_.architecture),
          free_cells_(random.shuffled(count_to(std::ssize(device_.io_pins)))), numbering_(random.below(3)) {}

    design make() && {
        made_.device = device_.record.name;
        made_.series = static_cast<int>(device::series_of(chip_.id));
        // `free` stands twice among four choices and so comes up half of the time.
        made_.uncovered_mode =
            random_.pick({uncovered::free, uncovered::free, uncovered::by_first_form, uncovered::zero});
        made_.latches_open_low = device_.simulator_properties.find("LATCH_LOW") != std::string::npos;
        // Must be settled before `add_inputs`, which chooses the polarity of the control inputs
        // and the place of the second clock by it.
        made_.inputs_start_high = random_.one_in(4);
        add_inputs();
        const auto early = add_banks(random_.between(1, 3));
        const bool has_machine = !scope_.plain && random_.one_in(3);
        if (has_machine)
            add_machine_signals();
        // These banks are declared before any logic is written, so the early equations and the
        // machine can already read their clocked registers. Their latches and combinatorial
        // signals become readable only in the second `add_logic`.
        const auto late = add_banks(random_.between(0, 2));

        add_logic(early);
        if (has_machine)
            add_machine();
        add_logic(late);
        add_global_controls();
        choose_polarity();
        return std::move(made_);
    }

private:
    bool has_latches() const { return !chip_.is(device::series::zolt5); }
    // `below(2)` is 0 or 1, so a `numbering_` of 0 never passes, 1 passes half of the time and 2
    // always, as long as a cell is free.
    bool wants_number() { return !free_cells_.empty() && random_.below(2) < numbering_; }

    // A cell is a place in `io_pins`. With two macrocells to a pin, the first node of cell 3 is
    // `first_node` + 6.
    int number_in(int cell, bool is_node) const {
        return is_node ? device::first_node + cell * chip_.macrocells_per_io_pin() : device_.io_pins[cell];
    }

    // The list must not be empty; callers make sure through `wants_number` or a count of the
    // cells. It was shuffled at the start, so taking the last is a random choice, and no cell is
    // given twice.
    int take_cell() {
        const int cell = free_cells_.back();
        free_cells_.pop_back();
        return cell;
    }

    /// An output has its cell to itself. An input leaves the nodes of its cell to others.
    int take_number(const signal& placed) {
        // A node placed here uses up no cell, so a bank needs at most one cell for each signal,
        // which is what `add_signals` checks.
        if (placed.is_node && !spare_nodes_.empty() && random_.toss()) {
            const int node = spare_nodes_.back();
            spare_nodes_.pop_back();
            return node;
        }
        const int cell = take_cell();
        if (placed.kind == storage::input) {
            // On a part with two macrocells to a pin, either node of the input's cell may be
            // offered, except on the zolt615, where it is the first.
            const bool has_two = chip_.macrocells_per_io_pin() == 2 && chip_.id != device::part::zolt615;
            spare_nodes_.push_back(number_in(cell, true) + (has_two && random_.toss() ? 1 : 0));
        }
        return number_in(cell, placed.is_node);
    }

    // The identifier is the place in the list. Signals are only ever appended, so it stays good,
    // but a reference to a signal may not outlive the next call.
    signal_id add_signal(signal declared) {
        made_.signals.push_back(std::move(declared));
        return std::ssize(made_.signals) - 1;
    }

    /// Some are too long for the later stages, and alike in all that would be kept of them.
    std::string new_name(const std::string& stem) {
        // The count of signals so far ends the name and keeps names of one stem apart: with 12
        // signals declared, the stem Q gives Q12.
        const bool long_name = random_.one_in(10) && !scope_.plain;
        return (long_name ? "A_VERY_LONG_NAME_" : "") + stem + std::to_string(made_.signals.size());
    }

    // The elements of a vector share name and polarity and differ in index, such as 8, 9, 10 for
    // three from 8. Single signals each get a fresh name and polarity.
    signal_list add_signals(const std::string& stem, storage kind, bool is_node, int count, bool as_vector) {
        signal model{.name = new_name(stem), .kind = kind, .is_node = is_node, .inverted = random_.one_in(4)};
        // Decided once for the whole bank: either all its signals are placed or none is, and there
        // must be cells enough for all.
        const bool numbered = wants_number() && std::ssize(free_cells_) >= count;
        const int first_index = random_.pick({0, 0, 1, 8});
        signal_list added;
        for (int i = 0; i < count; ++i) {
            if (as_vector)
                model.index = first_index + i;
            else if (i > 0)
                model = {.name = new_name(stem), .kind = kind, .is_node = is_node, .inverted = random_.one_in(4)};
            model.number = numbered ? take_number(model) : 0;
            added.push_back(add_signal(model));
        }
        return added;
    }

    // What is offered may be read by logic made from then on. Offering combinatorial signals and
    // latches only after their own equations keeps them from reading themselves or later ones.
    void offer(const signal_list& signals) { readable_.insert(readable_.end(), signals.begin(), signals.end()); }

    void add_inputs() {
        const auto clock = [&](const char* name, int pin) {
            return add_signal({.name = name, .inverted = random_.one_in(6), .number = wants_number() ? pin : 0});
        };
        // Declared active low when the inputs start high, so that the latch enable, set and reset
        // are not asserted at the start.
        const auto idle_at_first = [&](const char* name) {
            return add_signal({.name = name, .inverted = made_.inputs_start_high});
        };
        const int second_pin = made_.inputs_start_high ? 0 : device_.clock_pins[1]; // there it might start low
        made_.timing = {clock("CLK", device_.clock_pins[0]), clock("CLK2", second_pin), idle_at_first("OPEN"),
                        idle_at_first("PRESET"), idle_at_first("CLEAR")};
        made_.default_clock_placed = made_.signals[made_.timing.clock].number != 0;
        offer(add_signals("IN", storage::input, false, random_.between(3, 4), false));
        for (int vectors = random_.below(3); vectors > 0; --vectors)
            offer(add_signals("BUS", storage::input, false, random_.between(2, 4), true));
        // Taken before the global node and the input pair are added, so it holds just the IN and
        // BUS signals so far. The timing inputs are never offered, which keeps them out of the
        // list.
        made_.data_inputs = readable_;
        if (random_.one_in(4))
            made_.global_node = add_signal({.name = "GLOBAL", .is_node = true, .number = 1, .hidden = true});
        if (chip_.buried_nodes() != 0 && random_.one_in(4) && !scope_.plain)
            add_input_pair();
    }

    void add_input_pair() {
        // Takes the cell directly, not through `take_number`, which would offer the cell's node to
        // others while the pair may need it. -1 means that neither signal is placed.
        const int cell = wants_number() ? take_cell() : -1;
        const auto pin = add_signal({.name = new_name("RAW"), .inverted = random_.toss()});
        const auto node = add_signal({.name = new_name("SAMPLE"),
                                      .kind = random_.one_in(3) ? storage::latch : storage::d,
                                      .is_node = true,
                                      .inverted = random_.one_in(3),
                                      .samples = pin});
        if (cell >= 0) {
            made_.signals[pin].number = number_in(cell, false);
            // Interleaved parts have the node right after the cell's first; on the others these
            // nodes follow all the macrocells, one for each cell. Cell 3 gives `first_node` +
            // `total_macrocells()` + 3 there.
            const int beside =
                chip_.interleaved() ? number_in(cell, true) + 1 : device::first_node + chip_.total_macrocells() + cell;
            made_.signals[node].number = random_.toss() ? beside : 0;
        }
        const bool declared = !random_.one_in(3); // otherwise the post-processor may find it
        if (declared)
            made_.signals[pin].pair = node;
        // Each side has a '/' exactly when its signal is declared inverted. The equation may be
        // left to the post-processor only when the declaration names the pair.
        made_.equations.push_back({.assigned = {{{node}}, port::value, made_.signals[node].inverted},
                                   .value = made_.signals[pin].inverted ? inverse_of(read_of(pin)) : read_of(pin),
                                   .implied = declared && random_.toss()});
        add_control({node}, port::clock,
                    made_.signals[node].kind == storage::d ? read_of(made_.timing.clock) : latch_enable());
        // The pin becomes a data input but is not offered to ordinary logic, which reads the node
        // instead. Gates of set and reset, made from the data inputs, may still read the pin.
        made_.data_inputs.push_back(pin);
        offer({node});
    }

    std::vector<bank> add_banks(int count) {
        using enum storage;
        std::vector<bank> banks;
        for (; count > 0; --count) {
            // Of eleven entries, three are combinatorial and three D; the last is a latch, or a
            // fourth D on a series without latches.
            const auto kind = scope_.plain ? random_.pick({combinatorial, d})
                                           : random_.pick({combinatorial, combinatorial, combinatorial, d, d, d, t, t,
                                                           jk, sr, has_latches() ? latch : d});
            const bool is_node = random_.one_in(3);
            const int width = random_.pick({1, 1, 1, 2, 3, 4});
            const auto signals =
                add_signals(is_node ? "N" : "Q", kind, is_node, width, width > 1 && !random_.one_in(4));
            const bool paired = !is_node && !scope_.plain && random_.one_in(4);
            if (paired)
                add_output_pairs(signals);
            banks.push_back({signals, !is_node && random_.one_in(4)});
            if (!is_node && !paired && width == 1 && !banks.back().three_state && !scope_.plain && random_.toss())
                banks.back().twin = add_twin(signals[0]);
            // Relies on the order of `storage`, where D and all after it are clocked. Latches
            // stand before D and wait, like combinatorial signals, until their logic exists.
            if (kind >= d)
                offer_bank(banks.back());
        }
        return banks;
    }

    // Has no number and is never offered to other equations. Its own equations are copied from the
    // pin's once those are complete.
    signal_id add_twin(signal_id pin) {
        const auto& model = made_.signals[pin];
        return add_signal({.name = new_name("TWIN"),
                           .kind = model.kind,
                           .is_node = true,
                           .inverted = model.inverted,
                           .twin_of = pin});
    }

    void add_output_pairs(const signal_list& pins) {
        const auto name = new_name("CELL");
        const bool inverted = random_.one_in(4);
        const bool numbered = random_.toss();
        // Chosen once for the bank, so that `leaders_of` can ask the first pin alone.
        const bool node_leads = random_.toss();
        for (const auto pin : pins) {
            auto node = made_.signals[pin];
            // For a pin without a number the search runs to the end and gives no real cell; the
            // test of the number below keeps that from being used.
            const int cell = std::ranges::find(device_.io_pins, node.number) - device_.io_pins.begin();
            node.name = node.index ? name : new_name("CELL");
            node.is_node = true;
            node.inverted = inverted;
            node.number = node.number != 0 && numbered ? number_in(cell, true) : 0;
            node.pair = pin;
            const auto id = add_signal(node);
            made_.signals[node_leads ? pin : id].follows = node_leads ? id : pin;
        }
    }

    // Comes in rising order, which is the order of the pins, because `add_output_pairs` adds one
    // node after the other.
    signal_list paired_nodes(const signal_list& pins) const {
        signal_list nodes;
        for (signal_id id = 0; id < std::ssize(made_.signals); ++id)
            if (const auto pin = made_.signals[id].pair; pin && std::ranges::count(pins, *pin) != 0)
                nodes.push_back(id);
        // A pin can also name a partner, as a declared input pair does, so whatever is not a node
        // is dropped.
        std::erase_if(nodes, [&](signal_id id) { return !made_.signals[id].is_node; });
        return nodes;
    }

    /// The name of a pin that can float means the pin, unless it is a register without a node of its own.
    void offer_bank(const bank& signals) {
        const auto nodes = paired_nodes(signals.signals);
        offer(nodes);
        if (!signals.three_state || (nodes.empty() && made_.signals[signals.signals[0]].is_register()))
            offer(signals.signals);
    }

    /// The signals of a bank that have its equations: its own, or their partners.
    signal_list leaders_of(const bank& signals) const {
        return made_.signals[signals.signals[0]].follows ? paired_nodes(signals.signals) : signals.signals;
    }

    void add_logic(std::vector<bank> banks) {
        while (!banks.empty()) {
            // One or two banks are handled together. They are offered only after their statements
            // are made, so neither can read a combinatorial signal or latch of the same group.
            const auto end = banks.begin() + random_.between(1, std::min<int>(2, std::ssize(banks)));
            const std::vector together(banks.begin(), end);
            banks.erase(banks.begin(), end);

            std::vector<target> targets;
            for (const auto& each : together) {
                for (const auto input : inputs_of(made_.signals[each.signals[0]].kind))
                    targets.push_back({{leaders_of(each)}, input, random_.one_in(4)});
                // The enable belongs to the pins, even where the nodes have the equations.
                if (each.three_state)
                    targets.push_back({{each.signals}, port::enable});
            }
            random_logic logic(made_, readable_, random_);
            std::ranges::move(logic.statements(targets, random_.below(4)), std::back_inserter(made_.equations));
            // The order matters: the twin's copy comes after the register controls, so that it
            // takes over clock, set and reset too.
            for (const auto& each : together) {
                add_register_controls(leaders_of(each));
                repeat_for_partner(each);
                if (each.twin)
                    copy_statements(made_.equations, each.signals[0], *each.twin);
                if (made_.signals[each.signals[0]].kind < storage::d)
                    offer_bank(each);
            }
        }
    }

    /// The partner that follows may say so in an equation of its own.
    void repeat_for_partner(const bank& signals) {
        // Only a bank of one pin with one node qualifies, and only if `sole_equation` finds an
        // equation for the leader. The target is whichever of the two does not lead.
        const auto nodes = paired_nodes(signals.signals);
        const auto leaders = leaders_of(signals);
        if (const auto given = sole_equation(made_, leaders[0]); given && nodes.size() == 1 && random_.toss())
            made_.equations.push_back(
                {.assigned = {{leaders == nodes ? signals.signals : nodes}, port::value, given->inverted},
                 .value = *given});
    }

    void add_control(const signal_list& signals, port input, expression value, bool inverted = false) {
        made_.equations.push_back({.assigned = {{signals}, input, inverted}, .value = std::move(value)});
    }

    // Inverted where latches open low, so that asserting OPEN opens the latch on either sort of
    // device.
    expression latch_enable() const {
        const auto open = read_of(made_.timing.latch_enable);
        return made_.latches_open_low ? inverse_of(open) : open;
    }

    void add_clock(const signal_list& registers) {
        const auto& timing = made_.timing;
        if (made_.signals[registers[0]].kind == storage::latch)
            return add_control(registers, port::clock, latch_enable());
        // The clock equation may be left out only when CLK is on the default pin; elsewhere the
        // register would not be clocked by it.
        if (made_.default_clock_placed && random_.one_in(3))
            return;
        auto clock = read_of(random_.one_in(4) ? timing.second_clock : timing.clock);
        // A product or sum of both clocks is tried only on parts that are not interleaved.
        if (!chip_.interleaved() && random_.one_in(6))
            clock = {random_.pick({operation::all, operation::any}),
                     {read_of(timing.clock), read_of(timing.second_clock)}};
        add_control(registers, port::clock, random_.one_in(6) ? inverse_of(clock) : clock,
                    !chip_.is(device::series::zolt5) && random_.one_in(6));
    }

    void add_register_controls(const signal_list& registers) {
        if (!made_.signals[registers[0]].is_register())
            return;
        add_clock(registers);
        for (const auto& [input, cause] : {std::pair{port::set, made_.timing.set}, {port::reset, made_.timing.reset}}) {
            // With a global node, set and reset come from it alone. Otherwise each of the two has
            // one chance in three.
            if (made_.global_node || !random_.one_in(3))
                continue;
            // Made from the data inputs, not from `readable_`, so no register can act on its own
            // set or reset. In each form below, the timing input must be asserted as well.
            const auto gate = random_logic(made_, made_.data_inputs, random_).formula(1);
            if (random_.one_in(4)) {
                const statement active{.assigned = {{registers}, input}, .value = gate};
                made_.equations.push_back(
                    {.kind = construct::choice, .value = read_of(cause), .branches = {{.body = {active}}}});
            } else {
                add_control(registers, input, random_.toss() ? product_of(read_of(cause), gate) : read_of(cause));
            }
        }
    }

    void add_global_controls() {
        if (!made_.global_node)
            return;
        add_control({*made_.global_node}, port::reset, read_of(made_.timing.reset));
        // Marks the reset equation just appended, so nothing may be added between the two lines.
        made_.equations.back().implied = made_.machine.reset_by_start_up;
        if (made_.machine.states.empty() && random_.toss()) // all ones may be no state
            add_control({*made_.global_node}, port::set, read_of(made_.timing.set));
    }

    void add_machine_signals() {
        auto& table = made_.machine;
        table.states.resize(random_.between(2, 7));
        // In one design of three the bits stay empty, and the states get no codes here.
        if (!random_.one_in(3)) {
            // Enough bits for all the states, and sometimes one more: five states give the bit
            // width of 4, which is 3, or else 4 bits.
            const int bits = std::bit_width(table.states.size() - 1) + random_.below(2);
            table.bits = add_signals("Z", storage::d, random_.toss(), bits, bits > 1 && random_.toss());
        }
        const bool latched = has_latches() && !made_.global_node && random_.one_in(8);
        const auto kind = latched ? storage::latch : random_.toss() ? storage::d : storage::combinatorial;
        for (int banks = random_.below(3); banks > 0; --banks) {
            const int width = random_.between(1, 2);
            const auto added = add_signals("Y", kind, random_.one_in(4), width, width > 1 && random_.toss());
            table.outputs.insert(table.outputs.end(), added.begin(), added.end());
            // Only clocked outputs can be read already; `add_machine` offers the others once the
            // machine is filled in.
            if (kind == storage::d)
                offer(added);
        }
        assign_codes();
    }

    /// Either the designer gives all codes, and the first state the one that the chip wakes up in; or the expander is
    /// free to complete and exchange them, and then only the names of the states tell where the machine is.
    void assign_codes() {
        auto& table = made_.machine;
        table.has_start_up = chip_.interleaved() && random_.toss(); // the later series refuse it
        table.reset_by_start_up = table.has_start_up && made_.global_node && random_.toss();
        table.first = table.has_start_up || !table.bits.empty() ? random_.below(std::ssize(table.states)) : 0;
        if (table.bits.empty())
            return;

        // All codes of that width in random order, of which the first few go to the states, so no
        // two full codes are alike.
        auto codes = random_.shuffled(count_to(1 << table.bits.size()));
        // Code 0 stands for every bit at its resting value, through the comparison below.
        // Exchanging it into the first state's place keeps the codes distinct.
        if (!table.has_start_up)
            std::iter_swap(codes.begin() + table.first, std::ranges::find(codes, 0));
        const bool partial = random_.one_in(3);
        const bool hidden = partial || table.has_start_up;
        const reference asleep(made_);
        for (std::size_t bit = 0; bit < table.bits.size(); ++bit) {
            const auto id = table.bits[bit];
            const bool rests_asserted = asleep.at_rest(id).is(true);
            made_.signals[id].hidden = hidden;
            // The first state keeps all its bits; in a partial design, the others lose each bit
            // one time in three. A bit that rests asserted is turned round, so a 0 in the code
            // asks for it asserted.
            for (int i = 0; i < std::ssize(table.states); ++i)
                if (!partial || i == table.first || !random_.one_in(3))
                    table.states[i].code.push_back({id, ((codes[i] >> bit & 1) != 0) != rests_asserted});
        }
        // Logic may not read bits whose codes the expander can change, as its results would then
        // hang on that choice.
        if (!hidden)
            offer(table.bits);
    }

    void add_machine() {
        random_logic logic(made_, readable_, random_);
        fill_machine(made_.machine, made_.signals, logic, random_);
        for (const auto output : made_.machine.outputs) {
            const auto& own = made_.signals[output];
            const bool three_state = !own.is_node && random_.one_in(6);
            if (three_state)
                add_control({output}, port::enable, logic.formula(1));
            if (own.kind == storage::d && !made_.global_node && random_.one_in(4))
                add_control({output}, port::reset, read_of(made_.timing.reset));
            // D outputs were offered with the signals. An output with an enable equation is not
            // offered here.
            if (own.kind != storage::d && !three_state)
                offer({output});
        }
    }

    /// A machine whose bits were turned round would wake up in a code that it may never leave.
    void choose_polarity() {
        using enum polarity;
        if (random_.toss())
            made_.polarity_mode = random_.pick({high, low, smaller, smaller_by_target});
        if (made_.machine.states.empty())
            return;
        // A copy, so that the extra bit doesn't get into the design. It is taken after the
        // polarity is drawn, because the resting values are to be judged under that mode.
        auto probe = made_;
        // The size before the signal is added is the identifier it will get, so this line must
        // come first.
        probe.machine.bits.push_back(std::ssize(probe.signals));
        probe.signals.push_back({.kind = storage::d, .is_node = true}); // stands for the bits that the expander adds
        probe.signals.back().hidden = true;
        const reference asleep(probe);
        // One bit whose resting value can't be told is enough to go back to the polarity as
        // written.
        if (!std::ranges::all_of(probe.machine.bits, [&](signal_id bit) { return asleep.at_rest(bit).known(); }))
            made_.polarity_mode = as_written;
    }

    dice& random_;
    const design_scope& scope_;
    const description& device_;
    const device::architecture& chip_;
    std::vector<int> free_cells_;
    // Numbers of nodes, not cells, left over by inputs that were placed.
    std::vector<int> spare_nodes_;
    int numbering_; ///< 0: no signal has a number; 1: some have; 2: all that can
    design made_;
    signal_list readable_;
};

} // namespace

design random_design(dice& random, const design_scope& scope) {
    return designer(random, scope).make();
}

} // namespace zolt::chain
