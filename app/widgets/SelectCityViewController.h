/*
 * Declares one object that receives the callbacks of its table, search bar, location manager and
 * city source, so they all meet in the same private fields. The table pulls its content by index
 * through the data source methods, while the search and location callbacks arrive on their own and
 * change what the next pull should show. Section names and the cities under them are kept in two
 * separate containers that have to agree. The delegate is held weakly. Creation runs in two steps,
 * construction and then initWithCityType.
 */
#pragma once
// The city (airport) picker of the searches: two tabs, domestic and
// international with Hong Kong, Macao and Taiwan; sections for the nearest
// city, the popular and the travel cities and one per pinyin initial, with a
// side index and a floating letter while scrolling; a search confined to the
// tab over pinyin, names, English names and codes. The chosen city goes to
// the delegate (and, unless it is the current city, into "saveAirport") and
// the screen pops itself. Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/City.h"
#include "app/storage/CitySelectDataSource.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "cl/LocationManager.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

// A shared_ptr member and a reference result work with a type that is only declared, so users of
// this header don't pull in these two classes. A unique_ptr member would need the full type
// wherever the destructor is compiled.
class CityHelper;
class HideKeyboardGestureRecognizer;

class SelectCityViewController : public ZelUIViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::SearchBarDelegate,
                                 public cl::LocationManagerDelegate,
                                 public ICitySelectDelegate {
    ZEL_OBJECT(SelectCityViewController, ZelUIViewController)
public:
    static constexpr const char* kCurrentCitySection = "当前城市";
    static constexpr const char* kSaveAirportKey = "saveAirport";

    // The object is fully built and already owned by a shared_ptr when initWithCityType runs.
    // Being virtual, that call would not reach an override if a constructor made it.
    static std::shared_ptr<SelectCityViewController> createWithCityType(int type,
                                                                        std::weak_ptr<SelectCityDelegate> delegate) {
        auto s = create();
        s->initWithCityType(type, std::move(delegate));
        return s;
    }
    virtual void initWithCityType(int type, std::weak_ptr<SelectCityDelegate> delegate);
    ~SelectCityViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    void refreshUI(const ns::Value& data) override;
    void civilCity();
    void internalCity();
    void updateTable(int type);
    // The title built of two buttons (or one tab for types 0 and 1).
    void initTitleView(int type);
    void initWithFullScreen(bool fullScreen, long tag);
    void hideFloatLabel();
    void getCurrentLocation();
    void setLatestAirport(cl::LocationCoordinate2D coordinate);
    // The last pick, for the home page.
    static void saveSelectedAirpot(const City& city);

    // Table.
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    // This count decides which rows the table then asks cells for, so both methods must read the
    // same list. When that list changes, the table needs a reload before it uses old index paths
    // again.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    // An empty optional and an empty vector are two different answers: no list at all, or a list
    // without titles.
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    // Here index is the position in the side index, which need not equal the section number. The
    // result translates one into the other.
    std::optional<long> tableViewSectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title,
                                                             long index) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                  const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // Search bar.
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

    // Location.
    void locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                           const std::vector<cl::Location>& locations) override;
    void locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error& error) override;

    // The main line of a city's row.
    static std::string titleForCity(const City& city);

    // Gives null once the delegate is gone, so callers test the result. While they hold it, the
    // delegate stays alive.
    std::shared_ptr<SelectCityDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SelectCityDelegate> d) { delegate_ = std::move(d); }
    int showType() const { return showType_; }
    // An int, not a bool, and 1 from construction on until something assigns it.
    int isCivil() const { return isCivil_; }
    // Returns the live vector, not a copy. A caller that keeps the reference sees later changes,
    // and its iterators may become invalid when the sections are rebuilt.
    const std::vector<std::string>& sectionArray() const { return sectionArray_; }
    const std::map<std::string, std::vector<std::shared_ptr<City>>>& cityGroupList() const { return cityGroupList_; }
    // Null until a current city has been set, so test it before use.
    const std::shared_ptr<City>& currentCity() const { return currentCity_; }
    bool isSearchStutas() const { return isSearchStutas_; }
    const std::vector<std::shared_ptr<City>>& searchResultArray() const { return searchResultArray_; }
    // This getter and the ones after it return the member pointers themselves, which are null
    // until the object behind them has been assigned.
    const ui::TableViewPtr& cityTableView() const { return cityTableView_; }
    const ui::LabelPtr& floatLabel() const { return floatLabel_; }
    const ui::ImageViewPtr& floatImage() const { return floatImage_; }
    const ui::SearchBarPtr& searchBar() const { return searchBar_; }
    const ui::SegmentedControlPtr& segment() const { return segment_; }
    const cl::LocationManagerPtr& locationManager() const { return locationManager_; }
    const std::shared_ptr<HideKeyboardGestureRecognizer>& hideKeyboardRecognizer() const { return hideKeyboard_; }

private:
    void showFloat(bool shown);
    void hideKeyboardRecognized();
    void setTabButtons(int chosenTag);
    // The result is a reference, so it must point at a list that outlives the call, never at a
    // local one. As the method is const, it can't use operator[] on cityGroupList_, which would
    // insert an empty group for an unknown name.
    const std::vector<std::shared_ptr<City>>& rowsOfSection(long section) const;
    // The screen's one connection to the city table, kept open while it lives.
    CityHelper& cities();

    // Weak, so a delegate that owns this screen doesn't form an ownership cycle with it.
    std::weak_ptr<SelectCityDelegate> delegate_;
    int showType_ = 0;
    int isCivil_ = 1;
    // Holds an explicit order of section names, which the map below can't provide because it sorts
    // its keys by their bytes.
    std::vector<std::string> sectionArray_;
    // The cities are shared pointers, so one City can stand in several groups, for instance among
    // the popular ones and under its initial, without being copied.
    std::map<std::string, std::vector<std::shared_ptr<City>>> cityGroupList_;
    std::shared_ptr<City> currentCity_;
    // An empty searchResultArray_ can't tell a search without hits from no search at all, so the
    // mode needs a flag of its own.
    bool isSearchStutas_ = false;
    std::vector<std::shared_ptr<City>> searchResultArray_;
    ui::TableViewPtr cityTableView_;
    ui::LabelPtr floatLabel_;
    ui::ImageViewPtr floatImage_;
    ui::SearchBarPtr searchBar_;
    ui::SegmentedControlPtr segment_;
    // Location results arrive later through the two callbacks, so the manager has to outlive the
    // call that starts it.
    cl::LocationManagerPtr locationManager_;
    std::shared_ptr<CitySelectDataSource> citySelectDataSource_;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
    // Since cities() returns a reference, it can't report a missing helper; this pointer has to be
    // set by the time it returns.
    std::shared_ptr<CityHelper> cityHelper_;
    bool fullScreen_ = false;
    long functionTag_ = 0;
};

using SelectCityViewControllerPtr = std::shared_ptr<SelectCityViewController>;
