/*
 * Minimises the equations of a cell slot by slot. An equation to be minimised is turned into on-,
 * off- and don't-care covers, handed to the engine, and turned back into terms, with its polarity
 * read from the phase of the result. Constants skip all this, and an equation too large for the
 * engine keeps its terms, with a warning. New nodes take a path of their own when the device lacks
 * the exclusive-or gate.
 */
#include "zoltmin/stage/minimise.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/minimize.hpp"
#include "zoltmin/c/output_phase.hpp"
#include "zoltmin/c/per_output.hpp"
#include "zoltmin/c/pla_writer.hpp"
#include "zoltmin/stage/labels.hpp"
#include "zoltmin/stage/polarity.hpp"

#include <sstream>

namespace zolt::minimiser {
namespace {

using engine::pla_type;

/// The problem whose on-set is what the right side has to cover.
engine::pla_record equation_to_covers(const equation& eq, const engine::cube_layout& layout) {
    engine::pla_record pla(layout);
    // For /Q = A the cover of A goes into off and its complement into on. The phase without the
    // output part then makes apply_output_phase exchange them, so that on holds A again.
    auto& given = eq.true_form ? pla.on : pla.off;
    auto& other = eq.true_form ? pla.off : pla.on;
    given = terms_to_cover(eq.logic.terms, layout);
    if (eq.opposite) {
        other = terms_to_cover(*eq.opposite, layout);
        // The output is the last variable. Merging across it leaves the inputs at which either
        // form fixes the value, and the complement of that is what is free.
        const auto fixed = merge_across_var(layout, set_array_join(pla.on, pla.off), layout.num_vars() - 1);
        pla.dc = complement(engine::cube_list(layout, fixed));
    } else {
        other = complement(engine::cube_list(layout, given));
    }
    pla.phase = layout.full_cube();
    if (!eq.true_form)
        pla.phase->erase(layout.output_part(0));
    apply_output_phase(pla);
    return pla;
}

/// Minimising the off-set too pays only when it is not much larger than the on-set.
bool try_both_polarities(const engine::pla_record& pla) {
    constexpr int small_cover = 10;
    const int on = pla.on.size();
    const int off = pla.off.size();
    // With 10 terms the off-set may have up to 79; with 11, up to 44 + 5 = 49. A single term does
    // not qualify.
    return on > 1 && (on <= small_cover ? off < 8 * on : off <= 4 * on + on / 2);
}

class equation_minimiser {
public:
    equation_minimiser(equation& eq, int signal, stage_context& context)
        : eq_(eq), name_(context.signals.name(signal)), context_(context) {}

    /// False when the equation is too large. It then keeps its first form as it stands.
    bool run() {
        bool finished = true;
        try {
            if (!fold_constant(eq_))
                solve();
        } catch (const engine::cover_too_large& overflow) {
            context_.log.warning(message::left_unminimised, overflow.bytes(),
                                 target_text({name_, eq_.suffix, !eq_.true_form}));
            finished = false;
            eq_.opposite.reset(); // the simulator would take the two forms for two drivers of the signal
        }
        // Checked whether or not the engine finished, so constants and unminimised sums are held
        // to the limit as well.
        if (const int terms = term_count(eq_.logic.terms); terms > max_equation_terms)
            context_.log.fatal(message::too_many_terms, terms, max_equation_terms, name_);
        return finished;
    }

private:
    bool shows(int level) const { return context_.options.debug_level >= level; }

    void solve() {
        if (!eq_.minimise && !shows(debug::sizes)) { // nothing needs the complement, which may be out of reach
            eq_.logic.terms = in_written_order(std::move(eq_.logic.terms));
            eq_.opposite.reset();
            return;
        }
        const auto& layout = context_.layouts.of(eq_.logic.inputs);
        // From here the work is done on pla. The equation is changed only after the engine has
        // returned, so an overflow leaves its terms and polarity for run() to keep.
        auto pla = equation_to_covers(eq_, layout);
        show_problem(pla);
        if (eq_.minimise && eq_.both_polarities && try_both_polarities(pla))
            minimize_both_phases(context_.minimizer, pla);
        else if (eq_.minimise)
            pla.on = minimize_cover(context_.minimizer, layout, pla.on, pla.dc, pla.off);
        show_result(pla);

        eq_.logic.terms = cover_to_terms(pla.on, layout);
        // minimize_both_phases may have turned the output round; the phase tells which form the
        // terms now stand for.
        eq_.true_form = pla.phase->has(layout.output_part(0));
        // Must come before fold_constant, which would otherwise weigh the old opposite form
        // against the new terms.
        eq_.opposite.reset();
        fold_constant(eq_);
    }

    void show_problem(engine::pla_record& pla) {
        if (!shows(debug::sizes))
            return;
        const auto label = label_of(name_, eq_, xor_side::right);
        const auto& inputs = eq_.logic.inputs;
        auto& log = context_.log;
        log.write(support::format("###### %s.%s (F=%d, R=%d)", name_.c_str(), label.word.c_str(), pla.on.size(),
                                  pla.off.size()));
        if (shows(debug::sums)) {
            log.write("\n" + label.with_word() + " = " + sum_text(eq_.logic.terms, inputs, context_.signals));
            if (eq_.opposite)
                log.write("/" + label.with_word() + " = " + sum_text(*eq_.opposite, inputs, context_.signals));
        }
        for (int position = 0; position < inputs.size(); ++position) {
            // Each input takes two labels, the complement first: A gives A.bar, A. The output's
            // label comes after them all, as the output is the last variable.
            const auto& input = context_.signals.name(inputs.signal_at(position));
            pla.labels.insert(pla.labels.end(), {input + ".bar", input});
        }
        pla.labels.push_back(label.text());
        dump(pla, pla_type::on_set | pla_type::off_set);
    }

    void show_result(const engine::pla_record& pla) {
        if (shows(debug::sizes))
            context_.log.write(support::format(" --> (F=%d, R=%d)\n", pla.on.size(), pla.off.size()));
        dump(pla, pla_type::on_set);
    }

    void dump(const engine::pla_record& pla, pla_type sets) {
        if (!shows(debug::problems))
            return;
        std::ostringstream text;
        pla_write(text, pla, sets);
        context_.log.write(text.str());
    }

    equation& eq_;
    // Refers to the string that signals.name() gives, which must stay in place while this object
    // lives.
    const std::string& name_;
    stage_context& context_;
};

} // namespace

void minimise_cell(cell& target, stage_context& context) {
    for (const slot which : all_slots) {
        auto& eq = target[which];
        if (!eq)
            continue;
        // An equation that was too large skips the settling, but the check for a changed polarity
        // still follows.
        if (equation_minimiser(*eq, target.signal(), context).run())
            settle_output_polarity(*eq, target.signal(), context);
        warn_of_changed_polarity(*eq, target.signal(), context);
    }
}

void minimise_new_node(cell& node, stage_context& context) {
    // The node must hold a plain equation, or value() throws.
    auto& eq = node[slot::plain].value();
    if (context.device.has_xor) {
        eq.both_polarities = true;
        return minimise_cell(node, context);
    }
    // Without the gate, forcing a form could mean a larger sum, and a piece larger than the device can sum. So the
    // option only allows the other, when smaller; the designer hears of it as of any output that is turned round.
    const auto mode = context.options.polarity;
    eq.both_polarities = mode == polarity_mode::smaller || mode == polarity_mode::active_low;
    // Only the plain slot is minimised on this path, and settle_output_polarity is not called.
    equation_minimiser(eq, node.signal(), context).run();
    warn_of_changed_polarity(eq, node.signal(), context);
}

} // namespace zolt::minimiser
