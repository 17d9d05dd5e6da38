#include "ui/main/viewHistory.h"

void TViewHistory::Record(const TViewTexts& View) {
    if (!FEntries.empty()) {
        if (FEntries[FPosition] == View) return;
        FEntries.resize(FPosition + 1);
    }
    FEntries.push_back(View);
    if (FEntries.size() > Capacity) FEntries.pop_front();
    FPosition = FEntries.size() - 1;
}

std::optional<TViewTexts> TViewHistory::Back() {
    if (FPosition == 0) return std::nullopt;
    return FEntries[--FPosition];
}

std::optional<TViewTexts> TViewHistory::Forward() {
    if (FPosition + 1 >= FEntries.size()) return std::nullopt;
    return FEntries[++FPosition];
}
