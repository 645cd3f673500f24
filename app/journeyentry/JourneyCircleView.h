#pragma once
// A ring chart of a mileage percentile: a dashed track, a solid arc growing
// clockwise from twelve o'clock, the number in the middle with "飞行里程超过"
// above and "的用户" below. A caller's view (an aeroplane on a circle) turns
// with the arc. The rate is drawn within 0..1, whatever the server sent; the
// number shows the rate as given. Sizes are the 375-point design. Main thread.

#include <memory>

#include "ca/ShapeLayer.h"
#include "ui/Label.h"
#include "ui/View.h"

class JourneyCircleView : public ui::View {
    ZEL_VIEW(JourneyCircleView, ui::View)
public:
    static constexpr const char* kStrokeKey = "strokeEndAnimation";
    static constexpr const char* kRotationKey = "rotationAnimation";

    static std::shared_ptr<JourneyCircleView> createWithFrame(const cg::Rect& frame, const ui::Color& circleColor,
                                                              const ui::Color& circleColorNoneAlpha);
    virtual void initWithFrame(const cg::Rect& frame, const ui::Color& circleColor,
                               const ui::Color& circleColorNoneAlpha);

    // rate: a fraction (0.853 for 85.3 %).
    void rotateViewAnimated(const ui::ViewPtr& view, double rate, bool animation);
    void setRate(double rate, bool animation);
    void rotateViewAnimatedWithDuration(const ui::ViewPtr& view, double duration, double angle);

    const ui::Color& circleColor() const { return circleColor_; }
    const ui::ViewPtr& circleBgView() const { return circleBgView_; }
    const std::shared_ptr<ca::ShapeLayer>& trackLayer() const { return trackLayer_; }
    const std::shared_ptr<ca::ShapeLayer>& progressLayer() const { return progressLayer_; }
    const ui::LabelPtr& rateLabel() const { return rateLabel_; }
    const ui::LabelPtr& rateEndLabel() const { return rateEndLabel_; }

private:
    ui::Color circleColor_;
    ui::ViewPtr circleBgView_;
    std::shared_ptr<ca::ShapeLayer> trackLayer_, progressLayer_;
    ui::LabelPtr rateLabel_, rateEndLabel_;
};

using JourneyCircleViewPtr = std::shared_ptr<JourneyCircleView>;
