/*
 * Lists an airport's notices in a table, with a "no notices" view lying over it until a reply
 * brings at least one. Loading the view builds the layers from back to front and then sends the
 * request. The reply's array becomes the table's data, and its count decides whether the cover is
 * hidden. Row heights are computed here from the cell class's measuring functions, before the
 * cells themselves are filled.
 */
#include "app/airport/AirportMessageListViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirportMessageListTableViewCell.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(AirportMessageListViewController, [](auto& c) {
    using S = AirportMessageListViewController;
    c.property("airportCode", &S::airportCode, &S::setAirportCode).input();
})

void AirportMessageListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("机场通知");
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    // The vertical line covers 40 to 42 in design points and so runs behind the row icons, which
    // span 30 to 53. It is added before the table to lie beneath it.
    auto rule = ui::View::createWithFrame({ZelScreenMetrics::length320(40), 0, ZelScreenMetrics::length320(2), h});
    rule->setBackgroundColor(qorinColor::hexColor("#a9a9a9"));
    view()->addSubview(rule);
    messageTableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    auto me = self<AirportMessageListViewController>();
    // The table gets weak references because this controller owns the table; strong ones would
    // form a cycle and keep both alive.
    messageTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    messageTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    // The table and its cells have to stay clear, or the line behind them disappears.
    messageTableView_->setBackgroundColor(ui::Color::clearColor());
    messageTableView_->setSeparatorColor(ui::Color::clearColor());
    messageTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(messageTableView_);
    noDataView_ = ui::View::createWithFrame(view()->bounds());
    // The cover needs a filled background to hide the line and the table beneath, hence white when
    // the screen has no colour of its own.
    noDataView_->setBackgroundColor(view()->backgroundColor().value_or(ui::Color::whiteColor()));
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("noAirportMessage"));
    image->setFrame({0, 117, w, 45});
    image->setContentMode(ui::ViewContentMode::Center);
    auto label = ui::Label::createWithFrame({0, 117 + 45 + 20, w, 16});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::darkGrayColor());
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setText("暂无机场通知");
    noDataView_->addSubview(image);
    noDataView_->addSubview(label);
    view()->addSubview(noDataView_);
    // Sent last, because the reply handler uses the table and the cover without checking that they
    // exist.
    requsestAirportMessage();
}

void AirportMessageListViewController::requsestAirportMessage() {
    airport::invoke(airport::api(kService, "API_AIRPORT_MESSAGELIST"), ns::Value::dictionary({{"airPort", airportCode_}}),
                    self<AirportMessageListViewController>(), 2);
}

void AirportMessageListViewController::getAirportMessageSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refused reply leaves the table and the cover as they were.
    if (!r.succeeded()) return airport::fetchFailed(r);
    // The notices arrive under the key "weatherInfo", despite its name; each element is read for
    // "title", "time" and "content".
    messageArray_ = r.success()["weatherInfo"];
    // Anything but an array becomes an empty list, so a successful reply without notices ends up
    // showing the cover.
    if (!messageArray_.isArray()) messageArray_ = ns::Value::emptyArray();
    noDataView_->setHidden(messageArray_.count() > 0);
    messageTableView_->reloadData();
}

double AirportMessageListViewController::heightForMessage(const std::string& text) {
    // The 13 has to equal the font size the cell gives its text label, or rows come out too high
    // or too low for their text.
    return AirportMessageListTableViewCell::textHeight(text, 13);
}

void AirportMessageListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirportMessageListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kService) getAirportMessageSuccess(service->data());
    airport::endLoading(service);
}

void AirportMessageListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                   const ns::ErrorPtr&) {
    airport::endLoading(service);
}

void AirportMessageListViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

long AirportMessageListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The table can ask for rows before any reply has come, when there may be no array to count.
    return messageArray_.isArray() ? long(messageArray_.count()) : 0;
}

std::optional<double> AirportMessageListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& ip) {
    const ns::Value& r = messageArray_[std::size_t(ip.row)];
    // Measures the trimmed title at size 12, just as the cell does; measuring the raw title could
    // count blank lines that are never drawn.
    const double t = AirportMessageListTableViewCell::textHeight(AirportMessageListTableViewCell::trimmedTitle(r), 12);
    const std::string body = airport::text(r["content"]);
    // The 43 covers the margins around both texts. At scale 1, a title of 15 and a text of 32 give
    // a row of 15 + 43 + 32 = 90, and the bubble ends at 89.
    return t + ZelScreenMetrics::scaleY() * 43 + (body.empty() ? 0 : heightForMessage(body));
}

ui::TableViewCellPtr AirportMessageListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& ip) {
    // The cast yields null both when no cell is waiting for reuse and when it is of another class;
    // either way a new one is made.
    auto cell = std::dynamic_pointer_cast<AirportMessageListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier("MessegeCellIdentifier"));
    // Settings that are the same for every row are applied once, when the cell is made.
    if (!cell) {
        cell = AirportMessageListTableViewCell::createWithStyle<AirportMessageListTableViewCell>(ui::TableViewCellStyle::Default, "MessegeCellIdentifier");
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Runs for new and reused cells alike, so a reused cell does not keep the texts and heights of
    // its earlier row.
    cell->setMessageData(messageArray_[std::size_t(ip.row)]);
    return cell;
}
