/*
 * Grows random statements by recursion: statements() deals its targets between direct assignments
 * and one nested choice or selection, whose branches call statements() again with less depth.
 * Values and conditions come from formula() and condition(), which read the few signals picked at
 * construction. Two counters tell the inner methods where they stand: nesting_ is the number of
 * open branches, and passes_ the length of the open loop, or 0. The draws share one dice, so
 * adding, dropping or reordering a draw changes what a seed gives from there on.
 */
#include "tests/chain/random_logic.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace zolt::chain {

// Only equations for the value count; those for other inputs are passed over. One that names the
// signal along with others, is implied or has a numeric value rules the signal out at once, and a
// second plain one does so at the end.
std::optional<expression> sole_equation(const design& subject, signal_id signal) {
    std::vector<expression> found;
    for (const auto& each : subject.equations) {
        const auto& [named, input, inverted] = each.assigned;
        if (named.signals == signal_list{signal} && input == port::value && !each.implied && !each.value.numeric)
            found.push_back({.op = operation::braces, .parts = {each.value}, .subject = named, .inverted = inverted});
        else if (input == port::value && std::ranges::count(named.signals, signal) != 0)
            return std::nullopt;
    }
    return found.size() == 1 ? std::optional(found[0]) : std::nullopt;
}

random_logic::random_logic(const design& subject, const signal_list& readable, dice& random)
    : design_(subject), random_(random), scalars_(random.some(readable, random.between(3, 7))),
      leaves_gaps_(random.one_in(3)) {
    // Each vector keeps its elements in the order of `readable`, which vector_operand() relies on
    // when it cuts out a run of neighbours.
    std::map<std::string, signal_list> elements;
    for (const auto id : readable)
        if (subject.signals[id].index)
            elements[subject.signals[id].name].push_back(id);
    for (const auto& entry : elements)
        vectors_.push_back(entry.second);
    vectors_ = random.some(vectors_, 2);
}

expression random_logic::literal() {
    const auto signal = read_of(random_.pick(scalars_));
    return random_.toss() ? inverse_of(signal) : signal;
}

/// Elements of one vector: all at once, or under a FOR one in each pass.
operand random_logic::vector_operand(std::size_t width) {
    auto elements = vectors_.empty() ? signal_list() : random_.pick(vectors_);
    // Inside a loop the vector must be as long as the loop, since the one element returned is
    // stepped in each pass. If it is too short, a single scalar comes back, so callers can't count
    // on getting `width` signals.
    const int needed = std::max<int>(width, passes_);
    if (std::ssize(elements) < needed)
        return {{random_.pick(scalars_)}};
    if (passes_ == 0 && random_.one_in(4))
        return {random_.some(elements, needed)};
    if (random_.toss())
        std::ranges::reverse(elements);
    // The run may start wherever it still fits. For 4 passes over elements with ids 10 to 15,
    // reversed, the start is 0 to 2; start 1 gives element 14 and step -1, which reads 14, 13, 12,
    // 11.
    const auto first = elements.begin() + random_.below(std::ssize(elements) - needed + 1);
    if (passes_ != 0)
        return {{*first}, elements.back() > elements.front() ? 1 : -1};
    return {{first, first + needed}};
}

expression random_logic::formula(int depth, std::size_t width) {
    using enum operation;
    if (random_.one_in(40))
        return {.value = random_.toss()};
    if (depth > 0 && !random_.one_in(6)) {
        const auto op = random_.pick({all, all, all, any, any, any, differ, differ, agree, invert});
        if (op == invert) {
            // An inversion doesn't use up depth, so a chain of them is ended by the draws alone.
            auto inner = formula(depth, width);
            // Under a condition a constant side gives one form only, and the manual has no word on whether /(VCC)
            // counts as a constant there.
            return inner.op == constant && nesting_ != 0 ? inner : inverse_of(std::move(inner));
        }
        // A braced list is evaluated from left to right, so both sides draw from the dice in a
        // fixed order; as arguments of a function they might not.
        return {op, {formula(depth - 1, width), formula(depth - 1, width)}};
    }
    if ((width > 1 || passes_ != 0) && random_.toss()) {
        const expression elements{.op = read, .subject = vector_operand(width)};
        return random_.one_in(3) ? inverse_of(elements) : elements;
    }
    return literal();
}

expression random_logic::condition(int depth) {
    using enum operation;
    if (depth > 0 && random_.one_in(3))
        return {random_.pick({all, any, differ, agree}), {condition(depth - 1), condition(depth - 1)}};
    if (!random_.one_in(3))
        return formula(depth);
    const int width = random_.between(1, 3);
    const auto tested = passes_ == 0 && random_.toss() ? vector_operand(width).signals : random_.some(scalars_, width);
    // The range follows tested.size() and not `width`, because vector_operand() may have fallen
    // back to one scalar: three signals give 0 to 7, one gives 0 or 1.
    const expression equal{.op = test, .subject = {tested}, .value = unsigned(random_.below(1 << tested.size()))};
    return random_.one_in(4) ? inverse_of(equal) : equal;
}

expression random_logic::with_braces(expression own) {
    const auto again = sole_equation(design_, random_.pick(scalars_));
    return again ? expression{random_.pick({operation::all, operation::any}), {*again, std::move(own)}} : own;
}

