/*
 * Shows one airport's overview: a header with a notice bar, a weather box and a traffic box, above
 * a table of airport functions in two sections. When the screen appears, settleAirport() works out
 * the airport code and requests its status if the code is new. showStatus() fills the header from
 * the reply and keeps it in airportStatusData_, from which rebuildList() derives the rows.
 * openRow() turns a tapped row into a pushed screen. Web addresses sent by the server must pass a
 * host check, and the session id is added just for the product's secure hosts.
 */
#include "app/airport/AirPortBriefInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TopicArea.h"
#include "app/airport/AirportBaseinfoViewController.h"
#include "app/airport/AirportBriefinfoTableViewCell.h"
#include "app/airport/AirportBusinessController.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirportMessageListViewController.h"
#include "app/airport/AirportScale.h"
#include "app/airport/PickUpScreenController.h"
#include "app/profile/UserInfo.h"
#include "app/services/ProductHosts.h"
#include "app/shell/ZelTabController.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(AirPortBriefInfoViewController, [](auto& c) {
    using S = AirPortBriefInfoViewController;
    // Has to be set before the view loads: viewDidLoad() reads it once to decide whether to add
    // the change-city button.
    c.property("isFromHome", &S::isFromHome, &S::setIsFromHome).input();
})

using airport_scale::s;

namespace brief_info_detail {

ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }

ui::LabelPtr label(double size, const char* color) {
    auto l = ui::Label::create();
    l->setFont(font(size));
    l->setTextColor(qorinColor::hexColor(color));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

std::string str(const ns::Value& v) { return airport::text(v); }

// The text less its last character (the unit sign).
std::string withoutLastCharacter(const std::string& t) {
    if (t.empty()) return t;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so that a multi-byte sign is removed
    // whole. "26℃" has 5 bytes: the index starts at 4, moves to 2, where the sign begins, and "26"
    // is left.
    std::size_t at = t.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80) --at;
    return t.substr(0, at);
}

std::string sessionId() {
    // Empty text stands for both no active user and a user without a sid; shopAddress() relies on
    // this to choose its fallback.
    auto user = LocalDataManager::getActiveUser();
    return user && user->sid ? *user->sid : "";
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: it would match at each
    // position and the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

constexpr long kLineTag = 7001;

}  // namespace brief_info_detail

void AirPortBriefInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("机场概况");
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto me = self<AirPortBriefInfoViewController>();
    // The screen owns the table, so the table gets weak pointers back; strong ones would keep both
    // alive in a cycle.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    buildHeader();
    tableView_->setTableHeaderView(headerView_);
    if (isFromHome_) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({0, 0, 21, 21});
        button->setImage(ui::Image::imageNamed("airport_changecity_normal"), ui::ControlStateNormal);
        button->setImage(ui::Image::imageNamed("airport_changecity_hl"), ui::ControlStateHighlighted);
        // The button belongs to this screen and stores the action, so the action holds the screen
        // weakly and does nothing once it is gone.
        std::weak_ptr<AirPortBriefInfoViewController> weak = me;
        zelAddAction(*button, [weak](ui::Control&) {
            auto s = weak.lock();
            if (!s) return;
            // The screen passes itself as the picker's delegate; the chosen city comes in through
            // getCity().
            airport::push(*s, SelectCityViewController::createWithCityType(2, std::weak_ptr<SelectCityDelegate>(s)));
        });
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
    }
    // No reply has arrived yet, so this lists just the three fixed rows and the table is not blank
    // while the request runs.
    rebuildList();
}

