#include "zoltmin/c/trace.hpp"

#include "lib/support/text.hpp"

#include <iostream>

namespace zolt::engine {

std::ostream& tracer::out() const {
    return stream != nullptr ? *stream : std::cout;
}

std::string time_text(std::chrono::milliseconds time) {
    const long long milliseconds = time.count();
    return support::format("%lld.%02lld sec", milliseconds / 1000, milliseconds % 1000 / 10);
}

void product_trace(const tracer& trace, const char* name, int level, int result, int left, int right,
                   const stopwatch& clock) {
    trace.out() << support::format("# %s[%d]: %4d = %4d x %4d, time = %s\n", name, level, result, left, right,
                                   time_text(clock.elapsed()).c_str());
}

} // namespace zolt::engine
