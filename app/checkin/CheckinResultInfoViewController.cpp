/*
 * Sorts the passengers of a group seat selection into those who got a seat and those who did not,
 * and shows both lists, the notes and the boarding-pass row in one table. The results must be set
 * before the view loads, because viewDidLoad splits them once. The table callbacks turn a section
 * number into a kind through arySection_ and branch on that kind. A tap on the pass row runs
 * through addWallet and, for several passengers, an action sheet to getWallet. The contacts offer
 * runs from an alert through a request to replyArrived.
 */
#include "app/checkin/CheckinResultInfoViewController.h"

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinFailureReasonViewController.h"
#include "app/checkin/CheckinResultTableViewCell.h"
#include "app/checkin/CheckinViews.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(CheckinResultInfoViewController)

namespace checkin_result_detail {

// Heights of the 320-point design, grown on tall screens.
double H(double v) { return ZelScreenMetrics::screenHeight() >= 667 ? v * ZelScreenMetrics::screenWidth() / 320 : v; }
double F(double v) { return ZelScreenMetrics::fontSize320(v); }
// textCell builds its subviews once and finds them again in a recycled cell by these tags, so each
// must stay unique within the cell.
constexpr long kTitleTag = 11, kTextTag = 12, kIconTag = 13, kArrowTag = 14;

}  // namespace checkin_result_detail

void CheckinResultInfoViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<CheckinResultInfoViewController>();
    setTitle("选座完成");
    // With the back button hidden and the left item removed, the bar offers only the right button,
    // which leads home instead of to the previous screen.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("完成", zelAction(me, &CheckinResultInfoViewController::returnBackHome)));
    // Both lists are emptied first, so running the split again would not list a passenger twice.
    successArray_.clear();
    failedArray_.clear();
    // Only entries that are set and succeeded reach successArray_, which is why addWallet and
    // getWallet may dereference its elements without a check.
    for (const auto& p : resultArray_) (p && p->succeeded() ? successArray_ : failedArray_).push_back(p);
    tableView_ = checkinViews::clearTable(ZelExtend::clientRect(*this), me);
}

// Makes the contacts offer on appearing while the flag is set. viewWillDisappear clears the flag,
// so coming back from a failure reason or a boarding pass does not ask again.
void CheckinResultInfoViewController::viewDidAppear(bool animated) {
    CheckinScreen::viewDidAppear(animated);
    if (isNeedAddFavorite_ == 0) return;
    auto a = checkinCalls::alert(std::string("您添加了新的乘客信息,是否将新乘客自动添加至常用联系人"), std::nullopt, "取消",
                                 std::weak_ptr<ui::AlertViewDelegate>(self<CheckinResultInfoViewController>()), {"确定"});
    // The tag is what ties the later click to this question. An alert that could not be made is
    // skipped.
    if (a) a->setTag(kFavoriteAlertTag);
}

void CheckinResultInfoViewController::viewWillDisappear(bool animated) {
    CheckinScreen::viewWillDisappear(animated);
    isNeedAddFavorite_ = 0;
}

void CheckinResultInfoViewController::returnBackHome() { FunctionProxy::backToHome(false); }

// Index 0 is the cancel button and index 1 the confirming one. The tag check keeps clicks on other
// alerts from sending the request.
void CheckinResultInfoViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() == kFavoriteAlertTag && index == 1) updateTravellerRequest();
}

// The request carries only the operation and no passenger list. The answer comes back through
// replyArrived.
void CheckinResultInfoViewController::updateTravellerRequest() {
    send(checkinCalls::kFrequentCustomer, ns::Value::dictionary({{"operatorType", 4}}));
}

void CheckinResultInfoViewController::replyArrived(long api, const ns::Value& reply) {
    using namespace checkinCalls;
    if (api != kFrequentCustomer) return;
    contactChangeDone(reply, "添加常用旅客失败，请稍后再试");
}