void AirPortBriefInfoViewController::buildHeader() {
    using namespace brief_info_detail;
    const double w = ZelScreenMetrics::screenWidth();
    auto me = self<AirPortBriefInfoViewController>();
    std::weak_ptr<AirPortBriefInfoViewController> weak = me;
    // The height adds up from the parts below: notice bar 54, gap 7, boxes 77 and gap 7 make 145.
    // showNotice() repeats these numbers and has to change with them.
    headerView_ = ui::View::createWithFrame({0, 0, w, s(145)});
    headerView_->setBackgroundColor(qorinColor::hexColor("eeeeef"));

    warningHeader_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    warningHeader_->setFrame({0, 0, w, s(54)});
    warningHeader_->setBackgroundColor(ui::Color::whiteColor());
    zelAddAction(*warningHeader_, zelAction(me, &AirPortBriefInfoViewController::openNotices));
    warningIcon_ = ui::ImageView::createWithImage(ui::Image::imageNamed("airport_warn"));
    warningIcon_->setFrame({s(20), s(17), s(20), s(20)});
    warningLabel_ = label(16, "#ec8b08");
    warningLabel_->setFrame({s(60), 0, s(243), s(54)});
    warningLabel_->setText("暂无机场通知");
    warningArrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png"));
    warningArrow_->setFrame({w - s(20) - s(7), s(20), s(7), s(14)});
    for (const ui::ViewPtr& v : {ui::ViewPtr(warningIcon_), ui::ViewPtr(warningLabel_), ui::ViewPtr(warningArrow_)}) {
        // The bar itself is the button; its icon, label and arrow must not take touches, or a tap
        // on them would not open the notices.
        v->setUserInteractionEnabled(false);
        warningHeader_->addSubview(v);
    }
    headerView_->addSubview(warningHeader_);

    headerView2_ = ui::View::createWithFrame({0, s(61), w, s(77)});
    headerView2_->setBackgroundColor(ui::Color::clearColor());
    // Each box gives up half of a gap of 7: the left one ends at w / 2 - s(3.5) and the right one
    // starts at w / 2 + s(3.5).
    const double boxW = w / 2 - s(3.5);
    // The tap handler is a plain function pointer, so the lambdas passed in cannot capture the
    // screen. It reaches them through the weak pointer, locked at the time of the tap.
    auto box = [&](double x, void (*tap)(AirPortBriefInfoViewController&)) {
        auto b = ui::View::createWithFrame({x, 0, boxW, s(77)});
        b->setBackgroundColor(ui::Color::whiteColor());
        b->layer()->setCornerRadius(5);
        b->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
            [weak, tap](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) tap(*s);
            }));
        headerView2_->addSubview(b);
        return b;
    };
    // The boxes find their page by function name among the server's entries, so a tap before the
    // first reply does nothing.
    weatherBox_ = box(0, [](AirPortBriefInfoViewController& s) { s.openFunctionNamed("天气信息"); });
    trafficBox_ = box(w / 2 + s(3.5), [](AirPortBriefInfoViewController& s) { s.openFunctionNamed("实时流量"); });
    headerView_->addSubview(headerView2_);

    // The two pictures get fixed frames here because layoutBoxes() places the labels relative to
    // them; the labels get no position until then.
    weatherImage_ = ui::ImageView::create();
    weatherImage_->setFrame({s(8), s(18), s(40), s(40)});
    realTimeTemperatureLabel_ = label(23, "#454545");
    temperatureLine_ = ui::View::create();
    temperatureLine_->setBackgroundColor(qorinColor::hexColor("9f9f9f"));
    weatherLabel_ = label(13, "#7a7f83");
    visibleLabel_ = label(13, "#7a7f83");
    visibilityLabel_ = label(13, "#7a7f83");
    for (const ui::ViewPtr& v : {ui::ViewPtr(weatherImage_), ui::ViewPtr(realTimeTemperatureLabel_), temperatureLine_,
                                 ui::ViewPtr(weatherLabel_), ui::ViewPtr(visibleLabel_), ui::ViewPtr(visibilityLabel_)})
        weatherBox_->addSubview(v);

    imgFlow_ = ui::ImageView::create();
    imgFlow_->setFrame({s(8), s(18), s(41), s(41)});
    dispatchStatusLabel0_ = label(17, "#454545");
    lineUpLabel_ = label(13, "#7a7f83");
    delayLabel_ = label(13, "#7a7f83");
    for (const ui::ViewPtr& v : {ui::ViewPtr(imgFlow_), ui::ViewPtr(dispatchStatusLabel0_), ui::ViewPtr(lineUpLabel_),
                                 ui::ViewPtr(delayLabel_)})
        trafficBox_->addSubview(v);

    realTimeTemperatureLabel_->setText("--°");
    weatherLabel_->setText("暂无数据");
    visibleLabel_->setText("能见度:-- ");
    visibilityLabel_->setText("暂无数据");
    dispatchStatusLabel0_->setText("暂无数据");
    lineUpLabel_->setText("正在排队:暂无数据");
    delayLabel_->setText("-架延误 -架取消");
    // Comes after the placeholder texts, since the label sizes depend on them.
    layoutBoxes();
}

