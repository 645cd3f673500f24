#pragma once
// UITapGestureRecognizer: numberOfTapsRequired taps of numberOfTouchesRequired
// fingers, each within 10 points of where it came down and the next one
// down within 0.35 s of the last lift; recognised on the last lift.

#include <cstdint>

#include "ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(TapGestureRecognizer, GestureRecognizer)
public:
    static constexpr double kMaximumInterval = 0.35;
    static constexpr double kAllowableMovement = 10;

    unsigned numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(unsigned n) { taps_ = n ? n : 1; }
    unsigned numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(unsigned n) { fingers_ = n ? n : 1; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    void reset() override;

private:
    unsigned taps_ = 1, fingers_ = 1;
    unsigned done_ = 0, lifted_ = 0, down_ = 0;
    std::uint64_t generation_ = 0;
    cg::Point start_;
};

}  // namespace ui
