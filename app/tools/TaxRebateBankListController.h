/*
 * Declares the bank list screen and the interface through which it reports a choice. The form
 * implements TaxRebateBankList and sets itself as delegate before the list is pushed; the list
 * calls bankSelected() when a row is touched. Rows are counted from aryBanks_, and codes are
 * looked up by name in dictBank_.
 */
#pragma once
// 选择开户银行: the banks the tax-refund service pays into, from the server;
// a touched row hands its name and code to the form that opened the list
// and goes back to it.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class TaxRebateBankList {
public:
    virtual ~TaxRebateBankList() = default;
    // Called before the list closes; the code comes from the server's table.
    virtual void bankSelected(const std::string& name, const std::string& code) = 0;
};

class TaxRebateBankListController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    ZEL_OBJECT(TaxRebateBankListController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "选择开户银行";
    static constexpr const char* kCellIdentifier = "taxTaxRebateBankList";
    static constexpr long kNameTag = 10223;

    void viewDidLoad() override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    // Fills both bank members and reloads the table, so viewDidLoad() has to have run.
    void bankListSuccess(const ns::Value& reply);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    // Null when no delegate was set or the form no longer exists, so check it before use.
    std::shared_ptr<TaxRebateBankList> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TaxRebateBankList> d) { delegate_ = std::move(d); }
    const ns::Value& dictBank() const { return dictBank_; }
    const std::vector<std::string>& aryBanks() const { return aryBanks_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    // Weak, so that the list does not keep the form alive.
    std::weak_ptr<TaxRebateBankList> delegate_;
    ns::Value dictBank_;
    // The keys of dictBank_ in row order; replace both together, or a row would look up a missing
    // code.
    std::vector<std::string> aryBanks_;
    ui::TableViewPtr tableView_;
};
