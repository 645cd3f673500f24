#include "app/widgets/SelectCityViewController.h"

#include <cmath>
#include <limits>

#include "app/storage/CityHelper.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "cl/Geodesic.h"
#include "ns/RunLoop.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

ZEL_DEFINE_CLASS(SelectCityViewController)

namespace select_city_detail {

const char* const kHot[] = {"PEK", "CAN", "PVG", "SHA", "SZX", "CTU", "KMG", "XIY", "HGH", "CKG"};
const char* const kTravel[] = {"URC", "SYX", "HAK", "LJG", "DYG", "DNH", "WUS",
                               "TXN", "JHG", "KWL", "DIG", "JZH", "LXA"};
constexpr long kDomesticButtonTag = 100001;
constexpr long kInternationalButtonTag = 100002;
constexpr double kFloatHideDelay = 1.5;
const char* const kHideFloatKey = "hideFloatLabel";

// Rows of the codes in their order; a code the table does not hold is left out.
template <std::size_t N>
std::vector<std::shared_ptr<City>> citiesOfCodes(CityHelper& helper, const char* const (&codes)[N]) {
    std::vector<std::shared_ptr<City>> out;
    for (const char* code : codes)
        if (auto city = helper.findAirportByCode(code); city && city->cityCode) out.push_back(city);
    return out;
}

const std::vector<std::shared_ptr<City>>& noRows() {
    static const std::vector<std::shared_ptr<City>> none;
    return none;
}

}  // namespace select_city_detail

using namespace select_city_detail;

void SelectCityViewController::initWithCityType(int type, std::weak_ptr<SelectCityDelegate> delegate) {
    ZelUIViewController::init();
    showType_ = type;
    delegate_ = std::move(delegate);
    searchResultArray_.clear();
}

SelectCityViewController::~SelectCityViewController() {
    ns::RunLoop::main().cancelPreviousPerformRequests(this);
    if (locationManager_) locationManager_->stopUpdatingLocation();
    delegate_.reset();
}

CityHelper& SelectCityViewController::cities() {
    if (!cityHelper_) {
        cityHelper_ = std::make_shared<CityHelper>();
        cityHelper_->setKeepsDatabaseOpen(true);
    }
    return *cityHelper_;
}

void SelectCityViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<SelectCityViewController>();
    getCurrentLocation();

    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ZelUIViewController::navBackButtonClicked)));
    setTitle("选择城市");

    citySelectDataSource_ = CitySelectDataSource::getSharedInstance();
    citySelectDataSource_->addMessageListener(std::static_pointer_cast<ICitySelectDelegate>(me));

    cityTableView_ = ui::TableView::createWithFrame(view()->bounds(), ui::TableViewStyle::Plain);
    cityTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    cityTableView_->setClipsToBounds(false);
    cityTableView_->setDelegate(me);
    cityTableView_->setDataSource(me);
    cityTableView_->setSectionIndexColor(qorinColor::hexColor("#76bc55"));
    cityTableView_->setSectionIndexBackgroundColor(ui::Color::clearColor());
    view()->addSubview(cityTableView_);

    const cg::Rect floatFrame{W / 2 - 66, H / 2 - 116, 116, 116};
    floatImage_ = ui::ImageView::createWithImage(ui::Image::imageNamed("city_letter_bg.png"));
    floatImage_->setFrame(floatFrame);
    floatImage_->setHidden(true);
    view()->addSubview(floatImage_);
    floatLabel_ = ui::Label::createWithFrame(floatFrame);
    floatLabel_->setBackgroundColor(ui::Color::clearColor());
    floatLabel_->setFont(ui::Font::systemFontOfSize(36));
    floatLabel_->setTextAlignment(ui::TextAlignment::Center);
    floatLabel_->setTextColor(ui::Color::whiteColor());
    floatLabel_->setHidden(true);
    view()->addSubview(floatLabel_);

    auto header = ui::View::createWithFrame({0, 0, W, 60});
    searchBar_ = ui::SearchBar::createWithFrame({0, 0, W, 44});
    searchBar_->setBarTintColor(ui::Color::whiteColor());
    searchBar_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    searchBar_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    searchBar_->setDelegate(me);
    searchBar_->setPlaceholder("可输入城市名、英文名、三字码");
    const ui::TextFieldPtr& field = searchBar_->searchField();
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setBackgroundColor(qorinColor::hexColor("#ececec"));
    field->layer()->setCornerRadius(4);
    field->setClipsToBounds(true);
    field->layer()->setBorderColor(qorinColor::hexColor("#ececec"));
    field->layer()->setBorderWidth(0);
    field->setTextColor(qorinColor::hexColor("#bbbbbb"));
    field->setFont(ui::Font::systemFontOfSize(W > 320 ? std::floor(12 * W / 320) : 12));
    header->addSubview(searchBar_);

    segment_ = ui::SegmentedControl::createWithItems({"国内", "国际港澳台"});
    segment_->setFrame({0, 10, 80, 34});
    segment_->setSelectedSegmentIndex(0);
    segment_->setTintColor(ui::Color::whiteColor());
    // The platform cuts the chosen title out of its white fill, so it shows the bar's green.
    ui::TextAttributes chosen;
    chosen.foregroundColor = qorinColor::hexColor("#53ab3a");
    segment_->setTitleTextAttributes(chosen, ui::ControlStateSelected);
    std::weak_ptr<SelectCityViewController> weak = me;
    segment_->addTarget(
        [weak](ui::Control& sender) {
            auto s = weak.lock();
            auto* seg = dynamic_cast<ui::SegmentedControl*>(&sender);
            if (!s || !seg) return;
            if (seg->selectedSegmentIndex() == 0)
                s->civilCity();
            else if (seg->selectedSegmentIndex() == 1)
                s->internalCity();
        },
        ui::ControlEventValueChanged);
    navigationItem()->setTitleView(segment_);

    civilCity();
    cityTableView_->setTableHeaderView(header);

    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &SelectCityViewController::hideKeyboardRecognized));
    hideKeyboard_->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard_);
}

void SelectCityViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    qorinUIViewController::hiddenTabbar(*this);
}

void SelectCityViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    qorinUIViewController::showTabbar(*this);
}

void SelectCityViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ZelUIViewController::didMoveToParentViewController(parent);
    // A screen that leaves the stack no longer hears of the city table.
    if (!parent && citySelectDataSource_)
        citySelectDataSource_->removeMessageListener(self<SelectCityViewController>());
}

void SelectCityViewController::refreshUI(const ns::Value&) {
    if (isCivil_ == 1)
        civilCity();
    else
        internalCity();
}

void SelectCityViewController::setTabButtons(int chosenTag) {
    ui::ViewPtr title = navigationItem()->titleView();
    if (!title) return;
    struct Tab {
        long tag;
        const char* image;
        const char* chosenImage;
    };
    for (const Tab& t : {Tab{kDomesticButtonTag, "seachtickets_go.png", "seachtickets_go_down.png"},
                         Tab{kInternationalButtonTag, "seachtickets_back.png", "seachtickets_back_down.png"}}) {
        auto button = std::dynamic_pointer_cast<ui::Button>(title->viewWithTag(t.tag));
        if (!button) continue;
        if (auto image = ui::Image::imageNamed(t.tag == chosenTag ? t.chosenImage : t.image))
            button->setBackgroundImage(resizableImage::customizeResizeableImageWithCapInsets(*image, {15, 25, 15, 25}),
                                       ui::ControlStateNormal);
    }
}

void SelectCityViewController::civilCity() {
    isCivil_ = 1;
    setTabButtons(kDomesticButtonTag);
    updateTable(1);
}

void SelectCityViewController::internalCity() {
    isCivil_ = 0;
    setTabButtons(kInternationalButtonTag);
    updateTable(0);
}

void SelectCityViewController::updateTable(int type) {
    cityGroupList_.clear();
    std::vector<std::string> titles;
    CityHelper& helper = cities();
    auto keep = [&](const std::string& title, std::vector<std::shared_ptr<City>> rows) {
        if (rows.empty()) return;
        titles.push_back(title);
        cityGroupList_[title] = std::move(rows);
    };
    if (currentCity_) keep(kCurrentCitySection, {currentCity_});
    if (type == 1) {
        keep("热门", citiesOfCodes(helper, kHot));
        keep("旅游", citiesOfCodes(helper, kTravel));
    }
    const std::string typeText = std::to_string(type);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string key(1, letter);
        if (auto rows = helper.findCitySectionGroupBykeyword(key, typeText)) keep(key, std::move(*rows));
    }
    sectionArray_ = std::move(titles);
    if (cityTableView_) cityTableView_->reloadData();
}

