#pragma once
// "验真服务": the three verifications, an e-ticket, a trip and an itinerary
// receipt. Reached by page id through the page router.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class verifierServiceController : public ZelUIViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    ZEL_OBJECT(verifierServiceController, ZelUIViewController)
public:
    void init() override;
    void viewDidLoad() override;
    void navBackClicked();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 3; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    ui::TableViewPtr tableView_;
};
