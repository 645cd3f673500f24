// The watch app's interface description: the scenes of the screens with
// their outlets and actions, the trips table's row type, and the glance and
// notification scenes by category. Sizes are relative where they can be,
// so the same scenes serve 38 and 42 mm.

#include "extensions/watch/WatchInterface.h"

#include "extensions/watch/Controllers/CheckinInterfaceController.h"
#include "extensions/watch/Controllers/FlightInterfaceController.h"
#include "extensions/watch/Controllers/GlanceController.h"
#include "extensions/watch/Controllers/MainInterfaceController.h"
#include "extensions/watch/Controllers/NotificationControllers.h"
#include "extensions/watch/Controllers/PassbookInterfaceController.h"
#include "extensions/watch/Controllers/TripsInterfaceController.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Storyboard.h"

namespace watch_interface_detail {

using namespace watchkit;
using Layout = InterfaceGroup::Layout;

const ui::Color kGrey = ui::Color::fromRGB(0xAEB4BF);
const ui::Color kTint = ui::Color::fromRGB(0x8CD8F7);

std::shared_ptr<InterfaceLabel> label(const std::string& text, double size = 14, bool bold = false,
                                      std::optional<ui::Color> colour = std::nullopt) {
    auto l = InterfaceLabel::create();
    l->setText(text);
    l->setFontSize(size, bold);
    if (colour) l->setTextColor(*colour);
    return l;
}

std::shared_ptr<InterfaceGroup> group(Layout layout, std::initializer_list<InterfaceObjectPtr> children = {},
                                      double spacing = 2) {
    auto g = InterfaceGroup::create();
    g->setLayout(layout);
    g->setSpacing(spacing);
    g->setWidth(Dimension::relative(1));
    for (const auto& c : children) g->addChild(c);
    return g;
}

InterfaceObjectPtr trailing(InterfaceObjectPtr o) {
    o->setHorizontalAlignment(Alignment::Trailing);
    return o;
}

InterfaceObjectPtr centred(InterfaceObjectPtr o) {
    o->setHorizontalAlignment(Alignment::Center);
    return o;
}

std::shared_ptr<InterfaceButton> button(const std::string& title, std::function<void()> action) {
    auto b = InterfaceButton::create();
    b->setTitle(title);
    b->setWidth(Dimension::relative(1));
    b->setAction(std::move(action));
    return b;
}

template <class C, class F>
std::function<void()> action(C& controller, F f) {
    std::weak_ptr<C> weak = controller.template self<C>();
    return [weak, f] {
        if (auto c = weak.lock()) ((*c).*f)();
    };
}

// The 38 mm watch (136 points wide; the 42 mm one is 156).
bool smallFace() { return watchkit::InterfaceDevice::currentDevice()->screenBounds().size.width < 150; }

// A figure with its caption above it.
std::shared_ptr<InterfaceGroup> figure(const std::string& caption, std::shared_ptr<InterfaceLabel>& value,
                                       double size) {
    value = label("0", size, true);
    auto g = group(Layout::Vertical, {label(caption, 11, false, kGrey), value}, 0);
    g->setWidth(Dimension::relative(0.5));
    return g;
}

void statistics(TripStatisticsLabels& s, InterfaceGroup& root, double size) {
    root.addChild(group(Layout::Horizontal,
                        {figure("总里程(公里)", s.flightMilesLabel, size), figure("总次数", s.flightTimesLabel, size)}));
    root.addChild(group(Layout::Horizontal,
                        {figure("总时间(分钟)", s.timeLabel, size), figure("未出行", s.tripOpenAmountLabel, size)}));
}

void home(InterfaceController& c, InterfaceGroup& root) {
    auto& h = static_cast<MainInterfaceController&>(c);
    h.button = InterfaceButton::create();
    h.button->setWidth(Dimension::relative(1));
    h.button->setHeight(Dimension::relative(1));
    h.button->setAction(action(h, &MainInterfaceController::sender));
    // Under the splash's 轻点查看行程, in the card's lowest quarter: on the 38 mm
    // face two lines of 12 points would reach up into it.
    h.errorLabel = label("", smallFace() ? 10 : 12);
    h.errorLabel->setNumberOfLines(0);
    h.errorLabel->setTextAlignment(ui::TextAlignment::Center);
    h.errorLabel->setVerticalAlignment(Alignment::Trailing);
    h.errorLabel->setHidden(true);
    auto face = group(Layout::Vertical, {centred(h.errorLabel)});
    face->setHeight(Dimension::relative(1));
    face->setInsets({4, 4, 6, 4});
    h.button->setContentGroup(face);
    root.addChild(h.button);

    auto icon = InterfaceImage::create();
    icon->setImageNamed("ZelvaneIcon");
    icon->setWidth(40);
    icon->setHeight(40);
    h.warningLabel = label("请在手机端登录", 15);
    h.warningLabel->setNumberOfLines(0);
    h.warningLabel->setTextAlignment(ui::TextAlignment::Center);
    h.loginGroup = group(Layout::Vertical, {centred(icon), centred(h.warningLabel)}, 8);
    h.loginGroup->setHeight(Dimension::relative(1));
    h.loginGroup->setInsets({30, 6, 0, 6});
    root.addChild(h.loginGroup);
}

void trips(InterfaceController& c, InterfaceGroup& root) {
    auto& t = static_cast<TripsInterfaceController&>(c);
    statistics(t, root, 15);
    t.warningLabel = label("", 13, false, kGrey);
    t.warningLabel->setNumberOfLines(0);
    t.warningLabel->setHidden(true);
    root.addChild(t.warningLabel);
    t.tripsTableView = InterfaceTable::create();
    t.tripsTableView->setWidth(Dimension::relative(1));
    t.tripsTableView->setSpacing(3);
    root.addChild(t.tripsTableView);
}

void tripRow(ns::Object& r, InterfaceGroup& row) {
    auto& t = static_cast<TripsTableRowType&>(r);
    t.iconImage = InterfaceImage::create();
    t.iconImage->setImageNamed("Watch_trip_icon");
    t.iconImage->setWidth(14);
    t.iconImage->setHeight(14);
    t.flightNumLabel = label("", 14, true);
    t.flightDateLabel = label("", 12, false, kGrey);
    t.airportLabel = label("", 13);
    row.setLayout(InterfaceGroup::Layout::Vertical);
    row.setBackgroundColor(ui::Color::fromRGB(0x1F2630));
    row.setCornerRadius(6);
    row.setInsets({4, 5, 4, 5});
    row.setSpacing(1);
    row.addChild(group(Layout::Horizontal, {t.iconImage, t.flightNumLabel, trailing(t.flightDateLabel)}, 4));
    row.addChild(t.airportLabel);
}

void statisticsPage(InterfaceController& c, InterfaceGroup& root) {
    root.addChild(label("行程统计", 15, true, kTint));
    statistics(static_cast<StatisticsInterfaceController&>(c), root, 18);
}

void flight(InterfaceController& c, InterfaceGroup& root) {
    auto& f = static_cast<FlightInterfaceController&>(c);
    // The 38 mm face takes the same five rows two points smaller.
    const double less = smallFace() ? 2 : 0;
    const double caption = 11 - less / 2;
    f.depAirportLabel = label("", 15 - less, true);
    f.arrAirportLabel = label("", 15 - less, true);
    f.depTimeLabel = label("", 18 - less, true);
    f.arrTimeLabel = label("", 18 - less, true);
    f.flightStatusLabel = label("", 14 - less, true);
    // Between the two times, what they both are (计划 or 实际).
    f.timesKindLabel = label("", caption, false, kGrey);
    f.timesKindLabel->setVerticalAlignment(Alignment::Center);
    f.flightDateLabel = label("", caption, false, kGrey);
    f.gateLabel = label("", 12 - less / 2, true);
    f.baggageLabel = label("", 12 - less / 2, true);
    f.flightOntimeRateLabel = label("", 12 - less / 2, true);
    // The state pictures draw their progress, delay or countdown in the lower
    // third: the figures stay in the upper part, the date sharing its row with
    // the on-time rate.
    f.containerGroup = group(Layout::Vertical,
                             {group(Layout::Horizontal, {f.depAirportLabel, trailing(f.arrAirportLabel)}),
                              group(Layout::Horizontal,
                                    {f.depTimeLabel, centred(f.timesKindLabel), trailing(f.arrTimeLabel)}),
                              centred(f.flightStatusLabel),
                              group(Layout::Horizontal,
                                    {label("登机口", caption, false, kGrey), f.gateLabel,
                                     trailing(f.baggageLabel), trailing(label("转盘", caption, false, kGrey))},
                                    3),
                              group(Layout::Horizontal,
                                    {f.flightDateLabel, trailing(label("准点率", caption, false, kGrey)),
                                     trailing(f.flightOntimeRateLabel)},
                                    3)},
                             1);
    f.containerGroup->setHeight(Dimension::relative(1));
    f.containerGroup->setInsets({6 - less, 6, 6, 6});
    f.containerGroup->setCornerRadius(8);
    f.containerGroup->setBackgroundColor(ui::Color::fromRGB(0x16202B));
    root.addChild(f.containerGroup);
    auto open = label("在线值机已开放", 13, false, ui::Color::fromRGB(0x67B427));
    f.checkinGroup = group(Layout::Vertical,
                           {centred(open), button("去值机", action(f, &FlightInterfaceController::goToCheckin))}, 4);
    f.checkinGroup->setInsets({6, 0, 0, 0});
    root.addChild(f.checkinGroup);
}

// A value under its caption, in half the row.
std::shared_ptr<InterfaceGroup> caption(const std::string& text, const std::shared_ptr<InterfaceLabel>& value,
                                        Alignment side) {
    auto top = label(text, 11, false, kGrey);
    top->setHorizontalAlignment(side);
    value->setHorizontalAlignment(side);
    auto g = group(Layout::Vertical, {top, value}, 0);
    g->setWidth(Dimension::relative(0.5));
    return g;
}

void passbook(InterfaceController& c, InterfaceGroup& root) {
    auto& p = static_cast<PassbookInterfaceController&>(c);
    p.codeImage = InterfaceImage::create();
    p.codeImage->setHidden(true);
    p.codeImage->setHorizontalAlignment(Alignment::Center);
    p.codeBigImageButton = InterfaceButton::create();
    p.codeBigImageButton->setWidth(Dimension::relative(1));
    p.codeBigImageButton->setBackgroundColor(ui::Color::clearColor());
    p.codeBigImageButton->setContentGroup(group(Layout::Vertical, {p.codeImage}));
    p.codeBigImageButton->setAction(action(p, &PassbookInterfaceController::hidenCodeImage));
    p.warningLabel = label("", 14, false, kGrey);
    p.warningLabel->setNumberOfLines(0);
    p.warningLabel->setTextAlignment(ui::TextAlignment::Center);
    p.warningLabel->setHidden(true);
    p.codeGroup = group(Layout::Vertical, {p.codeBigImageButton, centred(p.warningLabel)}, 4);
    root.addChild(p.codeGroup);

    // On the 38 mm face the cities are smaller; flight and seat stand under
    // their captions, so each keeps half the width whole.
    const double less = smallFace() ? 2 : 0;
    p.depAirportLabel = label("", 16 - less, true);
    p.arrAirportLabel = label("", 16 - less, true);
    p.flightNumLabel = label("", 14 - less / 2, true);
    p.seatNumLabel = label("", 14 - less / 2, true);
    p.codeImageButton = InterfaceButton::create();
    p.codeImageButton->setWidth(64);
    p.codeImageButton->setHeight(64);
    p.codeImageButton->setBackgroundColor(ui::Color::colorWithWhite(1, 0.14));
    p.codeImageButton->setAction(action(p, &PassbookInterfaceController::showCodeImageClick));
    p.infoGroup = group(Layout::Vertical,
                        {group(Layout::Horizontal, {p.depAirportLabel, centred(label("→", 14, false, kGrey)),
                                                    trailing(p.arrAirportLabel)}),
                         group(Layout::Horizontal, {caption("航班", p.flightNumLabel, Alignment::Leading),
                                                    trailing(caption("座位", p.seatNumLabel, Alignment::Trailing))}),
                         centred(p.codeImageButton)},
                        6);
    root.addChild(p.infoGroup);
}

void checkin(InterfaceController& c, InterfaceGroup& root) {
    auto& k = static_cast<CheckinInterfaceController&>(c);
    k.setTitle("值机");
    k.flightInfoLabel = label("", 14, false, kGrey);
    k.flightNumLabel = label("", 20, true);
    auto hint = label("请在手机上继续办理值机", 13, false, kTint);
    hint->setNumberOfLines(0);
    root.addChild(label("下一程", 12, false, kGrey));
    root.addChild(k.flightNumLabel);
    root.addChild(k.flightInfoLabel);
    root.addChild(hint);
}

void glance(InterfaceController& c, InterfaceGroup& root) {
    auto& g = static_cast<GlanceController&>(c);
    // The upper part holds four rows; on the 38 mm face they are smaller to stay in it.
    const double less = smallFace() ? 2 : 0;
    g.titleLabel = label("", 16 - less, true);
    g.flightStatusLabel = label("", 15 - less, true);
    g.depTimeLabel = label("", 20 - less, true);
    g.arrTimeLabel = label("", 20 - less, true);
    g.depAirportLabel = label("", 13 - less / 2);
    g.arrAirportLabel = label("", 13 - less / 2);
    // Under each time what it is: the departure may be actual, the arrival planned.
    g.depTimeKindLabel = label("", 10 - less / 2, false, kGrey);
    g.arrTimeKindLabel = label("", 10 - less / 2, false, kGrey);
    g.boardingIcon = InterfaceImage::create();
    g.boardingIcon->setImageNamed("Watch_gate_icon");
    g.boardingIcon->setWidth(14);
    g.boardingIcon->setHeight(14);
    g.boardingLabel = label("", 13 - less / 2, true);
    g.baggageLabel = label("", 13 - less / 2, true);
    // The upper half holds the times with what they are and the cities; gate
    // and belt open the lower half, above its picture.
    g.infoGroup = group(Layout::Vertical,
                        {group(Layout::Horizontal, {g.depTimeLabel, trailing(g.arrTimeLabel)}),
                         group(Layout::Horizontal, {g.depTimeKindLabel, trailing(g.arrTimeKindLabel)}),
                         group(Layout::Horizontal, {g.depAirportLabel, trailing(g.arrAirportLabel)})},
                        1);
    g.gateGroup = group(Layout::Horizontal, {g.boardingIcon, g.boardingLabel, trailing(g.baggageLabel),
                                             trailing(label("转盘", 12 - less / 2, false, kGrey))},
                        3);
    g.warningLabel = label("", 15);
    g.warningLabel->setNumberOfLines(0);
    g.warningGroup = group(Layout::Vertical, {g.warningLabel});
    g.warningGroup->setInsets({10, 0, 0, 0});
    g.upContainerGroup =
        group(Layout::Vertical,
              {group(Layout::Horizontal, {g.titleLabel, trailing(g.flightStatusLabel)}), g.infoGroup, g.warningGroup},
              3 - less);
    g.upContainerGroup->setHeight(Dimension::relative(0.58));
    g.upContainerGroup->setInsets({4 - less, 6, 4, 6});
    g.flightMilesLabel = label("", 13);
    g.flightTimesLabel = label("", 13);
    g.timeLabel = label("", 13);
    g.flightStatisticsGroup = group(Layout::Vertical, {g.flightMilesLabel, g.flightTimesLabel, g.timeLabel});
    g.downContainerGroup = group(Layout::Vertical, {g.gateGroup, g.flightStatisticsGroup});
    g.downContainerGroup->setHeight(Dimension::relative(0.42));
    g.downContainerGroup->setInsets({4, 6, 4, 6});
    root.setSpacing(0);
    root.setInsets({});
    root.addChild(g.upContainerGroup);
    root.addChild(g.downContainerGroup);
}

void notice(InterfaceController& c, InterfaceGroup& root, std::uint32_t colour) {
    auto& n = static_cast<FlightNotificationController&>(c);
    // On the 38 mm face the lines are two points smaller and closer, so that
    // a two-line notice leaves its 关闭 button whole below the card.
    const bool small = smallFace();
    const double less = small ? 2 : 0;
    n.airportLabel = label("", 14 - less, true);
    n.timeLabel = label("", 13 - less, false, kGrey);
    n.flightInfoLabel = label("", 15 - less, true);
    n.flightInfoLabel->setNumberOfLines(0);
    n.backgroundImageGroup = group(Layout::Vertical, {n.airportLabel, n.timeLabel, n.flightInfoLabel}, small ? 1 : 4);
    n.backgroundImageGroup->setInsets({small ? 5.0 : 8.0, 6, small ? 5.0 : 8.0, 6});
    n.backgroundImageGroup->setCornerRadius(8);
    n.backgroundImageGroup->setBackgroundColor(ui::Color::fromRGB(colour));
    root.addChild(n.backgroundImageGroup);
}

template <std::uint32_t Colour>
void noticeScene(InterfaceController& c, InterfaceGroup& root) {
    notice(c, root, Colour);
}

void defaultNotice(InterfaceController& c, InterfaceGroup& root) {
    auto& d = static_cast<DefaultNotificationController&>(c);
    d.infoLabel = label("云翼行记通知", 15);
    d.infoLabel->setNumberOfLines(0);
    root.addChild(d.infoLabel);
}

}  // namespace watch_interface_detail

