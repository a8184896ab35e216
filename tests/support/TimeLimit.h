#pragma once
// A time limit for work that must end: a loop that never ends would otherwise hold the whole
// suite until CTest gives up. Past the limit the test program stops at once with a message.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tarvik::test {

class TimeLimit {
public:
    TimeLimit(std::chrono::seconds limit, const char* what)
        : m_watch([this, limit, what] {
              std::unique_lock lock(m_mutex);
              if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
                  std::fprintf(stderr, "time limit of %lld s exceeded: %s\n", static_cast<long long>(limit.count()), what);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~TimeLimit() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace tarvik::test
