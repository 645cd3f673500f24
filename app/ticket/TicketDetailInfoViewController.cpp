/*
 * Runs the fare detail screen for a domestic fare or an international route. Either setter fills
 * the same two arrays, legs and cabins, and the table is built from them: leg rows, an optional
 * leg switch, then cabin rows. Loading the view asks for stop-over details of legs that stop; a
 * domestic reply becomes a panel inside the last leg row, an international one is stored by flight
 * number. The leg switch replaces the cabin array and reloads the table. The tool bar leads to
 * phoning, airline details and sharing, where sheets and alerts come back through their delegate
 * methods.
 */
#include "app/ticket/TicketDetailInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/GetAirlineDetailResponse.h"
#include "ZelCore/Models/GetPlaneTypeImageResponse.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/flightstatus/ShowAirModelViewController.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/ViewControllerManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/TicketCabinInfoCell.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketDetailInfoDataSource.h"
#include "app/ticket/TicketInfoDetailCell.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "app/widgets/TTTableImageItem.h"
#include "ns/Log.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(TicketDetailInfoViewController)

using ticket::str;

namespace ticket_detail {
double s(double v) { return ZelScreenMetrics::length375(v); }
// A nil name is looked up by the airport code, and one that isn't found becomes empty. A name that
// is present but empty stays empty, as only nil starts the lookup.
std::string airport(const ns::Value& name, const ns::Value& code, const ns::Value& terminal) {
    std::string n = name.isNil() ? LocalDataManager::getAirportNameByCode(str(code)).value_or("") : str(name);
    return n + str(terminal);
}
std::string withoutDateMarks(std::string text) {
    // Each mark takes three bytes in UTF-8, hence the erase of 3. Every erase shortens the text,
    // so the search comes to an end.
    for (const char* mark : {"年", "月", "日"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.erase(at, 3);
    return text;
}
ui::LabelPtr fitLabel(const std::string& text, double x, double y) {
    auto l = ui::Label::create();
    l->setText(text);
    l->setTextColor(qorinColor::hexColor("#7a7f83"));
    l->setFont(ui::Font::systemFontOfSize(12));
    // The size has to be fitted before the frame is set, because the frame reuses the fitted width
    // and height and only moves the label to x, y.
    l->sizeToFit();
    l->setFrame({x, y, l->frame().size.width, l->frame().size.height});
    return l;
}
// For nil only; text that is present but empty comes back empty.
std::string orDashes(const ns::Value& v) { return v.isNil() ? std::string("--") : str(v); }
// "%.0f" and "%.1f".
std::string fixed(double v, int digits) {
    // Any digits value other than 0 gives one decimal, so 7.46 becomes "7.5". snprintf is bounded
    // by the buffer and would cut off a longer number.
    char buf[64];
    std::snprintf(buf, sizeof buf, digits == 0 ? "%.0f" : "%.1f", v);
    return buf;
}
}  // namespace ticket_detail


// Puts the single fare in the leg array, so the table code can treat it like a route of one leg. A
// null fare still leaves one entry, a null one, which is why the row code checks the leg before
// reading it. The table isn't reloaded here.
void TicketDetailInfoViewController::setTicketInfoModel(std::shared_ptr<TicketInfoModel> fare) {
    ticketInfoModel_ = std::move(fare);
    flightInfoArray_ = {ticketInfoModel_};
    cabinInfosArray_ = ticketInfoModel_ ? ticketInfoModel_->cabinInfoArray() : decltype(cabinInfosArray_){};
}

void TicketDetailInfoViewController::setTicketInfoForInternationalModel(
    std::shared_ptr<TicketInfoForInternationalModel> fare) {
    ticketInfoForInternationalModel_ = std::move(fare);
    flightInfoArray_ = ticketInfoForInternationalModel_ ? ticketInfoForInternationalModel_->legInfos()
                                                        : decltype(flightInfoArray_){};
    cabinInfosArray_.clear();
    // The cabin rows begin with the first leg's cabins, matching the leg switch, which starts at
    // index 0.
    if (!flightInfoArray_.empty() && flightInfoArray_.front())
        cabinInfosArray_ = flightInfoArray_.front()->cabinInfoArray();
}

// 0 for a domestic fare, although its leg array holds an entry.
long TicketDetailInfoViewController::internationalLegCount() const {
    return isInternational_ ? static_cast<long>(flightInfoArray_.size()) : 0;
}

void TicketDetailInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("机票信息");
    dataSource_ = TicketDetailInfoDataSource::create();
    auto me = self<TicketDetailInfoViewController>();
    const auto c = ZelExtend::clientRect(*this);
    contentTable_ = ui::TableView::create();
    // The table stops 49 short of the bottom, which is the height of the tool bar placed there.
    contentTable_->initWithFrame({c.origin.x, c.origin.y, c.size.width, c.size.height - 49}, ui::TableViewStyle::Plain);
    contentTable_->setBackgroundColor(ui::Color::clearColor());
    contentTable_->setSeparatorColor(ui::Color::clearColor());
    contentTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTable_->setDataSource(me);
    contentTable_->setDelegate(me);
    view()->addSubview(contentTable_);

    const double W = ZelScreenMetrics::screenWidth();
    toolBar_ = ZelToolBar::create();
    // The bar is never narrower than 320.
    toolBar_->initWithFrame({0, c.size.height - 49, W <= 320 ? 320 : W, 49});
    // The three lists run in parallel, and their order is the index that toolBarClicked switches
    // on: 0 phone, 1 airline, 2 share.
    toolBar_->setAryTitle({"电话预定", "航空公司", "分享"});
    toolBar_->setAryImage({"tab_phone.png", "tab_airline.png", "tab_share.png"});
    toolBar_->setAryHighlightImage({"tab_phone_h.png", "tab_airline_h.png", "tab_share_h.png"});
    toolBar_->setTarget(me, &TicketDetailInfoViewController::toolBarClicked);
    view()->addSubview(toolBar_);

    // Comes last, when the table already exists, since a domestic reply reloads it.
    sendStopRequests();
}

// Asks for the details of legs whose stop count is above 0. The calls name this screen as their
// delegate instead of going through a data source, which holds one call at a time, while a route
// may have several of these under way.
void TicketDetailInfoViewController::sendStopRequests() {
    auto me = self<TicketDetailInfoViewController>();
    auto send = [&me](const std::string& number, const std::string& date) {
        ticket::invoke(ticket::stopDetailApi(), ns::Value::dictionary({{"flyno", number}, {"flydate", date}}), me, 0);
    };
    if (!isInternational_) {
        // The stop count is loosely typed; intOf turns an empty or non-numeric one into 0, and
        // then nothing is sent.
        if (ticketInfoModel_ && ticket::intOf(ticketInfoModel_->stop()) > 0) {
            auto m = ticket::statusOf(ticketInfoModel_);
            // The domestic record writes its date with year, month and day marks, which are
            // removed for the request. The international branch below sends its date unchanged.
            send(str(m->flightNo()), ticket_detail::withoutDateMarks(str(m->deptFlightDate())));
        }
        return;
    }
    for (const auto& leg : flightInfoArray_)
        if (leg && ticket::intOf(leg->stop()) > 0) {
            auto m = ticket::statusOf(leg);
            send(str(m->flightNo()), str(m->deptFlightDate()));
        }
}

// ---- stop-over replies ----

void TicketDetailInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

namespace ticket_detail {
// Mirrors how the loading sign was shown: a style other than 0 has an entry tied to its service,
// and everything else, a null service included, uses the shared activity indicator.
void hide(const std::shared_ptr<ZelService>& service) {
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}
}  // namespace ticket_detail

void TicketDetailInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // 85 is the stop-over call, the one this screen sends with itself as delegate.
    if (service && service->serviceType() == 85) {
        const ns::Value& reply = service->data();
        const ServerReply r(reply);
        if (!r.succeeded()) {
            // The fare stays as it is shown, without a stop it was not told of.
            CustomAlertView::getInstance()->show(r.message("经停信息获取失败，请稍后再试"));
        } else if (isInternational_) {
            const ns::Value& number = r.success()["flyno"];
            // Replies of several legs may come in any order, so each is stored under the flight
            // number it names. The whole reply is kept, not just its success part, and one without
            // a number is ignored.
            if (!number.isNil()) internationalStopData_.set(str(number), reply);
        } else {
            updateNationalUI(r.success());
        }
    }
    // Runs after success and refusal alike, so the loading sign doesn't stay up.
    ticket_detail::hide(service);
}

void TicketDetailInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr&) {
    // A failed call is only logged; the fare stays on the screen as it was.
    if (service && service->serviceType() == 85) ns::logDebug("API_TICKETSEARCH_GETSTOP_DETAIL failture\n");
    ticket_detail::hide(service);
}

void TicketDetailInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ticket_detail::hide(service);
}

// Builds the stop panel for a domestic fare from the first entry of "stops" and keeps it in
// inputView_. The row code places it in the last leg row, so the method ends with a reload.
void TicketDetailInfoViewController::updateNationalUI(const ns::Value& stopData) {
    stopsArray_ = stopData["stops"];
    if (stopsArray_.isArray() && stopsArray_.count() > 0 && stopsArray_[0].isDictionary()) {
        const ns::Value& stop = stopsArray_[0];
        auto text = [&stop](const char* key) { return ticket_detail::orDashes(stop[key]); };
        const double W = ZelScreenMetrics::screenWidth();
        // A later reply replaces the panel, so the old one has to leave its cell first.
        if (inputView_) inputView_->removeFromSuperview();
        inputView_ = ui::View::create();
        // The height of 81 is what the leg row gains when it has a stop: 383 instead of 302.
        inputView_->setFrame({0, 0, W, ticket_detail::s(81)});
        auto heading = ticket_detail::fitLabel("经停详情:", 20, 23);
        inputView_->addSubview(heading);
        // The right edge of the fitted heading, where both the arrival and the departure line
        // begin.
        const double x = heading->frame().origin.x + heading->frame().size.width;
        auto arrival = ticket_detail::fitLabel(text("stoparvtime") + "在" + text("stoparvport") + text("stoparvterm") + "降落",
                                               x, 23);
        inputView_->addSubview(arrival);
        auto departure = ticket_detail::fitLabel(
            text("stopdeptime") + "在" + text("stopdepport") + text("stopdepterm") + "起飞", x, 0);
        auto f = departure->frame();
        f.origin.y = 58 - f.size.height;
        departure->setFrame(f);
        inputView_->addSubview(departure);
        // The pin marks the stop under the heading, level with the departure line.
        auto image = ui::ImageView::create();
        // Only the scaled size is used from here; the next two lines replace the origin.
        auto pin = AdaptiveRectMake(0, 0, 25, 15);
        pin.origin.x = heading->frame().midX() - pin.size.width / 2;
        pin.origin.y = departure->frame().midY() - pin.size.height / 2;
        image->setFrame(pin);
        image->setImage(ui::Image::imageNamed("ticket_detail_stop.png"));
        inputView_->addSubview(image);
    } else {
        // The row height and the cell both take a non-empty array as "has a stop". Clearing it
        // keeps a list whose first entry isn't a dictionary from making room for a panel that was
        // never built.
        stopsArray_ = ns::Value();
    }
    if (contentTable_) contentTable_->reloadData();
}

