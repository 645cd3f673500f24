// The flight-line map's panels: the floating panel with the times and the
// airport strip, its semicircular tab, and the bottom band with the route's
// summary and the progress track.

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightmap/NewFlightLinesController.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace flight_lines_panels {
double W() { return ui::Screen::mainScreen()->bounds().size.width; }
double H() { return ui::Screen::mainScreen()->bounds().size.height; }
double p375(double v) { return ZelScreenMetrics::length375(v); }
// Height of the bottom bar that the panels are stacked above: a flat 49 on screens lower than 667,
// otherwise 49/320 of the width, so a 375 by 667 screen gives about 57.4.
double B() { return H() < 667 ? 49 : W() * 49 / 320; }
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
std::string orDashes(const ns::Value& v) {
    const std::string t = text(v);
    return t.empty() ? "--" : t;
}
// Takes the first value whose text is not empty, so the order of the arguments is the order of
// preference. Nil and empty text are both passed over, and "--" is left when nothing remains.
std::string firstOf(std::initializer_list<const ns::Value*> values) {
    for (const auto* v : values)
        if (!text(*v).empty()) return text(*v);
    return "--";
}
// The size is used as given, so callers scale it themselves. The font is set again after creation
// because the light flag picks the weight here.
ui::LabelPtr label(const cg::Rect& r, double size, const char* color, bool light = true,
                   ui::TextAlignment a = ui::TextAlignment::Center) {
    auto l = qorinLabel::labelWithRect(r, size, qorinColor::hexColor(color));
    l->setFont(light ? ui::Font::systemFontOfSize(size, ui::FontWeight::Light) : ui::Font::systemFontOfSize(size));
    l->setTextAlignment(a);
    return l;
}
ui::ImageViewPtr image(const char* name, const cg::Rect& r) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    v->setFrame(r);
    return v;
}
}  // namespace flight_lines_panels

namespace flp = flight_lines_panels;

// Lower edge of the client rectangle in the view's own coordinates. Every resting, folded and
// dragged frame below is measured upwards from it, so the panels keep their places relative to
// each other.
double NewFlightLinesController::contentBottom() const {
    const cg::Rect c = ZelExtend::clientRect(*this);
    return c.origin.y + c.size.height;
}

