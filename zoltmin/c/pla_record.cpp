/*
 * Builds the labels in part order, exactly one for each part, because callers index the result by
 * part number.
 */
#include "zoltmin/c/pla_record.hpp"

namespace zolt::engine {

std::vector<std::string> pla_make_labels(const pla_record& pla) {
    std::vector<std::string> labels;
    for (int v = 0; v < pla.layout.num_vars(); ++v) {
        const variable& var = pla.layout.var(v);
        const std::string name = 'v' + std::to_string(v);
        for (int position = 0; position < var.part_count; ++position) {
            // Decided part by part, so one variable can mix given and made-up names. A label list
            // that is too short counts as unnamed.
            if (pla.has_label(var.first_part + position))
                labels.push_back(pla.labels[var.first_part + position]);
            else if (v < pla.layout.num_binary_vars())
                labels.push_back(position == 0 ? name + ".bar" : name);
            else
                labels.push_back(name + '.' + std::to_string(position));
        }
    }
    return labels;
}

} // namespace zolt::engine
