/*
 * Narrows the rival forms in a cell by emptying slots. Rules between groups of forms go through
 * prefer, which acts only when a wanted form is present and so cannot empty the cell. Tests on
 * single equations go through drop_forms_if, whose callers make sure that some form passes. The
 * order of the rules is their rank, since a later one sees just what the earlier ones left.
 */
#include "zoltmin/stage/selection.hpp"

#include "zoltmin/stage/polarity.hpp"

#include <algorithm>
#include <limits>

namespace zolt::minimiser {
namespace {

/// A form this many times the size of another is not expected to catch up by being minimised.
constexpr int hopeless_ratio = 6;

using slots = std::span<const slot>;

// The loop in drop_unsupported_forms unpacks d_forms and t_forms as sum and pair, so the plain sum
// must stay first.
constexpr std::array d_forms{slot::plain, slot::plain_xor};
constexpr std::array t_forms{slot::toggle, slot::toggle_xor};
constexpr std::array sum_forms{slot::plain, slot::toggle};
constexpr std::array xor_forms{slot::plain_xor, slot::toggle_xor};
constexpr std::array jk_inputs{slot::j, slot::k};
constexpr std::array sr_inputs{slot::s, slot::r};

bool has_any(const cell& target, slots among) {
    return std::ranges::any_of(among, [&](slot which) { return target.has(which); });
}

bool has_all(const cell& target, slots among) {
    return std::ranges::all_of(among, [&](slot which) { return target.has(which); });
}

void drop(cell& target, slots dropped) {
    for (const slot which : dropped)
        target[which].reset();
}

void prefer(cell& target, slots wanted, slots others) {
    if (has_any(target, wanted))
        drop(target, others);
}

template <typename Test>
void drop_forms_if(cell& target, Test unwanted) {
    for (const slot which : d_and_t_slots)
        if (target.has(which) && unwanted(*target[which]))
            target[which].reset();
}

/// Drops the forms that take more than `ratio` times the clusters of the cheapest.
void drop_costly_forms(cell& target, int cluster_size, int ratio) {
    // The division rounds up: a size of 9 in clusters of 4 costs 3.
    const auto cost = [&](const equation& eq) { return (eq.size() + cluster_size - 1) / cluster_size; };
    int least = std::numeric_limits<int>::max();
    for (const slot which : d_and_t_slots)
        if (target.has(which))
            least = std::min(least, cost(*target[which]));
    // With a ratio of at least 1 the cheapest form passes. When no form is present the test is not
    // called, so the initial maximum is not multiplied.
    drop_forms_if(target, [&](const equation& eq) { return cost(eq) > ratio * least; });
}

void select_by_polarity(cell& target, const stage_context& context) {
    const auto mode = context.options.polarity;
    if (mode != polarity_mode::active_high && mode != polarity_mode::active_low)
        return;
    const int signal = target.signal();
    const auto is_unwanted = [&](const equation& eq) {
        // A pin is judged by its level, which takes in the declared inversion; other signals go by
        // the form of the equation alone.
        const bool high = context.signals.is_pin(signal) ? is_active_high(eq, signal, context.signals) : eq.true_form;
        return high != (mode == polarity_mode::active_high);
    };
    if (std::ranges::any_of(d_and_t_slots,
                            [&](slot which) { return target.has(which) && !is_unwanted(*target[which]); }))
        drop_forms_if(target, is_unwanted);
}

} // namespace

void drop_unsupported_forms(cell& target, const stage_context& context) {
    const bool is_input_register = context.signals.is_input_register(target.signal());
    if (is_input_register)
        prefer(target, d_forms, t_forms);

    // No macrocell has JK or SR inputs. They stay only where nothing was made of them, for the fitter to judge.
    if (has_any(target, d_and_t_slots) || has_all(target, sr_inputs))
        drop(target, jk_inputs);
    if (has_any(target, d_and_t_slots) || has_all(target, jk_inputs))
        drop(target, sr_inputs);

    if (!context.device.has_xor || is_input_register)
        prefer(target, sum_forms, xor_forms);
    // Beside its sum, a pair stays only when its xor_input has at most one term.
    for (const auto& [sum, pair] : {d_forms, t_forms})
        if (target.has(sum) && target.has(pair) && target[pair]->xor_input->terms.size() > 1)
            target[pair].reset();

    if (context.options.registers.choice == register_choice::d)
        prefer(target, d_forms, t_forms);
    if (context.options.registers.choice == register_choice::t)
        prefer(target, t_forms, d_forms);
    // Clusters of 1 compare the plain sizes: beside a form of size 3, one of 18 stays and one of
    // 19 goes.
    drop_costly_forms(target, 1, hopeless_ratio);
}

void select_register_form(cell& target, const stage_context& context) {
    select_by_polarity(target, context);
    // With clusters of 4, sizes 8 and 5 both cost 2, so the next rules decide between them; 8
    // against 4 is 2 to 1, and the smaller form wins here.
    drop_costly_forms(target, context.device.cluster_size, 1);
    prefer(target, d_forms, t_forms);
    prefer(target, sum_forms, xor_forms);
}

} // namespace zolt::minimiser
