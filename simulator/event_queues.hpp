// The nodes that wait to be evaluated, and the order in which they are.
//
// Time goes by in passes. A change reaches a pin only in the pass after the one that computed it, which is what lets
// all registers of one clock take their old inputs. Within a pass the controls go before the data, or after it on
// devices that say so, and within a queue the node that came last goes first.
#pragma once

#include "simulator/network.hpp"

#include <cassert>
#include <vector>

namespace zolt::simulator {

class event_queues {
public:
    explicit event_queues(bool data_first) : data_first_(data_first) {}

    /// A node that is already waiting keeps its place.
    void schedule(node& target) {
        if (target.queued)
            return;
        target.queued = true;
        (target.kind == node_kind::pin ? next_pass_ : is_control(target.kind) ? controls_ : data_).push_back(&target);
    }

    /// The next node of this pass, or null when it is over.
    node* next() {
        auto& queue = data_.empty() || (!data_first_ && !controls_.empty()) ? controls_ : data_;
        if (queue.empty())
            return nullptr;
        node* taken = queue.back();
        queue.pop_back();
        if (taken->kind != node_kind::pin) // a pin's flag tells whether it waits for the pass after this one
            taken->queued = false;
        return taken;
    }

    /// Begins the next pass, and tells whether it has work.
    bool next_pass() {
        assert(data_.empty() && controls_.empty());
        data_.swap(next_pass_);
        for (node* pin : data_)
            pin->queued = false;
        return !data_.empty();
    }

    void clear() {
        for (auto* queue : {&controls_, &data_, &next_pass_}) {
            for (node* waiting : *queue)
                waiting->queued = false;
            queue->clear();
        }
    }

private:
    bool data_first_;
    std::vector<node*> controls_;
    std::vector<node*> data_;
    std::vector<node*> next_pass_;
};

} // namespace zolt::simulator
