#pragma once
// Departure and arrival texts side by side with a swap button between them.
// Taps go to the owner's action with 0 (departure half), 1 (arrival half)
// or 2 (swap); the view changes no text by itself.

#include <functional>
#include <memory>
#include <string>

#include "app/uifoundation/ZelUIView.h"
#include "ns/Object.h"
#include "ui/Button.h"
#include "ui/Label.h"

class StartEndCitySelectView : public ZelUIView {
    ZEL_VIEW(StartEndCitySelectView, ZelUIView)
public:
    using Action = std::function<void(ns::Object& target, long which)>;

    ~StartEndCitySelectView() override;
    void initWithFrame(const cg::Rect& frame) override;

    const std::string& startCity() const { return startCity_; }
    const std::string& endCity() const { return endCity_; }
    // A different text is shown and the view laid out again.
    void setStartCity(const std::string& text);
    void setEndCity(const std::string& text);
    // The target is held weakly; nothing is sent without both.
    void setTarget(std::weak_ptr<ns::Object> target, Action action);
    void clicked(long which);

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;

    const ui::LabelPtr& startCityTitle() const { return startCityTitle_; }
    const ui::LabelPtr& endCityTitle() const { return endCityTitle_; }
    const ui::LabelPtr& startCityLabel() const { return startCityLabel_; }
    const ui::LabelPtr& endCityLabel() const { return endCityLabel_; }
    const ui::ButtonPtr& switchButton() const { return switchButton_; }
    const ui::ViewPtr& startArea() const { return startArea_; }
    const ui::ViewPtr& endArea() const { return endArea_; }
    const ui::ViewPtr& leftLine() const { return leftLine_; }
    const ui::ViewPtr& rightLine() const { return rightLine_; }

private:
    void initSubView();

    std::string startCity_, endCity_;
    ui::LabelPtr startCityTitle_, endCityTitle_, startCityLabel_, endCityLabel_;
    ui::ButtonPtr switchButton_;
    ui::ViewPtr startArea_, endArea_, leftLine_, rightLine_;
    std::weak_ptr<ns::Object> target_;
    Action action_;
};

using StartEndCitySelectViewPtr = std::shared_ptr<StartEndCitySelectView>;
