#pragma once
// "添加常客卡", the programme list: a tile per programme that accepts cards,
// "已添加" over those the user already holds (which ignore taps); any other
// opens the add form for that programme. Asked for on every appearance.

#include <memory>

#include "app/ffp/FfpScreen.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class FfpTypeListViewController : public FfpScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(FfpTypeListViewController, FfpScreen)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The programme entries of the last reply; nil before it.
    const ns::Value& ffpTypeListArray() const { return ffpTypeListArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    ns::Value ffpTypeListArray_;
    ui::TableViewPtr tableView_;
};
