/*
 * Turns a placed design into a fuse image, using the places that chip_layout gives. A
 * block_encoder per block writes the configuration fields at once but gathers product terms in
 * `terms_`, keyed by first fuse. These are written last, because matrix rows can be assigned only
 * when every signal that the block reads is known. All array fuses go through one shared
 * fuse_writer, whose finish demands exactly one write to each. Hold-time and low-power fuses are
 * set afterwards on the finished image.
 */
#include "tests/support/fuse_map/encoder.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace zolt::test {
namespace {

// Reports a design that the device cannot hold, as opposed to the std::logic_error of fuse_writer,
// which reports a mistake in the layout or the encoder.
void require(bool holds, const std::string& problem) {
    if (!holds)
        throw std::invalid_argument(problem);
}

// Absent keys yield a default value, so cells and blocks that the design does not mention still
// get all their fuses written.
template <typename Value>
Value value_or_default(const std::map<int, Value>& values, int key) {
    const auto found = values.find(key);
    return found == values.end() ? Value{} : found->second;
}

// Returns the size of the list when the value is absent; matrix_router tests for that.
template <typename List, typename Value>
int position_in(const List& list, const Value& value) {
    return static_cast<int>(std::ranges::find(list, value) - std::begin(list));
}

/// The rows of a cell's cluster that the cell leaves to a sum.
std::vector<term_row> sum_rows(const cell_layout& layout, const placed_cell& cell) {
    auto rows = layout.cluster;
    // Rows 1 and 2 go first, while the indices still match the cluster. A cluster of five with own
    // terms and an exclusive-or keeps rows 3 and 4.
    if (cell.own_terms && layout.controls.empty())
        rows.erase(rows.begin() + 1, rows.begin() + 3);
    if (cell.xor_term)
        rows.erase(rows.begin());
    return rows;
}

int switch_value(const placed_design& design, const io_layout& io) {
    // Matches no position of a matrix source, so where the switch places the pin, none of the
    // sources carries it.
    constexpr int no_switch = 3;
    if (const auto chosen = design.pin_switches.find(io.pin); chosen != design.pin_switches.end())
        return chosen->second;
    return design.cells.contains(io.buried_node) ? no_switch : 0;
}

/// Counts the writes, so that a gap or an overlap between fields shows.
class fuse_writer {
public:
    // The image covers the whole device but the counts only the array, so a put_fuse beyond the
    // array throws.
    explicit fuse_writer(const device::architecture& arch) : fuses_(arch.total_fuses()), writes_(arch.array_fuses) {}

    // Least significant bit first: 5 in three fuses is 1, 0, 1. Higher bits are dropped, and an
    // empty field takes nothing, so callers may put fields that the device lacks.
    void put(const field& fuses, std::uint64_t value) {
        for (const int fuse : fuses) {
            put_fuse(fuse, (value & 1) != 0);
            value >>= 1;
        }
    }

    void put_fuse(int fuse, bool value) {
        ++writes_.at(fuse);
        fuses_.set(fuse, value);
    }

    jedec::fuse_image finish() && {
        for (std::size_t fuse = 0; fuse < writes_.size(); ++fuse)
            if (writes_[fuse] != 1)
                throw std::logic_error("fuse " + std::to_string(fuse) + " belongs to " + std::to_string(writes_[fuse]) +
                                       " fields");
        return std::move(fuses_);
    }

private:
    jedec::fuse_image fuses_;
    std::vector<int> writes_;
};

/// Gives each signal that a block reads a matrix row, by augmenting paths.
class matrix_router {
public:
    // Records what each column of each row would carry under the design's switch settings. A
    // column of -1 marks a free row.
    matrix_router(const placed_design& design, const chip_layout& chip, const block_layout& block)
        : columns_(block.matrix.size(), -1) {
        for (const auto& row : block.matrix) {
            auto& sites = offered_.emplace_back();
            for (const int source : row.sources) {
                const auto* io = chip.io_of_source(source);
                sites.push_back(chip.site_of_source(source, io ? switch_value(design, *io) : 0));
            }
        }
    }

