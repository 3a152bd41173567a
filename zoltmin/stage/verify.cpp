#include "zoltmin/stage/verify.hpp"

#include "lib/files/input.hpp"
#include "zoltmin/c/tautology.hpp"
#include "zoltmin/stage/messages.hpp"
#include "zoltmin/stage/pla_reader.hpp"

#include <cassert>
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

/// The cubes of one set of a file, with the lines that gave them.
struct cube_set {
    const cube_rows& rows;
    const std::vector<std::string>& sources;
};

struct cross_check {
    const engine::cube_layout& layout;
    std::string_view set_name;
    support::reporter& log;
    std::ostream& console;

    bool agree(cube_set first, cube_set second, const engine::bit_set& outputs) const {
        const bool second_is_inside = covers(first, second, outputs, message::only_in_second);
        return covers(second, first, outputs, message::only_in_first) && second_is_inside;
    }

    /// A cube that fails is shown as its line stands, since what the set holds may read otherwise: an off-set cube
    /// has a 1 where the cover has the output. It follows its message, and standard output has it as well.
    bool covers(cube_set cover, cube_set cubes, const engine::bit_set& outputs,
                support::message_taking<"s"> complaint) const {
        assert(cubes.sources.size() == cubes.rows.size());
        const engine::cube_list list(layout, cover.rows);
        const auto ignored = layout.outputs().mask - outputs;
        bool all = true;
        for (std::size_t i = 0; i < cubes.rows.size(); ++i) {
            if (cube_covered_by_list(list, cubes.rows[i] - ignored))
                continue;
            log.error(complaint, set_name);
            log.write(cubes.sources[i] + "\n");
            if (log.has_log_file())
                console << cubes.sources[i] << "\n";
            all = false;
        }
        return all;
    }
};

bool tables_agree(const plain_pla& first, const plain_pla& second, support::reporter& log, std::ostream& console) {
    const auto& one = *first.table;
    const auto& other = *second.table;
    const auto& layout = one.layout;
    if (layout.num_binary_vars() != other.layout.num_binary_vars() ||
        layout.multivalued_sizes() != other.layout.multivalued_sizes()) {
        log.warning(message::sizes_differ);
        return false;
    }
    const cross_check on_sets{layout, "on-set", log, console};
    const bool on_sets_agree =
        on_sets.agree({one.on, first.sources.on}, {other.on, second.sources.on}, layout.outputs().mask);
    const cross_check off_sets{layout, "off-set", log, console};
    return off_sets.agree({one.off, first.sources.off}, {other.off, second.sources.off},
                          outputs_with_off_set(one) & outputs_with_off_set(other)) &&
           on_sets_agree;
}

} // namespace

void verify_files(const std::string& first, const std::string& second, support::reporter& log, std::ostream& console) {
    log.note(message::comparing, first, second);
    auto one = load_file(first, {}, log);
    const auto other = load_file(second, one, log);
    if (other.table && !one.table)
        one.table.emplace(other.table->layout, pla_type::on_set);
    const bool same = !other.table || tables_agree(one, other, log, console);
    log.note(support::either<message::files_agree, message::files_differ>(same));
}

} // namespace zolt::minimiser
