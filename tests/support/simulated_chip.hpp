// One chip on a JTAG chain, as its pins see it. It is written from the chip's side and shares nothing with the
// programmer, so that a wrong bit order, a missed pad bit or a short pulse leaves wrong cells or a violation.
#pragma once

#include "tests/support/tap_controller.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zolt::test {

/// The shape of a ZOLT device's programming array.
struct chip_array {
    int number = 0;
    int blocks = 0;
    int array_rows = 0;
    int columns = 0;
    int array_fuses = 0;
    int extra_fuses = 0; ///< the E field, behind the array; the user code follows it

    static constexpr int usercode_bits = 32;
    static constexpr int no_cell = -1;

    int rows() const { return array_rows + 3; }
    int all_fuses() const { return array_fuses + extra_fuses + usercode_bits; }
    int fuse_at(int row, int column) const;
};

/// For 755, 845, 846 or 865.
chip_array array_of(int number);

/// What a programmed chip does. Pins count from 0.
class chip_logic {
public:
    virtual ~chip_logic() = default;
    /// One level for each node from 2 on.
    virtual void preload(const std::vector<bool>& registers) = 0;
    /// 'H', 'L' or 'Z' for each pin.
    virtual std::string evaluate(const std::vector<bool>& inputs) = 0;
};

class simulated_chip {
public:
    using duration = std::chrono::nanoseconds;

    /// A chip of another family: it has BYPASS and nothing else.
    explicit simulated_chip(int instruction_length);

    /// `pins` has 'b' for each bidirectional pin, 'i' for each input and anything else for the rest.
    simulated_chip(chip_array array, std::string pins);

    // The wires.
    void rising_edge(bool tms, bool tdi);
    void falling_edge();
    void reset();
    void set_enable(bool on, duration now);
    bool tdo() const { return tdo_; }

    bool in_reset() const { return tap_.at() == state::reset; }
    /// The pins as the boundary register held them at the last erase.
    const std::string& pins_at_erase() const { return pins_at_erase_; }

    std::vector<bool> fuses;   ///< by JEDEC number; 1 is erased
    std::map<int, bool> stuck; ///< fuses that neither erasing nor programming moves
    std::set<int> security;    ///< while any is set, rows read as 0
    std::uint32_t idcode = 0;
    duration program_pulse = std::chrono::milliseconds(1);
    duration erase_pulse = std::chrono::milliseconds(1);
    std::function<std::unique_ptr<chip_logic>(const std::vector<bool>& fuses)> make_logic;
    std::vector<std::string> violations;

private:
    using state = tap_controller::state;
    enum class opcode : unsigned;
    using shift_register = std::deque<bool>; ///< the front is nearest TDO

    shift_register& selected_register();
    void capture();
    void update();
    void end_pulse(duration width);
    void set_fuse(int fuse, bool value);
    std::vector<int> selected_rows() const;
    shift_register read_row();
    shift_register boundary_capture();
    std::string held_pins() const;
    chip_logic* logic();
    void evaluate(bool from_boundary);
    bool require(bool condition, const char* violation);

    chip_array array_;
    std::string pins_;
    std::vector<int> first_cell_; // by pin
    tap_controller tap_;
    opcode opcode_{};
    bool tdo_ = true;
    bool unlocked_ = false;
    bool enable_ = false;
    duration enabled_at_{};
    shift_register instruction_, captured_, password_, row_, column_, boundary_, latches_, preload_;
    std::unique_ptr<chip_logic> logic_;
    std::string outputs_;
    std::string pins_at_erase_;
};

} // namespace zolt::test
