/*
 * Groups point records by their type code and lists the groups in a table, using one class for two
 * levels of screens. viewDidLoad runs initData once to fill the dictionary that the table methods
 * read by row. A tap on the first level pushes a second instance with that group's records and the
 * same delegate. A tap on level 2 reports the name and code to the delegate and then pops back to
 * the map screen. List, level and delegate have to be set before the view loads.
 */
#include "app/airport/HotPointKindSelectedViewController.h"

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Bundle.h"
#include "ns/PropertyList.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(HotPointKindSelectedViewController)

void HotPointKindSelectedViewController::init() {
    ZelUIViewController::init();
    // initData adds keys to this value, so it has to be a dictionary before the view loads.
    hotPointInKind_ = ns::Value::emptyDictionary();
}

// A missing file, a file that isn't a dictionary and a code without a string entry all give
// nullopt, so callers can't tell them apart.
std::optional<std::string> HotPointKindSelectedViewController::getPoiKeyName(const std::string& code) {
    auto path = ns::Bundle::mainBundle()->pathForResource("PoiKeyDic", "plist");
    if (!path) return std::nullopt;
    auto names = ns::readPropertyListFromFile(*path);
    if (!names || !names->isDictionary()) return std::nullopt;
    const ns::Value& name = (*names)[code];
    if (!name.isString()) return std::nullopt;
    return name.stringValue();
}

// Adds to the groups already there without clearing them, so a second run would enter the records
// twice.
void HotPointKindSelectedViewController::initData() {
    if (!hotPointArray_.isArray()) return;
    for (const auto& point : hotPointArray_.asArray()) {
        const std::string type = point["type"].stringValue();
        // Off level 2, the code "010203" is filed under "0102", together with records whose whole
        // code is "0102". On level 2 the full code is the key, which splits the group into its
        // kinds.
        const std::string key = ns::utf16Length(type) == 6 && level_ != 2 ? ns::substringToIndex(type, 4) : type;
        // The test uses the full code, not the shortened key, so a group can exist whose own key
        // has no name; its row then shows empty text.
        if (!getPoiKeyName(type)) continue;
        ns::Value list = hotPointInKind_[key].isArray() ? hotPointInKind_[key] : ns::Value::array({});
        list.append(point);
        hotPointInKind_.set(key, list);
    }
}

void HotPointKindSelectedViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // The groups must exist before the table gets its data source, as the row count comes from
    // them.
    initData();
    auto me = self<HotPointKindSelectedViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &HotPointKindSelectedViewController::back)));
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    // The 8-point margins at both sides make up a 320-point width with the 304 of the table. The
    // scaled 16 in the height likewise covers the margins above and below.
    kindTableView_ = ui::TableView::createWithFrame(
        {8 * sx, 8 * sy, 304 * sx, ZelScreenMetrics::screenHeight() - 44 - 20 - 16 * sy}, ui::TableViewStyle::Plain);
    kindTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    kindTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    kindTableView_->setBackgroundColor(ui::Color::clearColor());
    kindTableView_->setSeparatorColor(ui::Color::clearColor());
    kindTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(kindTableView_);
}

void HotPointKindSelectedViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Rows have no list of their own: row 2 is the third key met when walking the dictionary. A row
// outside it gives an empty key, which the tap handler ignores.
std::string HotPointKindSelectedViewController::keyAt(long row) const {
    if (!hotPointInKind_.isDictionary() || row < 0) return {};
    long i = 0;
    for (const auto& [key, list] : hotPointInKind_.asDictionary()) {
        (void)list;
        if (i++ == row) return key;
    }
    return {};
}

long HotPointKindSelectedViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return hotPointInKind_.isDictionary() ? long(hotPointInKind_.asDictionary().size()) : 0;
}

std::optional<double> HotPointKindSelectedViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath&) {
    return 45 * ZelScreenMetrics::scaleY();
}

ui::TableViewCellPtr HotPointKindSelectedViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    const char* identifier = "KindTableViewCellIdentifer";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const long rows = tableViewNumberOfRowsInSection(table, 0);
    // The single-row case is tested first, since row 0 would otherwise count as the top one. Four
    // rows get top, middle, middle, bottom. The background is set on reused cells too, because
    // they may come from another position.
    const char* image = rows == 1              ? "tableview_singlecell"
                        : path.row == 0        ? "tableview_topcell"
                        : path.row == rows - 1 ? "tableview_bottomcell"
                                               : "tableview_middlecell";
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed(image));
    background->setFrame(cell->contentView()->bounds());
    background->setBackgroundColor(ui::Color::clearColor());
    cell->setBackgroundView(background);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(getPoiKeyName(keyAt(path.row)).value_or(""));
    return cell;
}

void HotPointKindSelectedViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const std::string key = keyAt(path.row);
    if (key.empty()) return;
    auto* nav = navigationController();
    if (level_ == 2) {
        const auto name = getPoiKeyName(key);
        auto d = delegate();
        // Tests whether the delegate answered at all, not what it answered: a returned false still
        // leads back to the map, while nullopt leaves this screen open.
        if (!name || !d || !d->selectedHotPoints(*name, key)) return;
        if (!nav) return;
        const ns::Class* map = ns::Class::named("ZELTerminalMapViewController");
        // The loop walks a local list because popping changes the controller's own stack.
        const auto stack = nav->viewControllers();
        for (const auto& screen : stack)
            if (map && screen->isKindOfClass(*map)) nav->popToViewController(screen, true);
        return;
    }
    auto next = HotPointKindSelectedViewController::create();
    next->setTitle(getPoiKeyName(key).value_or(""));
    next->setLevel(2);
    next->setDelegate(delegate_);
    next->setHotPointArray(hotPointInKind_[key]);
    // Pushed last, as loading the new view sorts the records by the level set above.
    if (nav) nav->pushViewController(next, true);
}
