// The six flags on a tree's first line. The last three tell which stages the design still has to pass.
#pragma once

#include "lib/tree/result.hpp"

#include <array>
#include <optional>

namespace zolt::tree {

/// In the order in which they run.
enum class stage { bpp, expand, minimize };

struct stage_flags {
    static constexpr char done = 'N';
    static constexpr char waiting = 'X';
    static constexpr char third_flag_set = 'x';
    static constexpr char minimised = 'Z'; ///< in the first place, written by the minimiser

    /// The first two are only carried along. The third is set only by a lower-case 'x', and is otherwise 'N'. The
    /// stages that keep it write it as 'X', which the next reader takes as 'N'.
    std::array<char, 6> letters{done, done, done, done, done, done};

    bool third_flag() const { return letters[2] == third_flag_set; }

    bool pending(stage which) const;
    void mark_pending(stage which);
    void mark_done(stage which);

    /// Lets a stage begin and marks it as done; or changes nothing and tells which earlier stage has yet to run.
    [[nodiscard]] std::optional<result> check_stage(stage which);

    /// For the programs that take a finished design: the first stage that has yet to run.
    [[nodiscard]] std::optional<result> check_finished() const;

    friend bool operator==(const stage_flags&, const stage_flags&) = default;
};

} // namespace zolt::tree
