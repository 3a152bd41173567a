#include "simulator/outputs/waveform.hpp"

#include <algorithm>

namespace zolt::simulator {
namespace {

// This relies on `falling_edge` being the last value of `logic`.
constexpr std::size_t logic_values = static_cast<std::size_t>(logic::falling_edge) + 1;

/// The characters of the values, then those of their complements. Branching on waveforms would be slow.
constexpr auto characters = [] {
    std::array<std::array<char, logic_values>, 2> table{};
    for (std::size_t value = 0; value < logic_values; ++value) {
        table[0][value] = listing_character(static_cast<logic>(value));
        table[1][value] = listing_character(inverted(static_cast<logic>(value)));
    }
    return table;
}();

} // namespace

waveform::waveform(std::vector<row> rows) : rows_(std::move(rows)) {
    for (const auto& each : rows_) {
        const auto equal = std::ranges::find(recorded_, each);
        line_of_row_.push_back(1 + (equal - recorded_.begin()));
        if (equal == recorded_.end())
            recorded_.push_back(each);
    }
    page_.assign((recorded_.size() + 1) * steps_per_page, ' ');
}

bool waveform::add_step(step_marker marker, bool complement) {
    const auto column = steps_++ % steps_per_page;
    // The first page is already blank from the constructor.
    if (column == 0 && steps_ > 1)
        std::ranges::fill(page_, ' ');
    char* cell = &page_[column];
    *cell = static_cast<char>(marker);
    for (const auto& each : recorded_) {
        const bool turned = each.inverted != (complement && each.complemented);
        cell += steps_per_page;
        *cell = characters[turned][static_cast<std::size_t>(each.pin->value)];
    }
    return column + 1 == steps_per_page;
}

} // namespace zolt::simulator
