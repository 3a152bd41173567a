// The nodes that wait to be evaluated, and the order in which they are.
//
// Time goes by in passes. A change reaches a pin only in the pass after the one that computed it, which is what lets
// all registers of one clock take their old inputs. Within a pass the controls go before the data, or after it on
// devices that say so, and within a queue the node that came last goes first.
#pragma once

#include "simulator/network/network.hpp"

#include <cassert>
#include <utility>
#include <vector>

namespace zolt::simulator {

class event_queues {
public:
    event_queues(std::size_t node_count, bool data_first)
        : stacks_{stack(node_count), stack(node_count), stack(node_count)},
          first_(&of(data_first ? queue::data : queue::controls)),
          second_(&of(data_first ? queue::controls : queue::data)) {}
    event_queues(const event_queues&) = delete;
    event_queues& operator=(const event_queues&) = delete;

    /// A node that is already waiting keeps its place.
    void schedule(node& target) {
        if (!std::exchange(target.queued, true))
            of(target.waits_in).push(&target);
    }

    /// The next node of this pass, or null when it is over.
    node* next() {
        auto& waiting = first_->empty() ? *second_ : *first_;
        if (waiting.empty())
            return nullptr;
        node* taken = waiting.pop();
        if (taken->kind != node_kind::pin) // a pin's flag tells whether it waits for the pass after this one
            taken->queued = false;
        return taken;
    }

    /// Begins the next pass, and tells whether it has work.
    bool next_pass() {
        assert(first_->empty() && second_->empty());
        std::swap(of(queue::data), of(queue::next_pass));
        for (node* pin : of(queue::data).contents())
            pin->queued = false;
        return !of(queue::data).empty();
    }

    void clear() {
        for (auto& waiting : stacks_)
            while (!waiting.empty())
                waiting.pop()->queued = false;
    }

private:
    /// No node is in it twice, so it never has to grow.
    class stack {
    public:
        explicit stack(std::size_t capacity) : nodes_(capacity) {}

        bool empty() const { return size_ == 0; }
        void push(node* waiting) { nodes_[size_++] = waiting; }
        node* pop() { return nodes_[--size_]; }
        std::span<node* const> contents() const { return {nodes_.data(), size_}; }

    private:
        std::vector<node*> nodes_;
        std::size_t size_ = 0;
    };

    stack& of(queue which) { return stacks_[static_cast<std::size_t>(which)]; }

    std::array<stack, 3> stacks_;
    stack* first_;
    stack* second_;
};

} // namespace zolt::simulator
