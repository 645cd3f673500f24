#pragma once
// A short series of values in metres as a filled curve, a tappable point on
// each value and a bubble over the chosen point with its value ("%d米").
// Ten metres of the largest value's fifth climb 21.5 points; a series whose
// largest value is below 5.3 is scaled as if it were 5.3.

#include <memory>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class WeatherChartView : public ui::View {
    ZEL_VIEW(WeatherChartView, ui::View)
public:
    using ui::View::initWithFrame;
    static std::shared_ptr<WeatherChartView> createWithFrame(const cg::Rect& frame, const ns::Value& data);
    virtual void initWithFrame(const cg::Rect& frame, const ns::Value& data);
    void drawRect(const cg::Rect& rect) override;
    // The bubble moves to the tapped point and shows its value.
    void showHeight(ui::Button& point);

    // The curve's step: the largest value / 5.3, whole, at least 1.
    float step() const;
    // Where value i stands.
    cg::Point pointAt(std::size_t i) const;

    const ns::Value& pointsArray() const { return pointsArray_; }
    const ui::ImageViewPtr& curveImageView() const { return curveImageView_; }
    const std::shared_ptr<ui::Label>& heightLabel() const { return heightLabel_; }

private:
    void placePoints();

    ns::Value pointsArray_;
    ui::ImageViewPtr curveImageView_;
    std::shared_ptr<ui::Label> heightLabel_;
};
