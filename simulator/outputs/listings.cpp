/*
 * Formats the history and trace listings of a run page by page, and at the end rewrites the trace
 * with grouped signals as hexadecimal digits. Pages are built as text from a waveform and go
 * through listing_file, which holds back a write failure until finished is called. trace_history
 * meanwhile records the traced blocks and their steps. write_vector_trace reads the finished trace
 * back with the help of those records, so the layout that trace_listing writes and trace_reader
 * expects must change together.
 */
#include "simulator/outputs/listings.hpp"

#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace zolt::simulator {
namespace {

using support::format;
using tree::token;

constexpr std::string_view trace_title = "VORTEN SIMULATION SELECTIVE TRACE LISTING";
// trace_reader ends a page at a line that is just the form feed, so this must stay on a line of
// its own.
constexpr std::string_view page_end = "\f\n";
constexpr std::string_view page_label = "Page : "; ///< begins the line of a page's number
/// Under the heading of the first page of each TRACE_ON, for programs that display the waveforms.
constexpr std::string_view block_start = "\v\n";

std::string title_block(std::string_view title, const tree::design_header& header) {
    // Each value is both padded and cut to its column: a title of 30 characters loses its last
    // six, which keeps the right-hand labels aligned.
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

/// The field before the values of each row of a page: the marker row's, then one for each of the rows.
std::vector<std::string> name_fields(const std::vector<waveform::row>& rows) {
    // Names that start with '/' put it in the column that the others leave blank, so the fields of
    // a page are equally wide: with /Q and CLK the width is 3 and both fields take 6 characters.
    // The width is at most 19, and at most 15 characters of a name are printed.
    constexpr std::size_t longest_name = 19;
    int width = 0;
    for (const auto& row : rows)
        width = std::max(width, static_cast<int>(std::min(row.name.size(), longest_name)));
    const auto field = [&](const std::string& name) {
        return name.starts_with('/') ? format("%-*.15s  ", width + 1, name.c_str())
                                     : format(" %-*.15s  ", width, name.c_str());
    };
    std::vector<std::string> fields{field("")};
    for (const auto& row : rows)
        fields.push_back(field(row.name));
    return fields;
}

void append_page(std::string& text, const std::vector<std::string>& fields, const waveform& values) {
    text.append(fields[0]).append(values.markers()) += '\n';
    for (std::size_t row = 1; row < fields.size(); ++row)
        text.append(fields[row]).append(values.values(row - 1)) += '\n';
    text += page_end;
}

std::string page_heading(const listing_heading& heading, std::size_t page) {
    return device_line(heading) + format("%s%zu \n", page_label.data(), page);
}

std::string clash_report(const check_clash& clash, std::size_t count) {
    constexpr std::size_t reports_per_page = 6;
    auto text =
        format("Check clash    %zu:%s%.19s\n", count, clash.of_register ? "Q of Register " : "", clash.name.c_str());
    text += format("Expect  %c  Actual  %c\n\n", listing_character(clash.expected), listing_character(clash.actual));
    text += format("Total number of check clashes   ====>>>    %zu\n", count);
    text += format("Clash detected at vector number ====>>>    %zu\n\n", clash.step);
    return count % reports_per_page == 0 ? text.append(page_end) : text;
}

/// Short stand-ins for names that would leave no room for the values.
class alias_table {
public:
    explicit alias_table(const std::vector<trace_entries>& kinds) {
        constexpr std::size_t longest_plain_name = 20;
        for (const auto& entries : kinds) {
            for (const auto& entry : entries) {
                const auto& name = entry.text;
                if (name.size() <= longest_plain_name || aliases_.contains(name))
                    continue;
                const auto subscript = name.find('[');
                // The running number keeps aliases apart when names share their part before the
                // bracket. As the third alias, LONG_COUNTER_OUTPUT[0..7] becomes
                // LONG_COUNTER_OUTPUT[]_3.
                const auto alias = name.substr(0, subscript) + (subscript == std::string::npos ? "__" : "[]_") +
                                   std::to_string(aliases_.size() + 1);
                aliases_[name] = alias;
                lines_ += "  " + alias + " ==> " + name + "\n";
            }
        }
    }

    const std::string& shown_name(const std::string& name) const {
        const auto alias = aliases_.find(name);
        return alias == aliases_.end() ? name : alias->second;
    }

    /// To follow the title, before its line end.
    std::string list() const {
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
    // Takes at most four characters, the first being the highest bit: HLHL gives 10 and so A. A
    // larger value would run past the table.
    unsigned value = 0;
    for (const char bit : bits)
        value = 2 * value + (bit == 'H');
    return "0123456789ABCDEF"[value];
}

/// One page of the finished trace, as it is read back.
struct trace_page {
    std::string markers;
    std::vector<std::string> rows; ///< the values, one character for each step
    std::size_t steps = 0;
    bool begins_block = false;
};

std::string cell_of(const trace_page& page, const trace_entry& entry, std::size_t step) {
    std::string bits;
    for (const auto row : entry.rows)
        bits += page.rows[row][step];
    if (bits.size() == 1)
        return bits;
    // Low levels fill the first digit from the left: HLLLH becomes LLLHLLLH and is shown as 11.
    // The outer remainder makes the filling 0 when the size is already a multiple of four.
    bits.insert(0, (bits_per_digit - bits.size() % bits_per_digit) % bits_per_digit, 'L');
    std::string digits;
    for (std::size_t first = 0; first < bits.size(); first += bits_per_digit)
        digits += digit_of(std::string_view(bits).substr(first, bits_per_digit));
    return digits;
}

/// Writes each page of the trace in as many parts as its wider cells need.
class vector_page_writer {
public:
    // The two extra characters keep names and values apart and make the subtraction in append_row
    // come out above zero.
    vector_page_writer(const trace_entries& entries, const alias_table& aliases, std::size_t cell_width)
        : entries_(entries), aliases_(aliases), cell_width_(cell_width) {
        for (const auto& entry : entries)
            name_width_ = std::max(name_width_, aliases.shown_name(entry.text).size() + 2);
    }

    void append(std::string& text, const trace_page& page, std::size_t page_number) const {
        constexpr std::size_t line_width = 80;
        // With names 10 wide and cells 3 wide, 70 / 3 gives 23 steps to a part. min keeps the
        // subtraction from wrapping for names wider than a line, and max gives at least one step,
        // without which the loop would not advance.
        const auto longest = std::max<std::size_t>((line_width - std::min(name_width_, line_width)) / cell_width_, 1);
        for (std::size_t first = 0; first < page.steps; first += longest) {
            const step_range part{first, std::min(first + longest, page.steps)};
            text += format("%s%zu.%zu\n", page_label.data(), page_number, first / longest + 1);
            if (page.begins_block && first == 0)
                text += block_start;
            append_row(text, "", part, [&](std::size_t step) { return std::string(1, page.markers[step]); });
            for (const auto& entry : entries_)
                append_row(text, aliases_.shown_name(entry.text), part,
                           [&](std::size_t step) { return cell_of(page, entry, step); });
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
        // A cell must not be longer than cell_width_, or the count of blanks wraps around.
        text.append(name).append(name_width_ - name.size(), ' ');
        for (auto step = steps.first; step < steps.end; ++step) {
            const auto digits = cell(step);
            text.append(digits).append(cell_width_ - digits.size(), ' ');
        }
        text += '\n';
    }

    const trace_entries& entries_;
    const alias_table& aliases_;
    std::size_t cell_width_;
    std::size_t name_width_ = 0;
};

/// Takes the finished trace apart into pages, and hands each to the TRACE_ON that listed it. The trace writes what
/// this reads: a "Page" line, the line of a vertical tab on the first page of a TRACE_ON, the marker row, a row for
/// each traced signal, and a form feed; each row ends in the characters of the steps.
class trace_reader {
public:
    using page_handler = std::function<void(const trace_entries&, const trace_page&)>;

    trace_reader(trace_history& traced, page_handler handle) : traced_(traced), handle_(std::move(handle)) {
        traced.rewind();
    }

    /// Takes the next piece of the trace.
    void take(std::string_view piece) {
        // Pieces may break anywhere in a line. The unfinished end waits in line_, which the next
        // piece completes before take_line sees it.
        for (auto end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
            line_.append(piece.substr(0, end));
            take_line(line_);
            line_.clear();
            piece.remove_prefix(end + 1);
        }
        line_.append(piece);
    }

private:
    enum class place { between_pages, after_page_line, in_rows };

    void take_line(std::string_view line) {
        switch (place_) {
        // The title and the device line fall here and are skipped until a page line comes.
        case place::between_pages:
            if (line.starts_with(page_label))
                place_ = place::after_page_line;
            return;
        case place::after_page_line:
            if (line == "\v") {
                page_.begins_block = true;
                return;
            }
            page_.markers = values_of(line);
            place_ = place::in_rows;
            return;
        case place::in_rows:
            if (line == "\f") {
                hand_out();
                place_ = place::between_pages;
            } else {
                page_.rows.push_back(values_of(line));
            }
        }
    }

    static std::string values_of(std::string_view line) {
        // Counting from the end leaves out the name field, whatever its width. A row with fewer
        // step characters than a page holds would bring in the end of its name.
        return std::string(line.substr(line.size() - std::min(line.size(), waveform::steps_per_page)));
    }

    void hand_out() {
        if (page_.begins_block) {
            // One record stands for several equal blocks in a row. With times at 3, the blocks at
            // time_ 0, 1 and 2 share it, and the fourth start makes the count 3 and fetches the
            // next record.
            if (!block_ || ++time_ == block_->times) {
                block_ = traced_.next_block();
                time_ = 0;
            }
            page_in_block_ = 0;
        }
        // The record, not the text, tells how many columns hold steps. A block of one full page
        // and 5 more steps gives its second page 5. Pages without a record, or past its steps, are
        // not handed out.
        const auto first_step = page_in_block_++ * waveform::steps_per_page;
        if (block_ && first_step < block_->steps) {
            page_.steps = std::min(waveform::steps_per_page, block_->steps - first_step);
            handle_(traced_.kinds()[block_->kind], page_);
        }
        page_ = {};
    }

    trace_history& traced_;
    page_handler handle_;
    std::string line_;
    place place_ = place::between_pages;
    trace_page page_;
    std::optional<trace_history::block> block_; ///< of the page
    std::size_t time_ = 0;                      ///< of the block's runs, from 0
    std::size_t page_in_block_ = 0;
};

} // namespace

listing_file::listing_file(const std::string& path) {
    // A write failure is kept and not thrown, so the run goes on; finished throws it. From here on
    // there is either a file or a failure.
    try {
        file_.emplace(path, "");
    } catch (const files::write_error& failure) {
        failure_ = failure;
    }
}

void listing_file::write(std::string_view text) {
    if (!file_)
        return;
    try {
        file_->append(text);
    } catch (const files::write_error& failure) {
        failure_ = failure;
        file_.reset();
    }
}

files::staged_file& listing_file::finished() {
    if (failure_)
        throw *failure_;
    file_->close();
    return *file_;
}

listing_outputs::listing_outputs(const listing_heading& titles, const std::string& history_path, std::string trace_path)
    : heading(titles), history(history_path), trace_path_(std::move(trace_path)) {}

// The file is opened on the first call, so a run that never asks for a trace makes none.
listing_file& listing_outputs::trace() {
    if (!trace_)
        trace_.emplace(trace_path_);
    return *trace_;
}

// The name fields are made once, so the rows must stay the same for the whole listing.
history_listing::history_listing(const waveform& values, const listing_heading& heading, listing_file& file)
    : name_fields_(name_fields(values.rows())), values_(values), heading_(heading), file_(file) {
    file.write(title_block("VORTEN SIMULATION HISTORY LISTING", heading.header));
}

void history_listing::add_clash(const check_clash& clash) {
    waiting_clashes_ += clash_report(clash, ++clashes_);
}

void history_listing::write_page() {
    auto text = std::move(waiting_clashes_);
    waiting_clashes_.clear();
    text += page_heading(heading_, ++pages_);
    append_page(text, name_fields_, values_);
    file_.write(text);
}

trace_history::trace_history() : spilled_(nullptr, &std::fclose) {}

void trace_history::start(trace_entries entries) {
    finish();
    const auto known = std::ranges::find(kinds_, entries);
    // For a new list, known is the end, and its distance is the index that push_back then gives
    // the list. Finishing first keeps the open block from being lost.
    current_ = {static_cast<std::size_t>(known - kinds_.begin()), 0};
    if (known == kinds_.end())
        kinds_.push_back(std::move(entries));
}

void trace_history::finish() {
    // Three blocks in a row of one kind with 12 steps each become one record with times raised
    // twice. last_ is held back because the next block may still raise it; a block without steps
    // leaves no record.
    if (current_.steps != 0 && last_ && last_->kind == current_.kind && last_->steps == current_.steps) {
        ++last_->times;
    } else if (current_.steps != 0) {
        if (last_)
            keep(*last_);
        last_ = current_;
    }
    current_.steps = 0;
}

void trace_history::keep(const block& record) {
    // The temporary file is opened for the first record. Once a record fails to go there, it and
    // those after it stay in memory, so the ones in the file come before them and next_block can
    // return both in order.
    if (spilled_count_ == 0 && unspilled_.empty())
        spilled_.reset(std::tmpfile());
    if (unspilled_.empty() && spilled_ && std::fwrite(&record, sizeof record, 1, spilled_.get()) == 1)
        ++spilled_count_;
    else
        unspilled_.push_back(record);
}

void trace_history::rewind() {
    finish();
    if (last_)
        keep(*std::exchange(last_, std::nullopt));
    // The seek is also what C requires between writing a stream and reading it. A record kept
    // after this would land over the first ones.
    next_ = 0;
    if (spilled_)
        std::fseek(spilled_.get(), 0, SEEK_SET);
}

std::optional<trace_history::block> trace_history::next_block() {
    // Records are read in sequence: first those in the file, then those in memory. An empty result
    // means the end or a failed read.
    const auto index = next_++;
    if (index < spilled_count_) {
        block record{0, 0};
        if (std::fread(&record, sizeof record, 1, spilled_.get()) == 1)
            return record;
        return std::nullopt;
    }
    if (index - spilled_count_ < unspilled_.size())
        return unspilled_[index - spilled_count_];
    return std::nullopt;
}

std::size_t trace_history::widest_name() const {
    std::size_t widest = 0;
    for (const auto& entries : kinds_)
        for (const auto& entry : entries)
            widest = std::max(widest, entry.rows.size());
    return widest;
}

trace_listing::trace_listing(const listing_heading& heading, listing_file& file) : heading_(heading), file_(file) {
    file.write(title_block(trace_title, heading.header));
}

// Must come before write_page, which uses values_. Only the address is kept, so the waveform has
// to live until the block's last page.
void trace_listing::start_block(const waveform& values) {
    values_ = &values;
    name_fields_ = name_fields(values.rows());
    block_started_ = true;
}

void trace_listing::write_page() {
    auto text = page_heading(heading_, ++pages_);
    if (std::exchange(block_started_, false))
        text += block_start;
    append_page(text, name_fields_, *values_);
    file_.write(text);
}

void write_vector_trace(trace_history& traced, const listing_heading& heading, files::staged_file& trace,
                        const files::text_sink& write) {
    // Needs the names of all blocks, since the aliases go into the title ahead of the first page.
    const alias_table aliases(traced.kinds());
    write(title_block(std::string(trace_title) + " WITH VECTOR SIGNALS" + aliases.list(), heading.header));
    // Rounded up: 9 elements take 3 digits. The cell is one wider, which leaves a blank between
    // steps.
    const auto digits = (traced.widest_name() + bits_per_digit - 1) / bits_per_digit;
    std::size_t page_number = 0;
    trace_reader reader(traced, [&](const trace_entries& entries, const trace_page& page) {
        auto text = device_line(heading);
        vector_page_writer(entries, aliases, digits + 1).append(text, page, ++page_number);
        write(text);
    });
    trace.read([&](std::string_view piece) { reader.take(piece); });
}

} // namespace zolt::simulator
