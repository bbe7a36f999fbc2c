// The processing run on several threads: what anyone sees must still come in list order, and a
// stop must end the run after the current picture whatever the other threads have done.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictor/conversion_run.h"
#include "pictor/conversion_threads.h"
#include "pictor/free_image.h"
#include "pictor/ordered_pool.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

using namespace std::chrono_literals;

// Waits as long as it takes: a test that hangs is a failure CTest reports.
void WaitFor(OrderedPool& pool, std::size_t index) {
    while (!pool.Wait(index, 1s)) {
    }
}

TEST(OrderedPool, TheOwnerTakesEveryIndexInOrderWhateverOrderTheyEndIn) {
    constexpr std::size_t kCount = 8;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<int> finished(kCount, 0);
    std::vector<std::size_t> endOrder;
    // Each even task ends only after the odd one behind it, so the pool ends them out of order.
    auto task = [&](std::size_t i) {
        std::unique_lock lock(mutex);
        if (i % 2 == 0) ended.wait(lock, [&] { return finished[i + 1] != 0; });
        finished[i] = 1;
        endOrder.push_back(i);
        ended.notify_all();
    };
    OrderedPool pool(kCount, 4, kCount, task);
    for (std::size_t i = 0; i < kCount; ++i) {
        WaitFor(pool, i);
        std::lock_guard lock(mutex);
        EXPECT_EQ(finished[i], 1) << i;
    }
    std::lock_guard lock(mutex);
    ASSERT_EQ(endOrder.size(), kCount);
    EXPECT_EQ(endOrder[0] % 2, 1u);
}

TEST(OrderedPool, ATaskErrorReachesTheOwnerAtItsTurn) {
    OrderedPool pool(5, 3, 5, [](std::size_t i) {
        if (i == 2) throw std::runtime_error("picture 2");
    });
    WaitFor(pool, 0);
    WaitFor(pool, 1);
    EXPECT_THROW(WaitFor(pool, 2), std::runtime_error);
}

TEST(OrderedPool, NoIndexAfterTheStopIsBegun) {
    std::vector<std::atomic<int>> begun(10);
    std::mutex mutex;
    std::condition_variable changed;
    int busy = 0;
    bool open = false;
    {
        // Both workers hold a task when the stop comes; the lead would let them take eight more.
        OrderedPool pool(begun.size(), 2, 10, [&](std::size_t i) {
            begun[i] = 1;
            std::unique_lock lock(mutex);
            ++busy;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return busy == 2; });
            pool.StopAfter(1);
            open = true;
        }
        changed.notify_all();
        WaitFor(pool, 0);
        WaitFor(pool, 1);
    }
    for (std::size_t i = 0; i < begun.size(); ++i)
        EXPECT_EQ(begun[i], i <= 1 ? 1 : 0) << i;
}

TEST(OrderedPool, WorkersStayWithinTheirLeadOnTheOwner) {
    std::vector<std::atomic<int>> begun(20);
    {
        OrderedPool pool(begun.size(), 4, 1, [&](std::size_t i) { begun[i] = 1; });
        for (std::size_t i = 0; i <= 5; ++i)
            WaitFor(pool, i);
        for (std::size_t i = 6; i < begun.size(); ++i)
            EXPECT_EQ(begun[i], 0) << i;
    }
}

TEST(ConversionThreads, CoresCappedByTheVariable) {
    const struct {
        unsigned cores;
        const char* cap;
        unsigned expected;
    } cases[] = {
        {2, nullptr, 2}, {0, nullptr, 1}, {8, "3", 3},  {2, "16", 2}, {4, "1", 1},
        {4, "0", 4},     {4, "", 4},      {4, "-2", 4}, {4, "2x", 4}, {4, " 2", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConversionThreads(c.cores, c.cap), c.expected) << c.cores << " " << c.cap;
}

// Every call of the run, as one line a call, in the order they came.
class RecordingHost : public ConversionHost {
  public:
    void Pause() override {}
    void SelectEntry(std::size_t i) override { calls.push_back("select " + std::to_string(i)); }
    void PictureConverted(std::size_t i) override {
        calls.push_back("converted " + std::to_string(i));
        if (stopAt && i == *stopAt) stop = true;
    }
    void PictureSkipped(std::size_t i) override { calls.push_back("skipped " + std::to_string(i)); }
    bool StopRequested() override { return stop; }

    std::vector<std::string> calls;
    std::optional<std::size_t> stopAt;
    bool stop = false;
};

class ParallelConversionTest : public test::PictorTest {
  protected:
    // A list of pictures of every road through the run: JPEG and other sources through the JPEG
    // intermediate, PNG saved directly, a file that is no picture, and two names that clean to
    // one; a large picture first, so the threads behind it end before it.
    std::vector<std::string> MixedList() {
        std::vector<std::string> list;
        auto add = [&](const std::string& name, int format, int width, int height, int bpp) {
            test::DrawPicture(at("src") / name, format, width, height, bpp);
            list.push_back((at("src") / name).string());
        };
        add("big.jpg", kFormatJpeg, 1600, 1200, 24);
        add("A B.png", kFormatPng, 30, 30, 32);
        for (int i = 0; i < 6; ++i)
            add("p" + std::to_string(i) + ".jpg", kFormatJpeg, 200 + 10 * i, 150, 24);
        test::WriteBytes(at("src/broken.jpg"), 300);
        list.push_back(at("src/broken.jpg").string());
        add("ab.png", kFormatPng, 60, 60, 32);
        add("l.bmp", kFormatBmp, 120, 40, 24);
        add("g.gif", kFormatGif, 50, 50, 8);
        return list;
    }

    std::vector<std::string> Run(const std::vector<std::string>& list, unsigned threads,
                                 const std::string& folder, RecordingHost& host) {
        std::filesystem::create_directories(at(folder));
        ConversionJob job{at(folder), {90, 90}, false, threads};
        RunConversion(job, list, host);
        return test::FileNames(at(folder));
    }
};

TEST_F(ParallelConversionTest, ManyThreadsShowAndWriteWhatOneThreadDoes) {
    std::vector<std::string> list = MixedList();
    RecordingHost one, many;
    std::vector<std::string> serial = Run(list, 1, "one", one);
    std::vector<std::string> parallel = Run(list, 4, "many", many);

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < list.size(); ++i) {
        expected.push_back("select " + std::to_string(i));
        expected.push_back((list[i].ends_with("broken.jpg") ? "skipped " : "converted ") +
                           std::to_string(i));
    }
    EXPECT_EQ(one.calls, expected);
    EXPECT_EQ(many.calls, expected);
    EXPECT_EQ(parallel, serial);
    EXPECT_EQ(parallel.size(), list.size() - 2);  // one unreadable, two names that clean to one
    for (const std::string& name : serial)
        EXPECT_EQ(test::ReadBytes(at("many") / name), test::ReadBytes(at("one") / name)) << name;
}

TEST_F(ParallelConversionTest, AStopEndsTheRunAfterTheCurrentPicture) {
    std::vector<std::string> list = MixedList();
    RecordingHost host;
    host.stopAt = 3;
    std::vector<std::string> results = Run(list, 4, "resul", host);
    EXPECT_EQ(results, (std::vector<std::string>{"ab.png", "big.png", "p0.png", "p1.png"}));
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "converted 3");
}

}  // namespace
}  // namespace pictor
