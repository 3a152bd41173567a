/*
 * Turns a design into the text of a complete source, with the dice choosing among spellings of the
 * same meaning. One printer object makes one text: it spells the declarations first, then the
 * equations and the state machine, and collects on the way the strings, groups and conditions that
 * these turn out to need. The collected definitions are placed ahead of the sections that use
 * them, although they are known only afterwards. The functions at the end spell states, numbers
 * and signal lists, and the stimulus uses them too, so both write names in the same way.
 */
#include "tests/chain/source_text.hpp"

#include <algorithm>
#include <bitset>
#include <map>
#include <sstream>
#include <utility>

namespace zolt::chain {
namespace {

// Ordered from the weakest to the strongest, since expression_text compares the values with `<` to
// decide on parentheses.
enum class binding { exclusive_or, sum, product, operand };

struct binary_operator {
    const char* text;
    binding strength;
};

// An operation that is missing here and has no case of its own in expression_text makes `at`
// throw.
const std::map<operation, binary_operator> binary_operators = {
    {operation::all, {" * ", binding::product}},
    {operation::any, {" + ", binding::sum}},
    {operation::differ, {" :+: ", binding::exclusive_or}},
    {operation::agree, {" :*: ", binding::exclusive_or}},
};

// assignment_text looks ports up with `at`, so a port that can be assigned needs an entry.
const std::map<port, const char*> suffixes = {
    {port::value, ""}, {port::t, ".T"},        {port::j, ".J"},      {port::k, ".K"},        {port::s, ".S"},
    {port::r, ".R"},   {port::clock, ".CLKF"}, {port::set, ".SETF"}, {port::reset, ".RSTF"}, {port::enable, ".TRST"},
};

// Good for one call of source(): the collected texts and the name counter are never cleared. It
// keeps references, so the design and the dice must outlive it.
class printer {
public:
    printer(const design& subject, dice& random) : design_(subject), random_(random) {}

    std::string source(const std::string& simulation) {
        // Has to come before equations(), because this fills declared_, and assignment_text throws
        // for a name that is not in it.
        const auto pins = declarations();
        std::vector<std::string> sections;
        if (const auto text = equations(); !text.empty())
            sections.push_back("EQUATIONS\n" + text);
        if (!design_.machine.states.empty())
            sections.push_back(machine_section());
        // Only the equations and the machine change places here; the simulation is put in
        // afterwards, at one end or the other.
        sections = random_.shuffled(sections);
        const bool may_lead = design_.machine.states.empty(); // a state must be known before a check names it
        sections.insert(may_lead && random_.one_in(4) ? sections.begin() : sections.end(), "SIMULATION\n" + simulation);

        // definitions_ is complete only now, after the sections have been spelled.
        auto text = "TITLE Random\nPATTERN 1\nREVISION 1\nAUTHOR Dice\nCOMPANY None\nDATE Today\nCHIP TRIAL " +
                    design_.device + "\n" + pins + definitions_;
        for (const auto& section : sections)
            text += section;
        return text;
    }

private:
    const signal& at(signal_id id) const { return design_.signals[id]; }
    std::string name_of(const signal_list& signals) const { return signals_text(design_, signals); }
    // One counter serves all stems, as in TEXT1, GROUP2, WHEN3, so no two names share a number.
    std::string new_name(const char* stem) { return stem + std::to_string(++names_); }

    // Neighbours of the same name share a declaration, but the dice may cut a vector in two: Q[3],
    // Q[2], Q[1] can come out as Q[3..2] and Q[1].
    std::string declarations() {
        std::string text;
        for (signal_id first = 0; first < std::ssize(design_.signals);) {
            signal_list together{first++};
            while (first < std::ssize(design_.signals) && at(first).name == at(together[0]).name && !random_.one_in(8))
                together.push_back(first++);
            // The list is turned before it is spelled, so numbers, names and partners all follow
            // the new order.
            if (random_.toss())
                std::ranges::reverse(together);
            text += declaration(together);
        }
        return text;
    }

