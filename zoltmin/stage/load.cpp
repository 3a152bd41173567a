/*
 * Sorts the statements of a design by signal and slot, then builds cells from them on demand. The
 * constructor does the sorting and fills context.driven, so the signals that get cells are noted
 * before the first load_signal. load_signal multiplies out the stored trees without consuming
 * them, so it may be called again for the same signal. An unusable target is reported during the
 * sorting, an unusable expression only when its signal is loaded.
 */
#include "zoltmin/stage/load.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"
#include "zoltmin/stage/exclusive_or.hpp"
#include "zoltmin/stage/expressions.hpp"
#include "zoltmin/stage/labels.hpp"

namespace zolt::minimiser {
namespace {

using tree::token;

bool is_exclusive_or(const tree::node& expression) {
    return (expression.token == token::xor_op || expression.token == token::xnor_op) && expression.children.size() == 2;
}

/// Whether a target names one signal, under any '/' and suffix.
bool is_flat_target(const tree::node& target) {
    if (target.token == token::not_op || tree::is_target_suffix(target.token))
        return is_flat_target(target.children.front());
    return is_signal_name(target) || target.token == token::nc || tree::is_supply(target.token);
}

bool names_no_signal(const std::string& name) {
    // tree::declaration decides what counts as a signal, so one is made with only its name filled
    // in.
    return !tree::declaration{.name = support::to_upper(name)}.is_signal();
}

} // namespace

equation_loader::equation_loader(tree::design& design, stage_context& context) : context_(context) {
    // One state runs through all blocks in order, so a mark in one section can still hold in the
    // next.
    tree::minimize_state state;
    for (auto& block : design.blocks) {
        for (auto& section : block.sections) {
            if (section.kind != token::equations)
                continue;
            if (block.is_macro) // only for the MINIMIZE marks, which hold beyond its end
                tree::equation_items(section.items, state);
            else
                for (auto& item : tree::equation_items(std::move(section.items), state))
                    register_equation(std::move(item));
        }
    }
    // Erased only after the loop, which walks these sections and moves their items out.
    std::erase_if(design.top().sections, [](const tree::section& part) { return part.kind == token::equations; });
}

std::vector<int> equation_loader::signals() const {
    std::vector<int> numbers;
    for (const auto& entry : by_signal_)
        numbers.push_back(entry.first);
    return numbers;
}

cell equation_loader::load_signal(int signal) const {
    cell loaded(signal);
    if (const auto found = by_signal_.find(signal); found != by_signal_.end())
        for (const auto& entry : found->second)
            loaded.store(build_equation(entry.second));
    return loaded;
}

void equation_loader::register_equation(tree::equation_item item) {
    if (!tree::is_assignment(item.token))
        context_.log.fatal(message::not_boolean, tree::keyword_of(item.token));
    auto target = tree::target_of(item.subject);
    if (!is_flat_target(item.subject))
        context_.log.fatal(message::not_boolean, target_text(target));

    // Whether there is an exclusive-or is not asked yet, and Q and Q.D both map to plain. So Q
    // beside Q.D is a double assignment, and Q beside /Q.D a pair of forms.
    const auto place = slot_for(target.suffix);
    if (!place || names_no_signal(target.signal)) {
        others_.push_back(make_node(item.token, std::move(item.subject), std::move(item.expression)));
        tree::fold_indices(others_.back());
        return;
    }
    const int signal = context_.signals.number_of(target.signal);
    context_.driven.insert(signal);
    auto& given = by_signal_[signal][*place];
    // Refusing a repeated polarity keeps the list at one or two entries, which build_equation
    // counts on.
    for (const auto& earlier : given)
        if (earlier.target.inverted == target.inverted)
            context_.log.fatal(message::assigned_twice, target_text(target));
    given.push_back({std::move(target), item.token, std::move(item.expression), item.minimize});
}

/// Of two forms the first gives the equation its shape, and the last decides whether it is minimised.
equation equation_loader::build_equation(const forms& given) const {
    const auto& first = given.front();
    equation eq{.assignment = first.assignment,
                .suffix = first.target.suffix,
                .true_form = !first.target.inverted,
                .minimise = context_.options.minimise && given.back().minimise,
                .requested_true_form = !first.target.inverted};
    if (given.size() == 1)
        read_one_form(first, eq);
    else
        read_both_forms(given, eq);
    // Recorded before folding and rearranging, so that later reports compare with the equation as
    // it was read.
    eq.given_form = eq.form();
    eq.given_terms = eq.size();

    if (!eq.opposite)
        fold_constant(eq);
    if (eq.xor_input) {
        order_xor_inputs(eq);
        improve_xor_pair(eq, context_);
    }
    return eq;
}

/// Where the device has the gate, an exclusive-or at the top is not multiplied out. One with a constant is only an
/// inverter.
void equation_loader::read_one_form(const statement& given, equation& eq) const {
    const bool can_use_gate = context_.device.has_xor && (eq.suffix == token::none || eq.suffix == token::t_input);
    const tree::node* rest = &given.expression;
    if (can_use_gate && is_exclusive_or(*rest)) {
        // Only a constant first operand is caught: GND xnor A gives false == false, an inverter
        // before A. A :+: VCC is split below instead, and order_xor_inputs then brings the
        // constant to the front.
        if (const auto first = rest->children.front().token; tree::is_supply(first)) {
            eq.inverter = (first == token::vcc) == (rest->token == token::xor_op);
            rest = &rest->children.back();
        }
    }
    if (can_use_gate && is_exclusive_or(*rest)) {
        // An xnor is the complement of an exclusive-or, so it flips the inverter found above: in
        // VCC :+: (A xnor B) the two cancel, and plain A :+: B is left.
        eq.inverter = eq.inverter != (rest->token == token::xnor_op);
        auto& first = eq.xor_input.emplace();
        first.terms = read_terms(given, rest->children.front(), first.inputs, eq.minimise);
        rest = &rest->children.back();
    }
    eq.logic.terms = read_terms(given, *rest, eq.logic.inputs, eq.minimise);
}

void equation_loader::read_both_forms(const forms& given, equation& eq) const {
    const auto& true_form = eq.true_form ? given.front() : given.back();
    const auto& complemented = eq.true_form ? given.back() : given.front();
    auto& inputs = eq.logic.inputs;
    // Both forms are read over one table, since the test for overlap compares their terms
    // directly.
    auto on_set = read_terms(true_form, true_form.expression, inputs, eq.minimise);
    auto off_set = read_terms(complemented, complemented.expression, inputs, eq.minimise);
    // Q = A with /Q = B asks for both values at A * B, so these two forms are refused.
    if (!are_disjoint(on_set, off_set)) {
        if (context_.options.debug_level >= debug::sizes)
            context_.log.write(sum_text(context_.algebra(inputs).terms_and(on_set, off_set), inputs, context_.signals));
        context_.log.fatal(message::forms_overlap, target_text(true_form.target));
    }
    // The form given first becomes logic. For /Q = A followed by Q = B, logic is A and opposite is
    // B.
    eq.logic.terms = std::move(eq.true_form ? on_set : off_set);
    eq.opposite = std::move(eq.true_form ? off_set : on_set);
}

term_list equation_loader::read_terms(const statement& given, const tree::node& expression, input_table& inputs,
                                      bool minimise) const {
    const bool for_pla = context_.options.mode == run_mode::tree_to_pla;
    const auto how = minimise ? tidying::full : for_pla ? tidying::none : tidying::products;
    const auto terms = expression_to_terms(expression, inputs, context_.algebra(inputs, how), context_.signals);
    // fatal must not return, because terms is dereferenced below.
    if (!terms)
        context_.log.fatal(message::not_boolean, target_text(given.target));
    if (context_.options.debug_level >= debug::algebra)
        context_.log.write("\n" + target_text(given.target) + " = " + sum_text(*terms, inputs, context_.signals));
    return is_one(*terms) ? constant_terms(true) : *terms;
}

} // namespace zolt::minimiser
