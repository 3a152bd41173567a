/*
 * Plays a device with a JTAG port one clock edge at a time: a rising edge captures or shifts the
 * register that the instruction selects, and a falling edge applies updates and sets TDO.
 * Programming takes several scans, for the password, the row and the columns; then set_enable
 * times a pulse, whose end changes fuses through fuse_at. Verify reads cells through the same map.
 * A breach is recorded rather than thrown, and a pulse that end_pulse rejects changes nothing. The
 * logic model is built from the fuses on demand and dropped once a pulse has changed them.
 */
#include "tests/support/simulated_chip.hpp"

#include <algorithm>
#include <stdexcept>

namespace zolt::test {
namespace {

constexpr int zolt_instruction_length = 6;
constexpr int config_columns = 76;
constexpr int config_fuses = 3 * config_columns;
constexpr unsigned password = 0x6B2D;
constexpr unsigned silicon_version = 0x9; // the BSDL file says 0, and the mask must let that pass

// The lowest bit goes to the front and so leaves first: register_of(1, 6) holds 1, 0, 0, 0, 0, 0,
// and a scan sees the 1 at once.
std::deque<bool> register_of(unsigned value, std::size_t length) {
    std::deque<bool> bits;
    for (; bits.size() < length; value >>= 1)
        bits.push_back((value & 1) != 0);
    return bits;
}

unsigned value_of(const std::deque<bool>& bits) {
    unsigned value = 0;
    for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit)
        value = value << 1 | static_cast<unsigned>(*bit);
    return value;
}

/// The first configuration fuse of a block. On the 865 two blocks share the matrix in front of them.
int config_start(const chip_array& array, int block) {
    // Each pair of blocks takes 15144 fuses. For blocks 0 and 1, 126 matrix columns of 68 fuses
    // end at 8568, where block 0's 228 configuration fuses begin; 90 more columns follow, and
    // block 1's begin at 14916.
    if (array.number == 865)
        return 15144 * (block / 2) + 8568 + 6348 * (block % 2);
    return (block + 1) * (array.array_fuses / array.blocks) - config_fuses;
}

} // namespace

int chip_array::fuse_at(int row, int column) const {
    if (row < array_rows) {
        const int width = number == 865 ? 18 : columns / blocks;
        // Groups of `width` columns lie in reverse order, but the columns within a group keep
        // theirs. On the 755 the width is 107, so column 0 is matrix column 535 and its row 0
        // starts from fuse 35310.
        int fuse = (columns - width - column / width * width + column % width) * array_rows + row;
        // Steps over each configuration area in front of the fuse. The blocks must go upwards,
        // because each step can carry the fuse past the next area: 35310 on the 755 passes five
        // and ends at 36450.
        for (int block = 0; block < blocks && fuse >= config_start(*this, block); ++block)
            fuse += config_fuses;
        return fuse;
    }
    const int spare = column - blocks * config_columns;
    if (spare < 0)
        return config_start(*this, column / config_columns) + (row - array_rows) * config_columns +
               column % config_columns;
    if (row == array_rows && spare < extra_fuses)
        return array_fuses + spare;
    // The user code runs backwards: on the 755, spare column 0 is fuse 43771 and spare column 31
    // is fuse 43740.
    return row == array_rows + 1 && spare < usercode_bits ? all_fuses() - 1 - spare : no_cell;
}

chip_array array_of(int number) {
    constexpr chip_array arrays[] = {{755, 6, 66, 642, 43740, 0},
                                     {845, 8, 66, 792, 54096, 1},
                                     {846, 8, 66, 792, 54096, 129},
                                     {865, 16, 68, 1728, 121152, 1}};
    for (const auto& array : arrays)
        if (array.number == number)
            return array;
    throw std::invalid_argument("no test port on the ZOLT" + std::to_string(number));
}

// An instruction update casts whatever six bits arrive, so values outside this list occur; they
// fall to the defaults below and scan like BYPASS.
enum class simulated_chip::opcode : unsigned {
    extest = 0x00,
    idcode = 0x01,
    sample = 0x02,
    intest = 0x03,
    usercode = 0x04,
    row = 0x08,
    column = 0x09,
    preload = 0x0C,
    erase = 0x13,
    program = 0x15,
    verify = 0x16,
    security_1 = 0x19,
    security_2 = 0x1A,
    enable = 0x25,
    bypass = 0x3F,
};

simulated_chip::simulated_chip(int instruction_length) : instruction_(instruction_length) {
    reset();
}

