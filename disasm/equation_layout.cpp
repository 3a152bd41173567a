#include "disasm/equation_layout.hpp"

#include <algorithm>

namespace zolt::disasm {
namespace {

std::string blanks_between(std::size_t from, std::size_t to) {
    return std::string(std::max(from, to) - from, ' ');
}

} // namespace

void equation_layout::begin(const std::string& target, std::string_view sign) {
    const auto before_equals = sign.find('=') - 1;
    const auto left = (target.starts_with('/') ? "" : " ") + target + std::string(sign.substr(0, before_equals));
    text_ += left + blanks_between(left.size(), column_);
    text_ += sign.substr(before_equals);
}

void equation_layout::continue_with(std::string_view sign) {
    text_ += '\n' + blanks_between(sign.find('+') - 1, column_);
    text_ += sign;
}

void equation_layout::add(const term& product) {
    constexpr std::size_t line_width = 78;
    constexpr std::size_t first_factor = 5; // from the column of alignment
    constexpr std::string_view times = " * ";
    if (!product.is_product())
        return add(product.is_true() ? "VCC" : "GND");
    if (const auto& fault = product.fault; fault && !std::exchange(reported_loose_fuse_, true))
        messages_.issue(message::unconnected_input, fault->input, std::string(1, static_cast<char>('A' + fault->block)),
                        fault->address);

    std::string line;
    for (const auto& each : product.factors) {
        const auto name = at_level(design_.names.at(each.source), each.inverted);
        if (line.empty()) {
            line = name;
        } else if (column_ + first_factor + line.size() + times.size() + name.size() > line_width) {
            text_ += line + '\n' + std::string(column_ + first_factor - 1, ' ');
            line = "* " + name;
        } else {
            line.append(times).append(name);
        }
    }
    text_ += line;
}

} // namespace zolt::disasm
