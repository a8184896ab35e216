#include "platform/data/ParallelChunks.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace tarvik::data {

std::size_t ChunkCountFor(std::size_t count, std::size_t leastPerChunk) {
    // Asked once: the C library reads the system's processor files at every call, which a
    // data set of two rows, emptied and filled at every move of a grid, would pay each time.
    static const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    return std::clamp<std::size_t>(count / std::max<std::size_t>(leastPerChunk, 1), 1, threads);
}

void RunInChunks(std::size_t count, std::size_t leastPerChunk,
                 const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work) {
    const std::size_t chunks = ChunkCountFor(count, leastPerChunk);
    if (chunks == 1) {
        work(0, 0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(chunks);
    const auto run = [&](std::size_t chunk) {
        try {
            work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
        } catch (...) {
            failures[chunk] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    try {
        for (std::size_t chunk = 1; chunk < chunks; ++chunk) threads.emplace_back(run, chunk);
    } catch (...) {
        // No thread to be had: the chunks not started run here.
        for (std::size_t chunk = threads.size() + 1; chunk < chunks; ++chunk) run(chunk);
    }
    run(0);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

} // namespace tarvik::data