void AirPortBriefInfoViewController::layoutBoxes() {
    using UIView_ZelExtend::right;
    using UIView_ZelExtend::bottom;
    // Has to run again after a change of text or font in either box. The labels are fitted first,
    // because the positions below are computed from their frames, one after another.
    for (const auto& l : {realTimeTemperatureLabel_, weatherLabel_, visibleLabel_, visibilityLabel_,
                          dispatchStatusLabel0_, lineUpLabel_, delayLabel_})
        airport::fitLabel(*l);
    // The text column starts s(6) right of the picture, which itself spans s(8) to s(8) + s(40).
    const double x = right(*weatherImage_) + s(6);
    UIView_ZelExtend::setOrigin(*realTimeTemperatureLabel_, {x, s(6)});
    const double mid = UIView_ZelExtend::centerY(*realTimeTemperatureLabel_);
    // A thin upright divider, s(14) high and centred on the temperature by starting s(7) above its
    // middle. The weather text then follows s(5) to its right on the same middle line.
    temperatureLine_->setFrame({right(*realTimeTemperatureLabel_) + s(5), mid - s(7), 0.5, s(14)});
    UIView_ZelExtend::setOrigin(*weatherLabel_, {right(*temperatureLine_) + s(5), 0});
    UIView_ZelExtend::setCenterY(*weatherLabel_, mid);
    UIView_ZelExtend::setOrigin(*visibleLabel_, {x, bottom(*realTimeTemperatureLabel_) + s(1)});
    UIView_ZelExtend::setOrigin(*visibilityLabel_, {x, bottom(*visibleLabel_) + s(1)});

    const double tx = right(*imgFlow_) + s(6);
    UIView_ZelExtend::setOrigin(*dispatchStatusLabel0_, {tx, s(8)});
    UIView_ZelExtend::setOrigin(*lineUpLabel_, {tx, bottom(*dispatchStatusLabel0_) + s(2)});
    UIView_ZelExtend::setOrigin(*delayLabel_, {tx, bottom(*lineUpLabel_) + s(1)});
}

void AirPortBriefInfoViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Runs at each appearance, so an airport stored by another screen in the meantime is picked up
    // on return.
    settleAirport();
}

void AirPortBriefInfoViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    if (weatherLabel_) weatherLabel_->layer()->removeAllAnimations();
}

void AirPortBriefInfoViewController::settleAirport() {
    const auto stored = airport::storedAirport();
    // If the stored code equals the one shown, the screen stays as it is and no request goes out.
    // A different stored code is taken over. With no code yet, the one settled on is also written
    // back, so that storage and screen agree from the start.
    if (!cityCode_.empty()) {
        if (stored && *stored == cityCode_) return;
        cityCode_ = airport::knownAirportOr(stored);
    } else {
        cityCode_ = airport::knownAirportOr(stored);
        airport::storeAirport(cityCode_);
    }
    // Names that end in "机场" already are not doubled.
    const std::string name = airport::airportName(cityCode_);
    // The suffix is two characters of three bytes each in UTF-8, hence 6. The size test comes
    // first because the subtraction is unsigned and would wrap for a shorter name. "大兴机场" has 12
    // bytes, its last 6 match, and it is used unchanged.
    setTitle(name.size() >= 6 && name.compare(name.size() - 6, 6, "机场") == 0 ? name : name + "机场");
    requestAirportStatus();
}

void AirPortBriefInfoViewController::requestAirportStatus() {
    if (cityCode_.empty()) return;
    long loading = 2;
    if (auto tabs = zelTabBarController(); tabs && tabs->selectedIndex() > 0) loading = 0;
    // kStatusService comes back as the service's type, by which the callbacks below tell the
    // replies apart.
    airport::invoke(airport::api(kStatusService, "API_AIRPORT_STATUS"), ns::Value::dictionary({{"airPort", cityCode_}}),
                    self<AirPortBriefInfoViewController>(), loading);
}

void AirPortBriefInfoViewController::requestAirportScreen() {
    if (cityCode_.empty()) return;
    airport::invoke(airport::api(kScreenService, "API_AIRPORT_SCREEN"),
                    ns::Value::dictionary({{"airPort", cityCode_}, {"type", 1}, {"page", 0}}),
                    self<AirPortBriefInfoViewController>(), 2);
}

