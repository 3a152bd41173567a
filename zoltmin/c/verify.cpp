#include "zoltmin/c/verify.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/set_columns.hpp"
#include "zoltmin/c/tautology.hpp"

namespace zolt::engine {

namespace {

std::vector<bit_set> cubes_outside(const cover& cubes, const cube_list& list) {
    std::vector<bit_set> outside;
    for (const set_view member : cubes) {
        // A copy, since the list would leave out a cube of its own.
        bit_set cube(member);
        if (!cube_covered_by_list(list, cube))
            outside.push_back(std::move(cube));
    }
    return outside;
}

} // namespace

cover_differences covers_verify(const cube_layout& layout, const cover& after, const cover& before, const cover& dc) {
    return {cubes_outside(after, cube_list(layout, before, dc)), cubes_outside(before, cube_list(layout, after, dc))};
}

bool covers_equivalent(const cube_layout& layout, const cover& a, const cover& b) {
    return !covers_verify(layout, a, b, cover(layout.part_count())).any();
}

bool pla_permute_columns(pla_record& pla, const pla_record& model) {
    const std::vector<std::string> own = pla_make_labels(pla);
    std::vector<std::string> wanted = pla_make_labels(model);
    if (own.size() != wanted.size())
        return false;

    std::vector<std::optional<int>> sources;
    std::vector<bool> taken(own.size());
    for (const std::string& label : wanted) {
        int column = 0;
        while (column < std::ssize(own) && (taken[column] || own[column] != label))
            ++column;
        if (column == std::ssize(own))
            return false;
        taken[column] = true;
        sources.emplace_back(column);
    }

    for (cover* cubes : {&pla.on, &pla.dc, &pla.off})
        *cubes = set_array_permute_columns(*cubes, sources);
    if (pla.phase)
        pla.phase = bit_set(set_array_permute_columns(cover_of_cube(pla.layout, *pla.phase), sources)[0]);
    pla.layout = model.layout;
    pla.labels = std::move(wanted);
    return true;
}

verify_result pla_verify(pla_record before, const pla_record& after) {
    if (!before.has_label(0) || !after.has_label(0))
        return {verify_outcome::labels_missing};
    if (!pla_permute_columns(before, after))
        return {verify_outcome::sizes_differ};
    cover_differences differences = covers_verify(after.layout, after.on, before.on, before.dc);
    return {differences.any() ? verify_outcome::different : verify_outcome::equal, std::move(differences)};
}

} // namespace zolt::engine
