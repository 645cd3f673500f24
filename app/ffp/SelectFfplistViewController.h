#pragma once
// "我的常客卡" of the check-in seat screen: every card of the user (API 269,
// asked for at each appearance, not stored) in the order the server lists
// them; a choice goes to the seat screen and the picker closes.
// "其他常客卡" opens the hand-typed card.

#include <memory>
#include <vector>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/SelectFfpCardDelegate.h"
#include "app/ffp/UserFfp.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class SelectFfplistViewController : public FfpScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(SelectFfplistViewController, FfpScreen)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void otherCard();

    std::shared_ptr<SelectFfpCardDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SelectFfpCardDelegate> d) { delegate_ = std::move(d); }
    const ns::Value& dataDic() const { return dataDic_; }
    void setDataDic(ns::Value v) { dataDic_ = std::move(v); }
    const ui::ViewControllerPtr& fromViewController() const { return fromViewController_; }
    void setFromViewController(ui::ViewControllerPtr v) { fromViewController_ = std::move(v); }
    const std::vector<UserFfpPtr>& cards() const { return cards_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    std::weak_ptr<SelectFfpCardDelegate> delegate_;
    ns::Value dataDic_;
    ui::ViewControllerPtr fromViewController_;
    std::vector<UserFfpPtr> cards_;
    ui::TableViewPtr tableView_;
};
