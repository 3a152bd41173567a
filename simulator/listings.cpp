/*
 * Turns the recorded waveforms and check clashes into paged text and hands it to a sink, the title
 * block first and then one page at a time. The history and the plain trace share a writer that
 * prints one character for each step. The vector trace gathers the rows of a name into hexadecimal
 * cells and splits a page into parts where its lines would grow too long. Aliases and cell width
 * are worked out over all trace blocks beforehand, so they stay the same throughout the listing.
 * The writers keep references to the recorded data, which must outlive them.
 */
#include "simulator/listings.hpp"

#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

#include <map>

namespace zolt::simulator {
namespace {

using support::format;
using tree::token;

constexpr std::string_view trace_title = "VORTEN SIMULATION SELECTIVE TRACE LISTING";
constexpr std::string_view page_end = "\f\n";
/// Under the heading of the first page of each TRACE_ON, for programs that display the waveforms.
constexpr std::string_view block_start = "\v\n";

std::string title_block(std::string_view title, const tree::design_header& header) {
    // The left value is padded and cut to 24 characters and the right one to 17, so the right-hand
    // column stays in line.
    const auto line = [&](const char* left_label, token left, const char* right_label, token right) {
        return format("%-10s: %-24.24s %-9s: %-17.17s\n", left_label, header.text(left).c_str(), right_label,
                      header.text(right).c_str());
    };
    return support::banner_text(program_name) + "\n" + std::string(title) + "\n\n" +
           line("Title", token::title, "Author", token::author) +
           line("Pattern", token::pattern, "Company", token::company) +
           line("Revision", token::revision, "Date", token::date) + "\n";
}

std::string device_line(const listing_heading& heading) {
    return format("%-15s\n", std::string(heading.device_name).c_str());
}

/// Writes the pages of a waveform with one character for each step.
class page_writer {
public:
    explicit page_writer(const waveform& values) : values_(values) {
        // This caps only the width of the column. The formats below cut the name itself at 15
        // characters.
        constexpr std::size_t longest_name = 19;
        int width = 0;
        for (const auto& row : values.rows())
            width = std::max(width, static_cast<int>(std::min(row.name.size(), longest_name)));
        const auto field = [&](const std::string& name) {
            // A slash takes the column that stays blank before other names. With a width of 2, /A
            // and B both give fields of 5 characters, and the A and the B stand in the same
            // column.
            return name.starts_with('/') ? format("%-*.15s  ", width + 1, name.c_str())
                                         : format(" %-*.15s  ", width, name.c_str());
        };
        marker_field_ = field("");
        // The order must be that of the rows, since append uses the index of a field as the row
        // number.
        for (const auto& row : values.rows())
            name_fields_.push_back(field(row.name));
    }

    void append(std::string& text, std::size_t page) const {
        text.append(marker_field_).append(values_.markers(page)) += '\n';
        for (std::size_t row = 0; row < name_fields_.size(); ++row)
            text.append(name_fields_[row]).append(values_.values(page, row)) += '\n';
        text += page_end;
    }

private:
    const waveform& values_;
    std::string marker_field_;
    std::vector<std::string> name_fields_;
};

std::string page_heading(const listing_heading& heading, std::size_t page) {
    return device_line(heading) + format("Page : %zu \n", page);
}

std::string clash_report(const check_clash& clash, std::size_t count) {
    constexpr std::size_t reports_per_page = 6;
    auto text =
        format("Check clash    %zu:%s%.19s\n", count, clash.of_register ? "Q of Register " : "", clash.name.c_str());
    text += format("Expect  %c  Actual  %c\n\n", listing_character(clash.expected), listing_character(clash.actual));
    text += format("Total number of check clashes   ====>>>    %zu\n", count);
    text += format("Clash detected at vector number ====>>>    %zu\n\n", clash.step);
    // The count starts at 1, so reports 6, 12 and so on end a page.
    return count % reports_per_page == 0 ? text.append(page_end) : text;
}

/// Short stand-ins for names that would leave no room for the values.
class alias_table {
public:
    explicit alias_table(const std::vector<trace_block>& blocks) {
        constexpr std::size_t longest_plain_name = 20;
        for (const auto& block : blocks) {
            for (const auto& entry : block.entries) {
                const auto& name = entry.text;
                // A long name that occurs in several blocks keeps its first alias and is listed
                // once.
                if (name.size() <= longest_plain_name || aliases_.contains(name))
                    continue;
                const auto subscript = name.find('[');
                // As the first long name, ADDRESS_COUNTER[15..0] becomes ADDRESS_COUNTER[]_1. The
                // running number keeps apart two names that differ only in their subscript.
                const auto alias = name.substr(0, subscript) + (subscript == std::string::npos ? "__" : "[]_") +
                                   std::to_string(aliases_.size() + 1);
                aliases_[name] = alias;
                lines_ += "  " + alias + " ==> " + name + "\n";
            }
        }
    }

