#include "dbaccess/background_commit.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "dbaccess/connection.h"

namespace dbaccess::workspace {
namespace {

std::thread* abandonedThread = nullptr;

class Registry {
  public:
    static Registry& instance() {
        static Registry r;
        return r;
    }

    ~Registry() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_ && thread_->joinable()) thread_->join();
    }

    void add(const std::shared_ptr<Connection>& conn) {
        std::lock_guard lock(mutex_);
        conns_.push_back(conn);
        if (!thread_) thread_ = std::make_unique<std::thread>([this] { loop(); });
    }

    void remove(const Connection* conn) noexcept {
        std::lock_guard lock(mutex_);
        std::erase_if(conns_, [&](const std::weak_ptr<Connection>& w) {
            auto p = w.lock();
            return !p || p.get() == conn;
        });
    }

    void batchOpened() noexcept {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

    std::vector<std::shared_ptr<Connection>> all() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<Connection>> out;
        for (auto& w : conns_) {
            if (auto p = w.lock(); p && p->isOpen()) out.push_back(std::move(p));
        }
        return out;
    }

  private:
    Registry() {
        // A forked child has no committer thread and must not wait for one at exit; it starts
        // its own if it opens a database. The parent's connections are not the child's to use.
        // The lock is held across the fork so that the child's copy is in a known state.
        pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                       [] {
                           Registry& r = instance();
                           // Not joinable here; kept reachable rather than destroyed.
                           abandonedThread = r.thread_.release();
                           r.conns_.clear();
                           r.pending_ = false;
                           // The parent's thread was a waiter; the child's copy must not be.
                           new (&r.wake_) std::condition_variable();
                           r.mutex_.unlock();
                       });
    }

    // Polls a few times per commit interval while any batch may be open, sleeps otherwise.
    void loop() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!pending_) wake_.wait(lock, [&] { return stop_ || pending_; });
            if (stop_) break;
            pending_ = false;
            lock.unlock();
            bool open = false;
            for (auto& conn : all()) {
                conn->commitIfDue();
                open = open || conn->batchOpen();
            }
            lock.lock();
            pending_ = pending_ || open;
            if (pending_)
                wake_.wait_for(lock, std::chrono::milliseconds(25), [&] { return stop_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::weak_ptr<Connection>> conns_;
    bool pending_ = false;
    bool stop_ = false;
    std::unique_ptr<std::thread> thread_;
};

}  // namespace

void add(const std::shared_ptr<Connection>& conn) {
    Registry::instance().add(conn);
}
void remove(const Connection* conn) noexcept {
    Registry::instance().remove(conn);
}
void batchOpened() noexcept {
    Registry::instance().batchOpened();
}
int count() {
    return static_cast<int>(Registry::instance().all().size());
}
std::vector<std::shared_ptr<Connection>> all() {
    return Registry::instance().all();
}

}  // namespace dbaccess::workspace
