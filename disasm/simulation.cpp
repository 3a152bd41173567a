#include "disasm/simulation.hpp"

#include "disasm/declarations.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <utility>

namespace zolt::disasm {
namespace {

using support::is_one_of;

constexpr std::string_view driven_levels = "01DU";
constexpr std::string_view clock_pulses = "CK";
constexpr std::string_view expected_levels = "LH";

bool means_low(char c) {
    return is_one_of(c, "0DKL");
}

/// One statement. Its word is written with the first signal, so that one without signals leaves nothing behind.
class statement {
public:
    statement(std::string& text, std::string_view word) : text_(text), word_(word), column_(word.size()) {}

    bool is_empty() const { return !begun_; }

    /// As a level at the pin: a name that is declared with '/' stands for the high level as it is.
    void add_level(const std::string& name, bool low) { add(name, at_level(name, low)); }
    /// As the content of a register, which knows nothing of the declared polarity.
    void add_content(const std::string& name, bool low) { add(name, at_level(bare(name), low)); }

    void add_floating(const std::string& name) {
        add(name, '^' + bare(name));
        column_ += name.starts_with('/') ? 0 : 1;
    }

private:
    void add(const std::string& name, const std::string& written) {
        constexpr std::size_t last_column = 78;
        if (!std::exchange(begun_, true))
            text_.append("\n").append(word_);
        column_ += name.size() + 1;
        if (column_ > last_column) {
            text_ += "\n ";
            column_ = name.size() + 1;
        }
        text_ += (written.size() < name.size() ? " " : "") + written + ' ';
    }

    std::string& text_;
    std::string_view word_;
    std::size_t column_;
    bool begun_ = false;
};

/// The node of a register vector's place, counted from 1 across the vectors of one statement; 0 for padding. Beyond
/// the 5xx the even nodes come first, then the odd ones, and the input cells of an 8xx stand at their own numbers.
int node_at_place(int place, const device::architecture& arch) {
    const int io_pins = arch.package.io_pins;
    if (arch.is(device::series::zolt5))
        return place + 1;
    if (place > 2 * io_pins)
        return arch.interleaved() ? 0 : place;
    return place <= io_pins ? 2 * place : 2 * (place - io_pins) + 1;
}

class simulation_writer {
public:
    simulation_writer(decoded_design& design, const job& run)
        : design_(design), run_(run), previous_(run.arch().package.pins, ' ') {}

    /// The pins that any vector drives are declared, and so can be checked in every vector.
    void mark_driven_pins(const test_vector& vector) {
        if (vector.is_for_registers())
            return;
        for (auto& [number, each] : design_.pins) {
            const char c = vector.by_pin[number - 1];
            each.used = each.used || is_one_of(c, driven_levels) || is_one_of(c, clock_pulses);
        }
    }

    void write(const test_vector& vector) {
        if (vector.is_note() && !follows_its_vector(vector.keyword))
            return;
        text_ += "\n\n;" + vector.keyword + ' ' + vector.data;
        if (vector.is_for_registers()) {
            write_registers(vector);
        } else if (is_one_of('P', vector.by_pin)) {
            write_pin_preload(vector.by_pin);
        } else {
            write_inputs(vector.by_pin);
            write_clocks(vector.by_pin);
            write_checks(vector.by_pin);
            previous_ = vector.by_pin;
            previous_keyword_ = vector.keyword;
        }
    }

    const std::string& text() const { return text_; }

private:
    const std::string& pin_name(int number) const { return design_.names.at(pin_signal(number)); }

    /// A note of node values bears the number of the vector before it; a further note may count on by one.
    bool follows_its_vector(const std::string& keyword) {
        if (previous_keyword_.empty())
            return false;
        if (!previous_keyword_.starts_with('N')) {
            previous_keyword_.front() = 'N';
        } else if (keyword != previous_keyword_) {
            auto digit = previous_keyword_.size() - 1;
            for (; digit > 0 && previous_keyword_[digit] == '9'; --digit)
                previous_keyword_[digit] = '0';
            if (digit > 0)
                ++previous_keyword_[digit];
        }
        return keyword == previous_keyword_;
    }

    /// A vector that neither changes an input nor pulses a clock is still a step, so it repeats its first input.
    void write_inputs(const std::string& levels) {
        statement set(text_, "SETF ");
        int first_input = 0;
        for (const auto& entry : design_.pins) {
            const int number = entry.first;
            const char c = levels[number - 1];
            if (!is_one_of(c, driven_levels))
                continue;
            if (first_input == 0)
                first_input = number;
            if (c != previous_[number - 1])
                set.add_level(pin_name(number), means_low(c));
        }
        if (set.is_empty() && first_input != 0 && levels.find_first_of(clock_pulses) == std::string::npos)
            set.add_level(pin_name(first_input), means_low(levels[first_input - 1]));
    }