    const std::string& shown_name(const std::string& name) const {
        // The result may refer to the argument itself, so the argument must live as long as the
        // reference is used.
        const auto alias = aliases_.find(name);
        return alias == aliases_.end() ? name : alias->second;
    }

    /// To follow the title, before its line end.
    std::string list() const {
        // No line end follows END, because title_block adds it.
        return lines_.empty() ? "" : "\n\nLONG SIGNAL NAME ALIASES :\nBEGIN\n" + lines_ + "END";
    }

private:
    std::map<std::string, std::string> aliases_;
    std::string lines_;
};

constexpr std::size_t bits_per_digit = 4;

/// A clash in any of its bits hides an unknown one, and that a floating one.
char digit_of(std::string_view bits) {
    for (const char overriding : {'?', 'X', 'Z'})
        if (bits.find(overriding) != std::string_view::npos)
            return overriding;
    // HLHH runs through 1, 2 and 5 to 11, the digit B. At most four characters may come in, or the
    // index would leave the table.
    unsigned value = 0;
    for (const char bit : bits)
        value = 2 * value + (bit == 'H');
    return "0123456789ABCDEF"[value];
}

std::string cell_of(const waveform& values, const trace_block::entry& entry, std::size_t page, std::size_t step) {
    std::string bits;
    // The first row of an entry becomes its most significant bit.
    for (const auto row : entry.rows)
        bits += values.values(page, row)[step];
    // A single signal keeps its recorded character and is not turned into a digit.
    if (bits.size() == 1)
        return bits;
    // Six bits get two leading Ls, and the outer remainder makes eight bits get none instead of
    // four. HLHHLH becomes LLHLHHLH and prints as 2D.
    bits.insert(0, (bits_per_digit - bits.size() % bits_per_digit) % bits_per_digit, 'L');
    std::string digits;
    for (std::size_t first = 0; first < bits.size(); first += bits_per_digit)
        digits += digit_of(std::string_view(bits).substr(first, bits_per_digit));
    return digits;
}

/// Writes each page of the trace in as many parts as its wider cells need.
class vector_page_writer {
public:
    vector_page_writer(const trace_block& block, const alias_table& aliases, std::size_t cell_width)
        : block_(block), aliases_(aliases), cell_width_(cell_width) {
        // The two extra characters part the names from the values. Taking the widest name also
        // keeps the padding in append_row from going below zero.
        for (const auto& entry : block.entries)
            name_width_ = std::max(name_width_, aliases.shown_name(entry.text).size() + 2);
    }

