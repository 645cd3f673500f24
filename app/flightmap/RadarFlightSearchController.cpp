/*
 * Turns typed text or a tapped history row into one upper-case flight number, stores it and hands
 * it to the delegate. Both ways in, rightButton and row selection, meet in deSearchWithFlightNo,
 * which saves, reports and then leaves the screen. aryFilght_ is the shared state: viewDidLoad
 * fills it from disk, the table reads it, and saveFlightNo reorders it and writes it back. The
 * search bar works on its own, hiding its hint label by listening for text changes.
 */
#include "app/flightmap/RadarFlightSearchController.h"

#include "ZelCore/Utils/FileUtil.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/PropertyList.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(TitleSearchBar)
ZEL_DEFINE_CLASS(RadarFlightSearchController)

void TitleSearchBar::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(qorinColor::hexColor("9fd088"));
    // Half of the 30-point height that viewDidLoad gives the bar, which makes its ends full half
    // circles.
    layer()->setCornerRadius(15);
    icon_ = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_search_icon"));
    addSubview(icon_);
    textField_ = ui::TextField::createWithFrame({});
    textField_->setBackgroundColor(ui::Color::clearColor());
    textField_->setFont(ui::Font::systemFontOfSize(12));
    textField_->setTextColor(qorinColor::hexColor("5c8f58"));
    textField_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    addSubview(textField_);
    placeholder_ = ui::Label::createWithFrame({});
    placeholder_->setFont(ui::Font::systemFontOfSize(12));
    placeholder_->setTextColor(qorinColor::hexColor("5c8f58"));
    placeholder_->setBackgroundColor(ui::Color::clearColor());
    placeholder_->setText("请输入航班号");
    // The hint lies on top of the text field, so it must let touches through or a tap on it would
    // not reach the field.
    placeholder_->setUserInteractionEnabled(false);
    addSubview(placeholder_);
    // The observer is registered without naming a sender, so changes in other text fields arrive
    // too; textFieldChanged sorts them out. shared_from_this needs the bar to be owned by a
    // shared_ptr already.
    ns::NotificationCenter::defaultCenter()->addObserver(std::static_pointer_cast<TitleSearchBar>(shared_from_this()),
                                                         &TitleSearchBar::textFieldChanged,
                                                         ui::kTextFieldTextDidChangeNotification);
    setNeedsLayout();
}

// Pairs with the addObserver in initWithFrame, so that no notification is sent to a destroyed bar.
TitleSearchBar::~TitleSearchBar() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

void TitleSearchBar::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Size size = bounds().size;
    cg::Size s = icon_->image() ? icon_->image()->size() : cg::Size{14, 14};
    // Centres the icon on x = 17 whatever its size. A 14 by 14 icon in a 30-point-high bar lands
    // at (10, 8).
    icon_->setFrame({{17 - s.width / 2, size.height / 2 - s.height / 2}, s});
    // Starts right of the icon and leaves 10 points at the far end: a 160-point bar gives a field
    // 116 wide.
    textField_->setFrame({{34, 0}, {size.width - 44, size.height}});
    placeholder_->setFrame(textField_->frame());
}

void TitleSearchBar::textFieldChanged(const ns::Notification& n) {
    if (n.object.get() != textField_.get()) return;
    placeholder_->setHidden(!textField_->text().empty());
}

void RadarFlightSearchController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // A missing or unreadable list just leaves the history empty, and entries that are not strings
    // are skipped. This runs before the table exists, so its first row count already includes the
    // stored searches.
    auto stored = ns::readPropertyListFromFile(FileUtil::documentPath(kHistoryFile));
    if (stored && stored->isArray())
        for (const auto& v : stored->asArray())
            if (v.isString()) aryFilght_.push_back(v.asString());
    const cg::Rect client = ZelExtend::clientRect(*this);
    auto bg = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_controller_bg"));
    bg->setFrame(client);
    view()->addSubview(bg);
    tableView_ = ui::TableView::createWithFrame(client, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(44);
    auto self = std::static_pointer_cast<RadarFlightSearchController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    auto bar = TitleSearchBar::createWithFrame<TitleSearchBar>({{0, 0}, {160, 30}});
    // Keeps a direct hold on the field inside the bar, because rightButton reads the text from
    // there.
    titleTextField_ = bar->textField();
    navigationItem()->setTitleView(bar);
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("确定", zelAction(self, &RadarFlightSearchController::rightButton)));
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneShortDefaultBackButton(
        zelAction(self, &RadarFlightSearchController::navBackButtonClicked)));
}