    void write_clocks(const std::string& levels) {
        statement clock(text_, "CLOCKF ");
        for (const auto& entry : design_.pins)
            if (const char c = levels[entry.first - 1]; is_one_of(c, clock_pulses))
                clock.add_level(pin_name(entry.first), means_low(c));
    }

    void write_checks(const std::string& levels) {
        statement check(text_, "CHECK ");
        for (const auto& [number, each] : design_.pins) {
            const char c = levels[number - 1];
            if (!each.is_io || !(each.used || each.is_output()))
                continue;
            if (is_one_of(c, expected_levels))
                check.add_level(pin_name(number), means_low(c));
            else if (c == 'Z' && run_.options.check_floating)
                check.add_floating(pin_name(number));
        }
    }

    /// The preload reaches the register behind every I/O pin, also one whose output is never enabled. The pin's name
    /// stands for its macrocell only where the pin is declared as that register's output; otherwise the pin is a
    /// plain input and the register is named as a node of its own.
    void write_pin_preload(const std::string& levels) {
        if (!std::exchange(reported_preload_, true))
            run_.messages.issue(message::preload_vectors);
        statement preload(text_, "PRELOAD ");
        for (const auto& [number, each] : design_.pins) {
            const char c = levels[number - 1];
            if (!is_one_of(c, driven_levels) || !each.is_io || design_.cells.at(each.macrocell).is_combinatorial())
                continue;
            if (each.is_output()) {
                preload.add_content(pin_name(number), means_low(c));
            } else {
                design_.mark_used(node_signal(each.macrocell));
                preload.add_content(design_.names.at(node_signal(each.macrocell)), means_low(c));
            }
        }
    }

    std::optional<int> vector_node(int place) const {
        const int node = node_at_place(place, run_.arch());
        if (design_.cells.contains(node))
            return node;
        run_.messages.issue(message::no_such_signal, node == 0 ? place + 1 : node);
        return std::nullopt;
    }

    /// A note lists all nodes in their own order, those too that the design leaves idle, and then signals that have no
    /// place in the chip.
    std::optional<int> noted_node(int place) const {
        const auto found = design_.cells.find(place + 1);
        if (found == design_.cells.end() || !is_declared(found->second, run_.arch()))
            return std::nullopt;
        return found->first;
    }

    /// The registers of one statement take several vectors, numbered from 0, and only the first writes its word.
    void write_registers(const test_vector& vector) {
        constexpr int first_place = 2;
        const bool preloads = vector.data.front() == 'B';
        const int stretch = support::is_digit(vector.data[1]) ? vector.data[1] - '0' : 0;
        statement_begun_ = statement_begun_ && stretch != 0;
        statement list(text_, vector.is_note() ? "CHECK " : statement_begun_ ? "" : preloads ? "PRELOAD " : "TESTF ");

        for (int i = first_place; i < std::ssize(vector.data); ++i) {
            const char c = vector.data[i];
            if (!is_one_of(c, preloads ? driven_levels : expected_levels))
                continue;
            const int place = stretch * (run_.arch().package.pins - first_place) + i - first_place + 1;
            const auto node = vector.is_note() ? noted_node(place) : vector_node(place);
            if (node && !design_.cells.at(*node).is_combinatorial()) {
                design_.mark_used(node_signal(*node));
                list.add_content(design_.names.at(node_signal(*node)), means_low(c));
            }
        }
        statement_begun_ = statement_begun_ || !list.is_empty();
    }

    decoded_design& design_;
    const job& run_;
    std::string text_;
    std::string previous_;
    std::string previous_keyword_;
    bool statement_begun_ = false;
    bool reported_preload_ = false;
};

} // namespace

std::string simulation_text(decoded_design& design, const fuse_map& map, const job& run) {
    simulation_writer writer(design, run);
    for (const auto& vector : map.vectors)
        writer.mark_driven_pins(vector);
    for (const auto& vector : map.vectors)
        writer.write(vector);

    const long count = std::ssize(map.vectors) - std::ranges::count_if(map.vectors, &test_vector::is_note);
    if (map.announced_vectors && *map.announced_vectors != count)
        run.messages.issue_as(
            msgsys::severity::warning, message::inconsistent_map,
            support::format(": QV%ld not match with actual vectors count %ld", *map.announced_vectors, count));
    return count == 0 ? "" : "\nSIMULATION" + writer.text() + '\n';
}

} // namespace zolt::disasm
