// What the engine can tell about its work, for someone who studies or debugs it. All of it is off by default.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace zolt::engine {

enum class trace_bit : unsigned {
    complement = 0x0001,
    essentials = 0x0002,
    expand = 0x0004,
    expand_detail = 0x0008,
    gasp = 0x0010,
    irredundant = 0x0020,
    reduce = 0x0040,
    sccc = 0x0080,
    tautology = 0x0200,
    exact = 0x0400,
    mincov = 0x0800,
    mincov_detail = 0x1000,
    sharp = 0x2000,
    irredundant_detail = 0x4000,
};

struct tracer {
    unsigned bits = 0;
    bool verbose = false;           ///< the selected traces add whole covers
    bool steps = false;             ///< a cost line after every step
    bool outputs = false;           ///< a cost line for every output, phase or pairing tried
    std::ostream* stream = nullptr; ///< the standard output unless set

    bool wants(trace_bit topic) const { return (bits & static_cast<unsigned>(topic)) != 0; }
    void enable(trace_bit topic) { bits |= static_cast<unsigned>(topic); }
    void disable(trace_bit topic) { bits &= ~static_cast<unsigned>(topic); }

    std::ostream& out() const;
};

/// Measures from its construction. Times feed the traces and the step totals, and never a result.
class stopwatch {
public:
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// For instance "12.34 sec".
std::string time_text(std::chrono::milliseconds time);

/// The line for one step of a divide and conquer: "# <name>[<level>]: <result> = <left> x <right>, time = ...".
void product_trace(const tracer& trace, const char* name, int level, int result, int left, int right,
                   const stopwatch& clock);

} // namespace zolt::engine
