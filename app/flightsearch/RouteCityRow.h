#pragma once
// The departure and arrival pair of the route forms with a swap button in
// the middle: a tap on the departure, the arrival or the swap reports 0, 1
// or 2. Stands in for the widgets' city pair until that lands.

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class RouteCityRow : public ui::View {
    ZEL_VIEW(RouteCityRow, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setStartCity(const std::string& name) { startButton_->setTitle(name, ui::ControlStateNormal); }
    void setEndCity(const std::string& name) { endButton_->setTitle(name, ui::ControlStateNormal); }
    std::string startCity() const;
    std::string endCity() const;
    void setAction(std::function<void(long)> action) { action_ = std::move(action); }

    const ui::ButtonPtr& startButton() const { return startButton_; }
    const ui::ButtonPtr& endButton() const { return endButton_; }
    const ui::ButtonPtr& swapButton() const { return swapButton_; }

private:
    ui::ButtonPtr startButton_, endButton_, swapButton_;
    std::function<void(long)> action_;
};