    void connect(site wanted) {
        std::set<int> visited;
        // A signal that already has a row needs no second one. The set of visited rows starts
        // empty for each new signal.
        require(row_of(wanted) || augment(wanted, visited),
                (wanted.is_node ? "no matrix row for node " : "no matrix row for pin ") +
                    std::to_string(wanted.number));
    }

    std::optional<int> row_of(site wanted) const {
        for (int row = 0; row < std::ssize(columns_); ++row)
            if (columns_[row] >= 0 && offered_[row][columns_[row]] == wanted)
                return row;
        return std::nullopt;
    }

    /// Negative for a row that is not needed.
    int column_of(int row) const { return columns_[row]; }

private:
    bool augment(site wanted, std::set<int>& visited) {
        for (int row = 0; row < std::ssize(columns_); ++row) {
            const int column = position_in(offered_[row], wanted);
            // Marking rows as visited keeps the recursion from going round in circles; rows that
            // do not offer the signal are left unmarked.
            if (column == std::ssize(offered_[row]) || !visited.insert(row).second)
                continue;
            // A taken row is won by first moving its signal elsewhere. If A holds row 0 but is
            // also offered in free row 3, and B is offered only in row 0, A moves to 3 and B takes
            // 0. Columns change only on success, so a failed attempt leaves the routing as it was.
            if (columns_[row] < 0 || augment(offered_[row][columns_[row]], visited)) {
                columns_[row] = column;
                return true;
            }
        }
        return false;
    }

    std::vector<std::vector<site>> offered_;
    std::vector<int> columns_;
};

class block_encoder {
public:
    block_encoder(const placed_design& design, const chip_layout& chip, int index, fuse_writer& out)
        : design_(design), chip_(chip), index_(index), block_(chip.blocks[index]), out_(out) {}

    void encode() {
        encode_block_controls();
        for (const auto& cell : block_.cells)
            encode_cell(cell, cell_at(cell.node));
        encode_sums();
        for (const auto& io : block_.pins) {
            encode_output(io);
            encode_input(io);
        }
        // Enable rows that no pin claimed become absent terms. Doing this before the outputs would
        // make the rows look taken to shared_enable_code.
        for (const auto row : block_.shared_enables)
            terms_.try_emplace(row);
        encode_terms();
    }

private:
    placed_cell cell_at(int node_number) const { return value_or_default(design_.cells, node_number); }

    void encode_block_controls() {
        const auto block = value_or_default(design_.blocks, index_);
        if (!block_.reset_and_preset.empty()) {
            terms_[block_.reset_and_preset[0]] = block.reset;
            terms_[block_.reset_and_preset[1]] = block.preset;
        }
        // The fuse is set for a clock that goes straight, hence the negation.
        for (std::size_t clock = 0; clock < block_.straight_clocks.size(); ++clock)
            out_.put_fuse(block_.straight_clocks[clock], !block.clock_crossed.at(clock));
        out_.put(block_.spare, 0);
    }

    int clock_code(const placed_cell& cell) const {
        constexpr int from_term = 2;
        // Here bit 0 is inversion and bit 1 selects the term, so an inverted term clock is 3. On
        // the other devices an inverted term is 2 and a plain one 3.
        if (chip_.is_615())
            return (cell.clock_term ? from_term : 0) + (cell.clock_inverted ? 1 : 0);
        // With own terms, codes 2 and 3 mean the clock term, which leaves only clocks 0 and 1.
        require(cell.clock < (cell.own_terms ? 2 : chip_.arch.clocks), "no such clock");
        return cell.clock_term ? from_term + (cell.clock_inverted ? 0 : 1) : cell.clock;
    }

