// The values of some signals, step by step. They are kept a page at a time and row by row, as the listings print
// them, so a long run never moves what it has recorded and a line of a listing is one copy.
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

    /// Without `complement`, every node shows what it holds.
    void add_step(step_marker marker, bool complement);

    const std::vector<row>& rows() const { return rows_; }
    std::size_t steps() const { return steps_; }
    std::size_t pages() const { return pages_.size(); }
    std::size_t steps_on(std::size_t page) const { return std::min(steps_per_page, steps_ - page * steps_per_page); }

    /// One character for each step of a page. The last page is filled up with blanks.
    std::string_view markers(std::size_t page) const { return line(page, 0); }
    std::string_view values(std::size_t page, std::size_t row_index) const {
        return line(page, line_of_row_[row_index]);
    }

private:
    std::string_view line(std::size_t page, std::size_t index) const {
        return std::string_view(pages_[page]).substr(index * steps_per_page, steps_per_page);
    }

    std::vector<row> rows_;
    std::vector<row> recorded_;
    std::vector<std::size_t> line_of_row_;
    std::vector<std::string> pages_;
    std::size_t steps_ = 0;
};

} // namespace zolt::simulator
