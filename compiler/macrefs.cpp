// MACREF statements: one use of a macro, with a signal for each of its pins and nodes.
//
// A hard macro is a fixed part of the device, so its arguments are new signals. A macro of the design is wired to
// signals that may exist already.
#include "compiler/declarations.hpp"
#include "compiler/devices.hpp"

#include <algorithm>

namespace zolt::compiler {
namespace {

class argument_list {
public:
    /// `formals` is null for a hard macro.
    argument_list(const std::vector<tree::declaration>* formals, context& shared)
        : formals_(formals), shared_(shared) {}

    void add(const syntax_node& argument) {
        if (argument.shape != form::word)
            return add_signal(reference(argument, shared_));
        if (argument.code == token::nc && next_formal() && !next_formal()->is_unused())
            shared_.log.error(message::nc_on_used_macro_pin, argument.at);
        nodes_.push_back(tree::leaf(argument.code));
    }

    std::vector<tree::node> take() { return std::move(nodes_); }

private:
    const tree::declaration* next_formal() const {
        return formals_ && nodes_.size() < formals_->size() ? &(*formals_)[nodes_.size()] : nullptr;
    }

    void add_signal(const reference& signal) {
        const bool is_group = !signal.is_indexed() && shared_.known.groups.contains(signal.name());
        auto names = signal.element_names();
        const auto known = declare(signal);
        if (known > 0 && !formals_ && known < names.size()) {
            // A vector of which only some elements are new is a new vector over an index bound elsewhere. It fills
            // its pins, so that the count of them stays right.
            shared_.log.error(message::repeated_index, signal.at());
        } else if (known > 0 && (!formals_ || is_group)) {
            shared_.log.error(message::name_taken, signal.at(), signal.name());
            if (!formals_)
                return; // a signal that a hard macro cannot take fills none of its pins
        }
        for (auto& name : names) {
            if (next_formal() && next_formal()->is_unused())
                shared_.log.warning(message::signal_on_unused_macro_pin, signal.at());
            nodes_.push_back(tree::identifier(std::move(name)));
        }
    }

    /// How many of its elements were known before.
    std::size_t declare(const reference& signal) {
        if (!signal.is_indexed())
            return shared_.known.add_signal(signal.name()) ? 0 : 1;
        std::size_t known = 0;
        for (const auto index : signal.indices())
            known += !shared_.known.vectors[signal.name()].insert(index).second;
        return known;
    }

    const std::vector<tree::declaration>* formals_;
    context& shared_;
    std::vector<tree::node> nodes_;
};

} // namespace

tree::macref declare_macref(const syntax_node& statement, std::span<const tree::block> macros, context& shared) {
    const auto& macro = statement[0];
    const auto& instance = statement[1];
    tree::macref use{shared.names.macro_name(macro), shared.names.legal_name(instance)};

    const auto* hard = shared.devices.find_hard_macro(macro.text);
    const auto defined = std::ranges::find(macros, use.macro, &tree::block::name);
    const auto* formals = !hard && defined != macros.end() ? &defined->positions : nullptr;
    if (!hard && !formals) {
        shared.log.error(message::unknown_macro, macro.at, macro.text);
        return use;
    }
    if (!shared.known.add_signal(instance.text))
        shared.log.error(message::instance_name_taken, instance.at, instance.text);

    argument_list arguments(formals, shared);
    for (const auto& argument : statement.from(2))
        arguments.add(argument);
    use.arguments = arguments.take();
    const auto wanted = hard ? static_cast<std::size_t>(hard->pin_count + hard->node_count) : formals->size();
    if (use.arguments.size() != wanted)
        shared.log.error(message::wrong_argument_count, macro.at, macro.text);
    return use;
}

} // namespace zolt::compiler
