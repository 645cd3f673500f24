/*
 * Keeps a map screen's sliding panels, floating buttons and their texts in step with a status
 * number. switchRadarStatus picks the panel, a show method makes and fills it, and switchViewTo
 * hides the current one before showing the next. Setters store their data first and touch a panel
 * only if it exists, so values may arrive before the panel does. Panel movement comes back through
 * viewUpdateFrame and moves the buttons, while taps go out to the weakly held delegate.
 */
#include "app/flightmap/RadarMapStatusMgr.h"

#include <mutex>

#include "app/flightmap/AirlineInfoView.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(RadarMapStatusMgr)

namespace radar_status_detail {
// Guards the shared pointer below, both when it is made or re-parented and when it is released.
std::mutex sharedMutex;
std::shared_ptr<RadarMapStatusMgr> shared;

ui::ButtonPtr button() {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The buttons start with an empty frame; updateButtonPosBase and placeCloseButton give them
    // their real ones.
    b->setFrame({});
    return b;
}
}  // namespace radar_status_detail

std::shared_ptr<RadarMapStatusMgr> RadarMapStatusMgr::createWithParentView(const ui::ViewPtr& parent,
                                                                           const cg::Rect& frame) {
    auto m = create();
    m->setParentView(parent, frame);
    return m;
}

std::shared_ptr<RadarMapStatusMgr> RadarMapStatusMgr::sharedInstanceWithParent(const ui::ViewPtr& parent,
                                                                               const cg::Rect& frame) {
    std::lock_guard lock(radar_status_detail::sharedMutex);
    if (!radar_status_detail::shared) radar_status_detail::shared = create();
    // Runs on each call, so an existing manager moves to the newest parent and frame.
    radar_status_detail::shared->setParentView(parent, frame);
    return radar_status_detail::shared;
}

void RadarMapStatusMgr::releaseInstance() {
    std::lock_guard lock(radar_status_detail::sharedMutex);
    // Drops only this reference; the manager lives on while a caller still holds it.
    radar_status_detail::shared.reset();
}

void RadarMapStatusMgr::init() {
    // Needs the object to be owned by a shared_ptr by the time init runs.
    auto self = std::static_pointer_cast<RadarMapStatusMgr>(shared_from_this());
    leftButton = radar_status_detail::button();
    rightButton = radar_status_detail::button();
    closeButton = radar_status_detail::button();
    setLeftImages("radar_bt_airport");
    setMapTypeImages();
    closeButton->setBackgroundImage(ui::Image::imageNamed("radar_bt_close"), ui::ControlStateNormal);
    closeButton->setBackgroundImage(ui::Image::imageNamed("radar_bt_close_h"), ui::ControlStateHighlighted);
    leftButton->addTarget(self, &RadarMapStatusMgr::leftButtonClick, ui::ControlEventTouchUpInside);
    rightButton->addTarget(self, &RadarMapStatusMgr::mapTypeButtonClick, ui::ControlEventTouchUpInside);
    closeButton->addTarget(self, &RadarMapStatusMgr::filterCloseClick, ui::ControlEventTouchUpInside);
    closeButton->setHidden(true);
}

void RadarMapStatusMgr::setParentView(const ui::ViewPtr& parent, const cg::Rect& frame) {
    // A raw pointer that owns nothing, so the parent must stay alive while the manager uses it.
    // Passing null clears it and leaves the buttons where they are.
    parentView_ = parent.get();
    frame_ = frame;
    if (!parent) return;
    parent->addSubview(leftButton);
    parent->addSubview(rightButton);
    parent->addSubview(closeButton);
}

void RadarMapStatusMgr::setLeftImages(const std::string& name) {
    leftButton->setBackgroundImage(ui::Image::imageNamed(name), ui::ControlStateNormal);
    leftButton->setBackgroundImage(ui::Image::imageNamed(name + "_h"), ui::ControlStateHighlighted);
}

void RadarMapStatusMgr::setMapTypeImages() {
    // The button pictures the map a tap would lead to, not the one on screen: with satellite on,
    // it shows the plain map's image.
    const std::string name = isSatellite_ ? "radar_bt_map" : "radar_bt_satellite";
    rightButton->setBackgroundImage(ui::Image::imageNamed(name), ui::ControlStateNormal);
    rightButton->setBackgroundImage(ui::Image::imageNamed(name + "_h"), ui::ControlStateHighlighted);
}