    // Kind, inversion and node or pin are read from the first signal alone, so the signals given
    // must agree in them.
    std::string declaration(const signal_list& signals) {
        const auto& first = at(signals[0]);
        std::string numbers;
        signal_list partners;
        // Numbers and partners are gathered in the order of the signals, which ties each to its
        // place in the list of names.
        for (const auto id : signals) {
            numbers += (numbers.empty() ? "" : ",") + std::to_string(at(id).number);
            if (at(id).pair)
                partners.push_back(*at(id).pair);
        }
        // A first number of 0 puts one "?" for the whole list, whatever the others hold.
        auto text = (first.is_node ? "NODE " : "PIN ") + (first.number == 0 ? "?" : numbers) +
                    (first.inverted ? " /" : " ") + name_of(signals);
        // Where the storage is left out, the sign of the equation has to tell it; see
        // assignment_text.
        if (first.kind != storage::input && declares_storage(signals[0]))
            text += first.kind == storage::combinatorial ? " COMB" : first.kind == storage::latch ? " LAT" : " REG";
        if (first.kind != storage::input && !first.is_node && random_.one_in(10))
            text += " 3STATE";
        if (!partners.empty())
            text += (random_.toss() ? " PAIR " : first.is_node ? " OPAIR " : " IPAIR ") + name_of(partners);
        return text + "\n";
    }

    /// One vector in four leaves it to its equations, unless a pair or a machine depends on it.
    bool declares_storage(signal_id id) {
        // Finds pairs that are declared from the other side. An empty `pair` equals no id.
        const auto is_pair = [&](const signal& each) { return each.pair == id; };
        const bool must = at(id).pair || std::ranges::any_of(design_.signals, is_pair) ||
                          std::ranges::count(design_.machine.outputs, id) != 0;
        // Kept by name, so the parts of a vector that was cut in two get the same answer.
        // try_emplace leaves an existing entry alone, and the first decision stands.
        return declared_.try_emplace(at(id).name, must || !random_.one_in(4)).first->second;
    }

    std::string operand_text(const operand& subject) {
        // With a stride, the operand is one element that moves with the loop variable I, and only
        // the sign of the stride counts. A first index of 3 gives Q[3 - I] going down and Q[I + 3]
        // going up; 0 going up gives Q[I]. The first signal must have an index then.
        if (subject.stride == 0)
            return name_of(subject.signals);
        const auto& first = at(subject.signals[0]);
        const auto index = std::to_string(*first.index);
        return first.name + "[" +
               (subject.stride < 0  ? index + " - I"
                : *first.index == 0 ? "I"
                                    : "I + " + index) +
               "]";
    }

    // `around` is the strength of the operator outside. A sum within a product is weaker and gets
    // its parentheses, A * (B + C), while a product within a sum does without, A + B * C.
    std::string expression_text(const expression& formula, binding around = binding::exclusive_or) {
        const auto& parts = formula.parts;
        switch (formula.op) {
        case operation::constant:
            return formula.numeric ? number_text(formula.value, random_) : formula.value ? "VCC" : "GND";
        case operation::read: return operand_text(formula.subject);
        case operation::test:
            return "(" + name_of(formula.subject.signals) + " = " + number_text(formula.value, random_) + ")";
        case operation::braces: return (formula.inverted ? "{/" : "{") + name_of(formula.subject.signals) + "}";
        // The slash stands directly before a plain operand. Anything else is put in parentheses,
        // so the inner text can start again from the weakest binding.
        case operation::invert:
            return parts[0].op == operation::read ? "/" + expression_text(parts[0])
                                                  : "/(" + expression_text(parts[0]) + ")";
        default: break;
        }
        const auto [sign, strength] = binary_operators.at(formula.op);
        auto text = expression_text(parts[0], strength) + sign;
        text += expression_text(parts[1], strength);
        // Equal strength needs no parentheses, even on the right: A :+: B :*: C has the same value
        // whichever way it is grouped. Now and then the dice add some that are not needed.
        if (strength < around || random_.one_in(10))
            text = "(" + text + ")";
        // The parentheses are settled by now and go into the string with the text. The parts were
        // spelled earlier, so a string used inside this one is already defined above it.
        if (!random_.one_in(15))
            return text;
        const auto name = new_name("TEXT");
        definitions_ += "STRING " + name + " '" + text + "'\n";
        return name;
    }

    std::string assignment_text(const statement& one) {
        const auto& [subject, input, inverted] = one.assigned;
        const auto& first = at(subject.signals[0]);
        auto name = operand_text(subject);
        // Several signals without an index on the first cannot stand as one vector, so they get a
        // group name. "A, B" turns into "A  B" for the definition, and exchange puts the new name
        // in its place.
        if (subject.signals.size() > 1 && !first.index) {
            std::ranges::replace(name, ',', ' ');
            const auto members = std::exchange(name, new_name("GROUP"));
            definitions_ += "GROUP " + name + " " + members + "\n";
        }
        const auto declared = [&](signal_id id) { return declared_.at(at(id).name); };
        // The plain sign serves signals that are no registers and the ports from `clock` on, which
        // relies on the order of `port`. For the other inputs of a register it is allowed only if
        // the declarations of all its signals give the storage; otherwise the sign is the one
        // place that tells a latch from a register.
        const bool plain = !first.is_register() || input >= port::clock ||
                           (std::ranges::all_of(subject.signals, declared) && random_.one_in(4));
        const auto* sign = plain ? " = " : first.kind == storage::latch ? " *= " : " := ";
        return (inverted ? "/" : "") + name + suffixes.at(input) + sign + expression_text(one.value);
    }

