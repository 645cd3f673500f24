#pragma once
// The airline picker: the choice "不限制" (unless the list type is "不限制")
// and every airline of the local table, each with its logo and a check mark
// on the caller's current choice, and a search over code, name and English
// name. The picked airline goes to the delegate and the screen pops itself.
// Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/storage/AirLine.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class HideKeyboardGestureRecognizer;

class ChooseAirLineDelegate {
public:
    virtual ~ChooseAirLineDelegate() = default;
    virtual void getAirLine(const std::shared_ptr<AirLine>& airline) { (void)airline; }
};

class ChooseAirLineViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::SearchBarDelegate {
    ZEL_OBJECT(ChooseAirLineViewController, ZelUIViewController)
public:
    static constexpr const char* kUnrestricted = "不限制";

    ~ChooseAirLineViewController() override;
    void loadView() override;
    void viewDidLoad() override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

    // The logo picture's name for the airline.
    static std::string logoNameForAirline(const AirLine& airline);

    std::shared_ptr<ChooseAirLineDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChooseAirLineDelegate> d) { delegate_ = std::move(d); }
    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }
    const std::string& selectIndexpath() const { return selectIndexpath_; }
    void setSelectIndexpath(std::string name) { selectIndexpath_ = std::move(name); }
    const std::vector<std::shared_ptr<AirLine>>& airlineList() const { return airlineList_; }
    const ui::TableViewPtr& chooseairlineTableView() const { return chooseairlineTableView_; }
    const ui::SearchBarPtr& searchBar() const { return searchBar_; }

private:
    // The unrestricted row, then the whole table.
    void showEverything(bool withUnrestricted);
    void hideKeyboardRecognized();

    std::weak_ptr<ChooseAirLineDelegate> delegate_;
    std::vector<std::shared_ptr<AirLine>> airlineList_;
    std::string type_;
    std::string selectIndexpath_;
    ui::TableViewPtr chooseairlineTableView_;
    ui::SearchBarPtr searchBar_;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
};

using ChooseAirLineViewControllerPtr = std::shared_ptr<ChooseAirLineViewController>;