void watchRegisterInterface() {
    namespace d = watch_interface_detail;
    using watchkit::Storyboard;
    Storyboard::clear();
    Storyboard::addScene("MainInterfaceController", d::home);
    Storyboard::addScene("TripsInterfaceController", d::trips);
    Storyboard::addScene("StatisticsInterfaceController", d::statisticsPage);
    Storyboard::addScene("FlightInterfaceController", d::flight);
    Storyboard::addScene("PassbookInterfaceController", d::passbook);
    Storyboard::addScene("CheckinInterfaceController", d::checkin);
    Storyboard::addScene("GlanceController", d::glance);
    Storyboard::addRowType("TripsTableRowType", "TripsTableRowType", d::tripRow);
    Storyboard::addScene("IssueNotificationController", d::noticeScene<0x1F4E79>);
    Storyboard::addScene("CheckinNotificationController", d::noticeScene<0x1E5B3A>);
    Storyboard::addScene("CheckinSuccessNotificationController", d::noticeScene<0x2D6A2E>);
    Storyboard::addScene("DelayedNotificationController", d::noticeScene<0x7A4B12>);
    Storyboard::addScene("ArrivedNotificationController", d::noticeScene<0x234E70>);
    Storyboard::addScene("DefaultNotificationController", d::defaultNotice);
    Storyboard::setMainScene("MainInterfaceController");
    Storyboard::setGlanceScene("GlanceController");
    Storyboard::setNotificationScene("Issue", "IssueNotificationController");
    Storyboard::setNotificationScene("OpenCki", "CheckinNotificationController");
    Storyboard::setNotificationScene("CheckinSucc", "CheckinSuccessNotificationController");
    Storyboard::setNotificationScene("Delay", "DelayedNotificationController");
    Storyboard::setNotificationScene("Arrive", "ArrivedNotificationController");
    Storyboard::setNotificationScene("", "DefaultNotificationController");
    // As the phone program registers its categories.
    Storyboard::setNotificationActions("OpenCki", {{"checkin", "值机"}});
}
