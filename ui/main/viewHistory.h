#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <optional>

// The four view texts (Edit1..Edit4) of one rendered view, exactly as the boxes held them.
struct TViewTexts {
    QString XMin;
    QString XMax;
    QString YMin;
    QString YMax;
    bool operator==(const TViewTexts&) const = default;
};

// The views rendered, oldest first, with the place of the one shown, as a web browser
// keeps its pages: a new view after going back drops the views ahead of it.
class TViewHistory {
  public:
    static constexpr std::size_t Capacity = 1000;

    // Adds View after the current entry, unless it equals that entry; the oldest entry
    // goes when the list is full.
    void Record(const TViewTexts& View);
    // The entry before or after the current one, which becomes current; none at the ends.
    std::optional<TViewTexts> Back();
    std::optional<TViewTexts> Forward();

    std::size_t Count() const { return FEntries.size(); }
    // Index of the current entry (0 when empty).
    std::size_t Position() const { return FPosition; }
    const TViewTexts& Entry(std::size_t Index) const { return FEntries.at(Index); }

  private:
    std::deque<TViewTexts> FEntries;
    std::size_t FPosition = 0;
};
