#pragma once
// Two workstations posting at the same moment, each on its own connection.

#include "PostingTestSupport.h"

#include <array>
#include <barrier>
#include <functional>
#include <thread>

namespace postingtest {

// Two workstations post at the same moment, each on its own connection.
template <class Base>
class Racing : public Base {
protected:
    std::array<bool, 2> ok{};
    std::array<QString, 2> err;
    std::function<void(TWorkstation&)> Prepare;  // settings of both workstations

    void Race(const std::function<bool(TPosting&, int, QString&)>& post) {
        TWorkstation a(this->db.name()), b(this->db.name());
        std::array<TWorkstation*, 2> stations{&a, &b};
        if (Prepare)
            for (auto* w : stations) Prepare(*w);
        std::barrier start(2);
        std::array<std::thread, 2> threads;
        for (int i = 0; i < 2; ++i)
            threads[i] = std::thread([&, i] {
                TPosting posting = stations[i]->Posting();
                start.arrive_and_wait();
                ok[i] = post(posting, i, err[i]);
            });
        for (auto& t : threads) t.join();
    }
};

}  // namespace postingtest