// ---- table ----

long TicketDetailInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    const long F = static_cast<long>(flightInfoArray_.size()), C = static_cast<long>(cabinInfosArray_.size());
    // Without cabins, one row is still counted for the "no tickets" text. Two legs, the leg switch
    // and three cabins make 6 rows; with no cabins they make 4.
    return (C > 0 ? F + C : F + 1) + (showsSegmentRow() ? 1 : 0);
}

std::optional<double> TicketDetailInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath& ip) {
    const long F = static_cast<long>(flightInfoArray_.size());
    if (ip.row < F) {
        // The panel sits in the last leg row only, and this test has to agree with the one that
        // adds it in the cell, or the row would be too short for its content.
        const bool withStop = ip.row == F - 1 && stopsArray_.isArray() && stopsArray_.count() > 0;
        return ticket_detail::s(withStop ? 383 : 302);
    }
    if (showsSegmentRow() && ip.row == F) return ticket_detail::s(55);
    return ticket_detail::s(50);
}

// Rows run in the order legs, leg switch if shown, then cabins or the single "no tickets" row. The
// branches follow that order and each returns its cell, so the index arithmetic at the end applies
// to cabin rows alone.
ui::TableViewCellPtr TicketDetailInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    const double W = ZelScreenMetrics::screenWidth();
    const long F = static_cast<long>(flightInfoArray_.size());
    auto me = self<TicketDetailInfoViewController>();
    if (ip.row < F) {
        auto cell = std::dynamic_pointer_cast<TicketInfoDetailCell>(
            table.dequeueReusableCellWithIdentifier("FlightInfoCellIndetifier"));
        if (!cell) {
            cell = TicketInfoDetailCell::createWithStyle<TicketInfoDetailCell>(ui::TableViewCellStyle::Default,
                                                                               "FlightInfoCellIndetifier");
            // Set at creation only; a reused cell keeps this screen as its delegate.
            cell->setDelegate(me);
        }
        const auto& leg = flightInfoArray_[static_cast<std::size_t>(ip.row)];
        // The leg may be null, but the flight from statusOf isn't, so only the direct reads of leg
        // below need a check.
        auto m = ticket::statusOf(leg);
        const std::string code = str(m->airlineCode());
        // The airline icon is tried in three steps: a stored address loaded over a default
        // picture, then a picture found by the airline code, then the default picture.
        auto url = LocalDataManager::flightIconUrlqueryByCode(code);
        if (url && !url->empty()) {
            cell->airlineImageView()->loadURL(*url, ui::Image::imageNamed("morenairline.png"));
        } else {
            auto own = UIUtils::getFlightIncWithName(code);
            cell->airlineImageView()->setImage(own ? own : ui::Image::imageNamed("morenairline.png"));
        }
        cell->flightNoLabel()->setText(str(m->airlineName()) + " " + str(m->flightNo()));
        cell->flightDateLabel()->setText(str(m->deptFlightDate()));
        cell->deptTimeLabel()->setText(str(m->std()));
        cell->destTimeLabel()->setText(str(m->sta()));
        cell->deptCityLabel()->setText(ticket_detail::airport(m->deptAirportName(), m->deptCityCode(), m->deptTerminal()));
        cell->destCityLabel()->setText(ticket_detail::airport(m->destAirportName(), m->destCityCode(), m->destTerminal()));
        cell->planeTypeLabel()->setText(str(m->planeType()));
        cell->planeTypeTitleLabel()->setText("机型");
        auto block = cell->flightInfoCell();
        auto frame = block->frame();
        frame.origin.y = ticket_detail::s(207);
        // A reused cell may still hold the panel from an earlier use. It is taken out first and
        // added again only if this row is the last leg and has a stop.
        if (inputView_ && inputView_->superview() == cell->contentView().get()) inputView_->removeFromSuperview();
        if (ip.row == F - 1 && inputView_ && stopsArray_.isArray() && stopsArray_.count() > 0) {
            auto f = inputView_->frame();
            // The panel takes the place at 207 where the facts block normally starts, and the
            // block moves down to 287. Cells are reused, so the block's position is written every
            // time, with or without a stop.
            inputView_->setFrame({0, ticket_detail::s(207), f.size.width, f.size.height});
            cell->contentView()->addSubview(inputView_);
            frame.origin.y = ticket_detail::s(287);
        }
        block->setFrame(frame);
        const std::string distance = str(m->flyDistance());
        block->mileLabel()->setText(distance.empty() ? "--" : distance + "公里");
        block->timeLabel()->setText(ticket_detail::orDashes(m->flyTimeDesc()));
        // Fees are shown with a currency sign only when there is text; nil and empty both end up
        // as "--".
        const std::string cn = leg ? str(leg->cn()) : "", yq = leg ? str(leg->yq()) : "";
        block->cnLabel()->setText(cn.empty() ? "--" : "￥" + cn);
        block->yqLabel()->setText(yq.empty() ? "--" : "￥" + yq);
        // A missing leg counts as not open for check-in.
        block->checkinLabel()->setText(leg && leg->canCheckin() ? "可以" : "不可以");
        block->mealLabel()->setText(leg ? str(leg->eat()) : "");
        return cell;
    }
    if (showsSegmentRow() && ip.row == F) {
        // Built once and held in a member, not in the reuse queue. A tap on the switch reloads the
        // table, and a newly built control would start again at index 0.
        if (!segmentCell_) {
            segmentCell_ = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "SegmentCellIdentifier");
            segmentCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            segmentCell_->contentView()->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
            // The gap of 10 above and the height of 45 fill the row's height of 55.
            auto segment = CustomSegmentView::createWithFrame({0, ticket_detail::s(10), W, ticket_detail::s(45)}, me, 0);
            segment->setBackgroundColor(ui::Color::whiteColor());
            if (segment->indexView()) segment->indexView()->setBackgroundColor(qorinColor::hexColor("56aa41"));
            segmentCell_->contentView()->addSubview(segment);
            auto line = ui::View::create();
            line->setFrame({0, ticket_detail::s(55) - 0.5, W, 0.5});
            line->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
            segmentCell_->contentView()->addSubview(line);
        }
        return segmentCell_;
    }
    // With two legs and the switch at row 2, row 3 becomes cabin 0.
    const long cabinIndex = ip.row - F - (showsSegmentRow() ? 1 : 0);
    // Tested before the clamp below, whose upper bound would be -1 for an empty array.
    if (cabinInfosArray_.empty()) {
        auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "NoDataCellIdentifier");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto label = ui::Label::create();
        label->setFrame({0, 0, W, ticket_detail::s(showsSegmentRow() ? 50 : 60)});
        label->setText("所有舱位无票");
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(qorinColor::hexColor("5e5e5e"));
        label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
        cell->contentView()->addSubview(label);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<TicketCabinInfoCell>(
        table.dequeueReusableCellWithIdentifier("CabinInfoCellIndetifier"));
    if (!cell)
        cell = TicketCabinInfoCell::createWithStyle<TicketCabinInfoCell>(ui::TableViewCellStyle::Default,
                                                                         "CabinInfoCellIndetifier");
    // The clamp keeps the index inside the array if the row and the current cabins ever disagree.
    const auto& cabin = cabinInfosArray_[static_cast<std::size_t>(std::clamp<long>(
        cabinIndex, 0, static_cast<long>(cabinInfosArray_.size()) - 1))];
    cell->cabinTypeLabel()->setText(str(cabin->code()) + "舱");
    std::string price = "---";
    // A price that isn't positive shows as "---", and then no discount appears either. A price of
    // 1280 with a discount of 5.5 reads "￥1280(5.5折)".
    if (cabin->price() > 0) {
        price = "￥";
        price += ticket_detail::fixed(cabin->price(), 0);
        if (cabin->discount() > 0) price.append("(").append(ticket_detail::fixed(cabin->discount(), 1)).append("折)");
    }
    cell->priceLabel()->setText(price);
    // The same label carries the cabin's description on a route and the number of seats on a
    // domestic fare.
    cell->countLabel()->setText(str(isInternational_ ? cabin->cabinDescription() : cabin->seatNum()));
    // Sized to the whole text on one line, whatever width the label had.
    auto p = cell->priceLabel()->frame();
    p.size = cell->priceLabel()->sizeThatFits({0, 0});
    const auto count = cell->countLabel()->frame();
    // Aligns the price's right edge with the count label's: if that label ends at 355 and the
    // price is 120 wide, the price starts at 235. It has to follow the new size, as the text's
    // width changes from row to row.
    p.origin.x = count.origin.x + count.size.width - p.size.width;
    cell->priceLabel()->setFrame(p);
    return cell;
}

