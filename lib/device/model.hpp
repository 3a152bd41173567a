// The model of one ZOLT device: where its pins and nodes are, what feeds its switch matrix, and where its fuses lie.
//
// Blocks, cells, rows and columns count from 0, pins and nodes from 1. A query with an argument that the device does
// not have issues an error message and answers 0, false or an empty list.
#pragma once

#include "lib/device/model_file.hpp"
#include "lib/msgsys/msgsys.hpp"

namespace zolt::device {

class model {
public:
    /// Reads the device's model file. A device without an architecture, or a missing or damaged file, is fatal.
    model(part id, msgsys::MsgSys& messages);

    const architecture& arch() const { return arch_; }
    const model_tables& tables() const { return tables_; }

    bool is_io_pin(int pin) const;
    bool is_clock_pin(int pin) const;
    bool is_dedicated_input_pin(int pin) const;
    int pin_block(int pin) const;
    int pin_cell(int pin) const;

    /// Node 1 is a node, but neither a macrocell nor buried. An odd node of a 6xx is both.
    bool is_node(int node) const;
    bool is_macrocell_node(int node) const;
    bool is_buried_node(int node) const;
    bool has_buried_nodes() const { return arch_.buried_nodes() > 0; }

    int block_base_node(int block) const;
    int macrocell_node(int block, int cell) const;
    int node_block(int node) const;
    int node_cell(int node) const;

    /// `cell` is that of the I/O pin beside the node.
    int buried_node(int block, int cell) const;
    int buried_node_block(int node) const;
    int buried_node_cell(int node) const;
    int buried_node_pin(int node) const;
    int pin_buried_node(int pin) const;

    // 5xx and 6xx: a pin and its one macrocell.
    int pin_node(int pin) const;
    int node_pin(int node) const;

    // 7xx and 8xx: the macrocells that can drive a pin, and the pins that a macrocell can reach.
    int output_route(int choice, int cell) const;
    std::vector<int> pin_macrocell_nodes(int pin) const;
    std::vector<int> node_pins(int node) const;

    /// A matrix input, or `matrix_inputs()` + the index of a dedicated input. Only the 510 has a table 1.
    int matrix_entry(int row, int column, int table = 0) const;
    int matrix_input_node(int input) const;
    int matrix_input_macrocell_node(int input) const;
    int matrix_input_buried_node(int input) const;
    int matrix_input_pin(int input) const;

    /// From a block's base to its own fuses; not 0 only for the second block of a pair.
    int block_extra_offset(int block) const;
    int macrocell_fuse_base(int block, int cell) const;
    int io_cell_fuse_base(int block, int cell) const;
    int io_cell_partner_fuse_base(int block, int cell) const;
    /// 7xx and 8xx.
    int matrix_fuse(int row, int column, int block) const;

    void report_invalid_argument() const;

private:
    bool require(bool valid) const;
    bool require_pin(int pin) const;
    bool require_io_cell(int block, int cell) const;
    int io_pin(int block, int cell) const;

    msgsys::MsgSys& messages_;
    const architecture& arch_;
    model_tables tables_;
    std::vector<int> io_index_; // by pin number; negative for other pins
};

} // namespace zolt::device
