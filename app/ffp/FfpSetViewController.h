#pragma once
// "常客卡设置": two switches, "常客卡卡号加密" and "里程加密", sent to the
// server at every change (API 266, which names the card's airline, not the
// card); only a confirmed change is stored as the card's masking flags, any
// failure puts both switches back with "修改常客卡设置失败". Under them,
// "编辑常客卡" opens the card's edit form.

#include <memory>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

class FfpSetViewController : public FfpScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(FfpSetViewController, FfpScreen)
public:
    static constexpr long kSwitchTag = 100;

    void viewDidLoad() override;

    void switchAction();
    void updateFfpSetFailed();
    void editCard();

    const UserFfpPtr& ffp() const { return ffp_; }
    void setFfp(UserFfpPtr card) { ffp_ = std::move(card); }
    const std::shared_ptr<ui::Switch>& numberSwitch() const { return numberSwitch_; }
    const std::shared_ptr<ui::Switch>& mileageSwitch() const { return mileageSwitch_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void getUpdateSetSuccess(const ns::Value& reply);

    UserFfpPtr ffp_;
    ui::TableViewPtr tableView_;
    std::shared_ptr<ui::Switch> numberSwitch_, mileageSwitch_;
};