simulated_chip::simulated_chip(chip_array array, std::string pins)
    : fuses(array.all_fuses(), true), array_(array), pins_(std::move(pins)), instruction_(zolt_instruction_length),
      password_(16), row_(array.rows(), true), column_(array.columns), outputs_(pins_.size(), 'Z') {
    // The decimal digits of the number are reread as hexadecimal ones, so 755 becomes 0x755 and
    // the whole code 0x90755FAB.
    idcode = silicon_version << 28 | static_cast<unsigned>(std::stoi(std::to_string(array.number), nullptr, 16)) << 12 |
             0xFAB;
    for (const char pin : pins_) {
        // A bidirectional pin has three cells from here on: input, output and output enable. An
        // input has one. For other pins the entry is only the next free index and must not be used
        // as a cell.
        first_cell_.push_back(static_cast<int>(boundary_.size()));
        boundary_.resize(boundary_.size() + (pin == 'b' ? 3 : pin == 'i' ? 1 : 0), true);
    }
    latches_ = boundary_;
    preload_.resize(array.blocks * (array.number == 755 ? 16 : 24));
    reset();
}

bool simulated_chip::require(bool condition, const char* violation) {
    if (!condition && std::ranges::find(violations, violation) == violations.end())
        violations.emplace_back(violation);
    return condition;
}

// Only the controller, the instruction and the password lock go back; fuses, latches and shift
// registers stay. Having no fuses is what marks a chip of another family, here and in update().
void simulated_chip::reset() {
    tap_.reset();
    opcode_ = fuses.empty() ? opcode::bypass : opcode::idcode;
    unlocked_ = false;
}

void simulated_chip::rising_edge(bool tms, bool tdi) {
    require(!enable_ || opcode_ == opcode::bypass || opcode_ == opcode::verify, "a clock during a pulse");
    // Capture and shift act on the state before this edge, so the controller advances last. That
    // way the bit clocked in with TMS high, on the way to exit1, is still shifted.
    if (tap_.at() == state::capture)
        capture();
    if (tap_.at() == state::shift) {
        require(tap_.instruction_side() || opcode_ != opcode::verify || enable_, "a row read without the enable line");
        selected_register().pop_front();
        selected_register().push_back(tdi);
    }
    if (tap_.advance(tms))
        reset();
}

void simulated_chip::falling_edge() {
    if (tap_.at() == state::update)
        update();
    tdo_ = tap_.at() != state::shift || selected_register().front();
}

simulated_chip::shift_register& simulated_chip::selected_register() {
    if (tap_.instruction_side())
        return instruction_;
    switch (opcode_) {
    case opcode::extest:
    case opcode::sample:
    case opcode::intest: return boundary_;
    case opcode::row: return row_;
    case opcode::column: return column_;
    case opcode::preload: return preload_;
    case opcode::enable: return password_;
    default: return captured_;
    }
}

void simulated_chip::capture() {
    if (tap_.instruction_side()) {
        instruction_ = register_of(1, instruction_.size());
        return;
    }
    switch (opcode_) {
    case opcode::sample: evaluate(false); [[fallthrough]];
    case opcode::extest:
    case opcode::intest: boundary_ = boundary_capture(); break;
    case opcode::idcode: captured_ = register_of(idcode, 32); break;
    case opcode::usercode: captured_.assign(fuses.rbegin(), fuses.rbegin() + chip_array::usercode_bits); break;
    case opcode::verify: captured_ = read_row(); break;
    default: captured_ = {false}; // BYPASS; the registers of their own keep what they hold
    }
}

void simulated_chip::update() {
    // A foreign chip never decodes an instruction; it only checks that it was sent all ones, the
    // BYPASS code.
    if (tap_.instruction_side() && fuses.empty())
        require(std::ranges::count(instruction_, false) == 0, "a foreign part left BYPASS");
    else if (tap_.instruction_side())
        opcode_ = static_cast<opcode>(value_of(instruction_));
    else if (&selected_register() == &boundary_)
        latches_ = boundary_;
    else if (opcode_ == opcode::enable)
        unlocked_ = value_of(password_) == password;
    else if (opcode_ == opcode::preload && logic())
        logic()->preload({preload_.rbegin(), preload_.rend()});

    // This also follows an instruction update, so selecting INTEST at once evaluates the inputs
    // that an earlier scan left in the latches.
    if (opcode_ == opcode::intest)
        evaluate(true);
}

void simulated_chip::set_enable(bool on, duration now) {
    if (on && !enable_)
        enabled_at_ = now;
    // Only a change of the line counts, and the instruction in force when it drops decides what
    // the pulse did.
    if (!on && enable_ && opcode_ != opcode::bypass && opcode_ != opcode::verify)
        end_pulse(now - enabled_at_);
    enable_ = on;
}

