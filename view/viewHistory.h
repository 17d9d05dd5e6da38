#pragma once

#include <cstddef>
#include <deque>
#include <optional>

// The views rendered, oldest first, with the place of the one shown, as a web browser
// keeps its pages: a new view after going back drops the views ahead of it. An entry is
// whatever the window keeps of a view (its boxes' texts, exactly as they were).
template <class TEntry> class THistory {
  public:
    static constexpr std::size_t Capacity = 1000;

    // Adds View after the current entry, unless it equals that entry; the oldest entry
    // goes when the list is full.
    void Record(const TEntry& View) {
        if (!FEntries.empty()) {
            if (FEntries[FPosition] == View) return;
            FEntries.resize(FPosition + 1);
        }
        FEntries.push_back(View);
        if (FEntries.size() > Capacity) FEntries.pop_front();
        FPosition = FEntries.size() - 1;
    }

    // The entry before or after the current one, which becomes current; none at the ends.
    std::optional<TEntry> Back() {
        if (FPosition == 0) return std::nullopt;
        return FEntries[--FPosition];
    }
    std::optional<TEntry> Forward() {
        if (FPosition + 1 >= FEntries.size()) return std::nullopt;
        return FEntries[++FPosition];
    }

    std::size_t Count() const { return FEntries.size(); }
    // Index of the current entry (0 when empty).
    std::size_t Position() const { return FPosition; }
    const TEntry& Entry(std::size_t Index) const { return FEntries.at(Index); }

  private:
    std::deque<TEntry> FEntries;
    std::size_t FPosition = 0;
};