// ---- leg switch ----

std::int64_t TicketDetailInfoViewController::numberOfOptionsInSegmentControl() {
    return static_cast<std::int64_t>(flightInfoArray_.size());
}

ui::ViewPtr TicketDetailInfoViewController::segmentControlAtIndex(CustomSegmentView&, std::int64_t index) {
    // At least 1, so an empty leg array doesn't divide by zero.
    const double n = std::max<double>(1, double(flightInfoArray_.size()));
    auto label = ui::Label::create();
    label->setFrame({0, 0, ZelScreenMetrics::screenWidth() / n, ticket_detail::s(45)});
    // Indexes count from 0 and the titles from 1, so index 0 reads "第1程".
    label->setText("第" + std::to_string(index + 1) + "程");
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(qorinColor::hexColor("56aa41"));
    label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
    return label;
}

// Swaps in the cabins of the chosen leg; a null leg leaves none, which brings up the "no tickets"
// row. The number of cabin rows may change, so the whole table is reloaded.
void TicketDetailInfoViewController::segmentControlClickedAtIndex(CustomSegmentView&, ui::View&, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(flightInfoArray_.size())) return;
    const auto& leg = flightInfoArray_[static_cast<std::size_t>(index)];
    cabinInfosArray_ = leg ? leg->cabinInfoArray() : decltype(cabinInfosArray_){};
    contentTable_->reloadData();
}