// Builds the three panels in their open position and then fills the track. The frames given here
// to the tab, the floating panel and the band are repeated in the open branch of movePanels, so a
// change to one set has to be made in both.
void NewFlightLinesController::setBottomInfoView() {
    using flp::p375;
    auto self = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    const double W = flp::W(), bottom = contentBottom(), B = flp::B();
    const auto& f = flightStatusData;
    // Reads one field of the flight, or a shared nil value when there is no model. The nil is
    // static because a reference to it is returned and firstOf takes its address. Texts then fall
    // back to dashes or to the unknown-state title.
    auto field = [&](const ns::Value& (FlightStatusInfoModel::*get)() const) -> const ns::Value& {
        static const ns::Value none;
        return f ? ((*f).*get)() : none;
    };

    // The tab's row is p375(20) high and starts p375(230) above the bar, so it ends exactly where
    // the floating panel begins, at p375(210). placeTab keeps that contact when the panel moves.
    topview_ = ui::View::createWithFrame({{0, bottom - B - p375(230)}, {W, p375(20)}});
    auto semicircle = flp::image("semicircleBG@2x", {{W / 2 - p375(17) - p375(20), 0}, {p375(40), p375(20)}});
    semicircleArrowView_ = flp::image("semicircleArrowDown@2x", {{p375(10), p375(5)}, {p375(20), p375(19)}});
    semicircle->addSubview(semicircleArrowView_);
    topview_->addSubview(semicircle);
    // An untitled button over the semicircle image takes the touch. It is added after the image so
    // that it lies on top, and it acts on touch down, as does the strip over the title.
    auto tab = qorinButton::buttonWithTitle(std::string(""), std::string(""), std::string(""),
                                            zelAction(self, &NewFlightLinesController::changeFloatInfoViewState),
                                            ui::ControlEventTouchDown);
    tab->setFrame(semicircle->frame());
    topview_->addSubview(tab);
    view()->addSubview(topview_);

    floatInfoView_ = ui::View::createWithFrame({{0, bottom - B - p375(210)}, {W, p375(177)}});
    floatInfoView_->setBackgroundColor(ui::Color::whiteColor());
    floatInfoView_->setClipsToBounds(true);
    auto title = flp::label({{0, p375(13)}, {W, p375(18)}}, p375(14), "#f9622f");
    const std::string mapTitle = flp::text(field(&FlightStatusInfoModel::flyMapTitle));
    title->setText(mapTitle.empty() ? "出发状态未知" : mapTitle);
    floatInfoView_->addSubview(title);
    // Covers the title and ends at p375(40), where the green band starts, so touching the head of
    // the panel folds or unfolds it without taking the taps meant for the times.
    auto strip = qorinButton::buttonWithTitle(std::string(""), std::string(""), std::string(""),
                                              zelAction(self, &NewFlightLinesController::changeFloatInfoViewState),
                                              ui::ControlEventTouchDown);
    strip->setFrame({{0, 0}, {W, p375(40)}});
    floatInfoView_->addSubview(strip);

    greenBand_ = ui::View::createWithFrame({{0, p375(40)}, {W, p375(62)}});
    greenBand_->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    // Lays a button of the same frame over each time. The button's tag is one less than the
    // label's: 1002 gives 1001 for the departure and 2002 gives 2001 for the arrival.
    // showAirportInfoView relies on 1001, so the tags passed below can't be changed alone.
    auto timeLabel = [&](const cg::Rect& r, const std::string& t, long tag, ui::TextAlignment a) {
        auto l = flp::label(r, p375(35), "ffffff", true, a);
        l->setText(t);
        l->setTag(tag);
        greenBand_->addSubview(l);
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(r);
        b->setTag(tag - 1);
        b->addTarget(self, &NewFlightLinesController::showAirportInfoView, ui::ControlEventTouchUpInside);
        greenBand_->addSubview(b);
    };
    timeLabel({{p375(42), p375(16)}, {p375(100), p375(30)}},
              flp::firstOf({&field(&FlightStatusInfoModel::atd), &field(&FlightStatusInfoModel::etd),
                            &field(&FlightStatusInfoModel::std)}),
              1002, ui::TextAlignment::Left);
    greenBand_->addSubview(flp::image("flight_line_arrow_thin@2x", {{p375(176), p375(22)}, {p375(25), p375(19)}}));
    timeLabel({{W - p375(142), p375(16)}, {p375(100), p375(30)}},
              flp::firstOf({&field(&FlightStatusInfoModel::ata), &field(&FlightStatusInfoModel::eta),
                            &field(&FlightStatusInfoModel::sta)}),
              2002, ui::TextAlignment::Right);
    // The white triangle ends at p375(62), the band's lower edge, so it joins the white panel
    // below and marks which airport's details are shown. It starts under the departure time,
    // matching the scroll view's initial page.
    cornerView_ = flp::image("triangle_white@2x", {{p375(72), p375(57)}, {p375(10), p375(5)}});
    greenBand_->addSubview(cornerView_);
    floatInfoView_->addSubview(greenBand_);

    infoScrollView_ = ui::ScrollView::createWithFrame({{0, p375(102)}, {W, p375(58)}});
    // Two pages side by side, departure from 0 and arrival from W. Scrolling by hand is off, so
    // the page and the triangle change only together, in showAirportInfoView.
    infoScrollView_->setContentSize({2 * W, p375(58)});
    infoScrollView_->setScrollEnabled(false);
    infoScrollView_->setShowsHorizontalScrollIndicator(false);
    auto column = [&](double x, double w, const char* caption, const std::string& value) {
        auto c = flp::label({{x, p375(23) - p375(16)}, {w, p375(16)}}, p375(14), "#858585");
        c->setText(caption);
        auto v = flp::label({{x, p375(39) - p375(4)}, {w, p375(20)}}, p375(18), "#5e5e5e", false);
        v->setText(value);
        infoScrollView_->addSubview(c);
        infoScrollView_->addSubview(v);
    };
    column(0, W / 3, "航站楼", flp::orDashes(field(&FlightStatusInfoModel::deptTerminal)));
    column(W / 3, W / 3, "值机柜台", flp::orDashes(field(&FlightStatusInfoModel::ckiCounter)));
    column(2 * W / 3, W / 3, "登机口", flp::orDashes(field(&FlightStatusInfoModel::deptGate)));
    // The arrival page starts at W and has two columns of half a width instead of three of a
    // third. Its counter column is a fixed "--".
    column(W, W / 2, "航站楼", flp::orDashes(field(&FlightStatusInfoModel::destTerminal)));
    column(W + W / 2, W / 2, "值机柜台", "--");
    floatInfoView_->addSubview(infoScrollView_);
    view()->addSubview(floatInfoView_);

    flyLineStateMainView_ = ui::View::createWithFrame({{0, bottom - p375(91)}, {W, p375(91)}});
    flyLineStateMainView_->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    // Flight time in whole minutes, split below by division and remainder: 135 is shown as 2 hours
    // 15 minutes. Without a model it is 0.
    const long minutes = f ? f->flyTime().intValue() : 0;
    auto summary = flp::label({{p375(67), p375(12)}, {p375(175), 14}}, 12, "#858585", true, ui::TextAlignment::Left);
    summary->setText(ns::stringWithFormat("全程:%@公里 %ld小时%ld分钟", flp::text(field(&FlightStatusInfoModel::flyDistance)),
                                          minutes / 60, minutes % 60));
    auto plane = flp::label({{p375(245), p375(12)}, {p375(120), 14}}, 12, "#858585", true, ui::TextAlignment::Left);
    plane->setText(ns::stringWithFormat("机型:%@", flp::text(field(&FlightStatusInfoModel::planeType))));
    flyLineStateMainView_->addSubview(summary);
    flyLineStateMainView_->addSubview(plane);
    flyLineStateView_ = ui::ScrollView::createWithFrame({{0, p375(4)}, {W, p375(91) - p375(4)}});
    flyLineStateView_->setShowsHorizontalScrollIndicator(false);
    flyLineStateMainView_->addSubview(flyLineStateView_);
    view()->addSubview(flyLineStateMainView_);

    // Needs flyLineStateView_ in place, because the track is drawn into it and its length follows
    // from its width.
    resetFlyProgressView();
    floatInfoView_->bringSubviewToFront(greenBand_.get());
}

