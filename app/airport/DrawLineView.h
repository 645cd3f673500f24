#pragma once
// One hourly series of a trend chart (kinds 101 temperature, 102 visibility):
// the filled area under the line, a tappable dot on every point and its value
// above it. Point i stands at x = step * (i + 1); the largest value reaches
// 20 points below the top, the lower bound (0 or the smallest value) the
// bottom edge. Dots and labels are found again by tag and only moved.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/airport/DrawSeriesView.h"
#include "ns/Value.h"
#include "ui/Button.h"

class DrawLineView : public DrawSeriesView {
    ZEL_VIEW(DrawLineView, DrawSeriesView)
public:
    static constexpr long kDotTag = 1000;
    static constexpr long kValueTag = 10000;

    static std::shared_ptr<DrawLineView> createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                         const std::optional<ns::Value>& reserve,
                                                         std::int32_t chatType);
    // The tapped dot's hour becomes the selected one.
    void showHeight(ui::Button& dot);

    void drawRect(const cg::Rect& rect) override;

    // Height of a value above the bottom edge at the current scale.
    double heightOf(const ns::Value& value) const;

private:
    void placeDots();
};
