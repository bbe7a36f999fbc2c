/*
 * Workers take indexes under one mutex, run the task outside it, and record each index's
 * completion and any exception. Wait moves the owner's index forward, which widens the range
 * workers may take from, and then blocks on the finished condition. Stopping lowers end_, so
 * workers whose next index is at or past it return.
 */
#include "pictor/ordered_pool.h"

#include <algorithm>

namespace pictor {

OrderedPool::OrderedPool(std::size_t count, unsigned threads, std::size_t ahead, Task task)
    : ahead_(std::max<std::size_t>(ahead, 1)),
      task_(std::move(task)),
      end_(count),
      done_(count, 0),
      errors_(count) {
    // A count of zero still starts one worker.
    threads = std::max(threads, 1u);
    workers_.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // The workers started must not wait for indexes that nobody will take.
        StopAfterTaken();
        workers_.clear();
        throw;
    }
}

OrderedPool::~OrderedPool() {
    StopAfterTaken();
    workers_.clear();
}

void OrderedPool::StopAfterTaken() {
    {
        std::lock_guard lock(mutex_);
        // Setting end_ to next_ admits no new index; tasks under way finish before the jthreads
        // join.
        end_ = next_;
    }
    canTake_.notify_all();
}

void OrderedPool::Work() {
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            // With ahead_ 2 and waitingFor_ 5, indexes 5 and 6 may be taken; 7 waits until the
            // owner waits for 6.
            canTake_.wait(lock, [this] { return next_ >= end_ || next_ < waitingFor_ + ahead_; });
            if (next_ >= end_) return;
            index = next_++;
        }
        std::exception_ptr error;
        try {
            task_(index);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            done_[index] = 1;
            errors_[index] = error;
        }
        finished_.notify_all();
    }
}

bool OrderedPool::Wait(std::size_t index, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (waitingFor_ != index) {
        waitingFor_ = index;
        canTake_.notify_all();
    }
    if (!finished_.wait_for(lock, timeout, [&] { return done_[index] != 0; })) return false;
    // The exception stays stored, so waiting again for the same index rethrows it again.
    if (errors_[index]) std::rethrow_exception(errors_[index]);
    return true;
}

void OrderedPool::StopAfter(std::size_t last) {
    {
        std::lock_guard lock(mutex_);
        // min keeps an earlier, lower stop in force.
        end_ = std::min(end_, last + 1);
    }
    canTake_.notify_all();
}

}  // namespace pictor
