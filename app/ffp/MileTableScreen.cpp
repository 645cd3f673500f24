#include "app/ffp/MileTableScreen.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/MileRecordCell.h"
#include "app/ffp/MileRecordModel.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MileTableScreen)

void MileTableScreen::buildStrip(const std::string& text, double bottomGap) {
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double h = kStripHeight * ZelScreenMetrics::scaleY();
    strip_ = ui::View::createWithFrame({0, client.origin.y, client.size.width, h});
    strip_->setBackgroundColor(ui::Color::whiteColor());
    stripLabel_ = ui::Label::createWithFrame({15 * ZelScreenMetrics::scaleX(), 0, client.size.width - 30, h});
    stripLabel_->setText(text);
    stripLabel_->setBackgroundColor(ui::Color::clearColor());
    strip_->addSubview(stripLabel_);
    view()->addSubview(strip_);
    tableView()->setFrame(
        {0, client.origin.y + h, client.size.width, std::max(0.0, client.size.height - h - bottomGap)});
}

std::optional<ns::Value> MileTableScreen::fillRows(const ns::Value& reply, bool destNamesToo,
                                                   const std::string& failureText) {
    const ServerReply r(reply);
    const ns::Value& list = r.success()["list"];
    if (!r.succeeded() || !list.isArray()) {
        CustomAlertView::getInstance()->show(r.message(failureText));
        return std::nullopt;
    }
    ns::Array rows;
    for (const auto& element : list.asArray()) {
        auto record = MileRecordModel::createWithDict(element);
        record->fillDeptName(true);
        if (destNamesToo) record->fillDestName(true);
        rows.push_back(ns::Value(std::static_pointer_cast<ns::Object>(record)));
    }
    tableModel()->removeAllData();
    tableModel()->addMore(rows);
    return list;
}

void MileTableScreen::send(int api, const ns::Value& params) {
    ffpCalls::send(api, params, self<MileTableScreen>(), 2);
}

const ns::Class* MileTableScreen::tableViewCellClassForObject(ui::TableView&, const ns::Value&) {
    return ZelTableViewModelCell::cellClass<MileRecordCell>();
}

void MileTableScreen::tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                                 const ns::Value&) {}

void MileTableScreen::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidFinishLoad(service);
    replyArrived(service->serviceType(), service->data());
}

void MileTableScreen::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                  const ns::ErrorPtr& error) {
    ZelTableViewController::serviceDidFailLoadWithError(service, error);
    callFailed(service->serviceType());
}