// Draws the route from left to right as points, names and bars. In each turn x is the centre of
// the section's starting point and next that of its end. Sections before selIndex_ are grey, later
// ones blue, and the one at selIndex_ is split at the plane.
void NewFlightLinesController::resetFlyProgressView() {
    using flp::p375;
    // Section lengths are shares of the total distance, so without a positive total there is
    // nothing to divide by and the track stays empty.
    if (!(totalDistance_ > 0)) return;
    const std::size_t n = sectionArray_.size();
    const double w = flyLineStateView_->bounds().size.width;
    // Each section counts for a quarter of the visible width, with four as the minimum. With a
    // width of 375 and p375(v) equal to v, one to four sections give 399 and six give 586.5.
    const float L = static_cast<float>(p375(24) + static_cast<double>(std::max<std::size_t>(n, 4)) * w / 4);
    // p is where the track will be centred. It starts at the first point and keeps that value if
    // no section has the index selIndex_.
    double x = p375(24), p = x;
    auto pointImage = [&](const char* name, double cx) {
        auto v = flp::image(name, {{cx - p375(3), p375(40.5)}, {p375(6), p375(6)}});
        flyLineStateView_->addSubview(v);
        return v;
    };
    // The width is held at zero or more, because a very short section, or a plane close to either
    // end of one, can put the end before the start.
    auto bar = [&](double from, double to, const char* color) {
        auto v = ui::View::createWithFrame({{from, p375(42.5)}, {std::max(0.0, to - from), p375(1.5)}});
        v->setBackgroundColor(qorinColor::hexColor(color));
        flyLineStateView_->addSubview(v);
    };
    pointImage("grayPoint@2x", x);
    auto first = flp::label({{0, p375(57)}, {p375(80), p375(14)}}, p375(12), "#9f9f9f");
    first->setText(flp::text(pointsArray.asArray()[0]["cityName"]));
    flyLineStateView_->addSubview(first);
    // Each city's name with its point, as the track spans them.
    std::vector<std::pair<double, double>> names;
    // Records the span that must stay visible together. The label's frame is wider than its text,
    // so the measured text is placed around the frame's middle and widened to take in the point.
    // For the first city, with p375(v) equal to v, a text 24 wide spans 28 to 52 and the point at
    // 24 stretches that to 21 to 52.
    auto keep = [&](const ui::Label& name, double point) {
        const double textWidth = name.sizeThatFits({1e6, 1e6}).width;
        const double mid = name.frame().origin.x + name.frame().size.width / 2;
        names.emplace_back(std::min(mid - textWidth / 2, point - p375(3)),
                           std::max(mid + textWidth / 2, point + p375(3)));
    };
    keep(*first, x);
    bool labelled = true;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& section = sectionArray_[i];
        const double li = L * section["distance"].doubleValue() / totalDistance_;
        const double next = x + li + p375(7);
        // Here labelled still tells whether the section's start has a point; it is updated for the
        // end only further down. After a point the bar leaves a gap; at a joint without one it
        // starts p375(8) early and overlaps the previous bar, so the line looks unbroken. Two
        // equal sections on a 399 track, with p375(v) equal to v, give li 199.5, next 230.5 and a
        // first bar from 34 to 225.5.
        const double start = labelled ? x + p375(10) : x - p375(8);
        const double end = start + (labelled ? li - p375(8) : li + p375(8));
        const bool flown = static_cast<long>(i) < selIndex_;
        ui::ViewPtr front;
        if (static_cast<long>(i) == selIndex_) {
            // A share of 1 puts the plane on next and a share of 0 puts it li before that. In the
            // example above, 0.5 gives 230.5 - 99.75 = 130.75.
            p = next + li * (percentInSection_ - 1);
            bar(start, p, "#9f9f9f");
            bar(p, end, "#479dfc");
            auto planeIcon = flp::image("blueAirplane@2x", {{p - p375(6), p375(42.5) - p375(7)}, {p375(15), p375(16)}});
            flyLineStateView_->addSubview(planeIcon);
            front = planeIcon;
        } else {
            bar(start, end, flown ? "#9f9f9f" : "#479dfc");
        }
        labelled = !section["cityName"].isNil();
        if (labelled) {
            const bool last = i + 1 == n;
            // The last point stays blue even when its section is flown, while its name does turn
            // grey.
            auto dot = pointImage(flown && !last ? "grayPoint@2x" : "bluePoint@2x", next);
            auto name = flp::label({{next - p375(56), p375(57)}, {p375(120), p375(14)}}, p375(12),
                                   flown ? "#9f9f9f" : "#5e5e5e");
            name->setText(flp::text(section["cityName"]));
            flyLineStateView_->addSubview(name);
            keep(*name, next);
            if (!front) front = dot;
        }
        // The point and name are added after the plane, so the plane is raised again to stay
        // visible when it is close to the city. In other sections the point is raised.
        if (front) flyLineStateView_->bringSubviewToFront(front.get());
        x = next;
    }
    // Has to come before trackOffset, which takes the furthest possible offset from the content
    // width. The extra p375(130) leaves room for the gaps between sections and for the last name.
    flyLineStateView_->setContentSize({L + p375(130), flyLineStateView_->bounds().size.height});
    flyLineStateView_->setContentOffset({trackOffset(p, names), 0}, true);
}

