#pragma once
// "选择航班": a plain list of texts to pick one flight from. The pusher
// prepares the rows and hears the chosen text, after the picker has left the
// stack. The back button tells nobody.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class ISelectFlightDelegate {
public:
    virtual ~ISelectFlightDelegate() = default;
    virtual void didSelectFlight(const std::string& text) = 0;
};

class ChooseFlightViewController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    ZEL_OBJECT(ChooseFlightViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void back();

    void setDataArray(std::vector<std::string> rows) { dataArray = std::move(rows); }
    void setDelegate(std::weak_ptr<ISelectFlightDelegate> d) { delegate = std::move(d); }

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<std::string> dataArray;
    std::weak_ptr<ISelectFlightDelegate> delegate;
    ui::TableViewPtr tableView;
};

// The flight number of a picked row: trimmed, the part after the last blank.
std::string flightNoOfChosenRow(const std::string& text);
// The rows for candidate numbers: "airline number" where airlineName (given
// the first two characters) finds a name, else the number alone.
std::vector<std::string> chooseFlightRows(const ns::Array& numbers,
                                          const std::function<std::string(const std::string& code)>& airlineName);
