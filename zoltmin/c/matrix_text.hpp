// Sparse matrices as text, so that a covering problem can be looked at, saved, and solved again on its own.
#pragma once

#include "zoltmin/c/sparse_matrix.hpp"

#include <iosfwd>
#include <string_view>

namespace zolt::engine {

/// A blank and the number, for each entry.
void list_print(std::ostream& out, index_view list);

/// One line "<row> <column>" for each element.
void matrix_write(std::ostream& out, const sparse_matrix& matrix);

/// Reads what `matrix_write` wrote; nothing when the text is something else.
std::optional<sparse_matrix> matrix_read(std::istream& in);

/// Reads the numbers of rows and columns and then, for each row, a word that is ignored and a word for every 32
/// columns, lowest bit first. The words are hexadecimal.
std::optional<sparse_matrix> matrix_read_compressed(std::istream& in);

/// A picture in '1' and '.', under the column numbers written downwards.
void matrix_print(std::ostream& out, const sparse_matrix& matrix);

/// The size, and the picture as well when there are fewer than `max_rows` rows.
void matrix_dump(std::ostream& out, const sparse_matrix& matrix, std::string_view title, int max_rows);

} // namespace zolt::engine
