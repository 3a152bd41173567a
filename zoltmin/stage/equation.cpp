/*
 * Fits equations to macrocell slots and folds constant ones. One table gives both the slot and the
 * storage kind of a suffix, so form() and slot_for() draw on the same rows. A cell files an
 * equation by its suffix and exclusive-or input, and folds what it holds on request.
 */
#include "zoltmin/stage/equation.hpp"

#include <utility>

namespace zolt::minimiser {
namespace {

using tree::token;

struct suffix_row {
    token suffix;
    slot place;
    storage kind;
};

constexpr suffix_row suffix_rows[] = {
    {token::d_input, slot::plain, storage::d}, {token::t_input, slot::toggle, storage::t},
    {token::r_input, slot::r, storage::sr},    {token::s_input, slot::s, storage::sr},
    {token::j_input, slot::j, storage::jk},    {token::k_input, slot::k, storage::jk},
    {token::clkf, slot::clock, storage::none}, {token::setf, slot::set, storage::none},
    {token::rstf, slot::reset, storage::none}, {token::trst, slot::enable, storage::none},
};

storage storage_of(token assignment, token suffix) {
    // .D is passed over here because the assignment decides its kind: a registered one gives a D
    // register, a latched one a latch.
    if (suffix != token::none && suffix != token::d_input)
        return std::ranges::find(suffix_rows, suffix, &suffix_row::suffix)->kind;
    if (assignment == token::registered)
        return storage::d;
    return assignment == token::latched ? storage::latch : storage::combinatorial;
}

} // namespace

std::string register_form::name() const {
    // Indexed by the value of storage, so the names must follow the order of that enum.
    constexpr std::array names{"", "C", "L", "D", "T", "JK", "SR"};
    return names.at(static_cast<std::size_t>(kind)) + std::string(with_xor ? "+XOR" : "");
}

int equation::size() const {
    return term_count(logic.terms) + (opposite ? term_count(*opposite) : 0) +
           (xor_input ? term_count(xor_input->terms) : 0);
}

register_form equation::form() const {
    return {storage_of(assignment, suffix), xor_input.has_value()};
}

bool fold_constant(equation& eq) {
    auto& terms = eq.logic.terms;
    if (eq.opposite) {
        // An empty set on either side settles the value, free points included. For /Q = A with an
        // empty form for Q, the on-set is empty, and false == false makes /Q the constant 1.
        const auto& on_set = eq.true_form ? terms : *eq.opposite;
        if (!terms.empty() && !eq.opposite->empty())
            return false;
        terms = constant_terms(!on_set.empty() == eq.true_form);
        eq.opposite.reset();
        return true;
    }
    if (!is_constant(terms))
        return false;
    // Beside an exclusive-or input the inverter belongs to the whole, and stays.
    const bool inverted = !eq.xor_input && std::exchange(eq.inverter, false);
    // VCC :+: 1 folds to 0: is_one and inverted are both true, so the comparison gives false.
    terms = constant_terms(is_one(terms) != inverted);
    return true;
}

std::optional<slot> slot_for(token suffix, bool with_xor) {
    if (suffix == token::none)
        return with_xor ? slot::plain_xor : slot::plain;
    if (suffix == token::t_input && with_xor)
        return slot::toggle_xor;
    const auto* row = std::ranges::find(suffix_rows, suffix, &suffix_row::suffix);
    return row == std::end(suffix_rows) ? std::nullopt : std::optional(row->place);
}

void cell::fold_constants() {
    for (auto& eq : slots_)
        if (eq)
            fold_constant(*eq);
}

void cell::store(equation eq) {
    // The slot is read before eq is moved from; value() throws for a suffix without a slot.
    const slot place = slot_for(eq.suffix, eq.xor_input.has_value()).value();
    (*this)[place] = std::move(eq);
}

} // namespace zolt::minimiser
