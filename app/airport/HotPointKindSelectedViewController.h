#pragma once
// "分类": the points of interest of the shown floor by kind, two levels:
// the groups (first four characters of a six-character code), then the
// kinds of one group. Names come from "PoiKeyDic.plist"; a point whose
// whole code has no name is left out. A kind chosen on the second level
// goes to the delegate and the navigation returns to the terminal map.

#include <memory>
#include <optional>
#include <string>

#include "app/airport/HotPointKindSelectedDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class HotPointKindSelectedViewController : public ZelUIViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
    ZEL_OBJECT(HotPointKindSelectedViewController, ZelUIViewController)
public:
    void init() override;
    void viewDidLoad() override;

    // Read from the bundle at every call.
    static std::optional<std::string> getPoiKeyName(const std::string& code);
    // Sorts hotPointArray into hotPointInKind.
    void initData();
    void back();

    const ns::Value& hotPointArray() const { return hotPointArray_; }
    void setHotPointArray(ns::Value points) { hotPointArray_ = std::move(points); }
    long level() const { return level_; }
    void setLevel(long level) { level_ = level; }
    std::shared_ptr<HotPointKindSelectedDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HotPointKindSelectedDelegate> d) { delegate_ = std::move(d); }
    // Kind key -> its records, in the order keys were first met.
    const ns::Value& hotPointInKind() const { return hotPointInKind_; }
    const ui::TableViewPtr& kindTableView() const { return kindTableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    std::string keyAt(long row) const;

    ns::Value hotPointArray_ = ns::Value::array({});
    long level_ = 0;
    std::weak_ptr<HotPointKindSelectedDelegate> delegate_;
    ns::Value hotPointInKind_;
    ui::TableViewPtr kindTableView_;
};
