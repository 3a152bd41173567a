#pragma once

#include <algorithm>
#include <string>

namespace zolt::tree {

/// Tree text from a compact form in which '|' ends a line.
inline std::string tree_lines(std::string compact) {
    std::ranges::replace(compact, '|', '\n');
    return compact;
}

constexpr const char* sample_header = "1 223|1 90 today|1 85 A title |1 86 |1 87 |1 88 |1 89 |-2 -2|";

/// A whole tree around the parts that follow a small CHIP.
inline std::string tree_with(const std::string& parts) {
    return tree_lines(std::string("t.zbs NNNNNN|") + sample_header + "1 60|2 1 T|2 222 2|2 1 A|2 1 B|-3 -3|" + parts +
                      "-9 -9|");
}

/// The same on a whole ZOLT610, as the compiler lists it: A and B on pins 2 and 3, GND on pins 1, 12, 23 and 34, VCC
/// on pins 22 and 44, and each of its 65 nodes unused.
inline std::string chip_tree_with(const std::string& parts) {
    std::string places;
    for (int place = 1; place <= 44 + 65; ++place) {
        if (place == 1 || place == 12 || place == 23 || place == 34)
            places += "2 75|";
        else if (place == 22 || place == 44)
            places += "2 74|";
        else
            places += place == 2 ? "2 1 A|" : place == 3 ? "2 1 B|" : "2 73|";
    }
    return tree_lines(std::string("t.zbs NNNNNN|") + sample_header + "1 60|2 1 T|2 222 44|" + places + "-3 -3|" +
                      parts + "-9 -9|");
}

/// A tree with every kind of block, spaced as the plainest style writes it.
inline std::string full_tree() {
    return tree_lines(std::string("my_design.zbs NNNXXX|") + sample_header +
                      "1 500|2 1 HALF|2 1 LOGIC|2 1 X|2 1 A|-3 -3|"
                      "2 512|3 1 MG|3 1 X|-200 -200|"
                      "2 802|3 1 inner|-104 -104|"
                      "3 65|3 24|4 1 X|4 1 A|-5 -5|"
                      "-100 -100|"
                      "1 60|2 1 TOP|2 222 3|"
                      "2 1 A|2 73|2 74|2 18|3 1 Q[0]|4 10|4 201|4 706 A|-3 -3|"
                      "2 1 Q[1]|2 1 Q[2]|2 1 Q[7]|-3 -3|"
                      "2 1 F|3 700|-3 -3|"
                      "2 512|3 1 G|3 1 Q|4 36|5 302|6 4 2|6 4 0|5 4 7|3 75|-200 -200|"
                      "2 703|3 1 HALF|3 1 U1|3 1 A|3 1 LOOSE|3 74|-102 -102|"
                      "2 801|3 1 #hBEEF and more|-103 -103|"
                      "2 802|3 1 outer|-104 -104|"
                      "3 65|3 301|3 10|4 18|5 612|6 1 Q|7 4 0|4 16|5 1 A|5 1 F|3 300|-5 -5|"
                      "2 523|"
                      "2 81|3 2 M|2 92|2 10|3 2 S0|3 27|4 3 C|4 2 S0|2 82|2 24|3 3 C|3 1 A|-4 -4|"
                      "4 71|4 48|5 1 A|4 40|5 1 A|5 83|6 47|7 1 F|5 83|6 42|-6 -6|"
                      "3 65|-5 -5|"
                      "-9 -9|");
}

} // namespace zolt::tree
