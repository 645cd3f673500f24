#pragma once
// A trend chart of one day by hour: the hour labels "0:00" to "24:00" and the
// series scroll sideways under a fixed legend (two-series charts only). Kind
// 100 draws actual against planned counts, 101 temperatures in "℃", 102
// visibility in "m".

#include <cstdint>
#include <memory>
#include <optional>

#include "app/airport/DrawLineView.h"
#include "app/airport/DrawTwoLineView.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class LineChartView : public ui::View {
    ZEL_VIEW(LineChartView, ui::View)
public:
    using ui::View::initWithFrame;
    static constexpr std::int32_t kTwoSeries = 100;
    static constexpr std::int32_t kTemperature = 101;
    static constexpr std::int32_t kVisibility = 102;

    // The distance between two hours: 60 points, wider on wider screens.
    static double step();

    static std::shared_ptr<LineChartView> createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                          const std::optional<ns::Value>& reserve,
                                                          std::int32_t chatType);
    virtual void initWithFrame(const cg::Rect& frame, const ns::Value& points, const std::optional<ns::Value>& reserve,
                               std::int32_t chatType);
    // New lists for the drawing view; scrolls the newest hours towards the middle.
    void resetPointArray(const ns::Value& points, const std::optional<ns::Value>& reserve);
    // YES names departures in the legend, NO arrivals.
    void setAirportType(bool departures);

    std::int32_t type() const { return type_; }
    const ns::Value& pointArray() const { return pointArray_; }
    const std::optional<ns::Value>& reserveArray() const { return reserveArray_; }
    bool aiportType() const { return aiportType_; }
    const ui::Color& bottomLabelColor() const { return bottomLabelColor_; }
    const std::shared_ptr<ui::ScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<DrawLineView>& drawLineView() const { return drawLineView_; }
    const std::shared_ptr<DrawTwoLineView>& drawTwoLineView() const { return drawTwoLineView_; }
    const ui::ImageViewPtr& blueLine() const { return blueLine_; }
    const std::shared_ptr<ui::Label>& blueLabel() const { return blueLabel_; }
    const ui::ImageViewPtr& greenLine() const { return greenLine_; }
    const std::shared_ptr<ui::Label>& greenLabel() const { return greenLabel_; }

private:
    std::int32_t type_ = kTemperature;
    ns::Value pointArray_;
    std::optional<ns::Value> reserveArray_;
    bool aiportType_ = false;
    ui::Color bottomLabelColor_;
    std::shared_ptr<ui::ScrollView> contentView_;
    std::shared_ptr<DrawLineView> drawLineView_;
    std::shared_ptr<DrawTwoLineView> drawTwoLineView_;
    ui::ImageViewPtr blueLine_, greenLine_;
    std::shared_ptr<ui::Label> blueLabel_, greenLabel_;
};