// The button's tag is the passenger's index in failedArray_, written by passengerCell as row - 1:
// the second failed passenger sits in row 2, has tag 1 and is failedArray_[1]. A tag outside the
// list opens nothing.
void CheckinResultInfoViewController::showFailInfo(ui::Button& sender) {
    const long i = sender.tag();
    if (i < 0 || static_cast<std::size_t>(i) >= failedArray_.size()) return;
    auto reasons = CheckinFailureReasonViewController::create();
    reasons->setPassengerInfo(failedArray_[static_cast<std::size_t>(i)]);
    push(reasons);
}

// Nobody checked in means nothing to open, one passenger needs no question, and more than one
// brings up a sheet to choose from.
void CheckinResultInfoViewController::addWallet() {
    if (successArray_.empty()) return;
    if (successArray_.size() == 1) {
        getWallet(0);
        return;
    }
    std::vector<std::string> names;
    // The names keep the order of successArray_, so a button's index in the sheet is also the
    // index getWallet needs. A missing name still gets an empty button, as leaving it out would
    // shift those after it.
    for (const auto& p : successArray_) names.push_back(p->passengerName.value_or(""));
    auto sheet = ui::ActionSheet::createWithTitle(
        "选择乘客", std::weak_ptr<ui::ActionSheetDelegate>(self<CheckinResultInfoViewController>()), std::nullopt,
        std::nullopt, names);
    // Cancel is added after the names and so cannot displace them: with three passengers the
    // buttons 0 to 2 are people and 3 is cancel.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->showInView(view().get());
}

void CheckinResultInfoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex() || index < 0) return;
    getWallet(index);
}

// Opens the boarding pass of one succeeded passenger. The index is checked again here because it
// may come from the sheet or from any caller of this public method.
void CheckinResultInfoViewController::getWallet(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= successArray_.size()) return;
    const auto& p = *successArray_[static_cast<std::size_t>(index)];
    // The screen is made from its class name, so its inputs are set by key, and all of them before
    // the push. If it can't be made, the tap has no effect.
    auto pass = FunctionProxy::makeScreen("BoardCardViewController");
    if (!pass) return;
    pass->setValueForKey("sourceType", ns::Value(sourceType_));
    pass->setValueForKey("tktNo", ns::Value(p.tktNum.value_or("")));
    pass->setValueForKey("coupon", ns::Value(p.coupon.value_or("")));
    push(pass);
}

// Both the row height and the label frame in textCell come from here. The 48 points are the
// label's margins of 24 on each side, so a screen 375 wide measures at 327. Size 12 and wrapping
// by character must match that label, or text would be cut off or leave a gap.
double CheckinResultInfoViewController::textHeight(const std::string& text) {
    // Measured at the width of the label that shows it.
    return checkinViews::textHeight(text, ZelScreenMetrics::screenWidth() - 48, 12, 0, 1000,
                                    ui::LineBreakMode::ByCharWrapping);
}

std::optional<long> CheckinResultInfoViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(arySection_.size());
}

long CheckinResultInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    const long kind = arySection_[static_cast<std::size_t>(section)];
    // The extra row is the caption line: three passengers give four rows. An empty list gives
    // none, not even the caption, and its header and footer heights fall to zero as well.
    if (kind == 0 || kind == 1) return listOf(kind).empty() ? 0 : static_cast<long>(listOf(kind).size()) + 1;
    return 1;
}

std::optional<double> CheckinResultInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath& path) {
    using checkin_result_detail::H;
    const long kind = arySection_[static_cast<std::size_t>(path.section)];
    // H grows these heights only on screens at least 667 high: 46 becomes about 53.9 at a width of
    // 375 and stays 46 on a shorter screen.
    if (kind == 0 || kind == 1) return path.row == 0 ? H(26) : H(46);
    // The text starts 42 below the top of the cell, so the unscaled 58 leaves 16 under it. The
    // measured text is not scaled, since its font size is fixed.
    if (kind == 2) return textHeight(paAttention_) + H(58);
    return textHeight(boardingPass_ ? boardingPass_->des.value_or("") : "") + H(52);
}

