#pragma once

namespace zolt::compiler {

/// Where a token begins.
struct position {
    int line = 0;      ///< counts every line read, those fed by a STRING too; 0 for a token that a repair made up
    int column = 0;    ///< from 1; 0 stands for the line as a whole
    int file_line = 0; ///< what the designer's editor shows

    bool is_in_source() const { return line != 0; }
};

} // namespace zolt::compiler
