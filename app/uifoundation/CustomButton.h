#pragma once
// A button that carries a second centre point for its owner (the trend
// chart's point marks know where they stand on the other line). The button
// itself never reads it.

#include <memory>

#include "cg/Geometry.h"
#include "ui/Button.h"

class CustomButton : public ui::Button {
    ZEL_VIEW(CustomButton, ui::Button)
public:
    void initWithFrame(const cg::Rect& frame) override;

    cg::Point otherCenter() const { return otherCenter_; }
    void setOtherCenter(cg::Point center) { otherCenter_ = center; }

private:
    cg::Point otherCenter_{0, 0};
};

using CustomButtonPtr = std::shared_ptr<CustomButton>;