    // No ranges means the OTHERWISE branch. Ranges 1 to 1 and 4 to 6 give "1, 4..6 : ", though the
    // dice may write each number in another base.
    std::string label_text(const branch& alternative) {
        std::string text;
        for (const auto& [first, last] : alternative.ranges) {
            text += (text.empty() ? "" : ", ") + number_text(first, random_);
            text += first == last ? "" : ".." + number_text(last, random_);
        }
        return (text.empty() ? "OTHERWISE" : text) + " : ";
    }

    // There is no line break after END, because the caller may go on with ELSE on the same line.
    std::string block_text(const branch& block, const std::string& indent) {
        std::string text = "BEGIN\n";
        for (const auto& inner : block.body)
            text += statement_text(inner, indent + "  ");
        return text + indent + "END";
    }

    std::string statement_text(const statement& one, const std::string& indent) {
        auto text = indent;
        switch (one.kind) {
        case construct::assignment: text += assignment_text(one); break;
        // The upper bound is included, so 4 passes are written as 0 TO 3.
        case construct::loop:
            text += "FOR I := 0 TO " + std::to_string(one.passes - 1) + " DO " + block_text(one.branches[0], indent);
            break;
        case construct::choice:
            text += "IF " + expression_text(one.value) + " THEN ";
            text += block_text(one.branches[0], indent);
            text += one.branches.size() > 1 ? " ELSE " + block_text(one.branches[1], indent) : "";
            break;
        case construct::selection:
            text += "CASE (" + name_of(one.selector) + ") BEGIN\n";
            for (const auto& each : one.branches) {
                text += indent + "  " + label_text(each);
                text += block_text(each, indent + "  ") + "\n";
            }
            text += indent + "END";
        }
        return text + "\n";
    }

    std::string equations() {
        std::string text;
        bool minimising = true;
        for (const auto& one : design_.equations) {
            // Implied statements belong to the design but are not written out.
            if (one.implied)
                continue;
            // Turning minimisation off is rare and turning it on again is likely, so the stretches
            // without it stay short. The assignment flips the flag and picks the keyword for the
            // new setting.
            if (random_.one_in(minimising ? 15 : 3))
                text += (minimising = !minimising) ? "MINIMIZE_ON\n" : "MINIMIZE_OFF\n";
            text += statement_text(one, "");
        }
        return text;
    }

    std::string pattern_text(const pattern& levels, const char* between = " * ") const {
        std::string text;
        for (const auto& [signal, asserted] : levels)
            text += (text.empty() ? "" : between) + std::string(asserted ? "" : "/") + name_of({signal});
        return text;
    }

    // Only a signal, an inverted signal or a constant true may stand in a transition itself, and
    // even these get a name at times. Any other condition is moved to conditions_ and the
    // transition uses its name.
    std::string guard_text(const expression& condition) {
        const auto& inner = condition.op == operation::invert ? condition.parts[0] : condition;
        if ((inner.op == operation::read || (condition.op == operation::constant && condition.value)) &&
            !random_.one_in(4))
            return expression_text(condition);
        const auto name = new_name("WHEN");
        conditions_ += name + " = " + expression_text(condition) + "\n";
        return name;
    }

    // Two branches and a default give "A -> STEP1 + B -> STEP2 +-> STEP0". Without branches the
    // default stands alone, with no arrow.
    template <typename Result, typename Spell>
    std::string table_text(const guarded<Result>& table, Spell spell) {
        std::string text;
        for (const auto& [condition, result] : table.branches)
            text += (text.empty() ? "" : " + ") + guard_text(condition) + " -> " + spell(result);
        if (table.otherwise)
            text += (text.empty() ? "" : " +-> ") + spell(*table.otherwise);
        return text + "\n";
    }