void RadarMapStatusMgr::switchRadarStatus(int status) {
    // Asking for the current status again does nothing, so fresh data has to come through the
    // setters. A status other than 1 or 2 is stored but leaves the panel as it is.
    if (status == radarMapStatus_) return;
    radarMapStatus_ = status;
    if (status == 1)
        showAirportPlans();
    else if (status == 2)
        showAirlineInfo();
}

// Made on first use, resting below its place.
void RadarMapStatusMgr::makeAirportPlansView() {
    if (airportPlansView) return;
    const double h = ZelScreenMetrics::scaleY() * 46.5;
    airportPlansView =
        AirportPlansView::createWithFrame<AirportPlansView>({{0, frame_.size.height - h}, {frame_.size.width, h}});
    airportPlansView->setDelegate(std::static_pointer_cast<RadarMapStatusMgr>(shared_from_this()));
    // The resting place is recorded before the panel is first moved. With a frame 480 high and a
    // scale of 1, the panel's top is at 433.5.
    airportPlansView->setDefaultFrame(airportPlansView->frame());
    airportPlansView->moveToHide();
}

void RadarMapStatusMgr::showAirportPlans() {
    // Leaving the airline panel resets the line-only mode, so it next opens showing all planes.
    airlineInfoShowOnlyLine_ = false;
    makeAirportPlansView();
    if (parentView_) parentView_->addSubview(airportPlansView);
    airportPlansView->setPlansText(isFilter_ ? airportFilterText : airportPlansCountText);
    setLeftImages("radar_bt_airport");
    setMapTypeImages();
    placeCloseButton();
    switchViewTo(airportPlansView);
}

void RadarMapStatusMgr::showAirlineInfo() {
    const double sy = ZelScreenMetrics::scaleY();
    // Only the upper part of the panel lies inside the frame. At scale 1 and a frame height of 480
    // the top is at 394, so 86 points show and the other 123 hang below the bottom edge.
    const cg::Rect frame{{0, frame_.size.height - 209 * sy + 123 * sy}, {frame_.size.width, 209 * sy}};
    if (!airlineInfoView) {
        ui::ViewPtr parent = parentView_ ? std::static_pointer_cast<ui::View>(parentView_->shared_from_this()) : nullptr;
        airlineInfoView = AirlineInfoView::createWithFrame(frame, parent);
        airlineInfoView->setDelegate(std::static_pointer_cast<RadarMapStatusMgr>(shared_from_this()));
        airlineInfoView->setDefaultFrame(airlineInfoView->frame());
        airlineInfoView->moveToHide();
    }
    if (parentView_) {
        parentView_->addSubview(airlineInfoView);
        airlineInfoView->setParent(std::static_pointer_cast<ui::View>(parentView_->shared_from_this()), frame);
    }
    // Hands over the stored data on each showing, which covers values set while the panel was
    // absent.
    airlineInfoView->setData(airlineInfoDict);
    setLeftImages(airlineInfoShowOnlyLine_ ? "radar_bt_allplan" : "radar_bt_line");
    setMapTypeImages();
    placeCloseButton();
    switchViewTo(airlineInfoView);
}

void RadarMapStatusMgr::placeCloseButton() {
    // Takes its x from the right button, so that button must have been placed first; before that
    // its x is still 0.
    closeButton->setFrame({{rightButton->frame().origin.x, frame_.origin.y + 10},
                           {49 * ZelScreenMetrics::scaleX(), 48.5 * ZelScreenMetrics::scaleY()}});
}

// Runs two animations in a row, 0.25 s to hide the old panel and 0.25 s to show the new one. The
// weak pointer lets the manager be destroyed in between, in which case the second half is skipped.
void RadarMapStatusMgr::switchViewTo(const std::shared_ptr<MapOverView>& view) {
    std::weak_ptr<RadarMapStatusMgr> weak = std::static_pointer_cast<RadarMapStatusMgr>(shared_from_this());
    auto old = curView;
    ui::View::animateWithDuration(
        0.25,
        [old] {
            if (old) old->moveToHide();
        },
        [weak, view](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Until this point curView still names the outgoing panel.
            self->curView = view;
            ui::View::animateWithDuration(0.25, [view] { view->moveToShow(); });
        });
}

