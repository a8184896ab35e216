#pragma once
// Work over many independent items (the rows of a large result) split into consecutive chunks
// run on several threads at once; the calling thread runs the first chunk itself. Small work
// runs in one chunk on the calling thread.

#include <cstddef>
#include <functional>

namespace tarvik::data {

// The cells of a table's rows a thread takes at least: below twice this a result is converted
// (or freed) on the calling thread alone.
constexpr std::size_t kCellsPerChunk = 200000;

// The chunks RunInChunks would make of `count` items of which each chunk takes at least
// `leastPerChunk`: at least 1 (also for no items), at most the machine's threads (up to 8).
std::size_t ChunkCountFor(std::size_t count, std::size_t leastPerChunk);

// Calls work(chunk, begin, end) for consecutive ranges covering [0, count), each chunk on
// its own thread, and returns when all are done. An exception thrown by a chunk is rethrown
// here (the first chunk's in order), after every chunk has ended.
void RunInChunks(std::size_t count, std::size_t leastPerChunk,
                 const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work);

} // namespace tarvik::data
