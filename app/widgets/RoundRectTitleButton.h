#pragma once
// The program's standard action button (confirm, search, submit, log in):
// filled green with a white title, or plain white with a green title and
// border. Corner radius 5; title in the system font of 17 on the 320-point
// design's font rule.

#include <memory>

#include "cg/Geometry.h"
#include "ui/Button.h"
#include "ui/Color.h"

class RoundRectTitleButton : public ui::Button {
    ZEL_VIEW(RoundRectTitleButton, ui::Button)
public:
    template <class Self_ = RoundRectTitleButton>
    static std::shared_ptr<Self_> createPlainWithFrame(const cg::Rect& frame) {
        auto b = std::make_shared<Self_>();
        b->initPlainWithFrame(frame);
        return b;
    }

    // The filled style.
    void initWithFrame(const cg::Rect& frame) override;
    // The plain style.
    virtual void initPlainWithFrame(const cg::Rect& frame);

    bool isPlain() const { return isPlain_; }
    void setBgColor(const ui::Color& color);
    // The normal state's title colour.
    void setTextColor(const ui::Color& color);
    // Plain buttons keep their green title and border in both states; filled
    // ones turn their title grey while disabled. The background never changes.
    void setEnabled(bool enabled) override;

    // The frame of a full-width action button at top, on the 375-point design
    // scaled by W / 375: (20, top, W - 40, 35) on a 375-point screen.
    static cg::Rect defaultRectAtTop(double top);

private:
    void styleCommon();

    bool isPlain_ = false;
};

using RoundRectTitleButtonPtr = std::shared_ptr<RoundRectTitleButton>;
