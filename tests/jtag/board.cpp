/*
 * Simulates a board for tests of the programmer: chips in a chain, a parallel port that leads to
 * them, and the data files the programmer looks up. A test adds chips, then calls run, which
 * writes the chain file, hands the driver a cable to the simulated chain and returns its status
 * and output. The chain outlives each run, so fuses programmed in one are there in the next.
 * Checks are also made after each run and in the destructor, so a test can fail there without an
 * expectation of its own. Free helpers make and read back JEDEC texts to compare with the chips.
 */
#include "tests/jtag/board.hpp"

#include "jtag/driver.hpp"
#include "lib/device/architecture.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/support/tap_controller.hpp"

#include <random>
#include <sstream>

namespace zolt::test {
namespace {

constexpr unsigned neighbour_seed = 99;

/// Another maker's part without an instruction register: in Shift-IR a plain wire, in every data scan its bypass bit.
class register_less_part {
public:
    // The edge acts on the state before it, so the controller advances last. If it moved first,
    // the edge that leaves Shift-DR would lose its bit.
    void rising_edge(bool tms, bool tdi) {
        if (tap_.in(state::capture, false))
            bit_ = false;
        else if (tap_.in(state::shift, false))
            bit_ = tdi;
        tap_.advance(tms);
    }
    // The output follows the stored bit only here, so a reader sees a shifted bit after the
    // falling edge and not at once.
    void falling_edge() { out_ = bit_; }
    void reset() { tap_.reset(); }
    bool tdo(bool tdi) const { return tap_.in(state::shift, false) ? out_ : tdi; }

private:
    using state = tap_controller::state;

    tap_controller tap_;
    bool bit_ = false;
    bool out_ = false;
};

class cable final : public jtag::parallel_port {
public:
    // Keeps a reference to the chain, which must outlive the cable. The extra part sits behind the
    // chain's last chip, so what the chain puts out is its input.
    cable(simulated_chain& chain, bool fails_in_a_row, bool register_less_part_at_tdo)
        : chain_(chain), fails_in_a_row_(fails_in_a_row), has_last_(register_less_part_at_tdo) {}

    void write_data(std::uint8_t bits) override {
        // Both edges are found against the previous byte, so this must come before data_ is
        // overwritten. A write that leaves the clock as it was gives neither.
        const bool rising = (bits & ~data_ & jtag::wire::tck) != 0, falling = (~bits & data_ & jtag::wire::tck) != 0;
        data_ = bits;
        // The last part must take its input before the chain sees this write, since the chain's
        // output may change with it.
        if (has_last_ && rising)
            last_.rising_edge((bits & jtag::wire::tms) != 0, tdo_of(chain_.read_status()));
        chain_.write_data(bits);
        if (has_last_ && falling)
            last_.falling_edge();
    }
    void write_control(std::uint8_t bits) override {
        if ((bits & jtag::wire::trst) != 0)
            last_.reset();
        chain_.write_control(bits);
    }
    std::uint8_t read_status() override {
        // Throws only while the enable line is on, so a run is broken off in the middle of its
        // work and has to put the board at rest from there.
        if (fails_in_a_row_ && chain_.enable_line())
            throw jtag::fatal_error("the port is gone");
        const auto status = chain_.read_status();
        if (!has_last_)
            return status;
        // The status bit is inverted: set means a low output. It is cleared first and then set
        // again if the last part puts out a zero; the other bits stay the chain's own.
        const auto others = static_cast<std::uint8_t>(status & ~jtag::wire::tdo_low);
        return last_.tdo(tdo_of(status)) ? others : static_cast<std::uint8_t>(others | jtag::wire::tdo_low);
    }

private:
    static bool tdo_of(std::uint8_t status) { return (status & jtag::wire::tdo_low) == 0; }