void AirPortBriefInfoViewController::getCity(const std::shared_ptr<City>& city) {
    if (!city || !city->cityCode || city->cityCode->empty() || *city->cityCode == cityCode_) return;
    // Stores the new code but leaves cityCode_ alone. settleAirport() compares the two, and if
    // cityCode_ were set here it would see no change and return without a request.
    airport::storeAirport(*city->cityCode);
    settleAirport();
}

void AirPortBriefInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirPortBriefInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
    if (!service) return;
    // Replies are told apart by type because the same callbacks serve both requests.
    if (service->serviceType() == kStatusService) showStatus(service->data());
    if (service->serviceType() == kScreenService) ns::logDebug("airport screen reply\n");
}

void AirPortBriefInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr&) {
    airport::endLoading(service);
    // Just the boxes go back to placeholders, and the weather picture stays. The notice,
    // airportStatusData_ and the table rows keep what the last good reply gave them.
    if (service && service->serviceType() == kStatusService) showPlaceholders(false, false);
}

void AirPortBriefInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
    if (service && service->serviceType() == kStatusService) showPlaceholders(false, false);
}

void AirPortBriefInfoViewController::showPlaceholders(bool keepVisibilityLevel, bool clearWeatherIcon) {
    // showStatus() may have left the smaller font of size 18 on this label, so the size is
    // restored along with the text.
    realTimeTemperatureLabel_->setFont(brief_info_detail::font(23));
    realTimeTemperatureLabel_->setText("--°");
    weatherLabel_->setText("暂无数据");
    if (!keepVisibilityLevel) visibleLabel_->setText("能见度:--");
    visibilityLabel_->setText("暂无数据");
    dispatchStatusLabel0_->setText("暂无数据");
    lineUpLabel_->setText("正在排队:暂无数据");
    delayLabel_->setText("-架延误 -架取消");
    // An empty type asks for the picture used when the weather is unknown.
    if (clearWeatherIcon) weatherImage_->setImage(UIUtils::getAriortWeatherImage(std::string()));
    layoutBoxes();
}

void AirPortBriefInfoViewController::showNotice(const std::string& notice) {
    const double w = ZelScreenMetrics::screenWidth();
    if (!notice.empty()) {
        warningLabel_->setText(notice);
        warningHeader_->setHidden(false);
        warningHeader_->setFrame({0, 0, w, s(54)});
        // With a notice the boxes start at 61, below the bar of 54 and a gap of 7. Without one
        // they move to the top and the header shrinks to 84, the boxes' 77 plus a gap of 7.
        UIView_ZelExtend::setTop(*headerView2_, s(61));
        headerView_->setFrame({0, 0, w, s(145)});
        UIView_ZelExtend::setTop(*tableView_, ZelExtend::clientRect(*this).origin.y);
    } else {
        warningLabel_->setText("暂无机场通知");
        warningHeader_->setHidden(true);
        warningHeader_->setFrame({0, 0, w, 0});
        UIView_ZelExtend::setTop(*headerView2_, 0);
        headerView_->setFrame({0, 0, w, s(84)});
        // With the bar gone, the table itself starts 6 points lower; the other branch takes this
        // shift back.
        UIView_ZelExtend::setTop(*tableView_, ZelExtend::clientRect(*this).origin.y + 6);
    }
    // Handed over again because the header's height has changed, so that the rows are laid out
    // below the new height.
    tableView_->setTableHeaderView(headerView_);
}

