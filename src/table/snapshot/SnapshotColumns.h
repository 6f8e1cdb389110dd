#pragma once
// The 56 integers of the snapshot text, each listed once: its key (also its JSON key), its position in
// the older short form, its value when a text lacks it, and where it lives in a snapshot. Writing,
// both text forms and the JSON form all go through this one table, whose order is the text's.

#include "table/snapshot/TarneebTableSnapshot.h"

#include <array>
#include <string_view>

namespace Velkaro::OstrelTable
{

struct SnapshotColumn
{
    static constexpr int NotInShortForm = -1;

    std::string_view key;
    int shortPosition;
    int missing; // the value when the text ends before this column
    int (*get)(const TarneebTableSnapshot& snapshot);
    // Stores the value as the text says; nothing is range-checked here.
    void (*set)(TarneebTableSnapshot& snapshot, int value);
};

inline constexpr std::size_t SnapshotColumnCount = 56;
// The full form has at least this many values; a text with fewer is of the short form.
inline constexpr std::size_t FullFormMinimum = 36;
inline constexpr std::size_t ShortFormMinimum = 32;

using SnapshotColumnValues = std::array<int, SnapshotColumnCount>;

const std::array<SnapshotColumn, SnapshotColumnCount>& SnapshotColumns();

// Every column of a snapshot, and back. Faster than calling each column's get or set in turn.
SnapshotColumnValues ColumnValuesOf(const TarneebTableSnapshot& snapshot);
void SetColumnValues(TarneebTableSnapshot& snapshot, const SnapshotColumnValues& values);

} // namespace Velkaro::OstrelTable
