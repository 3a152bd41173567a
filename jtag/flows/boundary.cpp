/*
 * Translates between pin symbols and boundary cells in both directions: states become cells to
 * shift in, and captured cells become states again. Nothing here touches the device; the caller
 * owns the strings and bit vectors, and a string holds one symbol for each entry of `vector_pins`,
 * in the same order. The function test alternates compute_states and drive_inputs, so the symbols
 * that the first writes decide which cells the second leaves alone.
 */
#include "jtag/flows/boundary.hpp"

#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::is_one_of;

char input_symbol(bool level) {
    return level ? '1' : '0';
}

bool disable_value(const part_type& type, const vector_pin& pin) {
    return type.bsr_cells[pin.output_cell].disable_value;
}

void preset_output(const part_type& type, const vector_pin& pin, char state, bits& cells) {
    const bool high = state == '1' || state == 'H';
    // Without an enable cell the output cell alone decides, so any state but 1 or H is preset low,
    // Z included.
    if (!pin.has_enable()) {
        cells[pin.output_cell] = high;
    } else if (state == 'Z') {
        cells[pin.enable_cell] = disable_value(type, pin);
    } else if (state != 'N') {
        cells[pin.enable_cell] = !disable_value(type, pin);
        cells[pin.input_cell] = high;
        cells[pin.output_cell] = high;
    }
}

/// The state of a pin that the part does not drive. A clocked one stays as the last phase drove it.
char undriven_state(const vector_pin& pin, char symbol, char state, bool x_default, const bits& captured) {
    if (pin.kind == pin_kind::tristate_output)
        return 'Z';
    if (is_one_of(symbol, "CKUD"))
        return state;
    if (symbol == 'N')
        return input_symbol(captured[pin.input_cell]);
    return pin.is_input_only() ? input_symbol(x_default) : 'Z';
}

} // namespace

bits preset_cells(const part_type& type, std::string_view preset) {
    bits cells(type.bsr_length);
    for (std::size_t i = 0; i < type.vector_pins.size(); ++i)
        if (type.vector_pins[i].has_output())
            preset_output(type, type.vector_pins[i], preset[i], cells);
    return cells;
}

bool output_enabled(const part_type& type, const vector_pin& pin, const bits& cells) {
    return pin.has_output() && (!pin.has_enable() || cells[pin.enable_cell] != disable_value(type, pin));
}

void drive_inputs(const part_type& type, std::string_view states, bool x_default, bits& cells) {
    for (std::size_t i = 0; i < type.vector_pins.size(); ++i) {
        const auto& pin = type.vector_pins[i];
        const bool takes_input = pin.is_input_only() || pin.kind == pin_kind::bidirectional;
        if (takes_input && is_one_of(states[i], "01"))
            cells[pin.input_cell] = states[i] == '1';
        else if ((takes_input && is_one_of(states[i], "FX")) || (pin.has_enable() && states[i] == 'Z'))
            cells[pin.input_cell] = x_default;
    }
}

void compute_states(const part_type& type, std::string_view symbols, bool x_default, const bits& captured,
                    std::string& states) {
    for (std::size_t i = 0; i < type.vector_pins.size(); ++i) {
        const auto& pin = type.vector_pins[i];
        // An enabled output overrides the symbol of the vector: with disable value 0, enable cell
        // 1 and output cell 0, a pin given as 1 becomes L.
        if (output_enabled(type, pin, captured))
            states[i] = captured[pin.output_cell] ? 'H' : 'L';
        else if (pin.kind >= pin_kind::not_logic || is_one_of(symbols[i], "01"))
            states[i] = symbols[i];
        else
            states[i] = undriven_state(pin, symbols[i], states[i], x_default, captured);
    }
}

} // namespace zolt::jtag