    void append(std::string& text, std::size_t page, std::size_t page_number) const {
        constexpr std::size_t line_width = 80;
        const auto& values = block_.values;
        // With a name width of 10 and cells of 3, a part holds 70 / 3 = 23 steps. The inner limit
        // keeps the unsigned difference from wrapping when names are wider than the line, and the
        // outer one makes the loop advance by at least one step.
        const auto longest = std::max<std::size_t>((line_width - std::min(name_width_, line_width)) / cell_width_, 1);
        for (std::size_t first = 0; first < values.steps_on(page); first += longest) {
            const step_range part{first, std::min(first + longest, values.steps_on(page))};
            // Page 3 with 50 steps and 23 to a part becomes 3.1, 3.2 and 3.3.
            text += format("Page : %zu.%zu\n", page_number, first / longest + 1);
            if (page == 0 && first == 0)
                text += block_start;
            append_row(text, "", part, [&](std::size_t step) { return std::string(1, values.markers(page)[step]); });
            for (const auto& entry : block_.entries)
                append_row(text, aliases_.shown_name(entry.text), part,
                           [&](std::size_t step) { return cell_of(values, entry, page, step); });
            text += page_end;
        }
    }

private:
    struct step_range {
        std::size_t first;
        std::size_t end;
    };

    template <typename Cell>
    void append_row(std::string& text, const std::string& name, step_range steps, const Cell& cell) const {
        text.append(name).append(name_width_ - name.size(), ' ');
        for (auto step = steps.first; step < steps.end; ++step) {
            const auto digits = cell(step);
            // A cell must not be longer than cell_width_, as the unsigned difference would wrap to
            // a huge number of blanks.
            text.append(digits).append(cell_width_ - digits.size(), ' ');
        }
        text += '\n';
    }

    const trace_block& block_;
    const alias_table& aliases_;
    std::size_t cell_width_;
    std::size_t name_width_ = 0;
};

} // namespace

void write_history(const recorder& recorded, const listing_heading& heading, const files::text_sink& write) {
    write(title_block("VORTEN SIMULATION HISTORY LISTING", heading.header));
    const page_writer writer(recorded.history());
    const auto& clashes = recorded.clashes();
    std::size_t reported = 0;
    for (std::size_t page = 0; page < recorded.history().pages(); ++page) {
        std::string text;
        const auto last_step = (page + 1) * waveform::steps_per_page;
        // The index lives on across the pages, so a clash is printed once, before the first page
        // whose last step reaches it. This needs the clashes in step order, because the loop stops
        // at the first one that lies beyond the page.
        for (; reported < clashes.size() && clashes[reported].step <= last_step; ++reported)
            text += clash_report(clashes[reported], reported + 1);
        text += page_heading(heading, page + 1);
        writer.append(text, page);
        write(text);
    }
}

void write_trace(const recorder& recorded, const listing_heading& heading, const files::text_sink& write) {
    write(title_block(trace_title, heading.header));
    std::size_t page_number = 0;
    for (const auto& block : recorded.traces()) {
        const page_writer writer(block.values);
        for (std::size_t page = 0; page < block.values.pages(); ++page) {
            // This number runs on from block to block, while the page index starts again at 0.
            auto text = page_heading(heading, ++page_number);
            if (page == 0)
                text += block_start;
            writer.append(text, page);
            write(text);
        }
    }
}

void write_vector_trace(const recorder& recorded, const listing_heading& heading, const files::text_sink& write) {
    const alias_table aliases(recorded.traces());
    write(title_block(std::string(trace_title) + " WITH VECTOR SIGNALS" + aliases.list(), heading.header));
    // Rounds up: 9 elements need (9 + 3) / 4 = 3 digits. The writer gets one column more as the
    // gap between cells.
    const auto digits = (widest_traced_name(recorded) + bits_per_digit - 1) / bits_per_digit;
    std::size_t page_number = 0;
    for (const auto& block : recorded.traces()) {
        const vector_page_writer writer(block, aliases, digits + 1);
        for (std::size_t page = 0; page < block.values.pages(); ++page) {
            auto text = device_line(heading);
            // The parts of one page share this number.
            writer.append(text, page, ++page_number);
            write(text);
        }
    }
}

std::size_t widest_traced_name(const recorder& recorded) {
    // Stays 0 when nothing was traced.
    std::size_t widest = 0;
    for (const auto& block : recorded.traces())
        for (const auto& entry : block.entries)
            widest = std::max(widest, entry.rows.size());
    return widest;
}

} // namespace zolt::simulator
