#include "zoltmin/stage/verify.hpp"

#include "lib/files/input.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/tautology.hpp"
#include "zoltmin/stage/messages.hpp"
#include "zoltmin/stage/pla_reader.hpp"

#include <ostream>

namespace zolt::minimiser {
namespace {

using engine::pla_type;

plain_pla load_file(const std::string& path, const plain_pla& earlier, support::reporter& log) {
    const auto text = files::read_text_file(path);
    if (!text)
        log.fatal(message::cannot_read, path);
    auto pla = read_plain_pla(*text, earlier, log);
    if (!pla.has_cubes)
        log.warning(message::no_cubes, path);
    return pla;
}

/// The outputs whose off-set the file gives: as such, or as the on-set of a complemented output.
engine::bit_set outputs_with_off_set(const pla_table& table) {
    const auto& outputs = table.layout.outputs().mask;
    auto known = table.layout.empty_cube();
    if (includes(table.type, pla_type::off_set))
        known |= outputs & table.phase;
    if (includes(table.type, pla_type::on_set))
        known |= outputs - table.phase;
    return known;
}

struct cross_check {
    const engine::cube_layout& layout;
    support::reporter& log;
    std::ostream& console;

    bool agree(const cube_rows& first, const cube_rows& second, const engine::bit_set& outputs) const {
        const bool second_is_inside = covers(first, second, outputs, message::only_in_second);
        return covers(second, first, outputs, message::only_in_first) && second_is_inside;
    }

    bool covers(const cube_rows& rows, const cube_rows& cubes, const engine::bit_set& outputs,
                support::message_taking<""> complaint) const {
        const engine::cube_list list(layout, rows);
        const auto ignored = layout.outputs().mask - outputs;
        bool all = true;
        for (const auto& whole : cubes) {
            const auto cube = whole - ignored;
            if (cube_covered_by_list(list, cube))
                continue;
            log.error(complaint);
            console << cube_text(layout, cube) << "\n";
            all = false;
        }
        return all;
    }
};

bool tables_agree(const pla_table& first, const pla_table& second, support::reporter& log, std::ostream& console) {
    const auto& layout = first.layout;
    if (layout.num_binary_vars() != second.layout.num_binary_vars() ||
        layout.multivalued_sizes() != second.layout.multivalued_sizes()) {
        log.warning(message::sizes_differ);
        return false;
    }
    const cross_check check{layout, log, console};
    const bool on_sets_agree = check.agree(first.on, second.on, layout.outputs().mask);
    return check.agree(first.off, second.off, outputs_with_off_set(first) & outputs_with_off_set(second)) &&
           on_sets_agree;
}

} // namespace

void verify_files(const std::string& first, const std::string& second, support::reporter& log, std::ostream& console) {
    log.note(message::comparing, first, second);
    auto one = load_file(first, {}, log);
    const auto other = load_file(second, one, log);
    if (other.table && !one.table)
        one.table.emplace(other.table->layout, pla_type::on_set);
    const bool same = !other.table || tables_agree(*one.table, *other.table, log, console);
    log.note(support::either<message::files_agree, message::files_differ>(same));
}

} // namespace zolt::minimiser