// ---- tool bar ----

void TicketDetailInfoViewController::toolBarClicked(const ns::Value& index) {
    switch (index.intValue()) {
    case 0: return contactTelephone();
    case 1: return airlineButtonClicke();
    case 2: return onSendButtonClicked();
    default: return;
    }
}

void TicketDetailInfoViewController::contactTelephone() {
    auto me = self<TicketDetailInfoViewController>();
    // The phone number travels as the alert's message, and the alert's click handler reads it back
    // from there. Putting other text into the message would break dialling.
    auto confirm = [&me](const std::string& title, const std::string& phone) {
        UIAlertViewUtil::showAlertViewWithTitle(title, phone, me, "取消", {"确定"});
    };
    if (!isInternational_) {
        auto m = ticket::statusOf(ticketInfoModel_);
        const std::string phone = ticketInfoModel_ ? str(ticketInfoModel_->servicePhone()) : "";
        // A domestic number is checked before the question is asked, so an undialable one gives
        // the "no phone" notice at once.
        if (ticket::trimmed(phone).empty() || ticket::dialableNumber(phone).empty())
            return CustomAlertView::getInstance()->show(kNoPhoneText);
        return confirm(str(m->airlineName()), phone);
    }
    // Rebuilt on each tap, because the sheet's click handler looks up its entries by position in
    // this member.
    telArray_.clear();
    for (const auto& leg : flightInfoArray_) {
        if (!leg) continue;
        const ns::Value& tel = leg->tel();
        const ns::Value& name = ticket::statusOf(leg)->airlineName();
        // Without both a number and an airline name there is no usable entry, so the leg is passed
        // over.
        if (tel.isNil() || ticket::trimmed(str(tel)).empty() || name.isNil()) continue;
        bool replaced = false;
        // One entry per airline name: a later leg overwrites the number but keeps the position.
        // Legs A with 1, B with 2 and A with 3 give A with 3, then B with 2.
        for (auto& [phone, airline] : telArray_)
            if (airline == str(name)) phone = str(tel), replaced = true;
        if (!replaced) telArray_.emplace_back(str(tel), str(name));
    }
    if (telArray_.empty()) return CustomAlertView::getInstance()->show(kNoPhoneText);
    // With one airline there is nothing to choose, so the sheet is skipped and the call is
    // confirmed directly.
    if (telArray_.size() == 1) return confirm(telArray_[0].second, telArray_[0].first);
    std::vector<std::string> titles;
    for (const auto& [phone, airline] : telArray_) titles.push_back(airline + "    " + phone);
    auto sheet = ui::ActionSheet::createWithTitle("拨打电话", me, "取消", std::nullopt, titles);
    // Both sheets report to the same click handler, which tells them apart by this tag.
    sheet->setTag(kPhoneSheetTag);
    sheet->showInView(view().get());
}

void TicketDetailInfoViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Index 0 is the cancel button and 1 the confirming one.
    if (index != 1) return;
    // dial checks the number again, which matters for route numbers, as they reach the alert
    // without a check for being dialable.
    if (!ticket::dial(alert.message())) CustomAlertView::getInstance()->show(kNoPhoneText);
}

void TicketDetailInfoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    // Turns the button index into a position in the list behind the sheet: if the first other
    // button is 1, button 3 means entry 2. A negative result belongs to no entry.
    const long n = index - sheet.firstOtherButtonIndex();
    if (n < 0) return;
    // The tag selects the list, and the bound is checked against that same list.
    if (sheet.tag() == kPhoneSheetTag && n < static_cast<long>(telArray_.size())) {
        if (!ticket::dial(telArray_[static_cast<std::size_t>(n)].first))
            CustomAlertView::getInstance()->show(kNoPhoneText);
    } else if (sheet.tag() == kAirlineSheetTag && n < static_cast<long>(airlineSheetCodes_.size())) {
        getAirlineList(airlineSheetCodes_[static_cast<std::size_t>(n)]);
    }
}

void TicketDetailInfoViewController::airlineButtonClicke() {
    if (!isInternational_) {
        getAirlineList(str(ticket::statusOf(ticketInfoModel_)->airlineCode()));
        return;
    }
    const auto map = TicketDetailInfoDataSource::getAirlineDic(ticketInfoForInternationalModel_);
    // Empty when no leg has an airline code; the tap then does nothing.
    if (map.empty()) return;
    if (map.size() == 1) return getAirlineList(map[0].first);
    // Codes and names are filled side by side, because the sheet shows names while the click
    // handler needs the code at the same position.
    airlineSheetCodes_.clear();
    std::vector<std::string> names;
    for (const auto& [code, name] : map) {
        airlineSheetCodes_.push_back(code);
        names.push_back(name);
    }
    auto sheet = ui::ActionSheet::createWithTitle("航空公司", self<TicketDetailInfoViewController>(), "取消",
                                                  std::nullopt, names);
    sheet->setTag(kAirlineSheetTag);
    sheet->showInView(view().get());
}