// The left edge is settled first and the right edge second, each test using the offset as already
// moved, so the right edge wins if both cut a name. With a width of 375 and a gap of 4, a plane at
// 300 gives 112.5; a name from 470 to 500 crosses the right edge at 487.5 and moves the offset to
// 129.
double NewFlightLinesController::trackOffset(double plane, const std::vector<std::pair<double, double>>& names) const {
    const double w = flyLineStateView_->bounds().size.width;
    const double most = std::max(0.0, flyLineStateView_->contentSize().width - w);
    // The plane in the middle, unless that cuts a city at an edge: the city
    // is then shown whole.
    double offset = std::clamp(plane - w / 2, 0.0, most);
    const double gap = flp::p375(4);
    for (const auto& [from, to] : names)
        if (from < offset && to > offset) offset = from - gap;
    for (const auto& [from, to] : names)
        if (from < offset + w && to > offset + w) offset = to + gap - w;
    // The gap can push the offset past an end: a name starting at 2 would give -2, which becomes
    // 0.
    return std::clamp(offset, 0.0, most);
}

void NewFlightLinesController::showAirportInfoView(ui::Control& sender) {
    const bool departure = sender.tag() == 1001;
    infoScrollView_->setContentOffset({departure ? 0 : flp::W(), 0}, true);
    auto corner = cornerView_;
    const double x = flp::p375(departure ? 72 : 281);
    // The block holds its own pointer to the triangle and the target x by value, so it does not
    // reach back into the controller.
    ui::View::animateWithDuration(0.25, [corner, x] {
        cg::Rect r = corner->frame();
        r.origin.x = x;
        corner->setFrame(r);
    });
}

