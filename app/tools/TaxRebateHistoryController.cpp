/*
 * Lists the user's refund applications, each with a description written in HTML. Row heights
 * depend on that HTML, so the data takes two steps: getTaxHistorySuccess() stores the records and
 * has an off-screen web view measure their texts, then heights() stores the results and reloads
 * the table. aryData_ and aryWebHeights_ run in parallel, one height per record at the same index.
 * Each cell receives its record and height through setData() and arranges itself in
 * layoutSubviews().
 */
#include "app/tools/TaxRebateHistoryController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TaxRebateHistoryController)
ZEL_DEFINE_CLASS(TaxRebateHistoryCell)

namespace {

using tax_rebate::sx;
using tax_rebate::sy;

// Made without a size; layoutSubviews() places these labels once the cell's bounds and texts are
// known.
ui::LabelPtr cellLabel(const char* colour) {
    auto l = ui::Label::createWithFrame({});
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextColor(qorinColor::hexColor(colour));
    return l;
}

}  // namespace

void TaxRebateHistoryCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setBackgroundView(nullptr);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto image = ui::Image::imageNamed("tax_history_cellbg");
    // The insets keep the picture's border strips unstretched while the middle grows with the row.
    // A missing picture gives an empty image view, not a failure.
    bg_ = ui::ImageView::createWithImage(image ? image->resizableImageWithCapInsets({52, 10, 42, 10}) : nullptr);
    contentView()->addSubview(bg_);
    date_ = cellLabel("#7a7f83");
    name_ = cellLabel("#454545");
    order_ = cellLabel("#454545");
    status_ = cellLabel("#4ca920");
    status_->setTextAlignment(ui::TextAlignment::Right);
    nextStatus_ = cellLabel("#4471a4");
    date_->setFont(ui::Font::systemFontOfSize(10.5));
    name_->setFont(ui::Font::systemFontOfSize(14.5));
    order_->setFont(ui::Font::systemFontOfSize(14.5));
    status_->setFont(ui::Font::systemFontOfSize(17));
    nextStatus_->setFont(ui::Font::systemFontOfSize(14.3));
    for (const auto& l : {date_, name_, order_, status_, nextStatus_}) contentView()->addSubview(l);
    content_ = wk::WebView::createWithFrame({});
    content_->setBackgroundColor(ui::Color::clearColor());
    // Together with the clear colour this lets the cell's background picture show behind the text.
    content_->setOpaque(false);
    content_->setDelegate(self<TaxRebateHistoryCell>());
    contentView()->addSubview(content_);
}

void TaxRebateHistoryCell::setData(const ns::Value& record, double webHeight) {
    date_->setText(record["applyDate"].stringValue());
    name_->setText(record["customName"].stringValue());
    order_->setText(record["taxRefundNo"].stringValue());
    status_->setText(record["status"].stringValue());
    nextStatus_->setText(record["nextStatus"].stringValue());
    webViewHeight_ = webHeight;
    // Set before the load starts, because the load asks webViewShouldStartLoadWithRequest() for
    // leave and would be refused without it.
    ownLoad_ = true;
    // Must be the same wrapped text that getTaxHistorySuccess() measured, or webHeight would not
    // fit it.
    content_->loadHTMLString(TaxRebateHistoryController::inertHTML(record["description"].stringValue()));
    setNeedsLayout();
}

// Lets one load through for each setData() and uses up the permission. A later navigation, such as
// a touched link in the description, finds the flag false and is refused, so the cell keeps
// showing its record.
std::optional<bool> TaxRebateHistoryCell::webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest&,
                                                                            wk::NavigationType) {
    const bool own = ownLoad_;
    ownLoad_ = false;
    return own;
}

void TaxRebateHistoryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = bounds().size.width, H = bounds().size.height;
    bg_->setFrame({sx(16.5), sy(5), W - sx(33), H - sy(10)});
    date_->setFrame({sx(29.5), sy(4), sx(200), sy(30)});
    status_->setFrame({sx(185), sy(21.5), sx(100), sy(30)});
    // Name and number end before the status's text: the name gives way
    // first (cut with …), then the number.
    const double statusLeft = status_->frame().maxX() - std::min(status_->sizeThatFits({0, 0}).width, sx(100));
    // The right limit for name and number. At scale 1, a status 51 wide starts at 285 - 51 = 234,
    // which puts the limit at 226; without a status it is the cell's width less 29.5.
    const double end = status_->text().empty() ? W - sx(29.5) : statusLeft - sx(8);
    const cg::Size nameSize = name_->sizeThatFits({0, 0}), orderSize = order_->sizeThatFits({0, 0});
    // The name gets what the number leaves over. With the limit at 226 and a number 90 wide, that
    // is 226 - 29.5 - 11 - 90 = 95.5: a name of 80 shows in full, one of 130 is cut. A very long
    // number brings this down to 0, never below.
    double nameWidth = std::clamp(end - sx(29.5) - sx(11) - orderSize.width, 0.0, nameSize.width);
    // A cut name is as wide as what it shows, so the number follows it closely.
    if (nameWidth < nameSize.width)
        nameWidth = name_->textRectForBounds({0, 0, nameWidth, nameSize.height}, 1).size.width;
    name_->setFrame({sx(29.5), sy(29), nameWidth, nameSize.height});
    const double orderLeft = sx(29.5) + nameWidth + sx(11);
    order_->setFrame({orderLeft, sy(29), std::clamp(end - orderLeft, 0.0, orderSize.width), orderSize.height});
    // Centres the description between the upper 53.5 and lower 43.5 units. At scale 1 with a text
    // 40 high the row is 160, so top is 53.5 + (160 - 97 - 40) / 2 = 65, with 11.5 free on either
    // side.
    const double top = sy(53.5) + (H - sy(53.5) - sy(43.5) - webViewHeight_) / 2;
    content_->setFrame({std::floor(sx(29.5)), std::floor(top), std::floor(sx(260)), std::floor(webViewHeight_)});
    nextStatus_->setFrame({sx(29.5), H - sy(36), sx(260), sy(24.5)});
}

