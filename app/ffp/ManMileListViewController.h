#pragma once
// "补登记录": the claims for missing miles under review (API 280).

#include "app/ffp/MileTableScreen.h"

class ManMileListViewController : public MileTableScreen {
    ZEL_OBJECT(ManMileListViewController, MileTableScreen)
public:
    void viewDidLoad() override;

    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callFailed(long api) override;
};