void SelectCityViewController::initTitleView(int type) {
    setTitle("选择城市");
    if (type == 0) {
        internalCity();
        return;
    }
    if (type == 1) {
        civilCity();
        return;
    }
    auto me = self<SelectCityViewController>();
    auto holder = ui::View::createWithFrame({0, 0, 175, 30});
    struct Tab {
        const char* title;
        cg::Rect frame;
        const char* image;
        const char* chosenImage;
        long tag;
        void (SelectCityViewController::*action)();
    };
    for (const Tab& t : {Tab{"国内",
                             {0, 0, 65, 30},
                             "seachtickets_go.png",
                             "seachtickets_go_down.png",
                             kDomesticButtonTag,
                             &SelectCityViewController::civilCity},
                         Tab{"国际及港澳台",
                             {65, 0, 110, 30},
                             "seachtickets_back.png",
                             "seachtickets_back_down.png",
                             kInternationalButtonTag,
                             &SelectCityViewController::internalCity}}) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(t.frame);
        b->setTag(t.tag);
        b->setTitle(std::string(t.title), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        b->setBackgroundImage(ui::Image::imageNamed(t.image), ui::ControlStateNormal);
        b->setBackgroundImage(ui::Image::imageNamed(t.chosenImage), ui::ControlStateSelected);
        zelAddAction(*b, zelAction(me, t.action));
        holder->addSubview(b);
    }
    navigationItem()->setTitleView(holder);
    civilCity();
}

void SelectCityViewController::initWithFullScreen(bool fullScreen, long tag) {
    fullScreen_ = fullScreen;
    functionTag_ = tag;
}

// ---- the table ----

const std::vector<std::shared_ptr<City>>& SelectCityViewController::rowsOfSection(long section) const {
    if (isSearchStutas_) return searchResultArray_;
    if (section < 0 || section >= static_cast<long>(sectionArray_.size())) return noRows();
    auto it = cityGroupList_.find(sectionArray_[static_cast<std::size_t>(section)]);
    return it == cityGroupList_.end() ? noRows() : it->second;
}

std::optional<long> SelectCityViewController::numberOfSectionsInTableView(ui::TableView&) {
    return isSearchStutas_ ? 1 : static_cast<long>(sectionArray_.size());
}

long SelectCityViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(rowsOfSection(section).size());
}

std::string SelectCityViewController::titleForCity(const City& city) {
    const std::string n = city.cityName.value_or(""), a = city.cNbabla.value_or(""), c = city.cityCode.value_or("");
    const bool contains = a.find(n) != std::string::npos;
    if (!contains) return c.empty() ? n + " " + a : n + " " + a + "(" + c + ")";
    return c.empty() ? a : a + "(" + c + ")";
}

ui::TableViewCellPtr SelectCityViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    static const std::string kIdentifier = "citycode";
    ui::TableViewCellPtr cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Subtitle, kIdentifier);
    const auto& rows = rowsOfSection(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(rows.size())) return cell;
    const City& city = *rows[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(titleForCity(city));
    cell->detailTextLabel()->setText(city.enname.value_or(""));
    return cell;
}

std::optional<std::vector<std::string>> SelectCityViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    if (isSearchStutas_) return std::nullopt;
    return sectionArray_;
}

std::optional<long> SelectCityViewController::tableViewSectionForSectionIndexTitle(ui::TableView&,
                                                                                   const std::string& title,
                                                                                   long index) {
    // The floating letter names the section the index is touched at, and
    // goes once the index has been left alone for a moment.
    if (!isSearchStutas_ && floatLabel_) {
        ns::RunLoop& loop = ns::RunLoop::main();
        loop.cancelPreviousPerformRequests(this, kHideFloatKey);
        floatLabel_->setText(title);
        showFloat(true);
        std::weak_ptr<SelectCityViewController> weak = self<SelectCityViewController>();
        loop.performAfterDelay(self<SelectCityViewController>(), kHideFloatKey, kFloatHideDelay, [weak] {
            if (auto s = weak.lock()) s->hideFloatLabel();
        });
    }
    return index;
}

std::optional<double> SelectCityViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 20; }

