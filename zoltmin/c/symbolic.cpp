#include "zoltmin/c/symbolic.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/per_output.hpp"
#include "zoltmin/c/sharp.hpp"

namespace zolt::engine {

namespace {

using item_view = std::span<const symbolic_list::item>;

void require_room_for_values(const symbolic_list& list, int room) {
    if (room <= 0 || std::cmp_greater_equal(list.items.size(), std::bit_width(static_cast<unsigned>(room))))
        throw engine_failure("no room for the values of a symbolic variable");
}

void form_bitvector(bit_set& cube, int base, int value, item_view inputs) {
    if (inputs.empty())
        return cube.insert(base + value);
    const literal allowed = literal_of(cube, inputs.front().var);
    if (allowed == literal::none)
        throw engine_failure("bad cube in form_bitvector");
    if (allowed != literal::one)
        form_bitvector(cube, base, 2 * value, inputs.subspan(1));
    if (allowed != literal::zero)
        form_bitvector(cube, base, 2 * value + 1, inputs.subspan(1));
}

/// `region` is where the outputs before `outputs` spell `value`.
void collect_values(const pla_record& pla, const cover& region, item_view outputs, int base, int value, cover& result) {
    const cube_layout& layout = pla.layout;
    if (outputs.empty()) {
        for (const set_view cube : cover_intersect(layout, region, pla.on))
            result.add(cube | bit_set::range(layout.part_count(), base + value, base + value + 1));
        return;
    }
    for (const int bit : {0, 1}) {
        const cover side = output_cover_extract(layout, bit == 0 ? pla.off : pla.on, outputs.front().position);
        collect_values(pla, cover_intersect(layout, region, side), outputs.subspan(1), base, 2 * value + bit, result);
    }
}

} // namespace

cover symbolic_encode_cover(cover cubes, const symbolic_list& inputs, int base) {
    require_room_for_values(inputs, cubes.bits_per_set() - base);
    for (int i = 0; i < cubes.size(); ++i) {
        bit_set cube(cubes[i]);
        form_bitvector(cube, base, 0, inputs.items);
        cubes.replace(i, cube);
    }
    return cubes;
}

cover symbolic_output_inputs(const pla_record& pla, const symbolic_list& outputs, int base) {
    require_room_for_values(outputs, pla.layout.part_count() - base);
    cover result(pla.layout.part_count());
    collect_values(pla, cover_of_cube(pla.layout, pla.layout.full_cube()), outputs.items, base, 0, result);
    return result;
}

std::vector<std::string> symbolic_relabel(const pla_record& pla, const std::vector<symbolic_list>& lists, set_view keep,
                                          int added) {
    std::vector<std::string> labels;
    if (pla.labels.empty())
        return labels;
    const int first_output = pla.layout.part_count() - pla.layout.output_count();
    for (int part = 0; part < first_output; ++part)
        if (keep.has(part))
            labels.push_back(pla.labels[part]);
    for (const symbolic_list& list : lists) {
        require_room_for_values(list, added);
        for (int value = 0; value < 1 << list.items.size(); ++value)
            labels.push_back(value < std::ssize(list.value_labels) ? list.value_labels[value]
                                                                   : 'X' + std::to_string(value));
    }
    for (int part = first_output; part < pla.layout.part_count(); ++part)
        if (keep.has(part + added))
            labels.push_back(pla.labels[part]);
    return labels;
}

} // namespace zolt::engine
