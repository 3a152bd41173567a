// A matrix of zeros and ones that stores only the ones, for covering problems. Every row is a sorted list of column
// numbers and every column a sorted list of row numbers, so that both can be walked and compared quickly. A row or a
// column exists exactly while it has an element, and deleting one never renumbers the others.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace zolt::engine {

/// Numbers in strictly ascending order: a row, a column, or a set of columns.
using index_list = std::vector<int>;
using index_view = std::span<const int>;

/// Both say whether the list changed.
bool list_insert(index_list& list, int number);
bool list_remove(index_list& list, int number);

bool list_has(index_view list, int number);
bool list_is_subset(index_view part, index_view whole);
bool list_intersects(index_view a, index_view b);
index_list list_and(index_view a, index_view b);
int list_hash(index_view list, int modulus);

class sparse_matrix {
public:
    int row_count() const { return rows_.count; }
    int col_count() const { return cols_.count; }
    int element_count() const;
    bool empty() const { return rows_.count == 0; }

    /// One past the highest number in use.
    int row_end() const { return static_cast<int>(rows_.lists.size()); }
    int col_end() const { return static_cast<int>(cols_.lists.size()); }

    /// Empty for a number that is not in use. A view lasts until that row or column changes.
    index_view row(int number) const { return rows_.at(number); }
    index_view col(int number) const { return cols_.at(number); }

    index_list row_numbers() const { return rows_.numbers(); }
    index_list col_numbers() const { return cols_.numbers(); }

    /// The first of the greatest length.
    std::optional<int> longest_row() const { return rows_.longest(); }
    std::optional<int> longest_col() const { return cols_.longest(); }

    bool has(int row_number, int col_number) const { return list_has(row(row_number), col_number); }

    void insert(int row_number, int col_number);
    void insert_row(int row_number, index_view col_numbers);
    void insert_col(int col_number, index_view row_numbers);

    void remove(int row_number, int col_number);
    void delete_row(int number) { rows_.erase(number, cols_); }
    void delete_col(int number) { cols_.erase(number, rows_); }

    bool operator==(const sparse_matrix& other) const { return rows_.lists == other.rows_.lists; }

private:
    /// All rows, or all columns.
    struct lines {
        std::vector<index_list> lists; ///< by number; the last is never empty
        int count = 0;

        index_view at(int number) const {
            return number >= 0 && number < std::ssize(lists) ? index_view(lists[number]) : index_view();
        }
        index_list numbers() const;
        std::optional<int> longest() const;
        void insert(int number, int element);
        void remove(int number, int element);
        void erase(int number, lines& crossing);
        void forget_one();
    };

    lines rows_;
    lines cols_;
};

} // namespace zolt::engine
