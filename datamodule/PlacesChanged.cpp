#include "datamodule/PlacesChanged.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TListeners {
    std::vector<std::pair<int, std::function<void()>>> Follows;
    int Last = 0;
};

TListeners& Listeners() {
    static TListeners listeners;
    return listeners;
}

} // namespace

int ListenToPlaces(std::function<void()> AFollow) {
    TListeners& l = Listeners();
    l.Follows.emplace_back(++l.Last, std::move(AFollow));
    return l.Last;
}

void StopListeningToPlaces(int AId) {
    std::erase_if(Listeners().Follows, [AId](const auto& f) { return f.first == AId; });
}

void PlacesChanged() {
    // A window told may close and stop listening meanwhile: the others are told from a copy,
    // and only while they still listen.
    const auto follows = Listeners().Follows;
    for (const auto& [id, follow] : follows) {
        const auto& now = Listeners().Follows;
        if (std::any_of(now.begin(), now.end(), [id](const auto& f) { return f.first == id; })) follow();
    }
}
