#pragma once
// 退税记录: the user's tax-refund applications as the server sends them (date,
// name and refund number, state, an HTML description, next step). The
// descriptions are measured off screen first; the table fills once every
// height is known. The server's HTML is shown inert: no scripts, no frames,
// and nothing it links to is opened.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/UIWebViewCal.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "wk/WebView.h"

class TaxRebateHistoryCell : public ui::TableViewCell, public wk::WebViewDelegate {
    ZEL_VIEW(TaxRebateHistoryCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setData(const ns::Value& record, double webHeight);
    void layoutSubviews() override;

    // Only the description's own load; links and script navigation go nowhere.
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;

    const ui::ImageViewPtr& bg() const { return bg_; }
    const ui::LabelPtr& date() const { return date_; }
    const ui::LabelPtr& name() const { return name_; }
    const ui::LabelPtr& order() const { return order_; }
    const ui::LabelPtr& status() const { return status_; }
    const ui::LabelPtr& nextStatus() const { return nextStatus_; }
    const std::shared_ptr<wk::WebView>& content() const { return content_; }
    double webViewHeight() const { return webViewHeight_; }

private:
    ui::ImageViewPtr bg_;
    ui::LabelPtr date_, name_, order_, status_, nextStatus_;
    std::shared_ptr<wk::WebView> content_;
    double webViewHeight_ = 0;
    bool ownLoad_ = false;
};

class TaxRebateHistoryController : public ZelUIViewController,
                                   public UIWebViewCalDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    ZEL_OBJECT(TaxRebateHistoryController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "退税记录";
    // The most records the history takes (each is measured in a web view).
    static constexpr std::size_t kMostRecords = 50;
    static constexpr const char* kCellIdentifier = "taxRebateHistoryControllerIndetifier";

    // The server's HTML made inert: scripts, frames and plug-ins are refused.
    static std::string inertHTML(const std::string& html);
    // "退税服务电话:" and the two numbers of the setting "taxRebate.servicePhones".
    static std::string servicePhoneText();

    void viewDidLoad() override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void getTaxHistorySuccess(const ns::Value& reply);

    void heights(const std::vector<float>& heights) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;

    const ns::Array& aryData() const { return aryData_; }
    const std::vector<float>& aryWebHeights() const { return aryWebHeights_; }
    const std::shared_ptr<UIWebViewCal>& webViewForCal() const { return webViewForCal_; }
    const ui::TableViewPtr& historyTableView() const { return historyTableView_; }
    const ui::LabelPtr& phoneLabel() const { return phoneLabel_; }

private:
    ns::Array aryData_;
    std::vector<float> aryWebHeights_;
    std::shared_ptr<UIWebViewCal> webViewForCal_;
    ui::TableViewPtr historyTableView_;
    ui::LabelPtr phoneLabel_;
};
