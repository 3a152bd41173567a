// A part small enough to work out by hand, with everything that the shipped parts do not have: a gap, extra bits, a
// field without a letter, output-only pins and a pin list that reorders.
#pragma once

#include <string_view>

namespace zolt::test {

constexpr std::string_view tiny_part_data = R"(; ZOLT1
5 zolt1x 3 1 -11 -12 -13 -200
1 1 8                ; pulses, fuses in a line
40 30                ; fuses
6 3 10 10            ; pins, rows, columns, boundary cells
4 0 1 1 1            ; ID mask
8 6                  ; USERCODE bits, vector pins
20 8001#h            ; enable
18 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
0 0 1 2              ; array and architecture rows
2 2 0 1 5            ; stride, blocks, width
3 8                  ; gap
1 9 9 1 1 0          ; architecture columns
1 1 20 2 0 1         ; their fuses
3                    ; fields
1 2 30 1 1 0 E 1 0
2 8 39 -1 1 0 U 0 3
1 1 29 1 1 8 * 0 0
1 1 1 22 2 4 5 0 2   ; extra bits
10
in 110 0
clk 113 1
tri 111 2 3 4
out 112 5 6
io 114 7 8 9
vcc 115
2
r1 114 0 2 0 4 1 1
r2 110 1 -1 1
)";

constexpr std::string_view tiny_bsdl = R"bsdl(-- a comment; with a semicolon
entity ZOLT1 is
port (a : in bit;
      b : out bit);
attribute INSTRUCTION_LENGTH of ZOLT1 : entity is 5;
attribute IDCODE_REGISTER of ZOLT1 : entity is "01" & -- two bits
    "01";
attribute BOUNDARY_LENGTH of ZOLT1 : entity is 10;
attribute BOUNDARY_REGISTER of ZOLT1 : entity is
    "3 (BC_1, io(3), output3, X, 4, 1, Z), 4 (BC_1, *, control, 1)," &
    "8 (BC_1, io(5), output3, X, 9, 0, Z)";
end ZOLT1;
)bsdl";

} // namespace zolt::test
