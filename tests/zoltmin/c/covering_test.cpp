// The sparse matrix and the covering searches, against brute force.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/matrix_text.hpp"
#include "zoltmin/c/mincov.hpp"
#include "zoltmin/c/unate.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The place of a list becomes its row number. An empty list uses up a number but creates no row.
sparse_matrix matrix_of(const std::vector<index_list>& rows) {
    sparse_matrix matrix;
    for (int row = 0; row < std::ssize(rows); ++row)
        matrix.insert_row(row, rows[row]);
    return matrix;
}

/// Rows as bit masks. They are short, so that there are blocks and cycles, and not only dominance.
std::vector<word> random_rows(int count, int columns, std::mt19937& random) {
    std::vector<word> rows(count);
    // Two or three draws may hit the same column, so a row has one to three elements. It is never
    // empty, so the set of all columns is always a cover.
    for (word& row : rows)
        for (auto left = 2 + random() % 2; left > 0; --left)
            row |= word{1} << random() % columns;
    return rows;
}

// With no rows this is true for every set, so the empty set is then the least cover.
bool meets_all(word columns, const std::vector<word>& rows) {
    return std::all_of(rows.begin(), rows.end(), [&](word row) { return (row & columns) != 0; });
}

int cost_of(word columns, const column_weights& weights) {
    int cost = 0;
    for_each_element({&columns, 1}, [&](int col) { cost += weights.of(col); });
    return cost;
}

TEST(covering, the_exact_search_finds_the_minimum_and_the_heuristic_a_cover) {
    constexpr int columns = 11;
    std::mt19937 random(7);
    for (int round = 0; round < 600; ++round) {
        const std::vector<word> rows = random_rows(round % 30, columns, random);
        sparse_matrix matrix;
        for (int row = 0; row < std::ssize(rows); ++row)
            for_each_element({&rows[row], 1}, [&](int col) { matrix.insert(row, col); });
        column_weights weights;
        // The condition on the round is part of the loop, so two rounds in three leave the weights
        // empty.
        for (int col = 0; round % 3 == 0 && col < columns; ++col)
            weights.by_column.push_back(static_cast<int>(1 + random() % 5));

        // This is above any possible cost, since eleven columns of weight 5 at most make 55. The
        // full set of columns always replaces it.
        int least = 1000;
        for (word chosen = 0; chosen < 1 << columns; ++chosen)
            if (meets_all(chosen, rows))
                least = std::min(least, cost_of(chosen, weights));

        for (const strategy search : {strategy::heuristic, strategy::exact}) {
            word chosen = 0;
            for (const int col : mincov(matrix, {.search = search, .weights = weights}))
                chosen |= word{1} << col;
            ASSERT_TRUE(meets_all(chosen, rows)) << testing::PrintToString(rows);
            // The heuristic only has to return a cover, while the exact search must reach the
            // least cost. The columns may differ from those found by brute force, as several
            // covers can cost the same.
            ASSERT_TRUE(search == strategy::heuristic || cost_of(chosen, weights) == least)
                << testing::PrintToString(rows);
        }
    }
}

TEST(covering, both_enumerations_give_exactly_the_minimal_covers) {
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        const int columns = 1 + round % 8;
        const std::vector<word> rows = random_rows(1 + round % 13, columns, random);
        // Each row becomes a set of columns. At most eight columns fit into one word, which the
        // views of a single word here rely on.
        set_array family(columns);
        for (const word& row : rows)
            family.add({&row, 1});

        // A multiset keeps repeated entries, so an enumeration that gives the same cover twice
        // fails as surely as one that misses a cover.
        std::multiset<word> minimal;
        for (word chosen = 0; chosen < word{1} << columns; ++chosen) {
            bool needs_all = meets_all(chosen, rows);
            // A cover is minimal when dropping any one of its columns leaves some row unmet.
            for_each_element({&chosen, 1}, [&](int col) { needs_all &= !meets_all(chosen ^ word{1} << col, rows); });
            if (needs_all)
                minimal.insert(chosen);
        }
        for (const set_array& found : {unate_min_complement(family), exact_mincov(family)}) {
            std::multiset<word> covers;
            for (const set_view set : found)
                covers.insert(set[0]);
            ASSERT_EQ(covers, minimal) << testing::PrintToString(rows);
        }
    }
}

// These choices decide which of several equally small equations is written.
TEST(covering, ties_are_broken_by_fixed_rules) {
    EXPECT_THAT(mincov(matrix_of({{2, 5}})), ElementsAre(5)) << "of equal columns the higher stays";

    // Row 0 contains row 1, so meeting row 1 meets it too and it can go. With one of the equal
    // rows that makes two removals.
    sparse_matrix twins = matrix_of({{1, 2, 3}, {1, 2}, {1, 2}});
    EXPECT_EQ(row_dominance(twins), 2);
    EXPECT_THAT(twins.row_numbers(), ElementsAre(1)) << "of equal rows the lower stays";

    // Each column meets two neighbouring rows of the ring. Rows 0 and 2 share no column, and each
    // other row shares one with either of them, so the independent set ends there.
    const sparse_matrix ring = matrix_of({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}});
    EXPECT_THAT(maximal_independent_set(ring, {}).rows, ElementsAre(0, 2));
    // Without weights all columns look alike and the lowest is taken. With the weights below, 3
    // and 4 are the cheap ones and again the lower wins.
    EXPECT_EQ(select_column(ring, {}, ring.row_numbers()), 0);
    EXPECT_EQ(select_column(ring, {{2, 2, 2, 1, 1}}, ring.row_numbers()), 3);

    // Gimpel's reduction on row 0 leaves the row {1, 2} as {2}, which covers column 0's other row, so 1 is taken.
    EXPECT_THAT(mincov(matrix_of({{0, 1}, {1, 2}, {0, 2}})), ElementsAre(1, 2));
}

