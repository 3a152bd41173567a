#include "zoltmin/c/sparse_matrix.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace zolt::engine {

bool list_insert(index_list& list, int number) {
    if (list.empty() || list.back() < number) {
        list.push_back(number);
        return true;
    }
    const auto place = std::lower_bound(list.begin(), list.end(), number);
    if (*place == number)
        return false;
    list.insert(place, number);
    return true;
}

bool list_remove(index_list& list, int number) {
    const auto place = std::lower_bound(list.begin(), list.end(), number);
    if (place == list.end() || *place != number)
        return false;
    list.erase(place);
    return true;
}

bool list_has(index_view list, int number) {
    return std::binary_search(list.begin(), list.end(), number);
}

bool list_is_subset(index_view part, index_view whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

bool list_intersects(index_view a, index_view b) {
    return std::any_of(a.begin(), a.end(), [b](int number) { return list_has(b, number); });
}

index_list list_and(index_view a, index_view b) {
    index_list common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return common;
}

int list_hash(index_view list, int modulus) {
    constexpr std::int64_t multiplier = 17;
    int key = 0;
    for (const int number : list)
        key = static_cast<int>((key * multiplier + number) % modulus);
    return key;
}

int sparse_matrix::element_count() const {
    int count = 0;
    for (const index_list& list : rows_.lists)
        count += static_cast<int>(list.size());
    return count;
}

void sparse_matrix::insert(int row_number, int col_number) {
    rows_.insert(row_number, col_number);
    cols_.insert(col_number, row_number);
}

void sparse_matrix::insert_row(int row_number, index_view col_numbers) {
    for (const int col_number : col_numbers)
        insert(row_number, col_number);
}

void sparse_matrix::insert_col(int col_number, index_view row_numbers) {
    for (const int row_number : row_numbers)
        insert(row_number, col_number);
}

void sparse_matrix::remove(int row_number, int col_number) {
    if (!has(row_number, col_number))
        return;
    rows_.remove(row_number, col_number);
    cols_.remove(col_number, row_number);
}

index_list sparse_matrix::lines::numbers() const {
    index_list in_use;
    in_use.reserve(count);
    for (int number = 0; number < std::ssize(lists); ++number)
        if (!lists[number].empty())
            in_use.push_back(number);
    return in_use;
}

std::optional<int> sparse_matrix::lines::longest() const {
    if (lists.empty())
        return std::nullopt;
    const auto shorter = [](const index_list& a, const index_list& b) { return a.size() < b.size(); };
    return static_cast<int>(std::max_element(lists.begin(), lists.end(), shorter) - lists.begin());
}

void sparse_matrix::lines::insert(int number, int element) {
    assert(number >= 0);
    if (number >= std::ssize(lists))
        lists.resize(static_cast<std::size_t>(number) + 1);
    index_list& list = lists[number];
    if (list.empty()) {
        constexpr int usual_length = 6;
        list.reserve(usual_length);
        ++count;
    }
    list_insert(list, element);
}

void sparse_matrix::lines::remove(int number, int element) {
    list_remove(lists[number], element);
    if (lists[number].empty())
        forget_one();
}

void sparse_matrix::lines::erase(int number, lines& crossing) {
    if (at(number).empty())
        return;
    for (const int element : lists[number])
        crossing.remove(element, number);
    lists[number].clear();
    forget_one();
}

void sparse_matrix::lines::forget_one() {
    --count;
    while (!lists.empty() && lists.back().empty())
        lists.pop_back();
}

} // namespace zolt::engine
