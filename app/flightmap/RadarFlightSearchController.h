/*
 * Declares the bar, the screen and the callback that carries the chosen number out. The screen is
 * its own table data source and delegate, and serves rows straight from aryFilght_. It shares
 * ownership of the text field with the bar in the navigation item, so it can read the input
 * without going through the bar.
 */
#pragma once
// The radar map's flight search: a number typed into the rounded field in
// the navigation bar, or one of the last 20 searches ("radarSearchFlight.txt"
// in Documents, newest first), goes back to the radar map in upper case.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class RadarFlightSearchDelegate {
public:
    virtual ~RadarFlightSearchDelegate() = default;
    // Called with a non-empty, upper-case number, after it has been saved and before the screen is
    // popped.
    virtual void RadarFlightSearchWithFlightNo(const std::string& flightNo) = 0;
};

// The green rounded search field of the radar screens' title.
class TitleSearchBar : public ui::View {
    ZEL_VIEW(TitleSearchBar, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ~TitleSearchBar() override;
    void layoutSubviews() override;
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const ui::LabelPtr& placeholder() const { return placeholder_; }
    // Public because it is registered as a notification handler; it acts only when the sender is
    // this bar's own field.
    void textFieldChanged(const ns::Notification& n);

private:
    std::shared_ptr<ui::TextField> textField_;
    ui::LabelPtr placeholder_;
    ui::ImageViewPtr icon_;
};

class RadarFlightSearchController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    ZEL_OBJECT(RadarFlightSearchController, ZelUIViewController)
public:
    // The limit is applied when saving, not when loading.
    static constexpr std::size_t kHistoryLimit = 20;
    static constexpr const char* kHistoryFile = "radarSearchFlight.txt";

    void viewDidLoad() override;
    void rightButton();
    void deSearchWithFlightNo(const std::string& text);
    // Expects the number already in upper case, since duplicates are found by exact comparison.
    void saveFlightNo(const std::string& flightNo);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Null when no delegate was set or it has been destroyed, so callers test the result.
    std::shared_ptr<RadarFlightSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RadarFlightSearchDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::TextField>& titleTextField() const { return titleTextField_; }
    const std::vector<std::string>& aryFilght() const { return aryFilght_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::weak_ptr<RadarFlightSearchDelegate> delegate_;
    // Null until viewDidLoad has built the bar; rightButton treats that as empty input.
    std::shared_ptr<ui::TextField> titleTextField_;
    // Newest first, and the row index is the index into this list.
    std::vector<std::string> aryFilght_;
    std::shared_ptr<ui::TableView> tableView_;
};
