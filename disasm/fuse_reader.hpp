// Reads fuses by what they mean. A fuse at 0 is intact and connects; at 1 it is open.
#pragma once

#include "disasm/design.hpp"
#include "disasm/fuse_form.hpp"
#include "disasm/job.hpp"
#include "lib/jedec/fuse_image.hpp"

namespace zolt::disasm {

class fuse_reader {
public:
    fuse_reader(const job& run, const jedec::fuse_image& fuses) : run_(run), form_(run.model), fuses_(fuses) {}

    const fuse_form& form() const { return form_; }

    /// An address beyond the map, which only a faulty model file can give, is an error and reads 0.
    bool is_open(int address) const;
    /// The number that `count` fuses in a row make, the first being the least significant.
    int value_at(int address, int count) const;

    /// Every row of a block's product-term array, with the signals that the switch matrix brings to its inputs.
    std::vector<term> block_terms(int block) const;

private:
    std::optional<int> selected_column(int block, int row) const;
    std::optional<signal> block_input(int block, int row) const;
    signal switched_signal(int matrix_input) const;
    term read_term(int block, int row, const std::vector<std::optional<signal>>& inputs) const;

    const job& run_;
    fuse_form form_;
    const jedec::fuse_image& fuses_;
};

} // namespace zolt::disasm
