// Boolean algebra on term lists over one input table. Multiplying out can grow exponentially, so every operation but
// the sum may throw `engine::cover_too_large`.
#pragma once

#include "zoltmin/stage/covers.hpp"

#include <iosfwd>
#include <string_view>

namespace zolt::minimiser {

/// How much tidying the operations may do on the way.
enum class tidying {
    full,     ///< for an equation that will be minimised anyway
    products, ///< a sum keeps every term that was written, such as one that guards against a hazard
    none,     ///< for a PLA file: even A * /A stays
};

/// Shows each operation as it runs, so that one can see where a run spends its time.
class algebra_trace {
public:
    algebra_trace(bool enabled, std::ostream& console) : enabled_(enabled), console_(console) {}

    void mark(std::string_view text) const;
    void count_product();

private:
    bool enabled_;
    std::ostream& console_;
    int products_ = 0;
};

class term_algebra {
public:
    /// `inputs` is the table of all operands. It may go on growing.
    term_algebra(const input_table& inputs, tidying how, equation_layouts& layouts, algebra_trace& trace)
        : inputs_(inputs), tidying_(how), layouts_(layouts), trace_(trace) {}

    term_list terms_or(term_list a, term_list b) const;
    term_list terms_and(const term_list& a, const term_list& b) const;
    term_list terms_not(const term_list& a) const;
    term_list terms_xor(const term_list& a, const term_list& b) const;
    term_list terms_xnor(const term_list& a, const term_list& b) const;

private:
    term_list multiply(const term_list& a, const term_list& b) const;
    term_list complement(const term_list& a) const;
    term_list term_complement(product_term term) const;

    const input_table& inputs_;
    tidying tidying_;
    equation_layouts& layouts_;
    algebra_trace& trace_;
};

} // namespace zolt::minimiser
