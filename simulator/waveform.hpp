// The values of some signals, step by step. Recording a step only appends one character for each row; turning the
// steps into columns is left to the listings, at the end of the run.
#pragma once

#include "simulator/network.hpp"

#include <string>
#include <vector>

namespace zolt::simulator {

/// What caused a step, as the top row of a listing shows it.
enum class step_marker : char { none = ' ', setf = 'g', clock = 'c', preload = 'p' };

constexpr char listing_character(logic value) {
    switch (strong(value)) {
    case logic::high: return 'H';
    case logic::low: return 'L';
    case logic::unknown: return 'X';
    case logic::floating: return 'Z';
    case logic::clash: return '?';
    case logic::preload: return 'P';
    default: return '*';
    }
}

class waveform {
public:
    struct row {
        std::string name;
        const node* pin = nullptr;
        bool inverted = false;     ///< the row's name is the complement of the pin
        bool complemented = false; ///< the pin's node holds the complement of the pin
    };

    explicit waveform(std::vector<row> rows) : rows_(std::move(rows)) {}

    /// Without `complement`, every node shows what it holds.
    void add_step(step_marker marker, bool complement);

    const std::vector<row>& rows() const { return rows_; }
    std::size_t steps() const { return steps_; }
    char marker(std::size_t step) const { return cells_[step * stride()]; }
    char value(std::size_t row_index, std::size_t step) const { return cells_[step * stride() + 1 + row_index]; }

private:
    std::size_t stride() const { return rows_.size() + 1; }

    std::vector<row> rows_;
    std::string cells_;
    std::size_t steps_ = 0;
};

} // namespace zolt::simulator
