#pragma once
// "添加记录": the trips the traveller submitted for adding, with their review
// states (218, asked at every appearance). A trip that needs more
// information opens the flight step prefilled; the back button returns to
// the first step of adding. Main thread.

#include <memory>

#include "app/uifoundation/ZelTableViewController.h"
#include "ui/Button.h"

class JourneyAddingViewController : public ZelTableViewController {
    ZEL_OBJECT(JourneyAddingViewController, ZelTableViewController)
public:
    static constexpr long kService = 218;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void navBackButtonClicked() override;
    void requestList();
    void listSuccess(const ns::Value& reply);
    // checkButton's action: the button's tag is the row.
    void addingTravelInfo(ui::Button& sender);
    // Opens the flight step for a trip of status 2; others do nothing.
    void openItem(const ns::Value& item);

    const ns::Class* tableViewCellClassForObject(ui::TableView& tableView, const ns::Value& object) override;
    void tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const ns::Value& object) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    // The rows shown, in order.
    const ns::Array& rows() const { return rows_; }

private:
    ns::Array rows_;
};