void RadarMapStatusMgr::setAirportPlansText(const std::string& text) {
    // Kept even when the panel is not up; showAirportPlans reads it later if no filter is on.
    airportPlansCountText = text;
    if (radarMapStatus_ == 1 && airportPlansView) airportPlansView->setPlansText(text);
}

void RadarMapStatusMgr::setAirlineFilter(const std::string& text) {
    airportFilterText = text;
    // The text reaches the panel only while the filter flag is set, so call setFilterStatus(true)
    // first or use showAirlineFilter, which sets it directly.
    if (isFilter_ && airportPlansView) airportPlansView->setPlansText(text);
}

void RadarMapStatusMgr::setFilterStatus(bool on) {
    closeButton->setHidden(!on);
    // Turning the filter off brings back the plane count; turning it on leaves the text to
    // setAirlineFilter.
    if (!on && radarMapStatus_ == 1 && airportPlansView) airportPlansView->setPlansText(airportPlansCountText);
    isFilter_ = on;
}

void RadarMapStatusMgr::setAirlineInfo(const ns::Value& dict) {
    airlineInfoDict = dict;
    if (radarMapStatus_ == 2 && airlineInfoView) airlineInfoView->setData(dict);
}

void RadarMapStatusMgr::setAirlineInfoPosData(const ns::Value& dict) {
    airlineInfoPosDict = dict;
    if (radarMapStatus_ == 2 && airlineInfoView) airlineInfoView->setAirlineInfoPosData(dict);
}

void RadarMapStatusMgr::setSatelliteMap(bool on) {
    isSatellite_ = on;
    setMapTypeImages();
}

// Shows the panel directly, without switchViewTo, and leaves the status, curView and the filter
// flag unchanged.
void RadarMapStatusMgr::showAirlineFilter() {
    makeAirportPlansView();
    if (parentView_) parentView_->addSubview(airportPlansView);
    airportPlansView->moveToShow();
    airportPlansView->setPlansText(airportFilterText);
    closeButton->setHidden(false);
}

// Whichever panel reports a move, its top edge becomes the base line for both floating buttons.
void RadarMapStatusMgr::viewUpdateFrame(MapOverView&, const cg::Rect& rect) { updateButtonPosBase(rect.origin.y); }

void RadarMapStatusMgr::updateButtonPosBase(double y) {
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    // At scale 1 with a panel top of 400, the button spans 347.5 to 396 and so floats 4 points
    // above the panel.
    leftButton->setFrame({{8.5 * sx, y - 52.5 * sx}, {49 * sx, 48.5 * sy}});
    rightButton->setFrame({{255.5 * sx, leftButton->frame().origin.y}, {49 * sx, 48.5 * sy}});
}

void RadarMapStatusMgr::leftButtonClick() {
    auto d = delegate();
    if (radarMapStatus_ == 2) {
        // Flips before the picture and the callback are chosen, so both follow the new mode. From
        // all planes, a tap sets the flag, shows the "radar_bt_allplan" image and calls
        // showOnlyLineClick.
        airlineInfoShowOnlyLine_ = !airlineInfoShowOnlyLine_;
        setLeftImages(airlineInfoShowOnlyLine_ ? "radar_bt_allplan" : "radar_bt_line");
        if (!d) return;
        if (airlineInfoShowOnlyLine_)
            d->showOnlyLineClick();
        else
            d->showAllPlanClick();
    } else if (radarMapStatus_ == 1 && d) {
        d->locateAirportClick();
    }
}

void RadarMapStatusMgr::mapTypeButtonClick() {
    if (auto d = delegate()) d->mapTypeButtonClick();
}

void RadarMapStatusMgr::filterCloseClick() {
    if (auto d = delegate()) d->filterCloseClick();
    // Comes after the callback, so the button ends up hidden whatever the delegate did, and also
    // without a delegate. The filter flag is not changed here; that takes setFilterStatus(false).
    closeButton->setHidden(true);
}