    void encode_cell(const cell_layout& layout, const placed_cell& cell) {
        require(!chip_.arch.interleaved() || !(cell.xor_term || cell.own_terms), "only the 7xx and 8xx have that");
        out_.put(layout.type, position_in(storage_of_code, cell.kind));
        // The fuse has opposite senses: on interleaved devices it is set for a cell that is
        // neither inverted nor an input register, on the others for an inverted one.
        out_.put(layout.polarity, chip_.arch.interleaved() ? !cell.inverted && !cell.input_register : cell.inverted);
        out_.put(layout.clock, clock_code(cell));
        out_.put(layout.no_xor, !cell.xor_term);
        out_.put(layout.no_swap, !cell.powers_up_high());
        out_.put(layout.no_own_terms, !cell.own_terms);
        if (cell.xor_term)
            terms_[layout.cluster[0]] = cell.xor_term;
        if (!layout.controls.empty()) {
            terms_[layout.controls[0]] = cell.clock_term;
            terms_[layout.controls[1]] = cell.reset;
            terms_[layout.controls[2]] = cell.preset;
        } else if (cell.own_terms) {
            // These are the rows that sum_rows withholds, so encode_sums does not overwrite them.
            // Preset and reset share a single row, which holds the preset if there is one.
            terms_[layout.cluster[1]] = cell.clock_term;
            terms_[layout.cluster[2]] = cell.preset ? cell.preset : cell.reset;
        }
    }

    void encode_sums() {
        const auto owners = share_out_clusters(design_, chip_, index_);
        require(owners.has_value(), "too many product terms");
        // Counts the products already placed for each owner, so that its next cluster continues
        // the sum. Six products over two clusters of four fill 4 rows, then 2, and the last 2 get
        // the filler.
        std::vector<std::size_t> placed(block_.cells.size());
        for (int cluster = 0; cluster < std::ssize(block_.cells); ++cluster) {
            const auto& layout = block_.cells[cluster];
            const int owner = (*owners)[cluster];
            const auto sum = owner < 0 ? std::vector<product>() : cell_at(block_.cells[owner].node).sum;
            // A cluster without an owner keeps code 0. Where that code does not cut it off,
            // cluster 5 still feeds cell 3, so its rows must be false to leave that sum unchanged.
            // For an owned cluster the search ends, because share_out_clusters assigns only
            // reachable cells.
            int code = 0;
            while (owner >= 0 && chip_.steered_to(cluster, code) != owner)
                ++code;
            out_.put(layout.steering, code);
            // A cluster that is cut off is filled with true terms, which spoil any sum that takes it by mistake.
            const term filler = chip_.steered_to(cluster, code) < 0 ? term(product{}) : term();
            for (const auto row : sum_rows(layout, cell_at(layout.node)))
                terms_[row] = !sum.empty() && placed[owner] < sum.size() ? sum[placed[owner]++] : filler;
        }
    }

    void encode_output(const io_layout& io) {
        const auto found = design_.outputs.find(io.pin);
        const bool driven = found != design_.outputs.end();
        const term enable = driven ? found->second.enable : term();
        // A pin that is not driven accepts the first route, so its route field is written as 0.
        const auto route = std::ranges::find_if(
            io.route_cells, [&](int cell) { return !driven || block_.cells[cell].node == found->second.node; });
        require(route != io.route_cells.end(), "pin " + std::to_string(io.pin) + " cannot reach its node");
        out_.put(io.route, route - io.route_cells.begin());
        // A pin with a single row has the enable to itself; otherwise the choice between shared
        // rows goes into its home cell's enable mode.
        if (io.enables.size() == 1)
            terms_[io.enables.front()] = enable;
        else
            out_.put(block_.cells[io.home_cell].enable_mode, shared_enable_code(io, enable));
    }

    enable_code shared_enable_code(const io_layout& io, const term& enable) {
        // An absent term is never true and an empty product always is, so neither uses up a row.
        if (!enable || enable->empty())
            return enable ? always_enabled : never_enabled;
        // Claims the row if it is free, and otherwise accepts it only if it holds the same term.
        // Pins of one pair with enables a, b and a thus use two rows; a third distinct term fails.
        const auto takes = [&](term_row row) { return terms_.try_emplace(row, enable).first->second == enable; };
        if (takes(io.enables[0]))
            return first_enable;
        require(takes(io.enables[1]), "too many enable terms");
        return second_enable;
    }

