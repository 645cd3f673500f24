/*
 * Builds two city buttons with a swap button between them and sends a tap on any of them to one
 * stored action as a code. The city names live only as the button titles, so initWithFrame has to
 * run before a name is set or read.
 */
#include "app/flightsearch/RouteCityRow.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(RouteCityRow)

void RouteCityRow::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(5);
    const double w = frame.size.width, h = frame.size.height;
    // The handler holds the row weakly because the row owns the button that keeps it. Taps before
    // setAction do nothing.
    auto make = [this](const cg::Rect& r, long code) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(r);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(20));
        b->setTitleColor(qorinColor::hexColor("#454545"), ui::ControlStateNormal);
        std::weak_ptr<RouteCityRow> weak = self<RouteCityRow>();
        b->addTarget(
            [weak, code](ui::Control&) {
                if (auto s = weak.lock(); s && s->action_) s->action_(code);
            },
            ui::ControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    // For a width of 300 the departure spans 0 to 125, the swap 130 to 170 and the arrival 175 to
    // 300.
    startButton_ = make({0, 0, w / 2 - 25, h}, 0);
    endButton_ = make({w / 2 + 25, 0, w / 2 - 25, h}, 1);
    swapButton_ = make({w / 2 - 20, h / 2 - 20, 40, 40}, 2);
    swapButton_->setImage(ui::Image::imageNamed("search_change_city"), ui::ControlStateNormal);
}

std::string RouteCityRow::startCity() const { return startButton_->titleForState(ui::ControlStateNormal).value_or(""); }
std::string RouteCityRow::endCity() const { return endButton_->titleForState(ui::ControlStateNormal).value_or(""); }