void TicketDetailInfoViewController::getAirlineList(const std::optional<std::string>& airlineCode) {
    if (!airlineCode) return;
    // The block holds the screen weakly, so a pending request doesn't keep a closed screen alive,
    // and a reply that comes after it is gone does nothing.
    std::weak_ptr<TicketDetailInfoViewController> weak = self<TicketDetailInfoViewController>();
    // Each call has a data source of its own, so a late reply never meets another call's block.
    auto source = TicketDetailInfoDataSource::create();
    source->getAirlineDetail(*airlineCode, [weak](const std::shared_ptr<BaseResponse>& reply,
                                                  const std::optional<ns::Error>& error) {
        auto me = weak.lock();
        if (!me) return;
        // An error is shown with its own text. A failed call brings neither error nor reply; the
        // cast below then gives null and the block ends quietly.
        if (error) return ticket::alert("查询失败", error->localizedDescription(), "确定");
        auto detail = std::dynamic_pointer_cast<GetAirlineDetailResponse>(reply);
        if (!detail) return;
        const std::string title = str(detail->title());
        // The title is passed as the placeholder's title too, so the page is named even when the
        // class is missing.
        auto screen = ticket::makeScreen("AirlineDetailsViewController",
                                         ns::Value::dictionary({{"airlineList", detail->airlineList()}}), title);
        if (!screen) return;
        screen->setTitle(title);
        if (auto nav = me->navigationController()) nav->pushViewController(screen, true);
    });
}

