/*
 * Reads a name with its inversions and index out of a syntax node, checks it against the declared
 * names and builds its tree node. The constructor settles the inversion, the legal name and the
 * constant indices, and the other methods work from those results. A computed index waits until
 * to_node, which makes new references for the names inside it.
 */
#include "compiler/reference.hpp"

#include "compiler/numbers.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <limits>

namespace zolt::compiler {

uninverted strip_inversions(const syntax_node& node, diagnostics& log) {
    const syntax_node* operand = &node;
    int count = 0;
    for (; operand->shape == form::inversion; ++count)
        operand = &operand->children.front();
    // //A warns and comes out as plain A, since 2 % 2 is 0; ///A warns too, but is inverted.
    if (count > 1) {
        const auto& first = operand->first_leaf();
        log.warning(message::double_inversion, first.at,
                    first.shape == form::word ? tree::keyword_of(first.code) : first.text);
    }
    return {*operand, count % 2 != 0};
}

// The later initialisers read node_ and shared_, so these must stay declared first in the class.
// On an indexed node the inversion sits on child 0, the name.
reference::reference(const syntax_node& node, context& shared)
    : node_(node), shared_(shared), inverted_(strip_inversions(is_indexed() ? node[0] : node, shared.log).inverted),
      legal_name_(shared.names.legal_name(node.first_leaf(), is_indexed())) {
    if (is_indexed() && !has_computed_index())
        read_indices();
}

void reference::read_indices() {
    const auto values = checked_values(node_.from(1), shared_.log);
    // One index too large for 32 bits drops the whole list. The empty test must come first,
    // because max needs at least one value.
    if (!values.empty() && std::ranges::max(values) > std::numeric_limits<std::uint32_t>::max())
        shared_.log.error(message::bad_index, node_[1].at);
    else
        indices_.assign(values.begin(), values.end());
}

std::vector<std::string> reference::element_names() const {
    if (!is_indexed())
        return {legal_name_};
    std::vector<std::string> names;
    for (const auto index : indices_)
        names.push_back(tree::element_name(legal_name_, index));
    return names;
}

bool reference::is_declared() const {
    if (!is_indexed())
        return shared_.known.signals.contains(name());
    const auto vector = shared_.known.vectors.find(name());
    // An empty index list passes, so a faulty index on a known vector gives no second error.
    return vector != shared_.known.vectors.end() &&
           std::ranges::all_of(indices_, [&](std::uint32_t index) { return vector->second.contains(index); });
}

void reference::check_elements() const {
    if (!is_declared())
        shared_.log.error(support::either<message::no_such_element, message::undeclared_vector>(
                              shared_.known.vectors.contains(name())),
                          at(), name());
}

bool reference::check_constant_index() const {
    if (has_computed_index())
        shared_.log.error(message::bad_index, at());
    return !has_computed_index();
}

tree::node reference::to_node(token kind) const {
    auto result = tree::leaf(kind, legal_name_);
    if (is_indexed())
        shared_.needs_flattening();
    if (has_computed_index())
        result.children.push_back(index_expression(node_[1]));
    else if (!indices_.empty())
        result.children.push_back(index_list_node(node_.from(1), shared_.log));
    return result;
}

tree::node reference::index_expression(const syntax_node& node) const {
    if (node.shape == form::literal)
        return checked_literal_node(node, shared_.log);
    if (node.shape == form::operation) {
        // Built in its own statement because the order of evaluating arguments is not fixed; this
        // way the left side's messages come first.
        auto left = index_expression(node[0]);
        return tree::make_node(node.code, std::move(left), index_expression(node[1]));
    }
    const reference variable(node, shared_);
    return inverted_if(variable.inverted(), variable.to_node());
}

} // namespace zolt::compiler
