// The numbers of the texts in TREZB2.MSG.
#pragma once

namespace zolt::tre2src {

enum class message {
    converting = 9004,
    part_missing = 9007,
    file_problem = 9009,
    out_of_memory = 9010,
    tree_refused = 9011,
    no_device_table = 9014,
};

} // namespace zolt::tre2src
