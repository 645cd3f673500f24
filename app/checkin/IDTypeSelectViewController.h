/*
 * Offers a list of texts and reports the chosen one by index, not by its text. The owner supplies
 * the texts through setDataArray and itself as delegate; the class is its own table data source
 * and table delegate.
 */
#pragma once
// "证件类型": the document kinds to choose from; a row chosen goes to the
// delegate and the picker closes.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class IDTypeSelectViewControllerDelegate {
public:
    virtual ~IDTypeSelectViewControllerDelegate() = default;
    // The row counts from 0 in the order given to setDataArray, so the receiver must look it up in
    // a list of the same order.
    virtual void IDTypeSelect(long row) = 0;
};

class IDTypeSelectViewController : public ZelUIViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(IDTypeSelectViewController, ZelUIViewController)
public:
    void viewDidLoad() override;

    // Locks the weak reference: null once the owner is gone, so callers test it before use.
    std::shared_ptr<IDTypeSelectViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<IDTypeSelectViewControllerDelegate> d) { delegate_ = std::move(d); }
    const std::vector<std::string>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<std::string> a) { dataArray_ = std::move(a); }
    const ui::TableViewPtr& listView() const { return listView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    std::weak_ptr<IDTypeSelectViewControllerDelegate> delegate_;
    std::vector<std::string> dataArray_;
    ui::TableViewPtr listView_;
};
