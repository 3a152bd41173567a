/*
 * Turns sparse matrices into text and back, in a plain form with one element to a line, a packed
 * form in hexadecimal words, and a picture for people. The readers build the matrix as they go and
 * return nothing at the first token that does not fit, so a caller never sees half a matrix. The
 * dump prints its heading first and leaves the picture to the print function.
 */
#include "zoltmin/c/matrix_text.hpp"

#include "lib/support/text.hpp"

#include <cstdint>
#include <istream>
#include <ostream>

namespace zolt::engine {

namespace {

/// Rows and columns are found by number, so a damaged file must not be able to name a huge one.
constexpr int largest_number = 1 << 20;

std::optional<int> read_number(std::istream& in) {
    int number = 0;
    // A number too large for an int makes the extraction itself fail, so it is turned away along
    // with negative ones.
    if (!(in >> number) || number < 0 || number > largest_number)
        return std::nullopt;
    return number;
}

std::optional<std::uint32_t> read_hex_word(std::istream& in) {
    std::string digits;
    in >> digits;
    return support::parse_number<std::uint32_t>(digits, 16);
}

bool read_compressed_row(std::istream& in, sparse_matrix& matrix, int row, int cols) {
    constexpr int cols_per_word = 32;
    // The word is ignored only for its value: it must still be a hexadecimal number, or the row is
    // refused.
    if (!read_hex_word(in))
        return false;
    // Forty columns take two words, and bit 3 of the second one stands for column 32 + 3 = 35.
    for (int first = 0; first < cols; first += cols_per_word) {
        const auto bits = read_hex_word(in);
        if (!bits)
            return false;
        for (int bit = 0; bit < cols_per_word; ++bit)
            if ((*bits >> bit & 1) != 0)
                matrix.insert(row, first + bit);
    }
    return true;
}

} // namespace

void list_print(std::ostream& out, index_view list) {
    for (const int number : list)
        out << ' ' << number;
}

void matrix_write(std::ostream& out, const sparse_matrix& matrix) {
    for (const int row : matrix.row_numbers())
        for (const int col : matrix.row(row))
            out << row << ' ' << col << '\n';
}

std::optional<sparse_matrix> matrix_read(std::istream& in) {
    sparse_matrix matrix;
    // Blanks are skipped before the test for the end, so a final newline does not start another
    // pair. Blank input gives an empty matrix, and a row number without a column gives nothing.
    while (!(in >> std::ws).eof()) {
        const auto row = read_number(in);
        const auto col = read_number(in);
        if (!row || !col)
            return std::nullopt;
        matrix.insert(*row, *col);
    }
    return matrix;
}

std::optional<sparse_matrix> matrix_read_compressed(std::istream& in) {
    const auto rows = read_number(in);
    const auto cols = read_number(in);
    if (!rows || !cols)
        return std::nullopt;
    sparse_matrix matrix;
    for (int row = 0; row < *rows; ++row)
        if (!read_compressed_row(in, matrix, row, *cols))
            return std::nullopt;
    return matrix;
}

void matrix_print(std::ostream& out, const sparse_matrix& matrix) {
    constexpr std::string_view margin = "    ";
    const index_list cols = matrix.col_numbers();
    for (const int place : {100, 10, 1}) {
        // A line of tens or hundreds is left out when it would hold only zeros. Column 123 is
        // written as 1, 2 and 3 from top to bottom.
        if (place > 1 && matrix.col_end() <= place)
            continue;
        out << margin;
        for (const int col : cols)
            out << col / place % 10;
        out << '\n';
    }
    out << margin << std::string(cols.size(), '-') << '\n';
    for (const int row : matrix.row_numbers()) {
        out << support::format("%3d:", row);
        for (const int col : cols)
            out << (matrix.has(row, col) ? '1' : '.');
        out << '\n';
    }
}

void matrix_dump(std::ostream& out, const sparse_matrix& matrix, std::string_view title, int max_rows) {
    out << title << ' ' << matrix.row_count() << " rows by " << matrix.col_count() << " cols\n";
    if (matrix.row_count() < max_rows)
        matrix_print(out, matrix);
}

} // namespace zolt::engine