TEST(covering, the_trace_tells_of_blocks_and_branches) {
    // Twice all pairs of four columns: nothing is dominated, and no column is short enough for Gimpel's reduction.
    std::vector<index_list> rows;
    // Each block has six rows, and a cover must take three of its four columns, since two left out
    // would miss their own pair. Two blocks therefore need 6, while two disjoint pairs from each
    // give the lower bound of 4.
    for (const int base : {0, 4})
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                rows.push_back({base + a, base + b});
    std::ostringstream out;
    EXPECT_EQ(mincov(matrix_of(rows), {.trace_depth = 1, .trace = {.stream = &out}}).size(), 6U);
    for (const char* expected : {"ABSMIN[ 0]   12x  8 sel=  0 bnd=  9 lb=  4 ", " comp 6 6\nABSMIN[ 1]*   6x  4 ",
                                 " pick=0\n", "new 'best' solution 6 at level 2", "lower bound = 4\n",
                                 "matrix     = 12 by 8 with 24 elements (25.000%)\n", "components = 1\ngimpel     = 2"})
        EXPECT_THAT(out.str(), HasSubstr(expected));
}

TEST(sparse_matrix, rows_and_columns_exist_only_while_they_have_elements) {
    // The repeated 3 counts once, the elements are kept in order, and row 1 does not exist.
    sparse_matrix matrix = matrix_of({{7, 3, 3}, {}, {3}});
    matrix.insert_col(5, index_list{0, 70000});
    EXPECT_THAT(matrix.row(0), ElementsAre(3, 5, 7));
    EXPECT_EQ(matrix.element_count(), 5);
    // Columns 3 and 5 both have two elements, and the lower number is reported.
    EXPECT_EQ(matrix.longest_row(), 0);
    EXPECT_EQ(matrix.longest_col(), 3);

    // This was the only element of row 70000, so the row goes with it. The next call names an
    // element that is not there and changes nothing, and deleting column 3 empties row 2.
    matrix.remove(70000, 5);
    matrix.remove(1, 1);
    matrix.delete_col(3);
    EXPECT_EQ(matrix, matrix_of({{5, 7}}));
    EXPECT_EQ(matrix.row_end(), 1);
    matrix.delete_row(0);
    // Asking for a row that cannot exist gives an empty list.
    EXPECT_TRUE(matrix.empty() && matrix.col_count() == 0 && matrix.row(-1).empty() && !matrix.longest_col());

    EXPECT_THAT(list_and(index_list{1, 3, 5}, index_list{3, 4, 5}), ElementsAre(3, 5));
    // The hash folds from the left, multiplying by 17 before each element is added: 2, then 39,
    // which is 8 modulo 31.
    EXPECT_EQ(list_hash(index_list{2, 5}, 31), (2 * 17 + 5) % 31);
}

TEST(sparse_matrix, is_written_drawn_and_read) {
    const sparse_matrix matrix = matrix_of({{0, 2}, {}, {2, 33}});
    std::stringstream text;
    matrix_write(text, matrix);
    EXPECT_EQ(text.str(), "0 0\n0 2\n2 2\n2 33\n");
    EXPECT_EQ(matrix_read(text), matrix);

    // After the two sizes, each row has a leading word that adds no column and then 32 columns to
    // a word, lowest bit first. The 4 and 2 of the last row are column 2 and column 32 + 1.
    std::istringstream compressed("3 34  ff 5 0  ff 0 0  ff 4 2");
    EXPECT_EQ(matrix_read_compressed(compressed), matrix);
    for (const char* damaged : {"1 2 3", "1 x", "-1 2", "2000000000 1"}) {
        // Each reader gets its own stream, because reading uses up the text.
        std::istringstream pairs(damaged);
        std::istringstream words(damaged);
        EXPECT_FALSE(matrix_read(pairs) || matrix_read_compressed(words)) << damaged;
    }

    std::ostringstream picture;
    // The last argument limits the columns drawn. Three fit here, with their numbers read
    // downwards as 00, 02 and 33; with a limit of 2 only the heading is written.
    matrix_dump(picture, matrix, "table", 3);
    matrix_dump(picture, matrix, "again", 2);
    list_print(picture, matrix.row(2));
    EXPECT_EQ(picture.str(),
              "table 2 rows by 3 cols\n    003\n    023\n    ---\n  0:11.\n  2:.11\nagain 2 rows by 3 cols\n 2 33");
}

TEST(internal_error, is_told_on_the_error_stream_with_its_place_and_ends_with_status_3) {
    // The place is given in the engine's folder, wherever the source was built from.
    const internal_error fatal = internal_error::fatal("mincov: internal error -- cover verification failed\n",
                                                       {"/src/zoltmin/c/mincov.cpp", 55});
    // A bare file name and a full path both have to end up under the same folder in the text.
    const internal_error assertion = internal_error::assertion("setp_equal(p1, p)", {"irredundant.cpp", 150});
    EXPECT_EQ(fatal.text(), "Fatal error: file zoltmin/c/mincov.cpp, line 55\n"
                            "mincov: internal error -- cover verification failed\n\n");
    EXPECT_EQ(assertion.text(), "Assertion failed: setp_equal(p1, p), file zoltmin/c/irredundant.cpp, line 150\n");

    std::ostringstream errors;
    std::ostringstream output;
    // The returned status is what the program is to exit with, so the report can be tested without
    // ending the process.
    EXPECT_EQ(report_internal_error(assertion, errors, output), 3);
    EXPECT_EQ(errors.str(), assertion.text());
}

} // namespace
} // namespace zolt::engine