    simulated_chain& chain_;
    bool fails_in_a_row_;
    bool has_last_;
    register_less_part last_;
    std::uint8_t data_ = 0;
};

std::string data_file(const std::string& name) {
    return files::read_file(build_directory() + "/dat/" + name).value();
}

} // namespace

device::model_tables tables_of(int number) {
    const auto& arch = *device::find_architecture(static_cast<device::part>(number));
    return device::parse_model_file(arch, data_file(device::model_file_name(arch))).value();
}

std::vector<int> parts_with_a_test_port() {
    std::vector<int> numbers;
    for (const auto& arch : device::architectures())
        if (arch.code != 0 && arch.package.test_pins > 0)
            numbers.push_back(device::number_of(arch.id));
    return numbers;
}

std::string pins_of(int number) {
    const auto tables = tables_of(number);
    std::string pins(device::find_architecture(static_cast<device::part>(number))->package.pins, 'p');
    // Pins are counted from 1 and the string from 0, so pin 1 is pins[0]. A pin in several lists
    // gets the role of the last one, and a pin in none keeps 'p'.
    for (const auto& [list, role] : {std::pair{tables.io_pins, 'b'},
                                     {tables.dedicated_inputs, 'i'},
                                     {tables.clock_pins, 'i'},
                                     {tables.test_pins, 't'}})
        for (const int pin : list)
            pins[pin - 1] = role;
    return pins;
}

// The same number and seed give the same fuses again, which the destructor of board relies on.
fuse_list random_fuses(int number, unsigned seed) {
    std::mt19937 random(seed);
    fuse_list fuses(array_of(number).all_fuses());
    for (auto fuse : fuses)
        fuse = (random() & 1) != 0;
    return fuses;
}

// The fuses must lie in the order array, extra, rest; they are written under L, E and U.
std::string jedec_text(int number, const fuse_list& fuses, const std::string& more) {
    const auto array = array_of(number);
    const int summed = array.array_fuses + array.extra_fuses;
    auto text = support::format("\2ZOLT%d*\nQF%d*", number, array.array_fuses);
    unsigned sum = 0;
    for (int fuse = 0; fuse < array.all_fuses(); ++fuse) {
        // Tested before the E case: without extra fuses both limits are equal, and the rest must
        // then go under U.
        if (fuse == summed)
            text += "*\nU";
        else if (fuse == array.array_fuses)
            text += "*\nE";
        else if (fuse < array.array_fuses && fuse % 100 == 0)
            text += support::format("%s\nL%d ", fuse == 0 ? "" : "*", fuse);
        text += fuses[fuse] ? '1' : '0';
        // Fuses are summed as bytes with the lowest bit first: fuse 10 is bit 2 of its byte and
        // adds 4. Those under U are left out.
        sum += fuse < summed && fuses[fuse] ? 1U << fuse % 8 : 0;
    }
    return text + "*\n" + more + support::format("C%04X*\n\3", sum & 0xFFFF) + "0000\n";
}

// Goes by the first letter of each line, so a field must start its line, as in jedec_text.
fuse_list fuses_in(const std::string& jedec) {
    fuse_list fuses;
    for (auto line : files::split_lines(jedec)) {
        if (line.empty() || !support::is_one_of(line.front(), "LEU"))
            continue;
        // The address has to go first, or the digits of "L100" would be read as three fuses.
        if (line.front() == 'L')
            support::take_word(line);
        for (const char c : line)
            if (c == '0' || c == '1')
                fuses.push_back(c == '1');
    }
    return fuses;
}

std::string replaced(std::string text, std::string_view old_text, std::string_view new_text) {
    return text.replace(text.find(old_text), old_text.size(), new_text); // throws when it is not there
}

board::board() {
    write("zoltpro.stf", "device_data = Parts/;\n");
    for (const int number : parts_with_a_test_port()) {
        const auto part = "zolt" + std::to_string(number);
        // Makes construction fail if a part's data file no longer has these values at the start of
        // a line.
        write("Parts/" + part + ".jdf", replaced(data_file(part + ".jdf"), "\n50 100 ", "\n1 1 "));
        write("Parts/" + part + ".bsm", data_file(part + ".bsm"));
        write("Parts/" + part + ".ini", data_file(part + ".ini"));
    }
}

board::~board() {
    EXPECT_THAT(chain.violations(), testing::IsEmpty());
    // The neighbour must come through all runs with its fuses unchanged and no security set.
    if (neighbour_) {
        EXPECT_TRUE(neighbour_->fuses == random_fuses(755, neighbour_seed) && neighbour_->security.empty());
    }
}

simulated_chip& board::add_chip(int number) {
    return chain.chips.emplace_back(array_of(number), pins_of(number));
}

// Positions 0, 1 and 2 put the part first, second and last among three others; 3 is the same as 2.
// The chain must be empty before, since the result is found by its index.
simulated_chip& board::add_among_others(int number, int position) {
    const std::string entries[] = {"cpu n 4;\n", "zolt755 n 6;\n", "ram n 9;\n"};
    const int place = position == 2 ? 3 : position;
    for (int other = 0; other <= 3; ++other) {
        if (other == place)
            add_chip(number);
        // The loop takes one round more than there are others, so that a part at place 3 can be
        // added behind them.
        if (other == 3)
            break;
        (other < place ? entries_before_ : entries_after_) += entries[other];
        if (other == 1) {
            add_chip(755).fuses = random_fuses(755, neighbour_seed);
            // More chips are added after this pointer is taken, so the container must not move its
            // elements when it grows.
            neighbour_ = &chain.chips.back();
        } else {
            // These numbers must agree with those in the entries for cpu and ram above.
            chain.chips.emplace_back(other == 0 ? 4 : 9);
        }
    }
    return chain.chips[place];
}

run_result board::run(const std::string& entries, std::vector<std::string> options, const std::string& answers) {
    // The caller's entries go between those of the other parts, so the file lists the parts in the
    // order of the chips.
    write("chain.wch", entries_before_ + entries + '\n' + entries_after_);
    options.insert(options.begin(), {"-i", "chain.wch"});
    std::istringstream in(answers);
    std::ostringstream out, err;
    const auto open_port = [&](int) -> std::unique_ptr<jtag::parallel_port> {
        if (!has_port)
            throw std::system_error(ENOENT, std::generic_category());
        return std::make_unique<cable>(chain, port_fails_in_a_row, register_less_part_at_tdo);
    };
    const int status = jtag::run_programmer(options, {{in, out, err}, open_port, interrupt});

    // However a run ends, it leaves the board at rest.
    EXPECT_FALSE(chain.enable_line());
    for (const auto& chip : chain.chips)
        EXPECT_TRUE(chip.in_reset());
    return {status, out.str(), err.str()};
}

} // namespace zolt::test