void TicketDetailInfoViewController::ticketInfoDetailCellClickAtInex(TicketInfoDetailCell& cell, long index) {
    // The row is asked of the table at the time of the tap, since a reused cell may stand for
    // another leg than the one it was created for. A cell that is no longer in the table has no
    // row, and the tap is ignored.
    auto ip = contentTable_->indexPathForCell(cell);
    if (!ip || ip->row < 0 || ip->row >= static_cast<long>(flightInfoArray_.size())) return;
    auto m = ticket::statusOf(flightInfoArray_[static_cast<std::size_t>(ip->row)]);
    // 0 and 1 are the departure and arrival airports, 2 is the aircraft type; other indexes do
    // nothing.
    if (index == 0 || index == 1) {
        const ns::Value code = index == 0 ? m->deptCityCode() : m->destCityCode();
        auto defaults = ns::UserDefaults::standardUserDefaults();
        // Stored before the airport screen is opened, and written only when the code differs from
        // the one already there.
        if (!(defaults->objectForKey("historyAirport") == code)) {
            defaults->setObject(code, "historyAirport");
            defaults->synchronize();
        }
        ViewControllerManager::shareManager()->openViewController("103000");
        return;
    }
    if (index != 2) return;
    std::weak_ptr<TicketDetailInfoViewController> weak = self<TicketDetailInfoViewController>();
    // Copied into the block, because the new screen takes it as its title when the reply arrives.
    const std::string type = str(m->planeType());
    auto source = TicketDetailInfoDataSource::create();
    // With an empty airline code or type, the block runs at once with the input error, so the
    // alert appears without a request.
    source->getPlaneTypeImage(str(m->airlineCode()), type, [weak, type](const std::shared_ptr<BaseResponse>& reply,
                                                                        const std::optional<ns::Error>& error) {
        auto me = weak.lock();
        if (!me) return;
        if (error) return ticket::alert("查询失败", error->localizedDescription(), "确定");
        auto picture = std::dynamic_pointer_cast<GetPlaneTypeImageResponse>(reply);
        if (!picture) return;
        auto screen = ShowAirModelViewController::create();
        screen->htmlStr = picture->imageUrl();
        screen->setHidesBottomBarWhenPushed(true);
        screen->setTitle(type);
        if (auto nav = me->navigationController()) nav->pushViewController(screen, true);
    });
}

void TicketDetailInfoViewController::onSendButtonClicked() {
    if (flightInfoArray_.empty()) return;
    // Taken first, so the picture shows the fare as it stands and not the sharing screens that
    // follow.
    screenImg_ = UIImageUtil::currentScreenImage();
    // Both sides are cast to the common base, since the conditional needs one type. The share
    // texts find the real type again with a dynamic cast, and a null record passes through them as
    // an empty domestic fare.
    std::shared_ptr<BaseModel> record = isInternational_ ? std::static_pointer_cast<BaseModel>(ticketInfoForInternationalModel_)
                                                         : std::static_pointer_cast<BaseModel>(ticketInfoModel_);
    // The title comes from the first leg, while the two longer texts are composed from the whole
    // record.
    ShareManager::shareImage(screenImg_, "", TicketDetailInfoDataSource::getWeixinTitle(flightInfoArray_.front()),
                             TicketDetailInfoDataSource::getWeiChatContent(record),
                             TicketDetailInfoDataSource::getShareData(record), self<TicketDetailInfoViewController>(),
                             false, {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}
