// The partners of a pair are one register, so a clock, set or reset that is given for one of them holds for both.
#include "bpp/propagation.hpp"
#include "bpp/messages.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::token;

struct shared_control {
    token suffix;
    support::message_taking<"s"> copied_in_output_pair;
    support::message_taking<"s"> copied_in_input_pair;
};

constexpr shared_control shared_controls[] = {
    {token::setf, message::set_copied, message::input_set_copied},
    {token::clkf, message::clock_copied, message::input_clock_copied},
    {token::rstf, message::reset_copied, message::input_reset_copied},
};

/// What the node of a pair is to its pin. The design names an output pair on its node, and an input pair on its pin.
enum class pair_kind {
    output, ///< the node and the pin are one macrocell
    input,  ///< the node is the register or latch that samples the pin
};

class propagation {
public:
    propagation(const equation_context& context, pair_kind kind) : context_(context), kind_(kind) {}

    void share(const std::string& from, const std::string& to) const {
        const auto is_given = [&](const shared_control& control) {
            return context_.equations.find(from, control.suffix);
        };
        if (std::ranges::none_of(shared_controls, is_given) || !both_are_registers(from, to))
            return;
        for (const auto& control : shared_controls) {
            if (!is_given(control) || context_.equations.find(to, control.suffix) || !can_take(to, control.suffix))
                continue;
            auto copy = *is_given(control);
            copy.target.signal = to;
            context_.equations.store(std::move(copy), context_.log);
            const auto& copied =
                kind_ == pair_kind::input ? control.copied_in_input_pair : control.copied_in_output_pair;
            context_.log.note(copied, to);
        }
    }

private:
    bool both_are_registers(const std::string& from, const std::string& to) const {
        if (context_.pins[to].is_stored())
            return true;
        if (context_.pins[from].is_stored() || context_.driven_by_states.contains(to))
            return has_register_equation(to);
        if (context_.equations.of(to).empty()) {
            context_.log.warning(message::partner_undriven, to);
            return false;
        }
        for (const auto& signal : {to, from})
            if (!has_register_equation(signal))
                context_.log.warning(message::partner_combinatorial, signal);
        return has_register_equation(to) && has_register_equation(from);
    }

    bool has_register_equation(const std::string& signal) const {
        return std::ranges::any_of(context_.equations.of(signal), [](const equation* each) {
            return each->op == token::registered || each->op == token::latched || each->target.suffix == token::clkf;
        });
    }

    bool can_take(const std::string& signal, token suffix) const {
        if (suffix == token::clkf || !context_.inputs_lack_reset())
            return true;
        const bool is_input_cell = context_.device.buried_node_pin(context_.pins.node_of(signal)) != 0;
        return kind_ == pair_kind::output && !is_input_cell &&
               !context_.device.zolt_model()->arch().partners_keep_own_controls();
    }

    const equation_context& context_;
    pair_kind kind_;
};

void propagate_pairs(const equation_context& context, pair_kind kind) {
    const propagation step(context, kind);
    const bool named_on_pin = kind == pair_kind::input;
    context.for_each_pair([&](const std::string& signal) {
        const auto& record = context.pins[signal];
        if (record.is_pin() != named_on_pin || context.pins.position_of(record.pair) == 0)
            return;
        const auto& node = named_on_pin ? record.pair : signal;
        const auto& pin = named_on_pin ? signal : record.pair;
        step.share(node, pin);
        step.share(pin, node);
    });
}

} // namespace

void propagate_functions(const equation_context& context) {
    propagate_pairs(context, pair_kind::output);
    if (!context.device.routes_outputs()) // there the input register and the macrocell of a pin are separate
        propagate_pairs(context, pair_kind::input);
}

} // namespace zolt::bpp
