#include "dbaccess/background_commit.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "dbaccess/connection.h"

namespace dbaccess::workspace {
namespace {

class Registry {
  public:
    ~Registry() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void add(const std::shared_ptr<Connection>& conn) {
        std::lock_guard lock(mutex_);
        conns_.push_back(conn);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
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
    std::thread thread_;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void add(const std::shared_ptr<Connection>& conn) {
    registry().add(conn);
}
void remove(const Connection* conn) noexcept {
    registry().remove(conn);
}
void batchOpened() noexcept {
    registry().batchOpened();
}
int count() {
    return static_cast<int>(registry().all().size());
}
std::vector<std::shared_ptr<Connection>> all() {
    return registry().all();
}

}  // namespace dbaccess::workspace
