#pragma once
// A pill with a title on each half and a sliding knob that covers the chosen
// half and shows its title. A tap on the other half or a completed drag of
// the knob moves it over; every change sends value-changed. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

class ZelSwitch : public ui::Control {
    ZEL_VIEW(ZelSwitch, ui::Control)
public:
    void initWithFrame(const cg::Rect& frame) override;

    std::int64_t selectedIndex() const { return selectedIndex_; }
    // Moves the knob at once and sends value-changed; the same index does nothing.
    void setSelectedIndex(std::int64_t index);
    void setSelectedIndexWithAnimation(bool animated);

    const std::string& leftTitle() const { return leftTitle_; }
    void setLeftTitle(const std::string& title);
    const std::string& rightTitle() const { return rightTitle_; }
    void setRightTitle(const std::string& title);
    const ui::Color& offTitleColor() const { return offTitleColor_; }
    void setOffTitleColor(const ui::Color& color);
    const ui::Color& onTitleColor() const { return onTitleColor_; }
    void setOnTitleColor(const ui::Color& color);
    const ui::Color& switchColor() const { return switchColor_; }
    void setSwitchColor(const ui::Color& color);
    const ui::FontPtr& titleFont() const { return titleFont_; }
    void setTitleFont(ui::FontPtr font);
    // Only 0 (rounded) has a look.
    std::int64_t swithType() const { return swithType_; }
    void setSwithType(std::int64_t type);

    const std::shared_ptr<ui::Label>& switchTapView() const { return switchTapView_; }
    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }

    void handleTap(ui::TapGestureRecognizer& tap);
    void handlePan(ui::PanGestureRecognizer& pan);

private:
    const std::string& selectedTitle() const { return selectedIndex_ == 1 ? rightTitle_ : leftTitle_; }

    std::shared_ptr<ui::Label> switchTapView_, leftLabel_, rightLabel_;
    std::int64_t selectedIndex_ = 0;
    ui::Color onTitleColor_ = ui::Color::whiteColor();
    ui::Color offTitleColor_ = ui::Color::blackColor();
    std::string leftTitle_, rightTitle_;
    ui::Color switchColor_ = ui::Color::clearColor();
    std::int64_t swithType_ = 0;
    ui::FontPtr titleFont_;
};

using ZelSwitchPtr = std::shared_ptr<ZelSwitch>;
