#pragma once
// "常用联系人": the traveller's frequent check-in passengers as the opener
// hands them over; a row chosen goes back to the delegate; "添加" and each
// row's edit button open the edit screen, its delete button (after a
// question) deletes the passenger on the server (API 207). Coming back to
// the list asks the server for it again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/CheckinScreen.h"
#include "app/checkin/TravellerInfo.h"
#include "app/checkin/TravellerListTableViewCell.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class TravellerListViewDelegate {
public:
    virtual ~TravellerListViewDelegate() = default;
    virtual void selectedTraveller(const TravellerInfoPtr& traveller) = 0;
};

class TravellerListViewController : public CheckinScreen,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public TravellerListTableViewCellDelegate,
                                    public ui::AlertViewDelegate {
    ZEL_OBJECT(TravellerListViewController, CheckinScreen)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void addNewTraveller();
    void goToEditTraveller(ui::Button& sender);
    void deleteTravellerButtonClick(ui::Button& sender);
    void getFrequentCustomer();
    void deleteTravellerRequest(const TravellerInfoPtr& traveller);

    std::vector<TravellerInfoPtr>& travellerArray() { return travellerArray_; }
    void setTravellerArray(std::vector<TravellerInfoPtr> a) { travellerArray_ = std::move(a); }
    std::shared_ptr<TravellerListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TravellerListViewDelegate> d) { delegate_ = std::move(d); }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& emptyView() const { return emptyView_; }
    long selectedRow() const { return selectedRow_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void buttonDidShowInCell(TravellerListTableViewCell& cell) override;
    void buttonDidHidenInCell(TravellerListTableViewCell& cell) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void getFrequentCustomerSuccess(const ns::Value& reply);
    void deleteTravellerSuccess(const ns::Value& reply);
    void showListOrEmpty();

    std::vector<TravellerInfoPtr> travellerArray_;
    std::weak_ptr<TravellerListViewDelegate> delegate_;
    long selectedRow_ = -1;
    std::optional<ui::IndexPath> shownPath_;
    long deletingRow_ = -1;
    bool refreshOnAppear_ = false;
    // Which call the next reply answers (the list or a delete: one call name, two operatorTypes).
    enum class Operation { None, List, Delete };
    Operation lastOperation_ = Operation::None;
    ui::TableViewPtr tableView_;
    ui::ViewPtr emptyView_;
};
