#include "pictor/conversion_run.h"

#include <chrono>
#include <optional>

#include "pictor/delete_files.h"
#include "pictor/ordered_pool.h"

namespace pictor {

namespace {

// How often the window gets its events while a picture is still converting.
constexpr std::chrono::milliseconds kWaitSlice{10};
// How many pictures each thread may convert ahead of the one whose turn it is; results waiting
// their turn are held in memory.
constexpr std::size_t kAheadPerThread = 4;

// A failed write leaves no file behind.
bool SaveResult(const ConversionJob& job, const ConvertedPicture& picture) {
    std::filesystem::path destination =
        job.resultsFolder / ((job.secondImage ? "P_" : "") + picture.name);
    if (WriteMemory(picture.png.get(), destination)) return true;
    std::error_code ignored;
    std::filesystem::remove(destination, ignored);
    return false;
}

// Waits for the pool to finish picture `index`, letting the window handle its events meanwhile;
// a stop asked for meanwhile keeps the pool from beginning any later picture.
void AwaitPicture(OrderedPool& pool, std::size_t index, ConversionHost& host) {
    while (!pool.Wait(index, kWaitSlice)) {
        host.Pause();
        if (host.StopRequested()) pool.StopAfter(index);
    }
}

}  // namespace

std::size_t RunConversion(const ConversionJob& job, const std::vector<std::string>& entries,
                          ConversionHost& host) {
    if (!entries.empty()) DeleteFiles(job.resultsFolder);
    std::vector<std::optional<ConvertedPicture>> results(entries.size());
    // Declared after `results`, which its workers fill: it stops and joins them first.
    OrderedPool pool(entries.size(), job.threads, kAheadPerThread * job.threads,
                     [&](std::size_t i) { results[i] = ConvertPicture(job, entries[i]); });
    std::size_t converted = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        host.Pause();
        host.SelectEntry(i);
        AwaitPicture(pool, i, host);
        std::optional<ConvertedPicture> picture = std::move(results[i]);
        results[i].reset();
        if (picture && SaveResult(job, *picture)) {
            ++converted;
            host.PictureConverted(i);
        } else {
            host.PictureSkipped(i);
        }
        host.Pause();
        if (host.StopRequested()) break;
    }
    return converted;
}

}  // namespace pictor
