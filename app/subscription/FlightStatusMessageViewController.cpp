/*
 * Fetches and lists the messages of one flight. The controller gets its flight through the
 * flightStatus property, which has to be set before viewDidLoad, because the request is sent from
 * there and is skipped without a flight. The reply comes back through serviceDidFinishLoad to
 * querryFlightMessageSuccess, which stores the messages with FlightMessageHelper and keeps the raw
 * reply elements in messageArray. The table reads its rows from that array: one method measures
 * the text for the row height, and the cell's setMessageData fills and resizes its views. The
 * flightmessages helpers turn reply elements into stored rows, badges and times.
 */
#include "app/subscription/FlightStatusMessageViewController.h"

#include <cmath>
#include <cstdio>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/FlightMessageHelper.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Date.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(FlightStatusMessageTableViewCell)
ZEL_DEFINE_CLASS(FlightStatusMessageViewController, [](auto& c) {
    using S = FlightStatusMessageViewController;
    c.property("flightStatus", &S::flightStatusValue, &S::setFlightStatusValue).input();
})

using flightsearch::str;

ns::Value FlightStatusMessageViewController::flightStatusValue() const { return ns::Value(flightStatus); }
// A value that is not an object clears the flight; requestFlightMessage and viewWillAppear then
// return early, so neither messages nor titles are set.
void FlightStatusMessageViewController::setFlightStatusValue(ns::Value v) {
    flightStatus = v.isObject() ? v.objectAs<FlightStatusInfoModel>() : nullptr;
}

namespace flightmessages {

// The 5 is also the service type that serviceDidFinishLoad compares with, so both have to change
// together.
ns::Value getFlightMsgApi() { return ns::Value::dictionary({{"API", 5}, {"APIKey", "API_SYSTEM_GETFLIGHTMSG"}}); }

std::shared_ptr<FlightMessage> messageFrom(const ns::Value& e) {
    auto m = FlightMessage::create();
    m->messageId = static_cast<int>(e["c_id"].integerValue());
    m->title = str(e["title"]);
    m->messageContent = str(e["msgcont"]);
    // The reply counts in milliseconds, the stored row in whole seconds: 1999 is stored as 1, and
    // requestFlightMessage later sends it as 1000. A missing createTime becomes 0.
    m->createTime = e["createTime"].isNil() ? 0 : static_cast<long long>(std::trunc(e["createTime"].longLongValue() / 1000.0));
    m->summary = str(e["summary"]);
    m->messageType = static_cast<int>(e["msgType"].integerValue());
    m->flightNo = str(e["flightNo"]);
    m->flightDate = str(e["flightDate"]);
    m->dep = str(e["dep"]);
    m->arr = str(e["arr"]);
    m->subType = static_cast<int>(e["msgSubType"].integerValue());
    m->finalStateFlag = static_cast<int>(e["finalStateFlag"].integerValue());
    return m;
}

std::string badgeText(const ns::Value& e) {
    // The order of this list decides, not the position in the text: a text with both 延误 and 起飞
    // gets 延误, because that entry is tried earlier. A new word has to stand ahead of those it
    // should win against.
    static const char* words[] = {"取消", "备降", "返航", "延误", "预警", "到达", "起飞", "登机", "计划"};
    const std::string text = str(e["content"]) + str(e["msgcont"]);
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return w;
    // With no word found the title serves, and 动态 when that is empty too, so the badge never gets
    // an empty text.
    return str(e["title"]).empty() ? "动态" : str(e["title"]);
}

std::string timeText(const ns::Value& e) {
    if (auto d = private_::dateWithString(str(e["time"]), "yyyy-MM-dd HH:mm:ss"))
        return private_::stringWithDate(*d, "HH:mm yyyy/MM/dd");
    // Reached when "time" gives no date. createTime is in milliseconds, hence the division for
    // ns::Date; zero and negative stamps count as absent.
    if (!e["createTime"].isNil() && e["createTime"].longLongValue() > 0)
        return private_::stringWithDate(ns::Date(e["createTime"].longLongValue() / 1000.0), "HH:mm yyyy/MM/dd");
    return "";
}

ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
}  // namespace flightmessages

void FlightStatusMessageTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->setClipsToBounds(false);
    lineView = ui::View::createWithFrame(AdaptiveRectMake(24, 0, 3, 40));
    lineView->setBackgroundColor(qorinColor::hexColor("#76bc55"));
    contentView()->addSubview(lineView);
    dotImageView = ui::ImageView::create();
    dotImageView->setFrame(AdaptiveRectMake(19, 27, 13, 15));
    dotImageView->setImage(ui::Image::imageNamed("new_preflightstatus_greendot"));
    dotImageView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->addSubview(dotImageView);
    flightStatusLabel = ui::Label::create();
    flightStatusLabel->setFrame(AdaptiveRectMake(42, 21, 58, 26));
    flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#76bc55"));
    // 13 is half the unscaled height of 26, which rounds the ends into a pill; clipping keeps the
    // fill inside the corners.
    flightStatusLabel->layer()->setCornerRadius(13);
    flightStatusLabel->setClipsToBounds(true);
    flightStatusLabel->setTextColor(ui::Color::whiteColor());
    flightStatusLabel->setTextAlignment(ui::TextAlignment::Center);
    flightStatusLabel->setFont(flightmessages::font(15));
    contentView()->addSubview(flightStatusLabel);
    messageTimeLabel = ui::Label::create();
    messageTimeLabel->setFrame(AdaptiveRectMake(200, 32, 100, 15));
    messageTimeLabel->setTextColor(qorinColor::hexColor("#484848"));
    messageTimeLabel->setFont(flightmessages::font(12));
    messageTimeLabel->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(messageTimeLabel);
    // The box hangs 5 below the badge and takes its position from the badge's already scaled
    // frame. At a scale of 1 it starts at 21 + 26 + 5 = 52 and is 258 wide, which leaves the label
    // inside 258 - 28 = 230. The height of 30 lasts until setMessageData sets one from the text.
    const auto badge = flightStatusLabel->frame();
    infoView = ui::View::createWithFrame(
        {badge.origin.x, badge.origin.y + badge.size.height + 5, 258 * ZelScreenMetrics::scaleX(), 30});
    infoView->setBackgroundColor(qorinColor::hexColor("#e1e3e6"));
    infoView->layer()->setCornerRadius(5);
    infoView->setClipsToBounds(true);
    contentView()->addSubview(infoView);
    messageLabel = ui::Label::create();
    messageLabel->setFrame({14, 4, infoView->frame().size.width - 28, 20});
    messageLabel->setTextColor(qorinColor::hexColor("#666666"));
    messageLabel->setFont(ui::Font::systemFontOfSize(12));
    // 0 lifts the line limit; otherwise a long message would be cut although setMessageData
    // enlarges the label for it.
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    messageLabel->setBackgroundColor(ui::Color::clearColor());
    infoView->addSubview(messageLabel);
}

void FlightStatusMessageTableViewCell::setMessageData(const ns::Value& message) {
    // The row shows the message's own status and time, not fixed placeholders.
    flightStatusLabel->setText(flightmessages::badgeText(message));
    messageTimeLabel->setText(flightmessages::timeText(message));
    const std::string text = str(message["content"]);
    messageLabel->setText(text);
    auto f = messageLabel->frame();
    const double h = ui::sizeWithFont(text, *messageLabel->font(), {f.size.width, 1000}, ui::LineBreakMode::ByCharWrapping).height;
    messageLabel->setFrame({f.origin.x, f.origin.y, f.size.width, h});
    auto box = infoView->frame();
    infoView->setFrame({box.origin.x, box.origin.y, box.size.width, h + f.origin.y + 16});
    auto line = lineView->frame();
    // This 20 is the one tableViewHeightForRowAtIndexPath adds to the text height; change the two
    // together.
    lineView->setFrame({line.origin.x, 0, line.size.width, h + 20});
}

void FlightStatusMessageViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    tableView = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::whiteColor());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setDataSource(self<FlightStatusMessageViewController>());
    tableView->setDelegate(self<FlightStatusMessageViewController>());
    view()->addSubview(tableView);
    const double w = ZelScreenMetrics::screenWidth();
    // One image serves both edges: turned by 180 degrees at the top, used as it is at the bottom.
    // Both views are added after the table, so they lie over its rows.
    auto mask = ui::Image::imageNamed("new_preflightstatus_mask");
    auto top = ui::ImageView::create();
    top->setFrame({0, 0, w, 49});
    top->setImage(mask);
    top->setTransform(cg::AffineTransform::makeRotation(M_PI));
    view()->addSubview(top);
    auto bottom = ui::ImageView::create();
    bottom->setFrame({0, ZelExtend::clientRect(*this).size.height - 49, w, 49});
    bottom->setImage(mask);
    view()->addSubview(bottom);
    // Comes last, so that the table already exists when a reply wants to reload it.
    requestFlightMessage();
}

void FlightStatusMessageViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    auto nav = navigationController();
    if (!nav || !flightStatus) return;
    const double barWidth = nav->navigationBar()->frame().size.width;
    // The labels are built once and kept, while their texts are set at each appearance from the
    // current flight.
    if (!titleLabel) {
        titleLabel = ui::Label::create();
        titleLabel->setFrame({(barWidth - 120) / 2, 3, 120, 17});
        titleLabel->setFont(ui::Font::systemFontOfSize(17));
        subtitleLabel = ui::Label::create();
        subtitleLabel->setFrame({(barWidth - 120) / 2, 22, 120, 13});
        subtitleLabel->setFont(ui::Font::systemFontOfSize(12));
        for (const auto& l : {titleLabel, subtitleLabel}) {
            l->setTextColor(ui::Color::whiteColor());
            l->setTextAlignment(ui::TextAlignment::Center);
            l->setBackgroundColor(ui::Color::clearColor());
        }
    }
    titleLabel->setText(str(flightStatus->flightNo()));
    subtitleLabel->setText(str(flightStatus->airlineName()));
    // The bar belongs to the navigation controller and outlives this screen's turn on it, so
    // viewWillDisappear has to take the labels off again or they would stay over the next screen's
    // bar.
    nav->navigationBar()->addSubview(titleLabel);
    nav->navigationBar()->addSubview(subtitleLabel);
}

void FlightStatusMessageViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // The labels are null if the screen has only appeared without a flight or a navigation
    // controller.
    if (titleLabel) titleLabel->removeFromSuperview();
    if (subtitleLabel) subtitleLabel->removeFromSuperview();
}

void FlightStatusMessageViewController::requestFlightMessage() {
    if (!flightStatus) return;
    const std::string no = str(flightStatus->flightNo()), date = str(flightStatus->deptFlightDate()),
                      dep = str(flightStatus->deptCityCode()), arr = str(flightStatus->destCityCode());
    const int own = SubFlightStatusHelper().getNumberBySubType("1", no, date, dep, arr);
    long long stamp = 0;
    bool final = false;
    if (auto stored = FlightMessageHelper().querryMessageByFlightNo(no, dep, arr, date); stored && !stored->empty()) {
        // The first row is taken as the newest, so this relies on the order in which
        // querryMessageByFlightNo returns them. Seconds become milliseconds here; with nothing
        // stored the stamp stays 0.
        stamp = stored->front()->createTime * 1000;
        final = stored->front()->finalStateFlag != 0;
    }
    if (own < 1 || final) return;
    // 32 characters hold any 64-bit value: at most 19 digits, a sign and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", stamp);
    flightsearch::invoke(flightmessages::getFlightMsgApi(),
                         ns::Value::dictionary({{"flightDate", date}, {"flightNo", no}, {"dep", dep}, {"arr", arr},
                                                {"timestamp", std::string(text)}}),
                         self<FlightStatusMessageViewController>(), 0);
}

void FlightStatusMessageViewController::querryFlightMessageSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value list = r.success()["flightmsgs"];
    if (!list.isArray() || list.asArray().empty()) return;
    FlightMessageHelper helper;
    for (const auto& e : list.asArray()) helper.saveMessage(*flightmessages::messageFrom(e));
    // The reply replaces the shown list rather than extending it. A failed or empty reply has
    // returned above and leaves the former rows in place.
    messageArray = list.asArray();
    if (tableView) tableView->reloadData();
}

// Works without a cell, so font size 12 and the break mode repeat what initWithStyle gives
// messageLabel; keep them alike. 230 is the label's width at a scale of 1. Empty text counts as 0
// without being measured.
double FlightStatusMessageViewController::heightForMessage(const std::string& text) {
    if (text.empty()) return 0;
    return ui::sizeWithFont(text, *ui::Font::systemFontOfSize(12), {230 * ZelScreenMetrics::scaleX(), 1000},
                            ui::LineBreakMode::ByCharWrapping)
        .height;
}

void FlightStatusMessageViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    BaseViewDataSource::hideLoadingForService(service);
    if (service->serviceType() == 5) querryFlightMessageSuccess(service->data());
}

long FlightStatusMessageViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(messageArray.size());
}

ui::TableViewCellPtr FlightStatusMessageViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FlightStatusMessageTableViewCell>(
        table.dequeueReusableCellWithIdentifier(FlightStatusMessageTableViewCell::kIdentifier));
    // Null means there is no cell of this class to reuse. initWithStyle has to run before
    // setMessageData, which writes to the views it creates.
    if (!cell) {
        cell = FlightStatusMessageTableViewCell::create();
        cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusMessageTableViewCell::kIdentifier);
    }
    // A row beyond the array gets the cell as it is instead of a read past the end; the height
    // method has the same guard and answers 20.
    if (static_cast<std::size_t>(path.row) < messageArray.size())
        cell->setMessageData(messageArray[static_cast<std::size_t>(path.row)]);
    return cell;
}

std::optional<double> FlightStatusMessageViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath& path) {
    if (static_cast<std::size_t>(path.row) >= messageArray.size()) return 20;
    return heightForMessage(str(messageArray[static_cast<std::size_t>(path.row)]["content"])) + 20;
}