void AirPortBriefInfoViewController::showStatus(const ns::Value& reply) {
    using brief_info_detail::str;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // A reply that reports failure keeps the visibility level text but resets the weather
        // picture, the reverse of a request that fails or is cancelled. The stored data and the
        // rows are not touched.
        showPlaceholders(true, true);
        return;
    }
    const ns::Value& d = r.success();
    // Has to be stored before the rebuildList() call at the end, which reads this field and not
    // the reply.
    airportStatusData_ = d;
    showNotice(str(d["airportWeatherInformation"]));
    // A value other than 1, 2 or 3 leaves the current picture in place.
    switch (d["isTrafficNormal"].integerValue()) {
        case 1: imgFlow_->setImage(ui::Image::imageNamed("airport_delay_normal")); break;
        case 2: imgFlow_->setImage(ui::Image::imageNamed("airport_delay_light")); break;
        case 3: imgFlow_->setImage(ui::Image::imageNamed("airport_delay_heavy")); break;
        default: break;
    }
    dispatchStatusLabel0_->setText(str(d["traffic_2"]) + str(d["traffic_1"]));
    const std::string temp = str(d["temprature"]);
    // Empty text becomes "--°". The server's own no-data phrase is shown unchanged, in the smaller
    // font because it is longer. In other texts the last character gives way to a degree sign, so
    // "26℃" becomes "26°".
    realTimeTemperatureLabel_->setFont(brief_info_detail::font(temp == "暂无数据" ? 18 : 23));
    if (temp.empty())
        realTimeTemperatureLabel_->setText("--°");
    else if (temp == "暂无数据")
        realTimeTemperatureLabel_->setText(temp);
    else
        realTimeTemperatureLabel_->setText(brief_info_detail::withoutLastCharacter(temp) + "°");
    // Empty visibility texts are skipped, so these two labels keep what they showed before.
    if (!str(d["visi_leveltext"]).empty()) visibleLabel_->setText(str(d["visi_leveltext"]));
    if (!str(d["visibility"]).empty()) visibilityLabel_->setText(str(d["visibility"]));
    const std::string queue = str(d["queueNumber"]);
    lineUpLabel_->setText("正在排队: " + (queue.empty() ? std::string("暂无数据") : queue));
    // A count missing from the reply drops its part of the text. With 3 delayed and 1 cancelled
    // the label reads "3延误 1取消"; with neither key it is empty.
    std::string delays;
    if (!d["delayFlight"].isAbsent()) delays += str(d["delayFlight"]) + "延误";
    if (!d["cancelFlight"].isAbsent()) delays += " " + str(d["cancelFlight"]) + "取消";
    delayLabel_->setText(delays);
    weatherLabel_->layer()->removeAllAnimations();
    const std::string type = str(d["type"]);
    weatherImage_->setImage(UIUtils::getAriortWeatherImage(type));
    weatherLabel_->setText(type.empty() ? "暂无数据" : type);
    // Placed after the last text change, since the label positions follow from the text widths.
    layoutBoxes();
    rebuildList();
}

void AirPortBriefInfoViewController::rebuildList() {
    const ns::Value& d = airportStatusData_;
    const ns::Value& functions = d["airportFunctions"];
    auto isOpen = [](const ns::Value& f) { return f["isOpen"].integerValue() == 1; };
    // An open "f5" entry gets a fixed row in the first section. This flag adds that row, and the
    // loop further down leaves the entry out of airportFunctions_, so that it is not listed twice.
    bool meteorology = false;
    if (functions.isArray())
        for (const auto& f : functions.asArray())
            if (airport::text(f["code"]) == "f5" && isOpen(f)) meteorology = true;
    std::vector<Row> first{{kBoard, {}}, {kRadar, {}}, {kBasicInfo, {}}};
    if (!d["airPortQR"].isAbsent()) first.push_back({kQR, {}});
    if (meteorology) first.push_back({kMeteorology, {}});

    airportFunctions_ = ns::Value::emptyArray();
    if (functions.isArray()) {
        functionUrls_ = ns::Value::dictionary({});
        for (const auto& f : functions.asArray()) {
            if (!f.isDictionary()) continue;
            const std::string code = airport::text(f["code"]);
            if (!(code == "f5" && isOpen(f))) airportFunctions_.append(f);
            // An address is recorded if the function is open, has both a code and a url, and is
            // marked with isUrl 1. shopAddress() looks up "f0" here.
            if (isOpen(f) && !f["code"].isAbsent() && !f["url"].isAbsent() && f["isUrl"].integerValue() == 1)
                functionUrls_.set(code, f["url"]);
        }
    }
    std::vector<Row> second;
    for (const auto& f : airportFunctions_.asArray()) {
        // Closed functions get no row, though they remain in airportFunctions_.
        if (!isOpen(f)) continue;
        const std::string code = airport::text(f["code"]);
        // The kind decides what a tap does. kF3 and kOtherFunction have no case of their own in
        // openRow() and end in openFunctionPage(), so an unknown code from the server still works
        // if its entry has a usable url.
        const int kind = code == "f0"   ? kShop
                         : code == "f1" ? kF1
                         : code == "f2" ? kCommunity
                         : code == "f3" ? kF3
                                        : kOtherFunction;
        second.push_back({kind, f});
    }
    // Both sections are replaced together right before the reload, so the row counts and the cells
    // come from the same data.
    tableSections_ = {std::move(first), std::move(second)};
    // The rows may be rebuilt before the view exists; the table then reads them when it loads.
    if (tableView_) tableView_->reloadData();
}

long AirPortBriefInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // A section outside the list, as before the first rebuild, simply has no rows.
    return section >= 0 && std::size_t(section) < tableSections_.size() ? long(tableSections_[std::size_t(section)].size())
                                                                        : 0;
}

std::optional<double> AirPortBriefInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&) {
    return s(54);
}

ui::TableViewCellPtr AirPortBriefInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<AirportBriefinfoTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier("airportbrief"));
    // A null cell means that nothing was queued for reuse. The divider is added just here, at
    // creation; adding it on each pass would pile up lines in reused cells.
    if (!cell) {
        cell = AirportBriefinfoTableViewCell::createWithStyle<AirportBriefinfoTableViewCell>(ui::TableViewCellStyle::Default, "airportbrief");
        cell->seperateLine()->setHidden(true);
        // At s(53.5) the line lies on the lower edge of a row that is s(54) high, so both numbers
        // have to change together.
        auto line = ui::View::createWithFrame({0, s(53.5), ZelScreenMetrics::screenWidth(), 0.5});
        line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        line->setTag(brief_info_detail::kLineTag);
        cell->contentView()->addSubview(line);
    }
    // Not range-checked: relies on index paths staying within the counts reported from the same
    // tableSections_.
    const Row& row = tableSections_[std::size_t(ip.section)][std::size_t(ip.row)];
    std::string title, icon, subtitle;
    switch (row.kind) {
        case kBoard: title = "机场大屏", icon = "airport_lst_screen", subtitle = "进港航班，出港航班"; break;
        case kRadar: title = "机场雷达", icon = "airport_lst_radar", subtitle = "俯瞰机场上空"; break;
        case kBasicInfo: title = "基础信息", icon = "airport_lst_traffic", subtitle = "机场电话、交通、地图"; break;
        case kQR: title = "机场二维码", icon = "airport_lst_QR"; break;
        case kMeteorology: title = "机场气象", icon = "airport_list_meteorology"; break;
        default: title = airport::text(row.function["funcName"]); break;
    }
    cell->titleLabel()->setText(title);
    // Set even when empty, so a reused cell loses the subtitle of its former row.
    cell->subTitleLabel()->setText(subtitle);
    // The fixed rows name a bundled picture. "机场路况" comes from the server but has a bundled
    // picture as well, so it is recognised by its title.
    if (!icon.empty() || title == "机场路况") {
        cell->iconView()->setImage(ui::Image::imageNamed(icon.empty() ? "airport_list_trafficcondition" : icon));
    } else {
        // The old picture is cleared before loading, or a reused cell would show another row's
        // icon until the new one arrives.
        cell->iconView()->setImage(nullptr);
        cell->iconView()->loadURL(airport::text(row.function["funcIcon"]), false);
    }
    cell->setNeedsLayout();
    return cell;
}

void AirPortBriefInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    // Paths outside the current rows are ignored, so openRow() gets an existing row.
    if (ip.section < 0 || std::size_t(ip.section) >= tableSections_.size()) return;
    const auto& rows = tableSections_[std::size_t(ip.section)];
    if (ip.row < 0 || std::size_t(ip.row) >= rows.size()) return;
    openRow(rows[std::size_t(ip.row)]);
}

