#pragma once
// NSIndexPath as the table and collection views use it: a section and a row
// (an item for collection views). A plain value, ordered section first.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace ui {

struct IndexPath {
    long section = 0;
    long row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(long sectionIndex, long rowIndex) : section(sectionIndex), row(rowIndex) {}

    // indexPathForRow:inSection: and indexPathForItem:inSection:.
    static constexpr IndexPath indexPathForRowInSection(long row, long section) { return {section, row}; }
    static constexpr IndexPath indexPathForItemInSection(long item, long section) { return {section, item}; }

    constexpr long item() const { return row; }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;

    // "{section, row}", for logs and test messages.
    std::string description() const {
        std::string s = "{";
        s += std::to_string(section);
        s += ", ";
        s += std::to_string(row);
        s += '}';
        return s;
    }
};

}  // namespace ui

template <>
struct std::hash<ui::IndexPath> {
    std::size_t operator()(const ui::IndexPath& p) const noexcept {
        return std::hash<long>()(p.section) * 1000003u ^ std::hash<long>()(p.row);
    }
};