// Hangs the tab on the panel's current top edge, so the panel's frame must be set first.
void NewFlightLinesController::placeTab() {
    const cg::Rect f = floatInfoView_->frame();
    topview_->setFrame({{0, f.origin.y - flp::p375(20)}, {flp::W(), flp::p375(20)}});
}

// Sets absolute frames, so it can be called from any position, including halfway through a drag,
// and the result is the same.
void NewFlightLinesController::movePanels(bool full) {
    using flp::p375;
    const double W = flp::W(), bottom = contentBottom(), B = flp::B();
    if (full) {
        // Only p375(39) of the panel stays above the content's lower edge, about the height of the
        // title strip, so it can still be touched to unfold. The band is moved wholly below that
        // edge.
        floatInfoView_->setFrame({{0, bottom - p375(49) + p375(10)}, {W, p375(190)}});
        flyLineStateMainView_->setFrame({{0, bottom}, {W, p375(49)}});
        placeTab();
        semicircleArrowView_->setImage(ui::Image::imageNamed("semicircleArrowViewUp@2x"));
    } else {
        floatInfoView_->setFrame({{0, bottom - B - p375(210)}, {W, p375(177)}});
        flyLineStateMainView_->setFrame({{0, bottom - p375(91)}, {W, p375(91)}});
        topview_->setFrame({{0, bottom - B - p375(230)}, {W, p375(20)}});
        semicircleArrowView_->setImage(ui::Image::imageNamed("semicircleArrowDown@2x"));
    }
}

// d is the whole distance from the open position, not a step since the last call, because the
// frames are worked out afresh each time. Positive values move down.
void NewFlightLinesController::dragPanels(double d) {
    const double W = flp::W(), bottom = contentBottom(), B = flp::B();
    const double s2 = ZelScreenMetrics::length320(1), s3 = ZelScreenMetrics::scaleY();
    floatInfoView_->setFrame({{10 * s2, bottom - B - 185 * s3 + d}, {300 * s2, 190 * s3}});
    // The band travels 49 for every 190 of the panel, so d = 95 moves it by 24.5.
    flyLineStateMainView_->setFrame({{0, bottom - B + d * 49 / 190}, {W, B}});
    placeTab();
}