void random_logic::assign(const target& assigned, std::vector<statement>& into) {
    const auto& signals = assigned.subject.signals;
    const bool is_vector = signals.size() > 1 && design_.signals[signals[0]].index;
    // Loops don't nest, as passes_ holds just one length. The body comes back to assign() with a
    // single element, so it is neither looped nor split again.
    if (is_vector && assigned.input != port::value && passes_ == 0 && random_.toss())
        return into.push_back(loop_over(assigned));
    if (signals.size() > 1 && random_.one_in(is_vector ? 4 : 2)) {
        for (const auto element : random_.shuffled(signals))
            assign({{{element}}, assigned.input, assigned.inverted}, into);
        return;
    }

    statement made{.assigned = assigned};
    if (assigned.input != port::t && random_.one_in(5)) // the form of .T is that of the register, and stays
        made.assigned.inverted = !assigned.inverted;
    if (is_vector && random_.toss())
        std::ranges::reverse(made.assigned.subject.signals);
    const bool plain = nesting_ == 0 && passes_ == 0;
    const int depth = random_.between(0, plain ? 4 : 2);
    if (random_.one_in(nesting_ == 0 ? 20 : 4)) {
        // A number needs a vector or a lone signal, and its range follows the count of elements: 3
        // of them draw from 0 to 7. Several signals that form no vector get a plain 0 or 1.
        made.value.numeric = (is_vector || signals.size() == 1) && !random_.one_in(3);
        made.value.value = random_.below(made.value.numeric ? 1 << signals.size() : 2);
    } else {
        made.value = plain && signals.size() == 1 && random_.one_in(3) ? with_braces(formula(depth / 2))
                                                                       : formula(depth, is_vector ? signals.size() : 1);
    }
    into.push_back(made);
    if (plain && random_.one_in(10))
        into.push_back({.assigned = made.assigned, .value = formula(2)});
}

statement random_logic::loop_over(const target& assigned) {
    const auto& signals = assigned.subject.signals;
    auto element = assigned;
    element.subject = random_.toss() ? operand{{signals.front()}, 1} : operand{{signals.back()}, -1};
    // Must be set before the body is made: it has vector_operand() return stepped elements and
    // keeps assign() from opening another loop. The exchange below clears it once the body is
    // finished.
    passes_ = std::ssize(signals);
    auto body = statements({element}, nesting_ == 0 ? 1 : 0);
    return {.kind = construct::loop, .branches = {{.body = std::move(body)}}, .passes = std::exchange(passes_, 0)};
}

std::vector<statement> random_logic::branch_body(const std::vector<target>& targets, int depth, bool complete) {
    // When gaps are allowed, a branch that need not be complete may leave targets out, even all of
    // them.
    const bool all = complete || !leaves_gaps_ || random_.toss();
    ++nesting_;
    auto body =
        statements(random_.some(targets, all ? std::ssize(targets) : random_.below(std::ssize(targets))), depth);
    --nesting_;
    return body;
}

statement random_logic::choice(const std::vector<target>& targets, int depth) {
    statement made{.kind = construct::choice, .value = condition(2)};
    const bool has_else = !leaves_gaps_ || random_.toss();
    // One branch has to name every target, or a target might be assigned nowhere. Without an else
    // that is the first branch; with one, the draw decides which of the two it is.
    const bool then_is_complete = !has_else || random_.toss();
    made.branches.push_back({.body = branch_body(targets, depth, then_is_complete)});
    if (has_else)
        made.branches.push_back({.body = branch_body(targets, depth, !then_is_complete)});
    return made;
}

statement random_logic::selection(const std::vector<target>& targets, int depth) {
    const int width = random_.between(1, 4);
    statement made{.kind = construct::selection};
    made.selector = passes_ == 0 && random_.toss() ? vector_operand(width).signals : random_.some(scalars_, width);

    // The values are cut into ranges, which are dealt to the alternatives and to one more hand that gets no label.
    const int hands = random_.between(1, 4);
    made.branches.resize(hands + 1);
    const int values = 1 << made.selector.size();
    for (int first = 0; first < values;) {
        const int last = random_.toss() ? first : random_.between(first, std::min(first + 5, values - 1));
        // Value 0 is kept from the spare hand, so at least one labelled alternative survives the
        // erasing below. With 2 hands and 8 values, 0 may go to hand 1, 1 to 5 to the spare hand
        // 2, and 6 to 7 to hand 0.
        made.branches[random_.below(first == 0 ? hands : hands + 1)].ranges.emplace_back(first, last);
        first = last + 1;
    }
    made.branches.pop_back();
    std::erase_if(made.branches, [](const branch& each) { return each.ranges.empty(); });
    // This branch has no ranges, so it can be added only after the erasing. Where it is left out,
    // the values of the spare hand match no branch.
    if (!leaves_gaps_ || random_.toss())
        made.branches.emplace_back();

    const int complete = random_.below(std::ssize(made.branches));
    for (int i = 0; i < std::ssize(made.branches); ++i)
        made.branches[i].body = branch_body(targets, depth, i == complete);
    return made;
}

std::vector<statement> random_logic::statements(const std::vector<target>& targets, int depth) {
    std::vector<statement> made;
    std::vector<target> conditional;
    for (const auto& each : targets)
        depth > 0 && random_.toss() ? conditional.push_back(each) : assign(each, made);
    if (!conditional.empty()) {
        auto nested = random_.one_in(3) ? selection(conditional, depth - 1) : choice(conditional, depth - 1);
        // Either end will do, since each target went to the nested statement or to a direct
        // assignment, not to both.
        made.insert(random_.toss() ? made.begin() : made.end(), std::move(nested));
    }
    return made;
}

} // namespace zolt::chain
