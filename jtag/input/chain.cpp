#include "jtag/input/chain.hpp"

#include "jtag/input/bsdl.hpp"
#include "jtag/input/lexer.hpp"
#include "jtag/input/part_data.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <map>

namespace zolt::jtag {
namespace {

using support::format;
using support::is_one_of;

class chain_reader {
public:
    chain_reader(const std::string& file_name, std::string_view text, std::span<const action_row> actions,
                 const programmer_settings& settings, input_list& inputs, console& out)
        : in_(file_name, text), actions_(actions), settings_(settings), inputs_(inputs), out_(out) {}

    jtag_chain read() && {
        while (!in_.at_end()) {
            if (in_.next() == "+")
                read_pattern();
            else if (in_.token() != ";")
                chain_.push_back(read_entry());
        }
        for (const auto& [position, number] : pattern_of_part_)
            chain_[position].pin_preset = pattern_for(chain_[position], number);
        return std::move(chain_);
    }

private:
    jtag_part read_entry() {
        jtag_part part;
        if (in_.token() == "'") {
            part.design = in_.next();
            in_.expect("'");
            in_.next();
        }
        part.part_name = in_.token();
        part.type = type_of(part);
        part.what = read_action(part);
        part.ir_width = read_ir_width(part);
        if (part.what->does_nothing()) {
            in_.skip_to(";");
            return part;
        }
        read_jedec_name(part);
        in_.expect("/");
        read_options(part);
        return part;
    }

    std::shared_ptr<const part_type> type_of(const jtag_part& part) {
        const auto name = part.part_name + ".bsm";
        if (!name.starts_with("zolt")) {
            out_.report({severity::note, format("[%s] non-ZOLT part; will be put in BYPASS mode", name.c_str()),
                         in_.context()});
            return nullptr;
        }
        const auto bsdl_name = settings_.find_part_file(name);
        if (!bsdl_name)
            throw in_.error(format("No BSDL datafile for [%s]", part.part_name.c_str()));

        auto& shared = types_[*bsdl_name];
        if (!shared) {
            const auto data_name = files::with_extension(*bsdl_name, ".jdf");
            auto type = read_part_data(data_name, inputs_.read(data_name));
            read_bsdl(*bsdl_name, inputs_.read(*bsdl_name), type);
            shared = std::make_shared<const part_type>(std::move(type));
            if (const auto pattern = settings_.find_part_file(part.init_pattern_name()))
                inputs_.add(*pattern);
        }
        return shared;
    }

    const action_row* read_action(const jtag_part& part) {
        const char letter = in_.next().front();
        const auto what = std::ranges::find(actions_, letter, &action_row::letter);
        if (what == actions_.end())
            throw in_.error(format("Unknown action code [%c]", letter));
        if (!part.type && !what->does_nothing())
            throw in_.error("Invalid action code for this part");
        return &*what;
    }

    int read_ir_width(const jtag_part& part) {
        const int width = in_.read_number();
        if (part.type && width != part.type->instruction_length)
            throw in_.error(
                format("%s instruction reg width = %d", part.part_name.c_str(), part.type->instruction_length));
        // A part of another maker may have no instruction bits; it still has its bypass bit in every data scan.
        if (width >= count_limit)
            throw in_.error(format("iWidth[%d]", width));
        return width;
    }

    void read_jedec_name(jtag_part& part) {
        part.jedec_file = in_.read_file_name();
        if (part.what->jedec == jedec_use::names_only)
            return;
        if (part.jedec_file.empty())
            throw in_.error("JEDEC filename required");
        if (part.what->writes_jedec_file() || is_read_back_earlier(part.jedec_file))
            return;
        const auto found = files::find_input(part.jedec_file);
        if (!found)
            throw cannot_open(part.jedec_file);
        part.jedec_file = *found;
        inputs_.add(*found);
    }

    /// One run can copy a chip into another that follows it.
    bool is_read_back_earlier(const std::string& path) const {
        return std::ranges::any_of(chain_, [&](const jtag_part& earlier) {
            return earlier.what->writes_jedec_file() && files::same_file(earlier.jedec_file, path);
        });
    }