void AirPortBriefInfoViewController::openRow(const Row& row) {
    switch (row.kind) {
        case kBoard: airport::push(*this, PickUpScreenController::create()); break;
        case kRadar: airport::push(*this, airport::makeScreen("FlightPathViewController", {}, "机场雷达")); break;
        case kBasicInfo: {
            auto page = AirportBaseinfoViewController::create();
            page->setAirportCode(cityCode_);
            page->setTitle("基础信息");
            airport::push(*this, page);
            break;
        }
        case kQR: {
            const std::string qr = airport::text(airportStatusData_["airPortQR"]);
            // The code's address comes from the server, so it is opened just when its host is
            // allowed; otherwise the tap has no effect.
            if (productHosts::isAllowedWebURL(qr))
                airport::push(*this, ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(qr, "机场二维码"));
            break;
        }
        case kMeteorology:
            airport::push(*this, airport::makeScreen("AirportMeteorologyViewController",
                                                     ns::Value::dictionary({{"airportCode", cityCode_}}), "机场气象"));
            break;
        case kShop: {
            const auto address = shopAddress();
            // No address means that the server's one was refused; the tap then opens nothing.
            if (!address) break;
            auto shop = AirportBusinessController::create();
            shop->setScalesPageToFit(true);
            shop->setWebLoadString(*address);
            shop->setTitle("花果山珍");
            airport::push(*this, shop);
            break;
        }
        case kF1: break;
        case kCommunity: {
            // The community screen needs an area, so PEK stands in when no airport is settled.
            const std::string code = cityCode_.empty() ? "PEK" : cityCode_;
            auto area = TopicArea::create();
            area->setAreaid(ns::Value(code));
            area->setAreaname(ns::Value(airport::airportName(code)));
            airport::push(*this, airport::makeScreen("AirportCommunityHomeViewController",
                                                     ns::Value::dictionary({{"topicArea", ns::Value(area)}}),
                                                     airport::text(row.function["funcName"])));
            break;
        }
        default: openFunctionPage(row.function); break;
    }
}

std::optional<std::string> AirPortBriefInfoViewController::shopAddress() const {
    std::string address;
    // The server's address takes precedence. If its host is not allowed, the result is empty and
    // the built-in address is not tried; that one is for the case where the server sent none.
    if (functionUrls_["f0"].isString()) {
        address = functionUrls_["f0"].stringValue();
        if (!productHosts::isAllowedWebURL(address)) return std::nullopt;
    } else {
        // Ends in "passengerId=" because the id is appended directly to the text. With sid "S1"
        // the address ends in "passengerId=S1".
        address = ns::Settings::shared()->string("api.webHost") + "/ZelAirportBusiness/kunming/index.do?passengerId=";
    }
    // The passenger id travels only to the product's secure hosts.
    if (productHosts::isSecureProductURL(address)) {
        const std::string sid = brief_info_detail::sessionId();
        // Without a session the "cid_" prefix marks the substitute from getCUUID(), so the two
        // kinds of id can be told apart. If that is missing too, the bare prefix is sent.
        address += sid.empty() ? "cid_" + LocalDataManager::getCUUID().value_or("") : sid;
    }
    return address;
}

std::optional<std::string> AirPortBriefInfoViewController::functionPageAddress(const ns::Value& function) {
    std::string url = airport::text(function["url"]);
    // The marker is removed first and the session id is later appended at the end, not put in the
    // marker's place. "page?sid=#sessionId#" becomes "page?sid=" and gets the id on a secure
    // product host; on other allowed hosts it stays without one.
    brief_info_detail::replaceAll(url, "#sessionId#", "");
    if (url.empty() || !productHosts::isAllowedWebURL(url)) return std::nullopt;
    if (productHosts::isSecureProductURL(url)) url += brief_info_detail::sessionId();
    return url;
}

void AirPortBriefInfoViewController::openFunctionPage(const ns::Value& function) {
    const auto url = functionPageAddress(function);
    // An empty or refused address ends here, so the tap has no visible effect.
    if (!url) return;
    auto page = ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(*url, airport::text(function["funcName"]));
    if (!page) return;
    page->setDynamicTitle(true);
    airport::push(*this, page);
}

void AirPortBriefInfoViewController::openFunctionNamed(const std::string& name) {
    // The loop does not stop at the first match, so with duplicate names the last entry wins. The
    // pointer refers into airportFunctions_ and is used before that array can be rebuilt.
    const ns::Value* found = nullptr;
    for (const auto& f : airportFunctions_.asArray())
        if (airport::text(f["funcName"]) == name) found = &f;
    if (found) openFunctionPage(*found);
}

void AirPortBriefInfoViewController::openNotices() {
    auto notices = AirportMessageListViewController::create();
    // The code is handed over before the push, so the notices screen knows its airport when it
    // appears.
    notices->setAirportCode(cityCode_);
    airport::push(*this, notices);
}
