/*
 * Looks for good input pairings in two ways. `pairing_cost_table` estimates each pair alone, and
 * `pairing_greedy` or `pairing_best_score` then only add up its entries, while `pairing_minimize`
 * solves the whole problem for each pairing that `pairing_enumerate` produces. Trials work on
 * copies, so the caller's record stays as it is, but they share one `minimizer` and its state.
 * Tables count inputs from 0 and pairings count them from 1, so indices shift by one between the
 * two.
 */
#include "zoltmin/c/pairing_search.hpp"

#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/irredundant.hpp"
#include "zoltmin/c/pairing.hpp"
#include "zoltmin/c/phase_search.hpp"
#include "zoltmin/c/reduce.hpp"

#include <numeric>

namespace zolt::engine {

namespace {

pla_record paired(pla_record pla, input_pairing pairing) {
    pla.pairing = std::move(pairing);
    pair_inputs(pla);
    return pla;
}

cover after_one_pass(minimizer& run, const pla_record& pla) {
    cover cubes = reduce(run, pla.layout, pla.on, pla.dc);
    // REDUCE takes a cube that cannot shrink for a prime, but the pairing may have given it room to grow.
    for (int i = 0; i < cubes.size(); ++i)
        cubes.flags(i).prime = false;
    return irredundant(pla.layout, expand(run, pla.layout, std::move(cubes), pla.off), pla.dc, run.trace);
}

cover cover_with_pair(minimizer& run, const pla_record& pla, int first, int second, pair_estimate estimate) {
    // Merging looks at the on-set alone, so it needs no paired copy of the record.
    if (estimate == pair_estimate::merging)
        return cover_merge_distance_one(pla.on, pla.layout.var(first).mask | pla.layout.var(second).mask);

    const pla_record trial = paired(pla, {{first + 1, second + 1}});
    if (estimate == pair_estimate::one_pass)
        return after_one_pass(run, trial);
    return minimize_by(estimate == pair_estimate::exact ? strategy::exact : strategy::heuristic, run, trial.layout,
                       trial.on, trial.dc, trial.off);
}

/// 1, 2, ... as in a pairing.
std::vector<int> input_numbers(std::size_t count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

int saving_of(const pair_savings& savings, input_pair pair) {
    return savings[pair.first - 1][pair.second - 1];
}

// Pairs the first remaining input with each of the others in turn and recurses on the rest. With
// an odd count it also leaves that input single, after which the count is even and no other can
// stay single. Inputs 1, 2 and 3 give (1 2), (1 3) and (2 3); four inputs give three pairings and
// five give fifteen.
void extend_pairing(input_pairing& pairing, std::vector<int> single,
                    const std::function<void(const input_pairing&)>& action) {
    // With fewer than two inputs this runs at once with an empty pairing. The action is thus
    // called at least once, which the `value()` calls on the best result rely on.
    if (single.size() < 2)
        return action(pairing);
    const bool one_stays_single = single.size() % 2 != 0;
    const int first = single.front();
    single.erase(single.begin());
    for (const int second : single) {
        std::vector<int> rest = single;
        std::erase(rest, second);
        pairing.push_back({first, second});
        extend_pairing(pairing, std::move(rest), action);
        pairing.pop_back();
    }
    if (one_stays_single)
        extend_pairing(pairing, std::move(single), action);
}

void minimize_trial(minimizer& run, pla_record& pla, pairing_trial trial) {
    if (trial != pairing_trial::with_phases) {
        const bool exact = trial == pairing_trial::exact;
        pla.on = run.run_named(exact ? "EXACT     " : "MINIMIZE  ", pla.layout, [&] {
            return minimize_by(exact ? strategy::exact : strategy::heuristic, run, pla.layout, pla.on, pla.dc, pla.off);
        });
        return;
    }
    const stopwatch clock;
    assign_output_phases(run, pla);
    if (run.trace.outputs) {
        step_time_trace(run.trace, pla.layout, pla.on, "OPO       ", clock.elapsed());
        run.trace.out() << "# phase is " << cube_text(pla.layout, pla.phase.value()) << '\n';
    }
}

} // namespace

pair_savings pairing_cost_table(minimizer& run, const pla_record& pla, pair_estimate estimate) {
    const int inputs = pla.layout.num_binary_vars();
    pair_savings savings(inputs, std::vector<int>(inputs));
    // Only entries above the diagonal are filled. The baseline is `pla.on` as given, so if that is
    // not minimised yet, the estimates that minimise also count what would be saved without
    // pairing.
    for (int first = 0; first < inputs; ++first)
        for (int second = first + 1; second < inputs; ++second)
            savings[first][second] = pla.on.size() - cover_with_pair(run, pla, first, second, estimate).size();
    return savings;
}

// Goes on until fewer than two inputs are left, so a pair that saves nothing is taken too. With
// savings of 3 for (1 2), 2 each for (1 3) and (2 4) and 0 elsewhere, it takes (1 2) and (3 4) for
// 3, where `pairing_best_score` finds 4.
scored_pairing pairing_greedy(const pair_savings& savings) {
    scored_pairing result;
    for (std::vector<int> single = input_numbers(savings.size()); single.size() >= 2;) {
        // `single` stays in ascending order through the erasures, so each lookup falls above the
        // table's diagonal.
        input_pair best{single[0], single[1]};
        for (auto first = single.begin(); first != single.end(); ++first)
            for (auto second = first + 1; second != single.end(); ++second)
                if (saving_of(savings, {*first, *second}) > saving_of(savings, best))
                    best = {*first, *second};
        result.pairs.push_back(best);
        result.saving += saving_of(savings, best);
        std::erase(single, best.first);
        std::erase(single, best.second);
    }
    return result;
}

scored_pairing pairing_best_score(const pair_savings& savings, const tracer& trace) {
    std::optional<scored_pairing> best;
    pairing_enumerate(static_cast<int>(savings.size()), [&](const input_pairing& pairing) {
        int saving = 0;
        for (const input_pair& pair : pairing)
            saving += saving_of(savings, pair);
        if (trace.steps)
            pairing_print(trace.out() << "cost is " << saving << ' ', pairing);
        // The enumeration reuses one vector for all pairings, so one that is to be kept must be
        // copied.
        if (!best || saving > best->saving)
            best = {pairing, saving};
    });
    return best.value();
}

void pairing_enumerate(int input_count, const std::function<void(const input_pairing&)>& action) {
    input_pairing pairing;
    extend_pairing(pairing, input_numbers(input_count), action);
}

pla_record pairing_minimize(minimizer& run, const pla_record& pla, pairing_trial trial) {
    std::optional<pla_record> best;
    pairing_enumerate(pla.layout.num_binary_vars(), [&](const input_pairing& pairing) {
        if (run.trace.outputs)
            pairing_print(run.trace.out(), pairing);
        pla_record candidate = paired(pla, pairing);
        minimize_trial(run, candidate, trial);
        if (!best || candidate.on.size() < best->on.size())
            best = std::move(candidate);
    });
    return std::move(best.value());
}

} // namespace zolt::engine
