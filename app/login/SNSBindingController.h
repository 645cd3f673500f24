#pragma once
// "合作账号绑定": the social services a logged-in user can sign in with
// (Sina Weibo, QQ, WeChat), whether each is bound on the server, binding an
// unbound one through the social-login helper and releasing a bound one
// after a question.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sharing/WeiboService.h"
#include "app/shell/AuthResultReceiver.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class SNSBindingController : public ZelUIViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate,
                             public AuthResultReceiver {
    ZEL_OBJECT(SNSBindingController, ZelUIViewController)
public:
    static constexpr int kBoundListApi = 249;
    static constexpr int kReleaseApi = 248;
    // A refused list without a message of its own.
    static constexpr const char* kListRefusedText = "绑定状态获取失败，请稍后再试";

    void init() override;
    void viewDidLoad() override;

    void getBoundlistInit();
    bool isBidingForType(long long type) const;
    void relievebound(long long type);
    void weiboLoginSucceed();
    void weiboLoginFailed();
    void httpRequestByUrl(const std::string& url) override;
    static std::string titleForType(long long type);

    const std::vector<long long>& aryBiding() const { return aryBiding_; }
    const std::vector<long long>& aryBidingList() const { return aryBidingList_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    void bind(long long type);

    std::vector<long long> aryBiding_;
    std::vector<long long> aryBidingList_;
    // Whether the server has told the states yet (a refusal tells none).
    bool listKnown_ = false;
    long long relieveboundType_ = -1;
    std::shared_ptr<ui::TableView> tableView_;
};
