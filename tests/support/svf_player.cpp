/*
 * Plays an SVF text on the simulated chain by driving the parallel port's registers bit by bit.
 * play_svf separates code from comments on each line and gathers code until a semicolon ends a
 * line; the player then runs the statement as a scan or a reset. Comments matter too, since marker
 * lines switch the enable line and let pulse time pass. Bad input throws, but a TDO that differs
 * is only counted in the result.
 */
#include "tests/support/svf_player.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <stdexcept>

namespace zolt::test {
namespace {

void require(bool condition, std::string_view what) {
    if (!condition)
        throw std::runtime_error("bad SVF: " + std::string(what));
}

/// Least significant bit first.
std::vector<bool> hex_bits(std::string_view digits, std::size_t length) {
    // The digits must fill the length exactly, rounded up to whole digits: 6 bits take two. They
    // are read from the right, so 2D gives 1, 0, 1, 1, 0, 1 and two surplus zeros; 6D would throw,
    // as its surplus holds a 1.
    require(digits.size() == (length + 3) / 4, digits);
    std::vector<bool> bits;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        const auto value = support::parse_number({&*digit, 1}, 16);
        require(value.has_value(), digits);
        for (int bit = 0; bit < 4; ++bit)
            bits.push_back((*value >> bit & 1) != 0);
    }
    for (; bits.size() > length; bits.pop_back())
        require(!bits.back(), digits);
    return bits;
}

class player {
public:
    explicit player(simulated_chain& chain) : chain_(chain) {}

    void comment(std::string_view text) {
        constexpr std::string_view prefix = "! /*/-ZYL_ZOLT_ENABLE_";
        if (!text.starts_with(prefix))
            return;
        const auto words = support::split_words(text.substr(prefix.size()));
        if (words.at(0) == "VERIFY") {
            enable(words.at(1) == "ON");
            return;
        }
        enable(true);
        // Outside VERIFY the second word is the pulse width in milliseconds. The chain's clock is
        // moved on between the two writes, so the chip measures that width without the test
        // sleeping.
        chain_.wait(std::chrono::milliseconds(std::stoi(std::string(words.at(1)))));
        enable(false);
    }

    /// Without its ';' and its white space.
    void statement(const std::string& text) {
        static const std::set<std::string> defaults{"ENDIRIDLE", "ENDDRIDLE", "HDR0", "HIR0", "TDR0", "TIR0"};
        if (text == "TRSTON" || text == "TRSTOFF")
            chain_.write_control(text == "TRSTON" ? 0x01 : 0x00);
        else if (text.starts_with("SIR") || text.starts_with("SDR"))
            scan(text);
        else
            require(defaults.contains(text), text);
    }

    svf_result result;

private:
    void enable(bool on) { chain_.write_control(on ? 0x08 : 0x00); }

    bool clock(bool tms, bool tdi = false) {
        // TDO changes on the falling edge, so it must be read before the pulse to get the bit that
        // this clock shifts out. The status bit is inverted: 0x80 clear means 1.
        const bool tdo = (chain_.read_status() & 0x80) == 0;
        for (const int tck : {0, 1, 0})
            chain_.write_data(static_cast<std::uint8_t>(tck | tdi << 1 | tms << 2));
        return tdo;
    }

    void scan(const std::string& text) {
        std::size_t digits = 0;
        const auto length = std::stoul(text.substr(3), &digits);
        std::map<std::string_view, std::vector<bool>> data;
        for (auto rest = std::string_view(text).substr(3 + digits); !rest.empty();) {
            const auto open = rest.find('('), close = rest.find(')');
            require(open < close && close != std::string_view::npos, text);
            data[rest.substr(0, open)] = hex_bits(rest.substr(open + 1, close - open - 1), length);
            rest.remove_prefix(close + 1);
        }
        const bool compares = data.contains("TDO");
        // Must come before the lookups below, because data["TDO"] and data["MASK"] insert empty
        // entries when they are absent.
        require(data.contains("TDI") && data.contains("MASK") == compares && data.size() == (compares ? 3 : 1), text);

        // The first 0 leads from reset to idle, or stays in idle; the rest go to shift, with a
        // second 1 to reach the instruction side.
        for (const char tms : std::string_view(text.starts_with("SIR") ? "01100" : "0100"))
            clock(tms == '1');
        bool matches = true;
        const auto &tdi = data["TDI"], &tdo = data["TDO"], &mask = data["MASK"];
        for (std::size_t i = 0; i < length; ++i) {
            // The last bit goes with TMS high, which leaves shift; the two clocks after the loop
            // pass through update and return to idle.
            const bool out = clock(i + 1 == length, tdi[i]);
            matches = matches && (!compares || !mask[i] || out == tdo[i]);
        }
        clock(true);
        clock(false);
        result.comparisons += compares;
        result.mismatches += !matches;
    }

    simulated_chain& chain_;
};

} // namespace

svf_result play_svf(std::string_view text, simulated_chain& chain) {
    player play(chain);
    std::string pending;
    for (const auto line : files::split_lines(text)) {
        // A marker counts only if it begins its line: even a space before it makes the code part
        // non-empty, and the comment is then skipped.
        const auto code = line.substr(0, std::min(line.find('!'), line.find("//")));
        const auto comment = line.substr(code.size());
        require(comment.find(';') == std::string_view::npos, line);
        for (const char c : code)
            if (!support::is_space(c))
                pending += c;
        // Two statements on one line stay joined here and are refused later, while one statement
        // may span several lines.
        if (pending.ends_with(';')) {
            pending.pop_back();
            play.statement(pending);
            pending.clear();
        }
        require(pending.empty() || !code.empty(), "a comment inside a statement");
        if (code.empty())
            play.comment(comment);
    }
    require(pending.empty(), pending);
    return play.result;
}

} // namespace zolt::test