    void read_options(jtag_part& part) {
        part.pin_preset = std::string(part.type->vector_pins.size(), 'Z');
        while (in_.next() != ";") {
            if (in_.token() != "-")
                continue;
            switch (const char letter = in_.next().front()) {
            case 'f': read_results_name(part); break;
            case 'o': read_preset(part); break;
            case 's':
                if (const int fuse = in_.read_number(); fuse > 0)
                    part.security_fuses.insert(part.security_fuses.begin(), fuse);
                break;
            default: throw in_.error(format("Unrecognized option [%c]", letter));
            }
        }
        if (part.results_file.empty() && part.jedec_file.empty())
            throw in_.error("Filename for results required");
        if (part.results_file.empty())
            part.results_file = files::with_extension(part.jedec_file, ".out");
    }

    void read_results_name(jtag_part& part) {
        if (!part.results_file.empty())
            throw in_.error("Redeclaration of JTAG results file");
        part.results_file = in_.read_file_name();
        if (part.results_file.empty())
            throw in_.error("Filename for results required");
    }

    void read_preset(jtag_part& part) {
        const char state = support::to_upper(in_.next().front());
        if (state == 'V') {
            if (pattern_of_part_.contains(chain_.size()))
                throw in_.error("Pin vector redefinition");
            in_.expect("(");
            pattern_of_part_[chain_.size()] = in_.read_number();
            in_.expect(")");
            return;
        }
        if (!is_one_of(state, "01SXZ"))
            throw in_.error(format("Pin state [%c]?", state));
        pattern_of_part_.erase(chain_.size());
        part.pin_preset.reset();
        if (state != 'S')
            part.pin_preset = std::string(part.type->vector_pins.size(), state);
    }

    void read_pattern() {
        const int number = in_.read_number();
        in_.skip_to("=");
        const int length = in_.read_number();
        if (length < 1)
            throw in_.error("Output vector size must be > 0");
        std::string symbols;
        for (char c = in_.next_char(); c != '*'; c = in_.next_char())
            if (is_one_of(c, "01CDFHKLNUXZ"))
                symbols += c;
        if (std::ssize(symbols) != length)
            throw in_.error(format("(%d) bits needed; (%zu) specified", length, symbols.size()));
        patterns_[number] = std::move(symbols);
    }

    const std::string& pattern_for(const jtag_part& part, int number) const {
        const auto found = patterns_.find(number);
        if (found == patterns_.end())
            throw in_.error(format("Output vector pattern (%d) not found", number));
        const auto& symbols = found->second;
        const auto& pins = part.type->vector_pins;
        if (symbols.size() != pins.size())
            throw in_.error(format("Vector pattern (%d) size (%zu) does not match (%s) vector size (%zu)", number,
                                   symbols.size(), part.part_name.c_str(), pins.size()));
        for (std::size_t i = 0; i < pins.size(); ++i) {
            if (pins[i].has_output() && !is_one_of(symbols[i], "01HLNXZ"))
                throw in_.error(format("(%c): Use X/Z/H/L/0/1/N to preset pin (%zu)", symbols[i], i + 1));
            if (pins[i].kind == pin_kind::output && symbols[i] == 'Z')
                throw in_.error(format("Pin (%zu) cannot be tri-stated", i + 1));
        }
        return symbols;
    }

    lexer in_;
    std::span<const action_row> actions_;
    const programmer_settings& settings_;
    input_list& inputs_;
    console& out_;
    jtag_chain chain_;
    std::map<std::string, std::shared_ptr<const part_type>> types_; // by BSDL file
    std::map<int, std::string> patterns_;
    std::map<std::size_t, int> pattern_of_part_; // a pattern may follow the entry that names it
};

} // namespace

std::string jtag_part::erase_results_file() const {
    return files::with_extension(results_file, ".era");
}

jtag_chain read_chain(const std::string& file_name, std::string_view text, std::span<const action_row> actions,
                      const programmer_settings& settings, input_list& inputs, console& out) {
    return chain_reader(file_name, text, actions, settings, inputs, out).read();
}

} // namespace zolt::jtag