std::optional<double> CheckinResultInfoViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    using checkin_result_detail::H;
    const long kind = arySection_[static_cast<std::size_t>(section)];
    // This must agree with tableViewViewForHeaderInSection, which returns no view for the same
    // empty list.
    if (kind == 0 || kind == 1) return listOf(kind).empty() ? 0.0 : H(44);
    if (kind == 4) return H(16);
    return 0.0;
}

ui::ViewPtr CheckinResultInfoViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    using namespace checkin_result_detail;
    const long kind = arySection_[static_cast<std::size_t>(section)];
    const double W = table.bounds().size.width;
    // The boarding-pass section gets a transparent strip in place of a title, which sets it apart
    // from the notes above.
    if (kind == 4) {
        auto v = ui::View::createWithFrame({0, 0, W, H(16)});
        v->setBackgroundColor(ui::Color::clearColor());
        return v;
    }
    if ((kind != 0 && kind != 1) || listOf(kind).empty()) return nullptr;
    auto header = ui::View::createWithFrame({0, 0, W, H(44)});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto icon = ui::ImageView::createWithImage(
        ui::Image::imageNamed(kind == 0 ? "checkin_result_success.png" : "checkin_resulfail.png"));
    // The image view takes its size from the image, so half its width is added to place its left
    // edge, not its centre, at the design's 117. H(22) is the middle of the H(44) header.
    icon->setCenter({AdaptiveRectMake(117, 0, 0, 0).origin.x + icon->frame().size.width / 2, H(22)});
    header->addSubview(icon);
    header->addSubview(checkinViews::label({AdaptiveRectMake(141, 0, 0, 0).origin.x, 0, W / 2, H(44)}, F(17), "484848",
                                           kind == 0 ? "选座成功!" : "未成功选座!"));
    return header;
}

std::optional<double> CheckinResultInfoViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    const long kind = arySection_[static_cast<std::size_t>(section)];
    if ((kind == 0 || kind == 1) && !listOf(kind).empty()) return checkin_result_detail::H(9);
    return 0.0;
}

ui::ViewPtr CheckinResultInfoViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    const long kind = arySection_[static_cast<std::size_t>(section)];
    if ((kind != 0 && kind != 1) || listOf(kind).empty()) return nullptr;
    const double W = table.bounds().size.width, h = checkin_result_detail::H(9);
    auto footer = ui::View::createWithFrame({0, 0, W, h});
    footer->setBackgroundColor(ui::Color::whiteColor());
    // The hairline is half a point high and sits on the lower edge of the footer, closing the
    // passenger block.
    footer->addSubview(checkinViews::line({0, h - 0.5, W, 0.5}, "eeeeef"));
    return footer;
}

ui::TableViewCellPtr CheckinResultInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    const long kind = arySection_[static_cast<std::size_t>(path.section)];
    if (kind == 0 || kind == 1) return passengerCell(table, kind, path.row);
    return textCell(table, kind);
}