    void encode_input(const io_layout& io) {
        // On the 615 and 8xx this node is an input cell outside `cells`, so encode_cell has not
        // handled it.
        const auto cell = cell_at(io.buried_node);
        out_.put(io.input_switch, switch_value(design_, io));
        out_.put(io.input_latch, cell.kind == storage::latch);
        out_.put(io.input_clock, cell.clock);
        out_.put(io.input_clock_inverted, cell.clock_inverted);
    }

    void encode_terms() {
        matrix_router router(design_, chip_, block_);
        // Every signal is connected before any row is looked up, since a later connect may move an
        // earlier signal to another row.
        for (const auto& entry : terms_)
            for (const auto& factor : entry.second.value_or(product{}))
                router.connect(factor.source);
        for (int row = 0; row < chip_.arch.matrix.rows; ++row) {
            const int column = router.column_of(row);
            // A row that is not needed gets all its select fuses set.
            out_.put(block_.matrix[row].select, column < 0 ? ~std::uint64_t{0} : chip_.select_code(row, column));
        }
        for (const auto& [first_fuse, value] : terms_) {
            // A cleared fuse connects an input. An absent term clears all of them, so each signal
            // meets its complement and the row is false; an empty product leaves all set and is
            // true. An inverted factor in matrix row 3 clears fuse 7, a plain one fuse 6.
            std::vector<bool> open(2 * block_.matrix.size(), value.has_value());
            for (const auto& factor : value.value_or(product{}))
                open[2 * *router.row_of(factor.source) + (factor.inverted ? 1 : 0)] = false;
            for (int i = 0; i < std::ssize(open); ++i)
                out_.put_fuse(first_fuse + i, open[i]);
        }
    }

    const placed_design& design_;
    const chip_layout& chip_;
    int index_;
    const block_layout& block_;
    fuse_writer& out_;
    std::map<term_row, term> terms_;
};

} // namespace

std::optional<std::vector<int>> share_out_clusters(const placed_design& design, const chip_layout& chip, int block) {
    const auto& cells = chip.blocks[block].cells;
    const int count = static_cast<int>(cells.size());
    const auto can_serve = [&](int cluster, int cell) {
        for (int code = 0; code < steering_codes; ++code)
            if (chip.steered_to(cluster, code) == cell)
                return true;
        return false;
    };
    // Each cell takes the lowest clusters that it can reach, which leaves the most to those that follow.
    std::vector<int> owners(count, -1);
    for (int cell = 0; cell < count; ++cell) {
        auto needed = std::ssize(value_or_default(design.cells, cells[cell].node).sum);
        for (int cluster = 0; cluster < count && needed > 0; ++cluster) {
            if (owners[cluster] < 0 && can_serve(cluster, cell)) {
                owners[cluster] = cell;
                // What a cluster contributes depends on the cell it belongs to, not on the one
                // that takes it, because its own cell may keep rows for itself.
                needed -= std::ssize(sum_rows(cells[cluster], value_or_default(design.cells, cells[cluster].node)));
            }
        }
        if (needed > 0)
            return std::nullopt;
    }
    return owners;
}

jedec::fuse_image encode(const placed_design& design) {
    const chip_layout chip(design.device);
    fuse_writer out(chip.arch);
    for (int block = 0; block < chip.arch.blocks; ++block)
        block_encoder(design, chip, block, out).encode();

    auto fuses = std::move(out).finish();
    // This fuse comes directly after the array, beyond what fuse_writer counts.
    if (chip.arch.has_hold_time_fuse)
        fuses.set(chip.arch.array_fuses, design.hold_time);
    for (const auto& [node_number, cell] : design.cells)
        if (cell.low_power && chip.arch.low_power_fuses > 0)
            fuses.set(chip.low_power_fuse(node_number), true);
    return fuses;
}

} // namespace zolt::test
