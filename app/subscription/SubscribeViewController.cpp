/*
 * Shows the contacts a flight is subscribed for, as handed over in subDic, with a button that
 * leads to the input screen for one more. The rows come from contactInfoList, which is taken from
 * subDic when the view loads; a swipe sends request 68 for the row's subId, and the contact is
 * removed only after the reply is accepted. The table is as high as its rows, so each change of
 * the list must be followed by updateTableviewAndNextButtonFrame, which also moves the button.
 * SubItemCell, the row used here, serves SubscribeUserViewController as well.
 */
#include "app/subscription/SubscribeViewController.h"

#include <cstdio>

#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/SubFlightStatus.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(SubscribeItem)
ZEL_DEFINE_CLASS(SubItemCell)
ZEL_DEFINE_CLASS(SubscribeViewController, [](auto& c) {
    using S = SubscribeViewController;
    // Has to be given before the view loads: the contacts are read from it once, in viewDidLoad.
    c.property("subDic", &S::subDicValue, &S::setSubDic).input();
})

using flightsearch::str;
using subscription::d;

void SubItemCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Centred in a row of d(54), as 16 + 22 + 16 = 54. The labels instead take the full height.
    // The columns run from 20 to 42, 60 to 138 and 144 to 274, so a wider name label would run
    // into the number.
    iconView = UIUtils::getImageView({d(20), d(16), d(22), d(22)}, "subscribe_forother_person");
    nameLabel = UIUtils::getLabel({d(60), 0, d(78), d(54)},
                                  ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)),
                                  qorinColor::hexColor("5e5e5e"), ui::TextAlignment::Left, "");
    mobileLabel = UIUtils::getLabel({d(144), 0, d(130), d(54)},
                                    ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15)),
                                    qorinColor::hexColor("858585"), ui::TextAlignment::Left, "");
    contentView()->addSubview(iconView);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(mobileLabel);
}

void SubItemCell::initUI(const SubscribeItem& item) {
    // A missing name or number clears its label.
    nameLabel->setText(item.name.value_or(""));
    mobileLabel->setText(item.mobile.value_or(""));
}

void SubscribeViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("为他人订阅");
    // Anything but an array, including a missing key, gives an empty list.
    contactInfoList = subDic["contactInfoList"].isArray() ? subDic["contactInfoList"].asArray() : ns::Array();
    auto me = self<SubscribeViewController>();
    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    tableView = ui::TableView::create();
    // The height of one row is only a start; the real one is set at the end of this method.
    tableView->initWithFrame({0, client.origin.y + d(7), w, d(54)}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clearColor());
    tableView->setSeparatorColor(qorinColor::hexColor("#eeeeef"));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    view()->addSubview(tableView);
    nextButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton->setTitle(std::string("继续添加"), ui::ControlStateNormal);
    nextButton->setTitleColor(qorinColor::hexColor("ffffff"), ui::ControlStateNormal);
    nextButton->setBackgroundColor(qorinColor::hexColor("53ab3a"));
    nextButton->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(20)));
    nextButton->layer()->setCornerRadius(2);
    zelAddAction(*nextButton, zelAction(me, &SubscribeViewController::addClick));
    view()->addSubview(nextButton);
    // Needs both the table and the button to exist, as it sets the frames of both.
    updateTableviewAndNextButtonFrame();
}

void SubscribeViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    tableView->reloadData();
    refreshList();
    // The layout is worked out again on each appearance, so it follows the client area as it is
    // then.
    updateTableviewAndNextButtonFrame();
}

void SubscribeViewController::refreshList() { subItems = subscription::personsOf(subFlightStatus.get()); }

// Chooses between a table as high as its rows with the button under it, and a table of limited
// height with the button held near the bottom. The reserve of 143 is the top gap 7, the gap 48,
// the button's 40 and 48 below it, so the two layouts meet at the limit without a jump.
void SubscribeViewController::updateTableviewAndNextButtonFrame() {
    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    const double rows = static_cast<double>(contactInfoList.size()) * d(54);
    const double top = client.origin.y + d(7);
    // With a client height of 600 and d leaving lengths as they are, the limit is 457. Eight rows
    // take 432 and fit, which puts the button at 7 + 432 + 48 = 487; nine take 486, so the table
    // stops at 457 and the button sits at 600 - 88 = 512.
    if (rows > client.size.height - d(143)) {
        tableView->setFrame({0, top, w, client.size.height - d(143)});
        nextButton->setFrame({d(20), client.origin.y + client.size.height - d(48) - d(40), w - d(40), d(40)});
    } else {
        tableView->setFrame({0, top, w, rows});
        nextButton->setFrame({d(20), top + rows + d(48), w - d(40), d(40)});
    }
}

