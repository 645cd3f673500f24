#pragma once
// The two hourly series of a flow chart (kind 100): actual counts in light
// green, planned counts in green over them, and for every hour a dot on each
// line, both values and the words "计划" and "实际" above the higher dot.
// Both series share one scale that leaves 17 points at the bottom and 21 at
// the top. A planned list shorter than the actual one (or none) counts its
// missing hours as 0.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/airport/DrawSeriesView.h"
#include "ns/Value.h"
#include "ui/Button.h"

class DrawTwoLineView : public DrawSeriesView {
    ZEL_VIEW(DrawTwoLineView, DrawSeriesView)
public:
    // The colours the two series are drawn in (the legend names them).
    static constexpr const char* kActualColour = "#95daa6";
    static constexpr const char* kPlannedColour = "#60a831";
    static constexpr long kActualDotTag = 1000;
    static constexpr long kPlannedDotTag = 2000;
    static constexpr long kActualValueTag = 10000;
    static constexpr long kPlannedValueTag = 20000;
    static constexpr long kActualWordTag = 30000;
    static constexpr long kPlannedWordTag = 40000;

    static std::shared_ptr<DrawTwoLineView> createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                            const std::optional<ns::Value>& reserve,
                                                            std::int32_t chatType);
    // Both dots of the tapped dot's hour become the selected ones.
    void showHeight(ui::Button& dot);

    void drawRect(const cg::Rect& rect) override;

    // The planned value of hour i: 0 where the list has none.
    ns::Value plannedValue(std::size_t i) const;
    double heightOf(const ns::Value& value) const;

private:
    void placeDots();
};
