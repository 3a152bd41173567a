#include "disasm/fuse_reader.hpp"

namespace zolt::disasm {

bool fuse_reader::is_open(int address) const {
    if (address >= 0 && static_cast<std::size_t>(address) < fuses_.size())
        return fuses_[address];
    run_.model.report_invalid_argument();
    return false;
}

int fuse_reader::value_at(int address, int count) const {
    int value = 0;
    for (int bit = 0; bit < count; ++bit)
        value |= is_open(address + bit) ? 1 << bit : 0;
    return value;
}

std::optional<int> fuse_reader::selected_column(int block, int row) const {
    if (run_.arch().interleaved()) {
        int value = 0;
        int weight = 1;
        for (const int fuse : form_.select_fuses(block, row)) {
            value += is_open(fuse) ? weight : 0;
            weight *= 2;
        }
        return form_.selected_column(row, value);
    }
    for (int column = 0; column < run_.arch().matrix.columns; ++column)
        if (!is_open(run_.model.matrix_fuse(row, column, block)))
            return column;
    return std::nullopt;
}

/// One of an I/O cell's matrix inputs carries its pin, and the others their nodes. On the 5xx and 6xx it is always the
/// second; on the 7xx and 8xx the cell's input switch tells which.
signal fuse_reader::switched_signal(int matrix_input) const {
    const auto& model = run_.model;
    const int inputs = run_.arch().inputs_per_io_cell();
    const int pin = model.matrix_input_pin(matrix_input);
    int pin_position = 1;
    if (!run_.arch().interleaved()) {
        const int fuses = model.io_cell_partner_fuse_base(model.pin_block(pin), model.pin_cell(pin));
        pin_position = value_at(fuses + form_.offsets().input_switch, inputs - 1);
    }
    return matrix_input % inputs == pin_position ? pin_signal(pin) : node_signal(model.matrix_input_node(matrix_input));
}

std::optional<signal> fuse_reader::block_input(int block, int row) const {
    constexpr int unwired_entry = 1000;
    const auto& arch = run_.arch();
    const auto column = selected_column(block, row);
    const int source = column ? run_.model.matrix_entry(row, *column, block % arch.matrix_tables()) : unwired_entry;
    if (source >= 0 && source < arch.matrix_inputs())
        return switched_signal(source);
    if (const int index = source - arch.matrix_inputs(); index >= 0 && index < arch.package.dedicated_inputs)
        return pin_signal(run_.model.tables().dedicated_inputs[index]);
    if (source != unwired_entry)
        run_.messages.issue(message::no_such_signal, source);
    return std::nullopt;
}

term fuse_reader::read_term(int block, int row, const std::vector<std::optional<signal>>& inputs) const {
    term result{term_state::product};
    const int first = form_.term_fuse(block, row, 0);
    const int count = 2 * static_cast<int>(inputs.size());
    int intact = 0;
    for (int i = 0; i < count; ++i) {
        if (is_open(first + i))
            continue;
        ++intact;
        if (const auto& source = inputs[i / 2])
            result.factors.push_back({*source, i % 2 == 1});
        else if (!result.fault)
            result.fault = {block, i / 2, first + i};
    }
    if (intact == 0 || intact == count)
        return {intact == 0 ? term_state::always_true : term_state::always_false};
    return result;
}

std::vector<term> fuse_reader::block_terms(int block) const {
    std::vector<std::optional<signal>> inputs(run_.arch().matrix.rows);
    for (int row = 0; row < std::ssize(inputs); ++row)
        inputs[row] = block_input(block, row);
    std::vector<term> terms(form_.shape().term_rows);
    for (int row = 0; row < std::ssize(terms); ++row)
        terms[row] = read_term(block, row, inputs);
    return terms;
}

} // namespace zolt::disasm