void SubscribeViewController::addClick() {
    // A new object for each tap, so nothing entered for an earlier person carries over. Only the
    // four fields below are filled, from keys whose names differ from the fields:
    // "destAirportCode", for example, becomes arrCity.
    subFlightStatus = SubFlightStatus::create();
    subFlightStatus->flightNo = str(subDic["flightNo"]);
    subFlightStatus->flightDate = str(subDic["deptFlightDate"]);
    subFlightStatus->depCity = str(subDic["deptAirportCode"]);
    subFlightStatus->arrCity = str(subDic["destAirportCode"]);
    // The screen is made by its class name and gets the flight by property name, so both strings
    // must match what that class registers.
    auto input = flightsearch::makeScreen("SubscribeInputViewController",
                                          ns::Value::dictionary({{"subFlightStatus", ns::Value(subFlightStatus)}}),
                                          "为他人订阅");
    if (auto nav = navigationController()) nav->pushViewController(input, true);
}

ui::TableViewCellPtr SubscribeViewController::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::createWithStyle<SubItemCell>(ui::TableViewCellStyle::Default, "");
    const auto row = static_cast<std::size_t>(ip.row);
    // Starts empty, so a row beyond the list shows blank labels.
    SubscribeItem item;
    if (row < contactInfoList.size()) {
        item.name = str(contactInfoList[row]["name"]);
        item.mobile = str(contactInfoList[row]["mobile"]);
    }
    cell->initUI(item);
    return cell;
}

std::optional<double> SubscribeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return d(54);
}

void SubscribeViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                          const ui::IndexPath& ip) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    // Must be set before the call, as cancelAttention takes no argument and finds the contact
    // through it.
    curIndexPath = ip;
    cancelAttention();
}

void SubscribeViewController::cancelAttention() {
    // Nothing is sent without a swiped row that lies within the list.
    if (!curIndexPath || curIndexPath->row >= static_cast<long>(contactInfoList.size())) return;
    const auto& contact = contactInfoList[static_cast<std::size_t>(curIndexPath->row)];
    flightsearch::invoke(flightsearch::cancelSubscribeApi(),
                         ns::Value::dictionary({{"rsubId", std::to_string(subscription::subIdValue(contact["subId"]))}}),
                         self<SubscribeViewController>(), 2);
}

// Reads the id again from the remembered row, so the list must keep its order between the request
// and the reply.
void SubscribeViewController::cancelSubscibeSuccess(const ns::Value& reply) {
    // Checked anew, because time has passed since the request was sent.
    if (!curIndexPath || curIndexPath->row >= static_cast<long>(contactInfoList.size())) return;
    const auto row = static_cast<std::size_t>(curIndexPath->row);
    // The person's row leaves the cards, the widget and the watch too.
    if (!FlightFollowHelper::recordCancelReply(subscription::subIdValue(contactInfoList[row]["subId"]), reply)) return;
    // The contact leaves the list before the table removes its row, so that the two agree on the
    // count when the table asks.
    contactInfoList.erase(contactInfoList.begin() + static_cast<std::ptrdiff_t>(row));
    tableView->deleteRowsAtIndexPaths({*curIndexPath}, ui::TableViewRowAnimation::Fade);
    curIndexPath.reset();
    // One row fewer makes the table shorter and may bring the button up: going from nine rows to
    // eight in a client height of 600 moves it from 512 to 487.
    updateTableviewAndNextButtonFrame();
}

void SubscribeViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void SubscribeViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading();
    // Only the cancel request has a reply to handle here; for other types the loading view is
    // hidden and no more.
    if (service->serviceType() == 68) cancelSubscibeSuccess(service->data());
}

void SubscribeViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading();
    // The contact stays in the list after a failure, and the user can swipe it again.
    if (service->serviceType() == 68) ns::logDebug("cancel flight failure\n");
}

void SubscribeViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) {
    LoadingView::getInstance()->hiddenLoading();
}