// Row 0 is the caption line and row n shows passenger n - 1 of the list for this kind. Succeeded
// and failed sections share one cell identifier, so a cell can move between them.
ui::TableViewCellPtr CheckinResultInfoViewController::passengerCell(ui::TableView& table, long kind, long row) {
    using checkin_result_detail::F;
    auto cell = std::dynamic_pointer_cast<CheckinResultTableViewCell>(table.dequeueReusableCellWithIdentifier("CheckinResultCell"));
    if (!cell) {
        cell = CheckinResultTableViewCell::createWithStyle<CheckinResultTableViewCell>(ui::TableViewCellStyle::Default, "CheckinResultCell");
        // The target is added only when the cell is created. Adding it on each reuse would
        // register it again, while the tag set below already tells which passenger is meant.
        cell->failInfoButton->addTarget(self<CheckinResultInfoViewController>(), &CheckinResultInfoViewController::showFailInfo,
                                        ui::ControlEventTouchUpInside);
    }
    // Every part is set each time, so a caption row and a passenger row
    // never carry each other's look.
    const bool caption = row == 0;
    for (const auto& l : {cell->nameLabel, cell->seatNumLabel, cell->ffpLabel}) {
        l->setFont(ui::Font::systemFontOfSize(F(caption ? 13 : 15)));
        l->setTextColor(qorinColor::hexColor(caption ? "858585" : "#484848"));
    }
    cell->numLabel->setHidden(caption);
    // Only a failed passenger has a reason to show, so captions and succeeded rows hide the
    // button.
    cell->failInfoButton->setHidden(caption || kind == 0);
    if (caption) {
        cell->nameLabel->setText("乘客姓名");
        cell->seatNumLabel->setText("座位号");
        cell->ffpLabel->setText("常客卡");
        cell->numLabel->setText("");
        return cell;
    }
    const auto& list = listOf(kind);
    if (static_cast<std::size_t>(row - 1) >= list.size()) return cell;
    const auto& p = *list[static_cast<std::size_t>(row - 1)];
    cell->numLabel->setText(std::to_string(row));
    cell->numLabel->setBackgroundColor(qorinColor::hexColor(kind == 0 ? "54ab2a" : "f71826"));
    cell->nameLabel->setText(p.passengerName.value_or(""));
    cell->seatNumLabel->setText(p.paSeatNum.value_or(""));
    cell->ffpLabel->setText(PassengerInfo::blank(p.ffpNum) ? std::string("--") : *p.ffpNum);
    // showFailInfo reads this index, so it has to be renewed whenever the cell is given to another
    // passenger.
    cell->failInfoButton->setTag(row - 1);
    return cell;
}

// Fills the notes row and the boarding-pass row, which share a layout but are recycled under
// separate identifiers. Subviews are built once; image, texts, arrow and text frame are set on
// every call.
ui::TableViewCellPtr CheckinResultInfoViewController::textCell(ui::TableView& table, long kind) {
    using namespace checkin_result_detail;
    const char* identifier = kind == 2 ? "CheckinResultNotes" : "CheckinResultPass";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    const double W = table.bounds().size.width;
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::whiteColor());
        auto icon = ui::ImageView::createWithFrame({24, 18, 18, 18});
        icon->setTag(kIconTag);
        cell->contentView()->addSubview(icon);
        auto title = checkinViews::label({47, 15, W - 80, 24}, F(15), "484848");
        title->setTag(kTitleTag);
        cell->contentView()->addSubview(title);
        auto text = checkinViews::label({24, 42, W - 48, 0}, 12, "#858585");
        text->setNumberOfLines(0);
        text->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
        text->setTag(kTextTag);
        cell->contentView()->addSubview(text);
        auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("message_arrow"));
        arrow->setCenter({W - 20, 27});
        arrow->setTag(kArrowTag);
        cell->contentView()->addSubview(arrow);
    }
    auto* content = cell->contentView().get();
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kIconTag));
    auto title = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kTitleTag));
    auto text = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kTextTag));
    auto arrow = content->viewWithTag(kArrowTag);
    // Without a boarding-pass model the pass counts as unsupported, and the title and text stay
    // empty.
    const bool supported = boardingPass_ && boardingPass_->isSupport != 0;
    std::string body;
    if (kind == 2) {
        icon->setImage(ui::Image::imageNamed("check_result_notice"));
        title->setText("注意事项");
        body = paAttention_;
        arrow->setHidden(true);
    } else {
        icon->setImage(ui::Image::imageNamed(supported ? "check_passbook_yes.png" : "check_passbook_no.png"));
        title->setText(boardingPass_ ? boardingPass_->title.value_or("") : "");
        body = boardingPass_ ? boardingPass_->des.value_or("") : "";
        // The arrow appears under the same condition on which tableViewDidSelectRowAtIndexPath
        // reacts to a tap.
        arrow->setHidden(!supported);
    }
    text->setText(body);
    // The label is created with height 0 and gets its real height here, again on every reuse,
    // because the new text may be longer or shorter.
    text->setFrame({24, 42, W - 48, textHeight(body)});
    return cell;
}

void CheckinResultInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // Only the boarding-pass section reacts to a tap; passenger and notes rows are just
    // deselected.
    if (arySection_[static_cast<std::size_t>(path.section)] != 4) return;
    if (boardingPass_ && boardingPass_->isSupport != 0) addWallet();
}
