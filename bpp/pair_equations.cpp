// The design's own pairs, held against its equations. The partners of an output pair must compute the same thing. The
// node of an input pair must be a register or latch that copies its pin, and is given that equation when it has none.
#include "bpp/pair_equations.hpp"
#include "bpp/expressions.hpp"
#include "bpp/messages.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::token;
/// Why a pair is dropped; it names the two partners.
using reason = support::message_taking<"ss">;
/// Whether the user is told that the node of an input pair was given an equation.
enum class notice { given, none };

bool mentions(const tree::node& expression, const std::string& signal) {
    return expression.text == signal ||
           std::ranges::any_of(expression.children, [&](const tree::node& part) { return mentions(part, signal); });
}

class pair_check {
public:
    pair_check(const equation_context& context, const std::string& signal)
        : context_(context), log_(context.log), self_(context.pins[signal]), partner_(context.pins[self_.pair]) {}

    void run() const {
        if (!partner_.is_pin() && !partner_.is_node())
            return; // reported with the declarations
        self_.is_node() ? check_output_pair() : check_input_pair();
    }

private:
    void check_output_pair() const {
        if (!context_.is_driven(self_.name) && !context_.is_driven(partner_.name))
            return drop(message::pair_undriven);
        if (std::set{storage_of(self_), storage_of(partner_)} == std::set{token::registered, token::equals})
            return drop(message::pair_storage_differs);
        if (context_.pins.nodes_paired_with(partner_.name) > 1)
            log_.abandon(message::pin_has_several_nodes, partner_.name);
        if (!equations_agree())
            drop(message::pair_equations_differ);
    }

    token storage_of(const pin_record& record) const {
        const auto* own = context_.own_equation(record.name);
        return record.storage == token::none && own ? own->op : record.storage;
    }

    bool equations_agree() const {
        const auto of_node = context_.equations.of(self_.name);
        if (!context_.value_equation(partner_.name))
            return true;
        const auto of_pin = context_.equations.of(partner_.name);
        const auto node_has_too = [&](const equation* wanted) {
            return std::ranges::any_of(of_node, [&](const equation* each) {
                return each->target.suffix == wanted->target.suffix && each->expression == wanted->expression;
            });
        };
        const auto is_shared_value = [&](const equation* each) { return !each->is_control() && node_has_too(each); };
        const auto is_contradicted = [&](const equation* each) {
            const auto suffix = each->target.suffix;
            return (suffix == token::clkf || suffix == token::setf || suffix == token::rstf) &&
                   context_.equations.find(self_.name, suffix) && !node_has_too(each);
        };
        // The node may have nothing but controls, as it does once an earlier run has copied those of its pin.
        const bool values_agree = !context_.value_equation(self_.name) || std::ranges::any_of(of_pin, is_shared_value);
        return values_agree && std::ranges::none_of(of_pin, is_contradicted);
    }

    void check_input_pair() const {
        if (self_.is_stored() && !context_.is_driven(self_.name))
            log_.abandon(message::stored_pin_undriven, self_.name);
        if (context_.own_equation(self_.name) &&
            context_.device.record().pair_lookup(context_.pins.position_of(self_.name)) != 0)
            log_.warning(message::pin_shares_feedback, self_.name);

        if (context_.copies_of(self_.name).empty())
            give_node_its_equation(notice::given);
        const auto copies = context_.copies_of(self_.name); // a generated one is held to the same rules
        if (copies.empty())
            return;
        if (const auto obstacle = obstacle_to_input_register(copies))
            return drop(*obstacle);

        const auto into_partner =
            std::ranges::find(copies, partner_.name, [](const equation* each) { return each->target.signal; });
        if (into_partner != copies.end()) {
            if (!partner_.is_stored() && (*into_partner)->op == token::equals)
                log_.abandon(message::input_node_not_stored, partner_.name, self_.name);
        } else if (copies.front()->target.suffix != token::t_input) {
            give_node_its_equation(notice::none);
        }
    }

    std::optional<reason> obstacle_to_input_register(const std::vector<const equation*>& copies) const {
        if (!context_.clock_acceptable(partner_.name))
            return reason(message::input_clock_unfit);
        if (context_.inputs_lack_reset() && context_.has_set_or_reset(partner_.name))
            return reason(message::input_cannot_reset);
        const auto toggles = [](const equation* each) { return each->target.suffix == token::t_input; };
        if (context_.device.routes_outputs() && std::ranges::any_of(copies, toggles))
            return reason(message::input_cannot_toggle);
        return std::nullopt;
    }

    void give_node_its_equation(notice told) const {
        if (const auto* own = context_.value_equation(partner_.name)) {
            if (context_.copied_signal(*own) || mentions(own->expression, self_.name))
                log_.abandon(message::input_node_misused, self_.name, partner_.name);
            return;
        }
        if (context_.driven_by_states.contains(partner_.name))
            return;
        if (told == notice::given) {
            log_.note(message::adding_pair_equation, partner_.name, self_.name);
            log_.warning(message::pair_equation_added, partner_.name, self_.name);
        }
        if (!partner_.is_stored())
            log_.abandon(message::input_node_not_stored, self_.name, partner_.name);
        // The cell takes the level at the pin as it is, whichever polarities the two are declared with.
        const auto pin = tree::identifier(self_.name);
        context_.equations.store(
            {partner_.storage, {partner_.name, token::none, partner_.inverted}, self_.inverted ? expr_not(pin) : pin},
            log_);
    }

    void drop(reason why) const {
        log_.warning(why, self_.name, partner_.name);
        context_.pins.drop_pair(self_.name);
    }

    const equation_context& context_;
    support::reporter& log_;
    const pin_record& self_;
    const pin_record& partner_;
};

} // namespace

void check_pair_equations(const equation_context& context) {
    context.for_each_pair([&](const std::string& signal) { pair_check(context, signal).run(); });
}

} // namespace zolt::bpp