    std::string machine_clauses() {
        const auto& table = design_.machine;
        const std::map<default_branch, std::string> fallbacks = {
            {default_branch::named, state_name(table.fallback_state)},
            {default_branch::hold, "HOLD_STATE"},
            {default_branch::next, "NEXT_STATE"}};
        std::string text;
        if (table.fallback != default_branch::none)
            text += "DEFAULT_BRANCH " + fallbacks.at(table.fallback) + "\n";
        if (!table.default_outputs.empty())
            text += "DEFAULT_OUTPUT " + pattern_text(table.default_outputs, " ") + "\n";
        if (auto held = name_of(table.held_outputs); !held.empty()) {
            // Only a comma before a blank separates two names, and only that one goes: "Q[3,1], A"
            // becomes "Q[3,1] A", with the comma in the brackets kept.
            for (std::size_t comma; (comma = held.find(", ")) != std::string::npos;)
                held.erase(comma, 1);
            text += "OUTPUT_HOLD " + held + "\n";
        }
        return text + (table.moore ? "MOORE_MACHINE" : "MEALY_MACHINE") +
               "\nCLKF = " + name_of({design_.timing.clock}) + "\n";
    }

    // With the reset this reads "START_UP := POWER_UP -> STEP0 + RST -> STEP0", where RST stands
    // for the reset signal and the first state is 0.
    std::string start_up_text() const {
        const auto to_first = " -> " + state_name(design_.machine.first);
        const auto reset = " + " + name_of({design_.timing.reset}) + to_first;
        return "START_UP := POWER_UP" + to_first + (design_.machine.reset_by_start_up ? reset : "") + "\n";
    }

    std::string machine_section() {
        const auto& table = design_.machine;
        std::string codes;
        std::string transitions = table.has_start_up ? start_up_text() : "";
        std::string outputs;
        for (int i = 0; i < std::ssize(table.states); ++i) {
            const auto& each = table.states[i];
            if (!each.code.empty())
                codes += state_name(i) + " = " + pattern_text(each.code) + "\n";
            transitions += state_name(i) + " := " + table_text(each.next, state_name);
            // A state that has neither branches nor a default for its outputs gets no .OUTF line.
            if (each.outputs.otherwise || !each.outputs.branches.empty())
                outputs += state_name(i) + ".OUTF = " + table_text(each.outputs, [&](const pattern& levels) {
                               return pattern_text(levels);
                           });
        }
        auto text = "STATE\n" + machine_clauses();
        for (const auto& part : random_.shuffled(std::vector{codes, transitions, outputs}))
            text += part;
        // guard_text filled conditions_ while the tables above were spelled, so it can be added
        // only now.
        return text + (conditions_.empty() ? "" : "CONDITIONS\n" + conditions_);
    }

    const design& design_;
    dice& random_;
    std::map<std::string, bool> declared_; ///< by name: whether the declaration gives the storage
    std::string definitions_;              ///< STRINGs and groups
    std::string conditions_;
    int names_ = 0;
};

} // namespace

std::string source_text(const design& subject, const std::string& simulation, dice& random) {
    return printer(subject, random).source(simulation);
}

std::string state_name(int state) {
    return "STEP" + std::to_string(state);
}

std::string number_text(unsigned value, dice& random) {
    const auto bits = std::bitset<32>(value).to_string();
    std::ostringstream text;
    // Plain decimal has two chances in six, the marked bases one each.
    switch (random.below(6)) {
    // Leading zeros are cut: 5 gives #b101. For 0 there is no '1' to find, and the limit keeps the
    // last digit, #b0.
    case 0: text << "#b" << bits.substr(std::min(bits.find('1'), bits.size() - 1)); break;
    case 1: text << "#o" << std::oct << value; break;
    case 2: text << "#h" << std::hex << value; break;
    case 3: text << "#d" << value; break;
    default: text << value;
    }
    return text.str();
}

// Each turn writes one run, from `first` to `last`. Ids 4, 5, 7 for Q[3], Q[2], Q[0], followed by
// A, give "Q[3..2", then ",0" and "]", then ", A".
std::string signals_text(const design& subject, const signal_list& signals) {
    std::string text;
    const auto at = [&](std::size_t i) -> const signal& { return subject.signals[signals[i]]; };
    for (std::size_t first = 0, last = 0; first < signals.size(); first = ++last) {
        // False for the first place and past the end, so it can be asked about any neighbour.
        const auto continues = [&](std::size_t i) {
            return i > 0 && i < signals.size() && at(i).name == at(i - 1).name;
        };
        text += continues(first) ? "," : (first == 0 ? "" : ", ") + at(first).name + (at(first).index ? "[" : "");
        if (!at(first).index)
            continue;
        // Neighbours are told by their ids and not by their indices, in either direction, so the
        // elements of a vector must have ids in the order of their indices.
        while (continues(last + 1) && std::abs(signals[last + 1] - signals[last]) == 1)
            ++last;
        text += std::to_string(*at(first).index) + (last == first ? "" : ".." + std::to_string(*at(last).index));
        text += continues(last + 1) ? "" : "]";
    }
    return text;
}

} // namespace zolt::chain
