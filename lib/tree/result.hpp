#pragma once

#include <stdexcept>
#include <string>

namespace zolt::tree {

/// Why a tree cannot be used. A program turns these into messages of its own, mostly by adding a base number.
enum class result {
    cannot_open = 2,
    no_title = 5,
    no_pattern = 6,
    no_revision = 7,
    no_author = 8,
    no_company = 9,
    no_date = 10,
    unusable = 29, ///< left by a failed compilation, cut short, or otherwise not in the form of a tree
    bpp_pending = 10001,
    expand_pending = 10002,
    minimize_pending = 10003,
};

/// What reading a tree can give but a refusal of its body, whose message needs no more than the tree's name; and
/// what the check of the stage flags can.
inline constexpr result read_results_before_the_body[] = {result::cannot_open, result::no_title,  result::no_pattern,
                                                          result::no_revision, result::no_author, result::no_company,
                                                          result::no_date};
inline constexpr result stage_results[] = {result::bpp_pending, result::expand_pending, result::minimize_pending};

class read_error : public std::runtime_error {
public:
    read_error(result code, const std::string& detail) : std::runtime_error(detail), code_(code) {}

    result code() const { return code_; }

private:
    result code_;
};

/// The tree is the single line "ERROR": the design did not compile.
class failed_compilation : public read_error {
public:
    failed_compilation() : read_error(result::unusable, "the design did not compile") {}
};

} // namespace zolt::tree
