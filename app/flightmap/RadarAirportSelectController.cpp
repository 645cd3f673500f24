/*
 * Lets the user choose a departure and an arrival airport and hands the pair to a delegate. Both
 * rows are built by one helper, and tapping either opens the same city picker. A single flag,
 * startSelect_, remembers which row asked, so it must be set before the picker can answer through
 * getCity. The confirm button passes the cities on and leaves the screen only when both are
 * chosen.
 */
#include "app/flightmap/RadarAirportSelectController.h"

#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/City.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/SelectCityViewController.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(RadarAirportSelectController)

void RadarAirportSelectController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto self = std::static_pointer_cast<RadarAirportSelectController>(shared_from_this());
    navigationItem()->setTitle("机场选择");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("确定", zelAction(self, &RadarAirportSelectController::rightButton)));
    // Added before the rows so that it lies behind them.
    auto bg = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_controller_bg"));
    bg->setFrame(ZelExtend::clientRect(*this));
    view()->addSubview(bg);
    addRow(53, 73, 67.5, 97, 51, "出发机场", &RadarAirportSelectController::startClick, startlabel_, startlimit_);
    addRow(123, 144, 138, 169, 123, "到达机场", &RadarAirportSelectController::endClick, endlabel_, endlimit_);
}

// Builds one row from its own vertical positions. The label and limit arguments are references to
// the controller's members, so what is created here is what getCity later rewrites and hides.
void RadarAirportSelectController::addRow(double captionY, double limitY, double arrowY, double lineY, double buttonY,
                                          const char* caption, void (RadarAirportSelectController::*action)(),
                                          ui::LabelPtr& label, ui::LabelPtr& limit) {
    // The client rectangle is already in the view's coordinates, so its top is added after
    // AdaptiveRectMake has done its work and is not passed through it.
    const double top = ZelExtend::clientRect(*this).origin.y;
    label = ui::Label::createWithFrame(AdaptiveRectMake(36, captionY, 200, 30));
    label->setText(caption);
    label->setTextColor(qorinColor::hexColor("14d0fe"));
    label->setFont(ui::Font::systemFontOfSize(17.5));
    label->setBackgroundColor(ui::Color::clearColor());
    limit = ui::Label::createWithFrame(AdaptiveRectMake(36, limitY, 200, 30));
    limit->setText("不限");
    limit->setTextColor(qorinColor::hexColor("0373ca"));
    limit->setFont(ui::Font::systemFontOfSize(13));
    limit->setBackgroundColor(ui::Color::clearColor());
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_select_right_arrow"));
    arrow->setFrame(AdaptiveRectMake(266, arrowY, 16, 24));
    auto line = ui::View::createWithFrame(AdaptiveRectMake(34, lineY, 246, 1.5));
    line->setBackgroundColor(qorinColor::hexColor("0373ca"));
    // An untitled button covering the whole row, so a tap on the caption, the arrow or the space
    // between them does the same thing.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(AdaptiveRectMake(30, buttonY, 260, 50));
    button->addTarget(std::static_pointer_cast<RadarAirportSelectController>(shared_from_this()), action,
                      ui::ControlEventTouchUpInside);
    // The order of this list is the stacking order: the button comes last so that it lies over the
    // other views and gets the touch.
    for (const ui::ViewPtr& v : {ui::ViewPtr(label), ui::ViewPtr(limit), ui::ViewPtr(arrow), line, ui::ViewPtr(button)}) {
        // The rows stand on the content area below the bars.
        cg::Rect f = v->frame();
        f.origin.y += top;
        v->setFrame(f);
        view()->addSubview(v);
    }
}

// The flag is stored before the picker is made, since getCity has no other way to tell which
// airport a city is for.
void RadarAirportSelectController::openPicker(bool start) {
    startSelect_ = start;
    auto picker = SelectCityViewController::createWithCityType(
        2, std::static_pointer_cast<RadarAirportSelectController>(shared_from_this()));
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void RadarAirportSelectController::startClick() { openPicker(true); }
void RadarAirportSelectController::endClick() { openPicker(false); }

// Puts the chosen city into the row that opened the picker. A null city changes nothing, so an
// earlier choice remains.
void RadarAirportSelectController::getCity(const std::shared_ptr<City>& city) {
    if (!city) return;
    const double top = ZelExtend::clientRect(*this).origin.y;
    auto& label = startSelect_ ? startlabel_ : endlabel_;
    // The caption label is reused for the city's name and moved 11 units down, from 53 to 64 or
    // from 123 to 134, as the line below it gets hidden. The frame is built from fixed numbers, so
    // choosing again does not move it further.
    cg::Rect f = AdaptiveRectMake(36, startSelect_ ? 64 : 134, 200, 30);
    f.origin.y += top;
    label->setFrame(f);
    // A city without this name still counts as chosen; the row just shows empty text.
    label->setText(city->cNbabla.value_or(""));
    (startSelect_ ? startlimit_ : endlimit_)->setHidden(true);
    (startSelect_ ? startCity : endCity) = city;
}

// Checks the departure first, so with both missing only that message appears. Each failed check
// returns at once, leaving the screen open and the delegate uncalled.
void RadarAirportSelectController::rightButton() {
    if (!startCity) return flightsearch::alert("", "请选择出发机场", "确定");
    if (!endCity) return flightsearch::alert("", "请选择到达机场", "确定");
    // The delegate gets the cities before the screen is popped. Without a delegate the screen
    // still closes.
    if (auto d = delegate()) d->RadarAirportSelectedStartCity(startCity, endCity);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
