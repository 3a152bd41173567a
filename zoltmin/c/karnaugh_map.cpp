/*
 * Expands a cover into a bit set of its single points and prints that set as maps, grouped by
 * output. The drawing relies on the output being the last variable and so the highest digit of a
 * point's number, which gives each output one unbroken run with a bit for each input combination.
 */
#include "zoltmin/c/karnaugh_map.hpp"

namespace zolt::engine {

namespace {

constexpr int map_side = 16;
constexpr int map_cells = map_side * map_side;
constexpr int square_side = 4;

// Goes from the last variable to the first, so that variable 0 becomes the lowest digit. With part
// counts 2, 2, 3, the values 1, 0, 2 of variables 0, 1, 2 give 2, then 2*2+0 = 4, then 4*2+1 = 9.
void add_minterms(bit_set& minterms, set_view cube, std::span<const variable> vars, int high_digits) {
    if (vars.empty())
        return minterms.insert(high_digits);
    const variable& var = vars.back();
    for (int value = 0; value < var.part_count; ++value)
        if (cube.has(var.first_part + value))
            add_minterms(minterms, cube, vars.first(vars.size() - 1), high_digits * var.part_count + value);
}

/// A map is four by four squares of four by four cells. Inputs 0 and 1 run along a square and 2 and 3 down it; inputs
/// 4 and 6 run along the map and 5 and 7 down it; all in Gray code.
int map_index(int row, int column) {
    // The spaced codes leave a gap bit, so that the column sets bits 4 and 6 and the row bits 5
    // and 7. Row 1, column 6 gives 3 + 4 + 16 = 23.
    constexpr int gray[square_side] = {0b00, 0b01, 0b11, 0b10};
    constexpr int spaced_gray[square_side] = {0b000, 0b001, 0b101, 0b100};
    return gray[column % square_side] | gray[row % square_side] << 2 | spaced_gray[column / square_side] << 4 |
           spaced_gray[row / square_side] << 5;
}

void print_row(std::ostream& out, set_view minterms, int first_minterm, int cell_count, int row) {
    for (int column = 0; column < map_side; ++column) {
        if (const int index = map_index(row, column); index < cell_count)
            out << (minterms.has(first_minterm + index) ? '1' : '.');
        if ((column + 1) % square_side == 0)
            out << ' ';
        if ((column + 1) % (2 * square_side) == 0)
            out << "  ";
    }
    // Column 0 has the lowest index of its row, so if that lies outside the map, the whole row
    // does.
    if (map_index(row, 0) < cell_count)
        out << '\n';
}

void print_map(std::ostream& out, set_view minterms, int first_minterm, int cell_count) {
    for (int row = 0; row < map_side; ++row) {
        print_row(out, minterms, first_minterm, cell_count, row);
        const int next = row + 1;
        if (next % square_side != 0)
            continue;
        if (next < map_side && map_index(next, 0) >= cell_count)
            return;
        out << '\n';
    }
}

} // namespace

bit_set cover_minterms(const cube_layout& layout, const cover& cubes) {
    constexpr std::int64_t most_points = 1 << 28;
    std::int64_t points = 1;
    // Checked after each factor, so the limit stops the product long before it could overflow.
    for (const variable& var : layout.vars())
        if (points *= var.part_count; points > most_points)
            throw engine_failure("too many minterms to list");

    bit_set minterms(static_cast<int>(points));
    for (const set_view cube : cubes)
        add_minterms(minterms, cube, layout.vars(), 0);
    return minterms;
}

void cover_map_print(std::ostream& out, const cube_layout& layout, const cover& cubes) {
    if (layout.num_multivalued_vars() != 1)
        throw engine_failure("a map needs binary inputs and an output variable");
    const bit_set minterms = cover_minterms(layout, cubes);
    // By now cover_minterms has thrown if there are too many inputs, which keeps this shift in
    // range.
    const int combinations = 1 << layout.num_binary_vars();
    for (int output = 0; output < layout.output_count(); ++output) {
        out << "\n\nOutput space # " << output << '\n';
        for (int first = 0; first < combinations; first += map_cells)
            print_map(out, minterms, output * combinations + first, combinations);
    }
}

} // namespace zolt::engine