void RadarFlightSearchController::rightButton() { deSearchWithFlightNo(titleTextField_ ? titleTextField_->text() : ""); }

void RadarFlightSearchController::deSearchWithFlightNo(const std::string& text) {
    // Empty input ends here with a message: nothing is saved, the delegate is not called and the
    // screen stays open.
    if (text.empty()) return flightsearch::alert("", "请输入航班号", "确定");
    // number is a separate copy, and the lines below must use it rather than text. After a row
    // tap, text refers to an element of aryFilght_, which saveFlightNo erases and shifts.
    // Upper-casing before saving also makes "ca1501" and "CA1501" one history entry.
    const std::string number = flightsearch::upper(text);
    saveFlightNo(number);
    if (auto d = delegate()) d->RadarFlightSearchWithFlightNo(number);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Moves the number to the front instead of listing it twice: saving C into A, B, C gives C, A, B.
// A new number added to a full list of 20 pushes out the oldest.
void RadarFlightSearchController::saveFlightNo(const std::string& flightNo) {
    for (auto it = aryFilght_.begin(); it != aryFilght_.end(); ++it)
        if (*it == flightNo) {
            aryFilght_.erase(it);
            // erase invalidates the iterator, so the loop has to stop here.
            break;
        }
    aryFilght_.insert(aryFilght_.begin(), flightNo);
    while (aryFilght_.size() > kHistoryLimit) aryFilght_.pop_back();
    // The whole list is rewritten on each save, in the same order viewDidLoad reads it back.
    ns::Array list(aryFilght_.begin(), aryFilght_.end());
    ns::writePropertyListToFile(ns::Value(std::move(list)), FileUtil::documentPath(kHistoryFile),
                                ns::PropertyListFormat::XML);
}

long RadarFlightSearchController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(aryFilght_.size());
}

ui::TableViewCellPtr RadarFlightSearchController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    static const std::string kId = "RadarFlightSearchControllerCellIdentifier";
    auto cell = tableView.dequeueReusableCellWithIdentifier(kId);
    // Everything that is the same for each row is built once here. A reused cell skips this block
    // and only gets new text below.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kId);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->setBackgroundView(nullptr);
        auto label = ui::Label::createWithFrame(AdaptiveRectMake(36, 6, 200, 30));
        // The tag is how the label is found again in a reused cell, so it must match the
        // viewWithTag call below.
        label->setTag(1);
        label->setTextColor(qorinColor::hexColor("14d0fe"));
        label->setFont(ui::Font::systemFontOfSize(19.6));
        label->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->addSubview(label);
        auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_select_right_arrow"));
        arrow->setFrame(AdaptiveRectMake(266, 12.5, 16, 24));
        cell->contentView()->addSubview(arrow);
        auto line = ui::View::createWithFrame(AdaptiveRectMake(34, 42.5, 246, 1.5));
        line->setBackgroundColor(qorinColor::hexColor("0373ca"));
        cell->contentView()->addSubview(line);
    }
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1)))
        label->setText(aryFilght_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void RadarFlightSearchController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The row's number goes through the same path as typed text, so choosing an old search also
    // moves it to the top of the list.
    if (indexPath.row < static_cast<long>(aryFilght_.size()))
        deSearchWithFlightNo(aryFilght_[static_cast<std::size_t>(indexPath.row)]);
}