void simulated_chip::end_pulse(duration width) {
    const bool erases = opcode_ == opcode::erase;
    // The checks stop at the first that fails, so a pulse with several faults reports one of them.
    if (!require(tap_.at() == state::idle, "a pulse outside Run-Test/Idle") ||
        !require(unlocked_, "a pulse without the password") ||
        !require(width >= (erases ? erase_pulse : program_pulse), "a short pulse"))
        return;

    if (opcode_ == opcode::security_1 || opcode_ == opcode::security_2) {
        security.insert(opcode_ == opcode::security_1 ? 1 : 2);
        return;
    }
    const auto rows = selected_rows();
    if (!require(erases || opcode_ == opcode::program, "a pulse under an instruction that takes none") ||
        !require(erases || rows.size() <= 1, "several rows programmed at once"))
        return;
    // Programming clears the cells whose column bit is 0; erasing sets the whole of each selected
    // row to 1 and ignores the column register. With no row selected, neither touches a fuse.
    for (const int row : rows)
        for (int column = 0; column < array_.columns; ++column)
            if (erases || !column_[column])
                set_fuse(array_.fuse_at(row, column), erases);
    if (erases) {
        security.clear();
        pins_at_erase_ = held_pins();
    }
    // The model was built from the old fuses, so the next logic() must build another.
    logic_.reset();
}

void simulated_chip::set_fuse(int fuse, bool value) {
    // A stuck fuse takes its stuck value when a pulse first reaches it; until then it keeps what
    // `fuses` holds.
    if (fuse != chip_array::no_cell)
        fuses[fuse] = stuck.contains(fuse) ? stuck[fuse] : value;
}

std::vector<int> simulated_chip::selected_rows() const {
    std::vector<int> rows;
    // Row 0 belongs to the back of the register, the last bit shifted in.
    for (int row = 0; row < array_.rows(); ++row)
        if (row_[array_.rows() - 1 - row])
            rows.push_back(row);
    return rows;
}

/// Columns without a cell read 1, and those of the user code read wrong: it has its own register.
simulated_chip::shift_register simulated_chip::read_row() {
    const auto rows = selected_rows();
    shift_register cells(array_.columns);
    if (!require(unlocked_ && enable_, "a row captured without the password or the enable line") ||
        !require(rows.size() == 1, "not exactly one row read") || !security.empty())
        return cells;
    // Column 0 goes to the back and is read out last, whereas column_ has it at the front, shifted
    // in first. The test for no_cell must precede the access, since -1 is no index.
    for (int column = 0; column < array_.columns; ++column) {
        const int fuse = array_.fuse_at(rows.front(), column);
        const bool in_usercode = fuse >= array_.all_fuses() - chip_array::usercode_bits;
        cells[array_.columns - 1 - column] = fuse == chip_array::no_cell || fuses[fuse] != in_usercode;
    }
    return cells;
}

std::string simulated_chip::held_pins() const {
    std::string levels(pins_.size(), 'Z');
    for (std::size_t pin = 0; pin < pins_.size(); ++pin)
        if (pins_[pin] == 'b' && latches_[first_cell_[pin] + 2])
            levels[pin] = latches_[first_cell_[pin] + 1] ? 'H' : 'L';
    return levels;
}

/// An input cell sees its pad, which the update latches drive in the test modes. An open pad is low.
simulated_chip::shift_register simulated_chip::boundary_capture() {
    // SAMPLE sees the pins as the logic drives them; EXTEST and INTEST see them as the latches do.
    const auto pads = opcode_ == opcode::sample ? outputs_ : held_pins();
    shift_register cells(boundary_.size());
    for (std::size_t pin = 0; pin < pins_.size(); ++pin) {
        if (pins_[pin] != 'b')
            continue;
        cells[first_cell_[pin]] = pads[pin] == 'H';
        cells[first_cell_[pin] + 1] = outputs_[pin] == 'H';
        cells[first_cell_[pin] + 2] = outputs_[pin] != 'Z';
    }
    return cells;
}

chip_logic* simulated_chip::logic() {
    // Stays null while the test gives no make_logic, and the callers then skip the logic.
    if (!logic_ && make_logic)
        logic_ = make_logic(fuses);
    return logic_.get();
}

void simulated_chip::evaluate(bool from_boundary) {
    std::vector<bool> inputs(pins_.size());
    // Without from_boundary the loop does not run and all inputs are low, which is how SAMPLE
    // evaluates the chip.
    for (std::size_t pin = 0; from_boundary && pin < pins_.size(); ++pin)
        inputs[pin] = (pins_[pin] == 'b' || pins_[pin] == 'i') && latches_[first_cell_[pin]];
    if (logic())
        outputs_ = logic()->evaluate(inputs);
}

} // namespace zolt::test