ui::ViewPtr SelectCityViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    auto strip = ui::View::createWithFrame({0, 0, 320, 20});
    strip->setBackgroundColor(qorinColor::hexColor("#e9e9e9"));
    if (!isSearchStutas_) {
        auto label = qorinLabel::labelWithRect({5, 2, 200, 20}, 0, 13);
        label->setTextColor(qorinColor::hexColor("#767676"));
        if (section >= 0 && section < static_cast<long>(sectionArray_.size()))
            label->setText(sectionArray_[static_cast<std::size_t>(section)]);
        strip->addSubview(label);
        strip->setHidden(rowsOfSection(section).empty());
    }
    return strip;
}

void SelectCityViewController::showFloat(bool shown) {
    if (floatLabel_) floatLabel_->setHidden(!shown);
    if (floatImage_) floatImage_->setHidden(!shown);
}

void SelectCityViewController::hideFloatLabel() { showFloat(false); }

// Rows coming into view, by a drag or at the first display, show no letter:
// it is the index's answer to a touch only.
void SelectCityViewController::tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) {}

void SelectCityViewController::scrollViewWillBeginDragging(ui::ScrollView&) {}

void SelectCityViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (!isSearchStutas_) showFloat(false);
}

void SelectCityViewController::saveSelectedAirpot(const City& city) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value::dictionary(
                            {{"savetype", ns::Value("1")}, {"selectedairport", ns::Value(city.cityCode.value_or(""))}}),
                        kSaveAirportKey);
    defaults->synchronize();
}

void SelectCityViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& rows = rowsOfSection(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(rows.size())) return;
    const std::shared_ptr<City> city = rows[static_cast<std::size_t>(indexPath.row)];
    const bool current = !isSearchStutas_ && indexPath.section < static_cast<long>(sectionArray_.size()) &&
                         sectionArray_[static_cast<std::size_t>(indexPath.section)] == kCurrentCitySection;
    if (!current) saveSelectedAirpot(*city);
    if (auto d = delegate()) d->getCity(city);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- search ----

void SelectCityViewController::searchBarTextDidBeginEditing(ui::SearchBar&) {
    if (hideKeyboard_) hideKeyboard_->setEnabled(true);
}

void SelectCityViewController::hideKeyboardRecognized() {
    view()->endEditing(true);
    hideKeyboard_->setEnabled(false);
}

void SelectCityViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) {
        isSearchStutas_ = false;
    } else {
        isSearchStutas_ = true;
        auto found = cities().findCityBykeyword(text, std::to_string(isCivil_));
        searchResultArray_ = found ? std::move(*found) : std::vector<std::shared_ptr<City>>{};
    }
    if (cityTableView_) cityTableView_->reloadData();
}

void SelectCityViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    searchBar.resignFirstResponder();
}

void SelectCityViewController::searchBarCancelButtonClicked(ui::SearchBar&) {
    isSearchStutas_ = false;
    if (cityTableView_) cityTableView_->reloadData();
}

// ---- the nearest city ----

void SelectCityViewController::getCurrentLocation() {
    locationManager_ = cl::LocationManager::create();
    locationManager_->setDelegate(self<SelectCityViewController>());
    locationManager_->setDesiredAccuracy(cl::kLocationAccuracyBest);
    locationManager_->setDistanceFilter(100);
    // Asked here so that the current city can show on later systems too.
    locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

void SelectCityViewController::locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                                                 const std::vector<cl::Location>& locations) {
    manager.stopUpdatingLocation();
    if (locations.empty()) return;
    setLatestAirport(locations.back().coordinate());
}

void SelectCityViewController::locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error&) {
    manager.stopUpdatingLocation();
}

void SelectCityViewController::setLatestAirport(cl::LocationCoordinate2D here) {
    CityHelper& helper = cities();
    auto cities = helper.findCityByType("1");
    if (!cities || cities->empty()) return;
    std::shared_ptr<City> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& city : *cities) {
        const cl::LocationCoordinate2D at{ns::Value(city->y.value_or("")).doubleValue(),
                                          ns::Value(city->x.value_or("")).doubleValue()};
        const double d = cl::geodesicDistance(at, here);
        if (d < best) {
            best = d;
            nearest = city;
        }
    }
    if (!nearest || !nearest->cityCode) return;
    auto row = helper.findAirportByCode(*nearest->cityCode);
    if (!row || !row->cityCode) return;
    currentCity_ = row;
    updateTable(isCivil_);
}
