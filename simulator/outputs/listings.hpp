// The three listings. Each is pages of text on which a signal is a row and time runs to the right. The history and
// the trace are written a page at a time while the run goes on, into staged files that the driver commits or drops at
// the end; the trace with vectors is made at the end, from the finished trace.
#pragma once

#include "lib/files/output.hpp"
#include "lib/tree/design.hpp"
#include "simulator/outputs/waveform.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace zolt::simulator {

constexpr std::string_view program_name = "ZOLTSIMU";

struct listing_heading {
    const tree::design_header& header;
    std::string_view device_name;
};

/// The staged file of a listing. One that cannot be created or written leaves its listing silent, and the run goes on;
/// the failure waits for the end of the run, where the driver decides what the run leaves.
class listing_file {
public:
    explicit listing_file(const std::string& path);

    void write(std::string_view text);
    /// The whole listing. Throws the `write_error` of its creation, of a piece or of its close.
    files::staged_file& finished();

private:
    std::optional<files::staged_file> file_;
    std::optional<files::write_error> failure_;
};

/// The files of the history and the trace, which fill while the run goes on.
class listing_outputs {
public:
    listing_outputs(const listing_heading& titles, const std::string& history_path, std::string trace_path);

    const listing_heading heading;
    listing_file history;
    /// Staged at the first call, which the first TRACE_ON makes.
    listing_file& trace();
    /// Null when nothing was traced.
    listing_file* trace_if_used() { return trace_ ? &*trace_ : nullptr; }

private:
    std::string trace_path_;
    std::optional<listing_file> trace_;
};

struct check_clash {
    std::string name;
    bool of_register = false; ///< the register was checked, not the pin
    logic expected = logic::unknown;
    logic actual = logic::unknown;
    std::size_t step = 0; ///< from 1
};

/// Every signal at every step, with the report of each check clash before the page of its step.
class history_listing {
public:
    /// Writes the title block.
    history_listing(const waveform& values, const listing_heading& heading, listing_file& file);

    void add_clash(const check_clash& clash);

    /// The page that the waveform's last step filled, or at the end of the run the one that its last steps began.
    void write_page();

private:
    std::vector<std::string> name_fields_;
    const waveform& values_;
    const listing_heading& heading_;
    listing_file& file_;
    std::string waiting_clashes_; ///< the reports for the page that is being filled
    std::size_t clashes_ = 0;
    std::size_t pages_ = 0;
};

/// The names that one TRACE_ON traces, each with the rows of its elements on the trace's page, the most significant
/// first.
struct trace_entry {
    std::string text;
    std::vector<std::size_t> rows;

    bool operator==(const trace_entry&) const = default;
};
using trace_entries = std::vector<trace_entry>;

/// What the trace with vectors needs to know of the TRACE_ON statements besides the trace itself: the names of each
/// different one, in the order in which they came first, and how many steps each one listed. A TRACE_ON that a loop
/// runs again and again with the same number of steps is one record, and the records wait in an unnamed temporary
/// file, so that a loop of TRACE_ONs costs no memory either.
class trace_history {
public:
    trace_history();

    void start(trace_entries entries);
    void add_step() { ++current_.steps; }
    /// Ends the last TRACE_ON.
    void finish();

    bool empty() const { return kinds_.empty(); }
    const std::vector<trace_entries>& kinds() const { return kinds_; }
    /// How many elements the widest traced name has.
    std::size_t widest_name() const;

    struct block {
        std::size_t kind;  ///< in `kinds`
        std::size_t steps; ///< at least 1: a TRACE_ON that listed nothing is left out
        std::size_t times = 1;
    };
    /// The records in order, from the first after each `rewind`; nothing after the last.
    void rewind();
    std::optional<block> next_block();

private:
    void keep(const block& record);

    std::vector<trace_entries> kinds_;
    block current_{0, 0};
    std::optional<block> last_; ///< not kept yet, since the next TRACE_ON may be the same again
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> spilled_;
    std::size_t spilled_count_ = 0;
    std::vector<block> unspilled_; ///< those after the temporary file failed
    std::size_t next_ = 0;
};

/// The traced signals. Each TRACE_ON begins a new page with only its own rows.
class trace_listing {
public:
    /// Writes the title block.
    trace_listing(const listing_heading& heading, listing_file& file);

    void start_block(const waveform& values);
    /// As for the history.
    void write_page();

private:
    const waveform* values_ = nullptr;
    std::vector<std::string> name_fields_;
    const listing_heading& heading_;
    listing_file& file_;
    std::size_t pages_ = 0;
    bool block_started_ = false;
};

/// The trace with one row for each name of a TRACE_ON, a vector in hexadecimal, made from the finished trace.
void write_vector_trace(trace_history& traced, const listing_heading& heading, files::staged_file& trace,
                        const files::text_sink& write);

} // namespace zolt::simulator
