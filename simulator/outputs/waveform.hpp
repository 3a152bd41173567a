// The values of some signals, step by step. Only the page that is being filled is kept, row by row as the listings
// print it, so a run of any length holds one page and a line of a listing is one copy.
#pragma once

#include "simulator/network/network.hpp"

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
    static constexpr std::size_t steps_per_page = 60;

    struct row {
        std::string name;
        const node* pin = nullptr;
        bool inverted = false;     ///< the row's name is the complement of the pin
        bool complemented = false; ///< the pin's node holds the complement of the pin

        bool operator==(const row&) const = default;
    };

    /// Equal rows are recorded once. A large package has dozens of them, for its supply pins.
    explicit waveform(std::vector<row> rows);

    /// Without `complement`, every node shows what it holds. Tells whether the step filled the page; the next step
    /// begins a new one.
    bool add_step(step_marker marker, bool complement);

    const std::vector<row>& rows() const { return rows_; }
    std::size_t steps() const { return steps_; }

    /// One character for each step of the page. What the page has no steps for yet is blank.
    std::string_view markers() const { return line(0); }
    std::string_view values(std::size_t row_index) const { return line(line_of_row_[row_index]); }

private:
    std::string_view line(std::size_t index) const {
        return std::string_view(page_).substr(index * steps_per_page, steps_per_page);
    }

    std::vector<row> rows_;
    std::vector<row> recorded_;
    std::vector<std::size_t> line_of_row_;
    std::string page_;
    std::size_t steps_ = 0;
};

} // namespace zolt::simulator