// The policy stands before the text because a policy in a meta element does not govern content
// ahead of it. Measuring and showing both go through here, so the two lay out the same HTML.
std::string TaxRebateHistoryController::inertHTML(const std::string& html) {
    // Nothing of the server's text reaches out: no script, frame, plug-in or
    // outside picture; pictures written into it still show.
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; frame-src 'none'; "
           "object-src 'none'; img-src data:\">" +
           html;
}

// Joins the configured numbers with single spaces after the caption. If the setting is no array,
// the caption stands alone.
std::string TaxRebateHistoryController::servicePhoneText() {
    std::string text = "退税服务电话:";
    const ns::Value phones = ns::Settings::shared()->value("taxRebate.servicePhones");
    bool first = true;
    if (phones.isArray())
        for (const auto& phone : phones.asArray()) {
            if (!first) text += " ";
            text += phone.stringValue();
            first = false;
        }
    return text;
}

void TaxRebateHistoryController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<TaxRebateHistoryController>();
    const cg::Rect bounds = view()->bounds();
    phoneLabel_ = tax_rebate::label({0, bounds.origin.y + bounds.size.height - sx(107.5), sx(320), sy(30.5)},
                                    servicePhoneText(), 11.8, "#7a7f83");
    phoneLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(phoneLabel_);

    // Measures out of sight, 1000 points to the left. Its width has to follow that of the cell's
    // description, since line breaks and therefore heights depend on it.
    webViewForCal_ = UIWebViewCal::createWithFrame({-1000, 0, sx(260), 1});
    webViewForCal_->setCalDelegate(me);
    view()->addSubview(webViewForCal_);

    cg::Rect tableFrame = ZelExtend::clientRect(*this);
    // Ends the table 60 points early, leaving a strip below it.
    tableFrame.size.height -= 60;
    historyTableView_ = ui::TableView::createWithFrame(tableFrame, ui::TableViewStyle::Plain);
    historyTableView_->setBackgroundColor(ui::Color::clearColor());
    historyTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    historyTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    historyTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(historyTableView_);

    // Sent last, so that the measuring view and the table exist when the reply is handled.
    ZelRequestHandler::invoke(tax_rebate::descriptor(tax_rebate::kRecordApi, "API_TAX_GETTAXREFUNDRECORDRULER"),
                              ns::Value(), me, 2);
}

void TaxRebateHistoryController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == tax_rebate::kRecordApi) getTaxHistorySuccess(service->data());
}

void TaxRebateHistoryController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                             const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service->serviceType() == tax_rebate::kRecordApi)
        ns::logDebug("API_TAX_GETTAXREFUNDRECORDRULER failture\n");
}

void TaxRebateHistoryController::getTaxHistorySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& list = r.success()["taxRefundRecordList"];
    if (!r.succeeded() || !list.isArray()) {
        // An empty table would read as no records.
        CustomAlertView::getInstance()->show(r.message("退税记录获取失败，请稍后再试"));
        return;
    }
    // Cuts the list to kMostRecords before measuring, which limits the number of texts to lay out.
    aryData_ = reply_values::firstItems(list, kMostRecords).asArray();
    // One text per record, an empty one for a record without description, so heights stay in step.
    std::vector<std::string> texts;
    for (const auto& record : aryData_) texts.push_back(inertHTML(record["description"].stringValue()));
    // The table is not reloaded here: its rows wait for heights(). Without records nothing is
    // measured and the table stays empty.
    if (!texts.empty()) webViewForCal_->calHeightForStrings(texts);
}

// Receives the results for the texts handed to calHeightForStrings() and is the point where rows
// first appear.
void TaxRebateHistoryController::heights(const std::vector<float>& heights) {
    aryWebHeights_ = heights;
    historyTableView_->reloadData();
}

long TaxRebateHistoryController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Before the heights arrive this is 0 even though records are stored. Taking the smaller count
    // keeps both .at() calls of a row within range.
    return static_cast<long>(std::min(aryWebHeights_.size(), aryData_.size()));
}

std::optional<double> TaxRebateHistoryController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& path) {
    // The fixed parts add up to 48.5 + 38.5 + 10 + 23 = 120 units around the measured text.
    // layoutSubviews() shares out the same height, so adjust the two together.
    return aryWebHeights_.at(static_cast<std::size_t>(path.row)) + sy(48.5) + sy(38.5) + sy(10) + sy(23);
}

ui::TableViewCellPtr TaxRebateHistoryController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    // The cast gives null for an empty queue as well as for a cell of another class; either way a
    // new cell is made.
    auto cell = std::dynamic_pointer_cast<TaxRebateHistoryCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = TaxRebateHistoryCell::createWithStyle<TaxRebateHistoryCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto row = static_cast<std::size_t>(path.row);
    // Runs for reused cells too, replacing the former record's labels, height and HTML.
    cell->setData(aryData_.at(row), aryWebHeights_.at(row));
    return cell;
}
