/*
 * Replaces pairs of binary inputs by four-part variables. `plan_columns` checks the pairing and
 * works out, for each new part, the old part or the two old parts it comes from. That one plan
 * drives the covers, the labels and the phase, so they agree on the order of parts.
 * `paired_layout` builds the layout separately, and both must put the pairs just before the
 * outputs.
 */
#include "zoltmin/c/pairing.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/set_columns.hpp"

namespace zolt::engine {

namespace {

constexpr int parts_per_pair = 4;

/// A part of a paired variable, as the parts of the two inputs that it needs.
struct combination {
    int first_part;
    int second_part;
};

/// Where each part of the new layout comes from.
struct paired_columns {
    std::vector<std::optional<int>> sources; ///< nothing for the parts of the pairs
    int first_combination = 0;
    std::vector<combination> combinations;
};

std::vector<bool> paired_variables(const cube_layout& layout, const input_pairing& pairing) {
    std::vector<bool> paired(layout.num_vars());
    for (const input_pair& pair : pairing) {
        for (const int number : {pair.first, pair.second}) {
            // Numbers count from 1. The last test also refuses an input used twice, as in (1 2) (2
            // 3) or (1 1).
            if (number < 1 || number > layout.num_binary_vars() || paired[number - 1])
                throw engine_failure("can only pair binary-valued variables");
            paired[number - 1] = true;
        }
    }
    return paired;
}

paired_columns plan_columns(const cube_layout& layout, const input_pairing& pairing) {
    const std::vector<bool> paired = paired_variables(layout, pairing);
    paired_columns plan;
    for (int v = 0; v < layout.num_vars(); ++v)
        if (!paired[v])
            for_each_element(layout.var(v).mask, [&](int part) { plan.sources.emplace_back(part); });

    for (const input_pair& pair : pairing)
        for (const int first_value : {1, 0})
            for (const int second_value : {1, 0})
                plan.combinations.push_back({layout.var(pair.first - 1).first_part + first_value,
                                             layout.var(pair.second - 1).first_part + second_value});
    // Until now `sources` ends with the output parts. With four binary inputs, two outputs and the
    // pair (1 2) it holds 4 to 9, so this gives 6 - 2 = 4, and four empty entries go in between 7
    // and 8.
    plan.first_combination = static_cast<int>(plan.sources.size()) - layout.output_count();
    plan.sources.insert(plan.sources.begin() + plan.first_combination, plan.combinations.size(), std::nullopt);
    return plan;
}

cover paired_cover(const cover& cubes, const paired_columns& plan) {
    cover result = set_array_permute_columns(cubes, plan.sources);
    for (int i = 0; i < cubes.size(); ++i) {
        bit_set cube(result[i]);
        int part = plan.first_combination;
        for (const combination& values : plan.combinations) {
            // A cube that needs the first input at 1 and leaves the second free accepts 11 and 10,
            // and so gets the first two of the pair's four parts.
            if (cubes[i].has(values.first_part) && cubes[i].has(values.second_part))
                cube.insert(part);
            ++part;
        }
        result.replace(i, cube);
    }
    return result;
}

std::vector<std::string> paired_labels(const std::vector<std::string>& labels, const paired_columns& plan) {
    // This relies on the parts of a binary variable being an even number and the next odd one, so
    // that flipping the lowest bit gives the other value.
    const auto opposite = [&](int binary_part) { return labels[binary_part ^ 1]; };
    std::vector<std::string> result;
    auto next = plan.combinations.begin();
    for (const std::optional<int> source : plan.sources) {
        if (source) {
            result.push_back(labels[*source]);
        } else {
            result.push_back(opposite(next->first_part) + '+' + opposite(next->second_part));
            ++next;
        }
    }
    return result;
}

cube_layout paired_layout(const cube_layout& layout, int pair_count) {
    std::vector<int> sizes = layout.multivalued_sizes();
    sizes.insert(sizes.end() - (layout.has_outputs() ? 1 : 0), pair_count, parts_per_pair);
    return {layout.num_binary_vars() - 2 * pair_count, sizes};
}

} // namespace

void pair_inputs(pla_record& pla) {
    const paired_columns plan = plan_columns(pla.layout, pla.pairing);
    pla.labels = paired_labels(pla_make_labels(pla), plan);
    for (cover* cubes : {&pla.on, &pla.dc, &pla.off})
        *cubes = paired_cover(*cubes, plan);
    if (pla.phase)
        pla.phase = bit_set(paired_cover(cover_of_cube(pla.layout, *pla.phase), plan)[0]);
    // The layout changes last, because the labels and the phase are converted through the old one.
    pla.layout = paired_layout(pla.layout, static_cast<int>(pla.pairing.size()));
}

void pairing_print(std::ostream& out, const input_pairing& pairing) {
    out << "pair is";
    for (const input_pair& pair : pairing)
        out << " (" << pair.first << ' ' << pair.second << ')';
    out << '\n';
}

} // namespace zolt::engine
