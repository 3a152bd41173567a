#include "data/generator/family_rules.hpp"

#include <algorithm>

namespace zolt::generator {
namespace {

using device::architecture;

/// Deals the sources out to the rows, round after round, until every row is full. The sources are taken in runs as
/// long as the matrix is high, and each round turns each run by an amount of its own. Two sources that compete for one
/// row therefore seldom meet in another, which is what lets a fitter find a row for each.
std::vector<std::vector<int>> deal_sources(const architecture& arch, int first_row) {
    const int height = arch.matrix.rows;
    const int sources = arch.matrix_inputs() + arch.package.dedicated_inputs;
    std::vector<std::vector<int>> rows(height);
    const auto place = [&](int source, int wanted_row) {
        for (int step = 0; step < height; ++step) {
            const int row = (wanted_row + step) % height;
            if (std::ssize(rows[row]) < arch.columns_of_row(row) && std::ranges::count(rows[row], source) == 0) {
                rows[row].push_back(source);
                return true;
            }
        }
        return false;
    };
    for (int round = 0, placed = 1; placed > 0; ++round) {
        placed = 0;
        // Downwards, so that the dedicated inputs, which every block tends to read, get a last, partial round.
        for (int source = sources - 1; source >= 0; --source)
            placed += place(source, first_row + source + round * (source / height + 1)) ? 1 : 0;
    }
    return rows;
}

std::vector<int> switch_matrix(const architecture& arch) {
    std::vector<int> entries;
    for (int table = 0; table < arch.matrix_tables(); ++table) {
        for (auto& row : deal_sources(arch, table)) {
            std::ranges::sort(row);
            row.resize(arch.matrix.columns);
            entries.insert(entries.end(), row.begin(), row.end());
        }
    }
    return entries;
}

std::vector<int> output_routing(const architecture& arch, const std::vector<int>& offsets) {
    std::vector<int> entries;
    for (const int offset : offsets)
        for (int cell = 0; cell < arch.io_pins_per_block(); ++cell)
            entries.push_back((cell * arch.macrocells_per_io_pin() + offset) % arch.macrocells_per_block);
    return entries;
}

void complete_tables(description& device) {
    const auto& arch = *device.architecture;
    auto& tables = device.tables;
    tables.io_pins = device.io_pins;
    tables.matrix = switch_matrix(arch);
    tables.routing = output_routing(arch, device.routing_offsets);
    tables.gnd_pins = device.record.gnd_pins;
    tables.vcc_pins = device.record.vcc_pins;
    tables.clock_pins = device.clock_pins;
    if (device.test_pins)
        tables.test_pins = device.test_pins->pins();
    if (tables.block_extras.empty())
        tables.block_extras.resize(arch.blocks);

    auto& inputs = tables.dedicated_inputs = device.input_pins;
    const bool clocks_feed_matrix = std::ssize(inputs) < arch.package.dedicated_inputs;
    if (clocks_feed_matrix)
        inputs.insert(inputs.end(), device.clock_pins.begin(), device.clock_pins.end());
    std::ranges::sort(inputs);
}

} // namespace

void apply_family_rules(description& device) {
    const auto& arch = *device.architecture;
    auto& record = device.record;
    record.pin_count = arch.package.pins;
    record.node_count = arch.last_node();
    record.states_allowed = record.has_reset_node = record.can_simulate = true;

    for (int node = device::first_node; node <= arch.last_node(); ++node)
        device.node_registers[node] = register_kind::d;
    int node = device::first_node;
    for (const int pin : device.io_pins) {
        device.pin_registers[pin] = register_kind::d;
        if (arch.interleaved())
            record.pin_map.push_back({pin, node, arch.buried_nodes() > 0 ? node + 1 : 0});
        node += arch.macrocells_per_io_pin();
    }
    complete_tables(device);
}

} // namespace zolt::generator
