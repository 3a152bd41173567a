// PIN and NODE statements: numbers or '?', a signal, and its attributes.
#include "compiler/declarations.hpp"
#include "compiler/numbers.hpp"

#include <algorithm>
#include <utility>

namespace zolt::compiler {
namespace {

// Puts one pin or node statement into the pin table. Child 0 of the statement holds the numbers,
// child 1 the subject and the rest the attributes; declare sorts the attributes, then takes the
// path for a signal, a supply or NC. A path that fills slots first gets them, by number or
// floating, and has claim clear them before new contents go in. Slots may be null where the device
// has run out of room, so claim and declare_signal skip those.
constexpr std::size_t first_attribute = 2;

using slot_list = std::vector<pin_table::slot*>;

struct attributes {
    const syntax_node* storage = nullptr;
    const syntax_node* output = nullptr;
    const syntax_node* pairing = nullptr;

    // What is neither pair nor two_state or three_state counts as storage, so two storage
    // attributes collide in the same place.
    const syntax_node*& place_of(token attribute) {
        if (attribute == token::pair)
            return pairing;
        return attribute == token::two_state || attribute == token::three_state ? output : storage;
    }
};

token code_of(const syntax_node* attribute) {
    return attribute ? attribute->code : token::none;
}

class pin_statement {
public:
    // Keeps references into the statement, so the object must not outlive it; declare_pin_or_node
    // uses it as a temporary.
    pin_statement(const syntax_node& statement, pin_table& pins, context& shared)
        : statement_(statement), numbers_(statement[0]), kind_(statement.shape == form::pin ? site::pin : site::node),
          pins_(pins), shared_(shared), log_(shared.log) {}

    void declare() {
        const auto given = read_attributes();
        if (floats() || given.pairing)
            shared_.flags.mark_pending(tree::stage::bpp);

        const auto& subject = statement_[1];
        if (subject.shape != form::word)
            return declare_signal(reference(subject, shared_), given);
        // NC reserves its numbered slots: claim marks them as declared and clears them, and its
        // count is dropped because no signal comes with it. With '?' there is no slot to set
        // aside.
        if (subject.code != token::nc)
            declare_supply(subject.code);
        else if (!floats())
            claim(numbered_slots());
        if (statement_.children.size() > first_attribute)
            log_.warning(message::attributes_ignored, numbers_.at);
    }

private:
    bool floats() const { return numbers_.shape == form::any_number; }

    attributes read_attributes() const {
        attributes given;
        bool repeated = false;
        // The last of two attributes for one place wins. The |= has no short circuit, so each
        // attribute is stored even after a repetition was found, and one error covers them.
        for (const auto& attribute : statement_.from(first_attribute))
            repeated |= std::exchange(given.place_of(attribute.code), &attribute) != nullptr;
        if (repeated)
            log_.error(message::repeated_attribute, statement_[first_attribute].at);
        return given;
    }

    /// Empty when a number is wrong.
    slot_list numbered_slots() {
        const auto numbers = checked_values(numbers_.children, log_);
        // When the table takes no numbers, only how many were given matters: 3, 4, 5 yields three
        // floating slots.
        if (!pins_.takes_numbers())
            return floating_slots(numbers.size());
        slot_list slots;
        for (const auto number : numbers) {
            slots.push_back(pins_.numbered(kind_, number));
            if (!slots.back()) {
                log_.error(support::either<message::no_such_pin, message::no_such_node>(kind_ == site::pin),
                           numbers_.at);
                return {};
            }
        }
        return slots;
    }

    /// Those beyond the size of the device are null.
    slot_list floating_slots(std::size_t count) {
        slot_list slots(count);
        std::ranges::generate(slots, [&] { return pins_.next_floating(kind_); });
        return slots;
    }

    /// Frees the slots for this statement, and gives how many of them held no signal that was counted already.
    std::size_t claim(const slot_list& slots) {
        // Null slots stay in this count. Three slots, of which one was declared before and holds a
        // signal, give 2, so that pin is not counted again.
        std::size_t fresh = slots.size();
        for (auto* place : slots) {
            if (!place)
                continue;
            if (std::exchange(place->declared, true)) {
                log_.warning(message::number_given_twice, numbers_.at);
                // The old entry must be read before clear frees it.
                fresh -= place->entry.is_signal();
            }
            pins_.clear(*place);
        }
        return fresh;
    }

    void declare_signal(const reference& signal, const attributes& given) {
        signal.check_constant_index();
        const auto count = signal.element_names().size();
        // A computed or faulty index names no element and was reported already.
        if (count == 0)
            return;
        const auto slots = floats() ? floating_slots(count) : numbered_slots();
        // Q[0..3] has four elements: five numbers are an error, three are fatal. An empty list
        // means that a wrong number was reported already, so it adds no second message.
        if (slots.size() > count)
            log_.error(message::more_numbers_than_elements, signal.is_indexed() ? signal.at() : numbers_.at);
        else if (slots.size() < count && !slots.empty())
            log_.fatal(message::more_elements_than_numbers);

        pins_.check_not_supply(slots, signal.at());
        // claim clears the slots, so assign must come after it. The output and the pair are set
        // last, on the entries as assign leaves them.
        pins_.count(kind_, claim(slots));
        pins_.assign(signal, slots, code_of(given.storage));

        auto partners = given.pairing ? partners_of(signal, (*given.pairing)[0]) : std::vector<std::string>();
        // Gives each slot a partner name, empty when there is none, so partners[i] stays in range
        // when the counts differ.
        partners.resize(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]) {
                slots[i]->entry.output = code_of(given.output);
                slots[i]->entry.pair = std::move(partners[i]);
            }
        }
    }

    std::vector<std::string> partners_of(const reference& signal, const syntax_node& label) {
        const reference partner(label, shared_);
        auto names = partner.element_names();
        // The second test is for a list of one index: Q[3] and a plain R have one element each,
        // yet differ in kind. A partner with a computed index has no elements and fails the first
        // test.
        if (names.size() != signal.element_names().size() || (signal.has_index_list() && !partner.is_indexed()))
            log_.error(message::unequal_partners, signal.at(), signal.name());
        return names;
    }

    void declare_supply(token supply) {
        const auto misplaced = support::either<message::misplaced_vcc, message::misplaced_gnd>(supply == token::vcc);
        if (kind_ == site::node)
            return log_.error(misplaced, numbers_.at);

        if (pins_.has_pins_for(supply)) {
            // The device's own supply pins are named anyhow, so the statement only has to agree with them.
            const auto slots = floats() ? slot_list() : numbered_slots();
            // With '?' there is no number to compare, and all_of over the empty list reports
            // nothing.
            if (!std::ranges::all_of(slots, [&](const auto* pin) { return pin->supply == supply; }))
                log_.error(misplaced, numbers_.at);
            return;
        }
        const auto slots = floats() ? floating_slots(1) : numbered_slots();
        // Clears the slots before tie fills them. The count is dropped, because a supply is not a
        // signal.
        claim(slots);
        for (auto* pin : slots)
            pins_.tie(pin, supply);
    }

    const syntax_node& statement_;
    const syntax_node& numbers_;
    site kind_;
    pin_table& pins_;
    context& shared_;
    diagnostics& log_;
};

} // namespace

void declare_pin_or_node(const syntax_node& statement, pin_table& pins, context& shared) {
    pin_statement(statement, pins, shared).declare();
}

} // namespace zolt::compiler
