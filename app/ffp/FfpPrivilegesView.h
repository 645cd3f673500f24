#pragma once
// The privileges section of the card pages: a tab per tier of the
// programme's privilege map (sorted by tier, named 普通卡 银卡 金卡 白金卡)
// over a table of that tier's rows (a mark for a yes/no privilege, a text of
// one or two lines otherwise). Each tab shows the rows of its own tier key.

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/HYSegmentedControl.h"
#include "ns/Value.h"
#include "ui/TableView.h"
#include "ui/View.h"

class FfpPrivilegesView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public HYSegmentedControlDelegate {
    ZEL_VIEW(FfpPrivilegesView, ui::View)
public:
    // frame: the tab bar at its top, the table tableTop below it, tableHeight high.
    static std::shared_ptr<FfpPrivilegesView> createWithFrame(const cg::Rect& frame, double tableTop,
                                                              double tableHeight, bool cellPerTab);

    // The tier's name: 1 银卡, 2 金卡, 3 白金卡, any other 普通卡.
    static std::string tierName(long tier);
    // Shows the tabs of the map (nothing for an empty or missing one) and
    // the tab of the card's tier, else the first.
    void showPrivileges(const ns::Value& privilegeMap, long cardTier);
    // The same for a privileges reply (API 276) that succeeded; otherwise the
    // alert says the server's "perrmsg", or 权益信息获取失败，请稍后再试.
    void showPrivilegesOf(const ns::Value& reply, long cardTier);

    const std::shared_ptr<HYSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ns::Value& privilegeDic() const { return privilegeDic_; }
    const ns::Value& dataArray() const { return dataArray_; }
    // The tier keys in tab order.
    const std::vector<std::string>& keys() const { return keys_; }

    void hySegmentedControlSelectAtIndex(std::int64_t index) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    void build(double tableTop, double tableHeight);

    std::shared_ptr<HYSegmentedControl> segmentedControl_;
    ui::TableViewPtr tableView_;
    ns::Value privilegeDic_;
    ns::Value dataArray_ = ns::Value::emptyArray();
    std::vector<std::string> keys_;
    std::int64_t selected_ = 0;
    bool cellPerTab_ = false;
};

using FfpPrivilegesViewPtr = std::shared_ptr<FfpPrivilegesView>;
