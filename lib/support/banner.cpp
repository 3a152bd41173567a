#include "lib/support/banner.hpp"

namespace zolt::support {

std::string banner_text(std::string_view program, banner_form form) {
    std::string text = "VORTEN 2.1 R9 ";
    text += program;
    text += form == banner_form::minimiser ? "   - " : " ";
    return text + "(1-24-95)\nZOLT programmable logic tool chain\n";
}

} // namespace zolt::support
