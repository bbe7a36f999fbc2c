#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pictor {

// Runs a task for the indexes 0 to count - 1 on worker threads while its owner takes the
// finished ones in index order. Workers take the indexes in ascending order and run at most
// `ahead` indexes beyond the one the owner waits for, so what finished tasks hold for the owner
// stays bounded. The owner can stop the pool after any index.
class OrderedPool {
  public:
    using Task = std::function<void(std::size_t index)>;

    // Starts `threads` workers (one when 0) on `task`, which keeps what it makes for index i
    // where the owner finds it after Wait(i). `ahead` is at least 1.
    OrderedPool(std::size_t count, unsigned threads, std::size_t ahead, Task task);
    // Takes no further index and waits for the tasks under way to end.
    ~OrderedPool();

    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Waits up to `timeout` for the task of `index` to end; true when it has, and then rethrows
    // what the task threw. Waiting for `index` tells the pool that the owner is done with every
    // index before it.
    // REQUIRES: indexes waited for do not go back; index < count and not beyond a stop.
    bool Wait(std::size_t index, std::chrono::milliseconds timeout);

    // No index after `last` is taken from now on; those already taken still end.
    void StopAfter(std::size_t last);

  private:
    void Work();
    void StopAfterTaken();

    const std::size_t ahead_;
    const Task task_;
    std::mutex mutex_;
    std::condition_variable canTake_;
    std::condition_variable finished_;
    std::size_t next_ = 0;        // the next index a worker takes
    std::size_t end_;             // no index from here on is taken
    std::size_t waitingFor_ = 0;  // the owner's index: workers stay below it + ahead_
    std::vector<char> done_;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::jthread> workers_;  // last: joined before the state above goes
};

}  // namespace pictor
