#include "disasm/equations.hpp"

#include "disasm/declarations.hpp"
#include "disasm/equation_layout.hpp"

#include <algorithm>

namespace zolt::disasm {
namespace {

constexpr std::string_view exclusive_or = " :+: ";

/// Whether the signal that an equation names is its register's value, or its complement through an inverter behind
/// the register.
enum class routing { as_held, through_inverter };

/// The assignment signs, in the order of `storage`.
struct storage_signs {
    std::string_view main, pair, input;
};
constexpr storage_signs signs_by_storage[] = {
    {" =  ", " = ", "   =  "},
    {" :=  ", " := ", "  :=  "},
    {".T :=  ", ".T := ", ".T :=  "},
    {" *=  ", " *= ", "  *=  "},
};

const storage_signs& signs_of(const cell& each) {
    return signs_by_storage[static_cast<int>(each.storage)];
}

/// Room for the longest left-hand side that a signal can have, with its '/' and a suffix such as ".CLKF".
std::size_t width_of(const std::string& name, const cell& behind, bool has_enable_line = false) {
    return bare(name).size() + 1 + (behind.is_combinatorial() && !has_enable_line ? 1 : 6);
}

class equation_writer {
public:
    equation_writer(const decoded_design& design, const fuse_map& map, const job& run)
        : design_(design), arch_(run.arch()), io_pins_(run.model.tables().io_pins),
          simple_device_resets_(map.simple_device_resets), out_(design, run.messages) {
        for (const int number : io_pins_)
            if (design.pins.at(number).is_output())
                widest_ = std::max(widest_, pin_width(number));
        for (const auto& [node, each] : design.cells)
            if (is_declared(each, arch_))
                widest_ = std::max(widest_, width_of(node_name(node), each));
    }

    std::string write() && {
        for (const int number : io_pins_)
            if (design_.pins.at(number).is_output())
                write_output(number);
        for (const auto& [node, each] : design_.cells)
            if (each.used && !each.is_input_cell && each.pin == 0)
                write_buried_macrocell(node_name(node), each);
        for (const auto& [node, each] : design_.cells)
            if (each.used && each.is_input_cell)
                write_input_cell(node_name(node), each);
        return "\nEQUATIONS\n\n" + out_.take_text();
    }

private:
    const std::string& pin_name(int number) const { return design_.names.at(pin_signal(number)); }
    const std::string& node_name(int node) const { return design_.names.at(node_signal(node)); }

    std::size_t pin_width(int number) const {
        const auto& io = design_.pins.at(number);
        return width_of(pin_name(number), design_.cells.at(io.macrocell), io.enable.is_product());
    }

    /// One column serves the whole section, unless a long name would push every line to the right.
    void align(std::size_t own_width) {
        constexpr std::size_t too_wide = 14;
        out_.align_at(widest_ < too_wide ? widest_ : own_width);
    }

    void write_line(const std::string& target, std::string_view sign, const term& value) {
        out_.begin(target, sign);
        out_.add(value);
        out_.end_line();
    }

    void write_output(int number) {
        const auto& io = design_.pins.at(number);
        const auto& driver = design_.cells.at(io.macrocell);
        const auto& name = pin_name(number);
        // A 5xx or 6xx inverts behind the register, which the left-hand side must say. A 7xx or 8xx inverts before
        // it, so the equation can take the form that the designer gave it.
        const bool low_form = arch_.interleaved() ? driver.inverted : !io.active_high;
        const auto route = low_form && !arch_.interleaved() ? routing::through_inverter : routing::as_held;

        align(pin_width(number));
        if (io.enable.is_product())
            write_line(bare(name), ".TRST =  ", io.enable);
        write_main_equation(at_level(name, low_form), driver, route);
        write_controls(bare(name), driver, route);

        if (driver.pin == number && is_declared(driver, arch_)) {
            const auto& node = node_name(io.macrocell);
            align(width_of(node, driver));
            out_.begin(at_level(node, route == routing::through_inverter), signs_of(driver).pair);
            out_.add('{' + at_level(name, low_form) + (driver.storage == storage::t_register ? ".T}\n" : "}\n"));
            write_controls(node, driver, route);
        }
        out_.end_line();
    }

