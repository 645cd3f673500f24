#pragma once
// "选择常客卡类型": the card types an airline accepts at check-in (API 210)
// or, without an airline, the programmes cards can be added for (API 274),
// asked for once; a choice goes to the delegate and closes the list.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/FrequentFlyerCardType.h"
#include "app/ffp/FrequentFlyerCardTypeListViewDelegate.h"
#include "ui/TableView.h"

class FrequentFlyerCardTypeListViewController : public FfpScreen,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate {
    ZEL_OBJECT(FrequentFlyerCardTypeListViewController, FfpScreen)
public:
    void viewDidLoad() override;

    // The row's text: the type's own name (airline list), else "code name".
    std::string rowText(const FrequentFlyerCardType& type) const;

    const std::optional<std::string>& airlinecode() const { return airlinecode_; }
    void setAirlinecode(std::optional<std::string> code) { airlinecode_ = std::move(code); }
    std::shared_ptr<FrequentFlyerCardTypeListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FrequentFlyerCardTypeListViewDelegate> d) { delegate_ = std::move(d); }
    long ffpListType() const { return ffpListType_; }
    const std::vector<FrequentFlyerCardTypePtr>& frequentFlyerCardTypeArray() const { return types_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    std::optional<std::string> airlinecode_;
    std::weak_ptr<FrequentFlyerCardTypeListViewDelegate> delegate_;
    long ffpListType_ = 0;
    std::vector<FrequentFlyerCardTypePtr> types_;
    ui::TableViewPtr tableView_;
};
