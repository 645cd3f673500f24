#pragma once
// UIPanGestureRecognizer: begins once the touches move 10 points, changes
// with every move, ends when they lift. Translation is from where the
// touches came down (or from where setTranslation put it); velocity is in
// points per second over the latest moves.

#include "ui/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(PanGestureRecognizer, GestureRecognizer)
public:
    static constexpr double kHysteresis = 10;

    cg::Point translationInView(const View* view) const;
    void setTranslation(cg::Point translation, const View* view);
    cg::Point velocityInView(const View* view) const;
    std::size_t minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n ? n : 1; }
    std::size_t maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n ? n : 1; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void reset() override;

private:
    std::size_t minTouches_ = 1, maxTouches_ = static_cast<std::size_t>(-1);
    cg::Point origin_, last_;
    cg::Vector velocity_{0, 0};
    double lastTime_ = 0;
};

}  // namespace ui