    void write_buried_macrocell(const std::string& name, const cell& each) {
        align(width_of(name, each));
        write_main_equation(name, each, routing::as_held);
        write_controls(name, each, routing::as_held);
        out_.end_line();
    }

    void write_input_cell(const std::string& name, const cell& each) {
        align(width_of(name, each));
        out_.begin(name, signs_of(each).input);
        out_.add(pin_name(each.pin) + '\n');
        write_controls(name, each, routing::as_held);
        out_.end_line();
    }

    void write_main_equation(const std::string& target, const cell& each, routing route) {
        // A T register toggles on the same condition whichever way round it is named.
        const bool toggles = each.storage == storage::t_register;
        const bool routed_low = route == routing::through_inverter;
        const bool complement = !arch_.interleaved() && each.inverted != (routed_low && !toggles);
        const bool all_true = std::ranges::all_of(each.sum, &term::is_true);

        out_.begin(target, signs_of(each).main);
        if (each.sum.empty())
            write_first_term_alone(each.xor_term.value_or(term{}), complement);
        else if (all_true || std::ranges::all_of(each.sum, &term::is_false))
            write_constant_sum(all_true != complement, each.xor_term, complement && toggles);
        else
            write_sum(each, complement);
        out_.end_line();
    }

    void write_first_term_alone(const term& first, bool complement) {
        if (!first.is_product())
            return out_.add(first.is_true() != complement ? "VCC" : "GND");
        if (complement) {
            out_.add("VCC");
            out_.continue_with(exclusive_or);
        }
        out_.add(first);
    }

    void write_constant_sum(bool value, const std::optional<term>& first, bool inverted_toggle) {
        out_.add(value ? "VCC" : "GND");
        if (first && !first->is_false()) {
            out_.continue_with(exclusive_or);
            out_.add(*first);
        } else if (first && inverted_toggle) {
            out_.end_line();
        }
    }

    void write_sum(const cell& each, bool complement) {
        const auto first = each.xor_term.value_or(term{});
        if (first.is_product()) {
            write_first_product(first, complement, each.storage == storage::t_register);
            out_.continue_with(exclusive_or);
        } else if (first.is_true() != complement) {
            out_.add("VCC");
            out_.continue_with(exclusive_or);
        }
        bool begun = false;
        for (const auto& product : each.sum) {
            if (product.is_false())
                continue;
            if (std::exchange(begun, true))
                out_.continue_with(" +  ");
            out_.add(product);
        }
    }

    void write_first_product(const term& first, bool complement, bool toggles) {
        if (!complement)
            return out_.add(first);
        out_.add(toggles ? "/( " : "( VCC");
        if (!toggles)
            out_.continue_with(exclusive_or);
        out_.add(first);
        out_.add(" )");
    }

    void write_clock(const std::string& name, const cell& each) {
        constexpr std::string_view sign = ".CLKF  =  ";
        const auto& clock = each.clock;
        if (clock.pin == 0)
            return write_line(at_level(name, clock.inverted), sign, clock.product);
        const bool open_when_low = clock.inverted && each.storage == storage::latch && arch_.interleaved();
        out_.begin(at_level(name, open_when_low), sign);
        out_.add(at_level(pin_name(clock.pin), clock.inverted && !open_when_low) + '\n');
    }

    void write_controls(const std::string& name, const cell& each, routing route) {
        if (each.is_combinatorial())
            return;
        write_clock(name, each);
        // Where the source inverts behind the register and the chip does not, the two hold opposite values.
        const bool exchanged =
            route == routing::through_inverter && (each.storage == storage::t_register || simple_device_resets_);
        if (!each.reset.is_false())
            write_line(name, exchanged ? ".SETF  =  " : ".RSTF  =  ", each.reset);
        if (!each.preset.is_false())
            write_line(name, exchanged ? ".RSTF  =  " : ".SETF  =  ", each.preset);
    }

    const decoded_design& design_;
    const device::architecture& arch_;
    const std::vector<int>& io_pins_;
    bool simple_device_resets_;
    equation_layout out_;
    std::size_t widest_ = 0;
};

} // namespace

std::string equations_text(const decoded_design& design, const fuse_map& map, const job& run) {
    return equation_writer(design, map, run).write();
}

} // namespace zolt::disasm
