#include "zoltmin/stage/algebra.hpp"

#include "lib/logic/tidy_sum.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/sharp.hpp"

#include <iostream>

namespace zolt::minimiser {
namespace {

/// Products that do not pass through the engine miss its size guard, and need a bound of their own.
constexpr std::int64_t max_untidied_terms = 1 << 18;

term_list all_products(const term_list& a, const term_list& b) {
    const std::int64_t count = std::ssize(a) * std::ssize(b);
    if (count > max_untidied_terms)
        throw engine::cover_too_large(count * std::int64_t{sizeof(product_term)});
    term_list products;
    products.reserve(count);
    for (const auto x : a)
        for (auto y = b.rbegin(); y != b.rend(); ++y)
            products.push_back(x & *y);
    return products;
}

} // namespace

void algebra_trace::mark(std::string_view text) const {
    if (enabled_)
        std::cerr << text;
}

void algebra_trace::count_product() {
    if (enabled_)
        console_ << "(*" << ++products_ << ")";
}

term_list term_algebra::terms_or(term_list a, term_list b) const {
    if (is_one(a) || is_one(b))
        return constant_terms(true);
    trace_.mark("+");
    if (tidying_ == tidying::full)
        return logic::tidy_sum(a, std::move(b));
    b.insert(b.begin(), a.begin(), a.end());
    return b;
}

term_list term_algebra::terms_and(const term_list& a, const term_list& b) const {
    if (a.empty() || is_one(b))
        return a;
    if (b.empty() || is_one(a))
        return b;
    trace_.count_product();
    trace_.mark("[*");
    auto product = multiply(a, b);
    trace_.mark("]");
    return product;
}

term_list term_algebra::terms_not(const term_list& a) const {
    trace_.mark("{/");
    auto result = is_constant(a) ? constant_terms(a.empty()) : complement(a);
    trace_.mark("}");
    return result;
}

term_list term_algebra::terms_xor(const term_list& a, const term_list& b) const {
    auto only_b = terms_and(terms_not(a), b);
    return terms_or(std::move(only_b), terms_and(terms_not(b), a));
}

term_list term_algebra::terms_xnor(const term_list& a, const term_list& b) const {
    const auto not_a = terms_not(a);
    auto neither = terms_and(not_a, terms_not(b));
    return terms_or(terms_and(a, b), std::move(neither));
}

term_list term_algebra::multiply(const term_list& a, const term_list& b) const {
    if (tidying_ == tidying::none)
        return all_products(a, b);
    if (a.size() == 1 && b.size() == 1) { // by far the commonest case, and no work for the engine
        const auto product = a.front() & b.front();
        return product.is_void() ? term_list{} : term_list{product};
    }
    const auto& layout = layouts_.of(inputs_);
    return cover_to_terms(engine::cover_intersect(layout, terms_to_cover(a, layout), terms_to_cover(b, layout)),
                          layout);
}

term_list term_algebra::complement(const term_list& a) const {
    if (tidying_ == tidying::full) {
        const auto& layout = layouts_.of(inputs_);
        const auto cubes = terms_to_cover(a, layout);
        return cover_to_terms(engine::complement(engine::cube_list(layout, cubes)), layout);
    }
    auto product = constant_terms(true);
    for (const auto term : a)
        product = terms_and(product, term_complement(term));
    return product;
}

/// De Morgan's rule.
term_list term_algebra::term_complement(product_term term) const {
    term_list sum;
    for (int position = 0; position < inputs_.size(); ++position) {
        const auto value = term.at(position);
        if (value == literal::zero || value == literal::none)
            sum.push_back(product_term{}.times(position, literal::one));
        if (value == literal::one || value == literal::none)
            sum.push_back(product_term{}.times(position, literal::zero));
    }
    return sum;
}

} // namespace zolt::minimiser
