/*
 * Shows a searchable airline table and hands the tapped airline to a delegate. airlineList_ is the
 * single source for the table: showEverything fills it from AirLineHelper, a keyword search
 * replaces it, and the table callbacks read it by row. Changing the list does not refresh the
 * screen, so the search handlers reload the table after each change. The type, the current choice
 * and the delegate come from the caller, and the type has to be set before the view loads because
 * viewDidLoad reads it for the first fill.
 */
#include "app/widgets/ChooseAirLineViewController.h"

#include "app/storage/AirLineHelper.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(ChooseAirLineViewController)

namespace choose_airline_detail {

// Tags by which tableViewCellForRowAtIndexPath finds the two subviews again in a reused cell,
// since a plain TableViewCell has no members for them.
constexpr long kLogoTag = 1001;
constexpr long kNameTag = 1002;

// The "no restriction" choice is an ordinary AirLine with an empty code, so the table and the
// delegate handle it like any other row. A delegate can tell it by the empty code or by the name
// kUnrestricted.
std::shared_ptr<AirLine> unrestrictedRow() {
    auto a = AirLine::create();
    a->code = "";
    a->name = ChooseAirLineViewController::kUnrestricted;
    return a;
}

}  // namespace choose_airline_detail

using namespace choose_airline_detail;

ChooseAirLineViewController::~ChooseAirLineViewController() { delegate_.reset(); }

void ChooseAirLineViewController::loadView() {
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    auto root = ui::View::createWithFrame({0, 0, W, H - 20 - 44});
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
}

// Rebuilds the list from nothing, so repeated calls do not pile up rows. If queryAll yields no
// result, the list holds just the unrestricted row, or nothing when that was not asked for. The
// table is not reloaded here.
void ChooseAirLineViewController::showEverything(bool withUnrestricted) {
    airlineList_.clear();
    if (withUnrestricted) airlineList_.push_back(unrestrictedRow());
    if (auto all = AirLineHelper().queryAll()) airlineList_.insert(airlineList_.end(), all->begin(), all->end());
}

void ChooseAirLineViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<ChooseAirLineViewController>();
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle("选择航空公司");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ZelUIViewController::navBackButtonClicked)));

    // Runs before the table gets its data source, so the first row count already sees the filled
    // list and no reload is needed.
    showEverything(type_ != kUnrestricted);

    searchBar_ = ui::SearchBar::createWithFrame({0, 0, W, 44});
    searchBar_->setBackgroundImage(ui::Image::imageNamed("toolbarBG.png"));
    searchBar_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    searchBar_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    searchBar_->setDelegate(me);
    searchBar_->setPlaceholder("搜索");

    chooseairlineTableView_ = ui::TableView::createWithFrame({0, 0, W, H - 20 - 44}, ui::TableViewStyle::Plain);
    chooseairlineTableView_->setDelegate(me);
    chooseairlineTableView_->setDataSource(me);
    chooseairlineTableView_->setBackgroundColor(ui::Color::clearColor());
    chooseairlineTableView_->setBackgroundView(nullptr);
    chooseairlineTableView_->setClipsToBounds(false);
    // As the table's header the search bar scrolls with the rows, which is why the table can start
    // at the top of the view.
    chooseairlineTableView_->setTableHeaderView(searchBar_);
    view()->addSubview(chooseairlineTableView_);

    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &ChooseAirLineViewController::hideKeyboardRecognized));
    // Starts disabled; searchBarTextDidBeginEditing switches it on and hideKeyboardRecognized
    // switches it off again.
    hideKeyboard_->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard_);
}

// The file name is built from the code: "CA" gives "CA.png" if that picture loads, otherwise the
// default picture. An empty or missing code goes straight to the default, so ".png" is never
// looked up.
std::string ChooseAirLineViewController::logoNameForAirline(const AirLine& airline) {
    const std::string code = airline.code.value_or("");
    if (airline.name.value_or("") == kUnrestricted || code.empty()) return "morenairline.png";
    return ui::Image::imageNamed(code + ".png") ? code + ".png" : "morenairline.png";
}

long ChooseAirLineViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(airlineList_.size());
}

ui::TableViewCellPtr ChooseAirLineViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    static const std::string kIdentifier = "airline";
    ui::TableViewCellPtr cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setBackgroundColor(ui::Color::whiteColor());
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        auto logo = ui::ImageView::createWithFrame({10, 13, 18, 18});
        logo->setTag(kLogoTag);
        cell->contentView()->addSubview(logo);
        auto name = ui::Label::createWithFrame({45, 11, 200, 22});
        name->setTag(kNameTag);
        cell->contentView()->addSubview(name);
    }
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(airlineList_.size())) return cell;
    const AirLine& airline = *airlineList_[static_cast<std::size_t>(indexPath.row)];
    // New and reused cells take the same path from here: logo, name and check mark are all set
    // again, otherwise a reused cell would show those of its earlier row.
    auto logo = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kLogoTag));
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag));
    if (logo) logo->setImage(ui::Image::imageNamed(logoNameForAirline(airline)));
    if (name) name->setText(airline.name.value_or(""));
    // Despite its name, selectIndexpath_ holds an airline name and is compared with the text on
    // show, so the mark stays with the airline when a search moves it to another row.
    cell->setAccessoryType(name && name->text() == selectIndexpath_ ? ui::TableViewCellAccessoryType::Checkmark
                                                                    : ui::TableViewCellAccessoryType::None);
    return cell;
}

void ChooseAirLineViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(airlineList_.size())) return;
    // Copying the shared pointer keeps the airline alive during the delegate call, even if the
    // list changes meanwhile.
    const auto airline = airlineList_[static_cast<std::size_t>(indexPath.row)];
    // The delegate is held weakly; if it is gone, the pick is dropped and the screen still pops.
    if (auto d = delegate()) d->getAirLine(airline);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ChooseAirLineViewController::searchBarTextDidBeginEditing(ui::SearchBar&) {
    if (hideKeyboard_) hideKeyboard_->setEnabled(true);
}

void ChooseAirLineViewController::hideKeyboardRecognized() {
    view()->endEditing(true);
    hideKeyboard_->setEnabled(false);
}

void ChooseAirLineViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) {
        showEverything(true);
    } else {
        auto found = AirLineHelper().queryByKeyword(text);
        // A query without a result empties the list, so rows of the previous keyword do not stay.
        airlineList_ = found ? std::move(*found) : std::vector<std::shared_ptr<AirLine>>{};
    }
    chooseairlineTableView_->reloadData();
}

// Just gives up the keyboard: the list has already followed each text change, so no search is left
// to run.
void ChooseAirLineViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    searchBar.resignFirstResponder();
}

void ChooseAirLineViewController::searchBarCancelButtonClicked(ui::SearchBar&) {
    showEverything(true);
    chooseairlineTableView_->reloadData();
}
