/*
 * Lists the check-in records the server holds, one table section per record, and lets a sideways
 * pan on a card reveal two buttons. Each appearance of the screen asks for the records again, and
 * the reply replaces the array and reloads the table. The section number ties everything together:
 * it indexes the array, is stored as the tag of both buttons and comes back through the cell's
 * delegate calls. The screen remembers the section with an open panel in
 * buttonShowInCellIndexPath_, so that opening one closes another and a recycled cell is drawn in
 * the right state.
 */
#include "app/checkin/CheckinHistoryListViewController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinResultSeatInfoViewController.h"
#include "app/checkin/CheckinViews.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/PanGestureRecognizer.h"

ZEL_DEFINE_CLASS(CheckinHistoryTableSubCell)
ZEL_DEFINE_CLASS(CheckinHistoryListViewController)

namespace checkin_history_detail {

double W() { return ZelScreenMetrics::screenWidth(); }
bool tall() { return ZelScreenMetrics::screenHeight() >= 667; }
// Horizontal lengths and fonts of the 320-point design.
double X(double v) { return ZelScreenMetrics::length320(v); }
double Y(double v) { return tall() ? v * W() / 320 : v; }
double F(double v) { return ZelScreenMetrics::fontSize320(v); }

// The title is allowed two lines because both callers put a line break in it.
ui::ButtonPtr panelButton(const cg::Rect& frame, const char* title, const char* colour, float alpha) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitle(std::string(title), ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(F(11)));
    b->titleLabel()->setNumberOfLines(2);
    b->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    b->setBackgroundColor(qorinColor::hexColor(colour, alpha));
    return b;
}

// The caps keep the picture's edges unscaled while its middle stretches. If the picture is not
// found, the view is still returned, just without an image, so callers need no null check.
ui::ImageViewPtr stretched(const cg::Rect& frame, const char* name, ui::EdgeInsets caps) {
    auto v = ui::ImageView::createWithFrame(frame);
    if (auto image = ui::Image::imageNamed(name)) v->setImage(image->resizableImageWithCapInsets(caps));
    return v;
}

}  // namespace checkin_history_detail

void CheckinHistoryTableSubCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using namespace checkin_history_detail;
    namespace v = checkinViews;
    auto me = self<CheckinHistoryTableSubCell>();
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    // At a width of 320 the card runs from 9 to 311: the stub takes 9 to 77, the middle 77 to 177
    // and the right part the remaining 134. The left cap of 70 in the picture is slightly wider
    // than the stub.
    const double inset = X(9), height = Y(98), stub = X(68);
    // The card: a left stub, the middle and the right part of one picture.
    subBackgroundImageView = stretched({inset, 0, W() - 2 * inset, height}, "checkin_cellBg", {10, 70, 10, 10});
    content->addSubview(subBackgroundImageView);
    dateLabel = v::label({inset, Y(12), stub, Y(12)}, F(9), "#4ca920", "", ui::TextAlignment::Center);
    content->addSubview(dateLabel);
    statusImageView = ui::ImageView::createWithFrame({inset + (stub - X(32)) / 2, Y(30), X(32), Y(32)});
    statusImageView->setImage(ui::Image::imageNamed("checkin_icon"));
    content->addSubview(statusImageView);
    statusLabel = v::label({inset, Y(68), stub, Y(14)}, F(11), "#4ca920", "", ui::TextAlignment::Center);
    content->addSubview(statusLabel);
    const double middle = inset + stub, middleWidth = X(100);
    nameLabel = v::label({middle, Y(18), middleWidth, Y(24)}, F(20), "#454545", "", ui::TextAlignment::Center);
    content->addSubview(nameLabel);
    classLabel = v::label({middle, Y(50), middleWidth, Y(14)}, F(12), "#7a7f83", "", ui::TextAlignment::Center);
    content->addSubview(classLabel);
    seatLabel = v::label({middle, Y(66), middleWidth, Y(14)}, F(12), "#7a7f83", "", ui::TextAlignment::Center);
    content->addSubview(seatLabel);
    const double right = middle + middleWidth, rightWidth = W() - inset - right;
    flightNumberLabel = v::label({right, Y(12), rightWidth, Y(20)}, F(16), "#4ca920", "", ui::TextAlignment::Center);
    content->addSubview(flightNumberLabel);
    airlinesLabel = v::label({right, Y(34), rightWidth, Y(16)}, F(13), "#4ca920", "", ui::TextAlignment::Center);
    content->addSubview(airlinesLabel);
    // The two airport names share what the line between them leaves: at a width of 320, (134 - 13
    // - 8) / 2 = 56.5 each. The line then starts at 237.5 and the second name at 254.5, ending at
    // 311, the card's right edge.
    const double place = (rightWidth - X(13) - X(8)) / 2;
    startTerminalLabel = v::label({right, Y(56), place, Y(28)}, F(10), "#454545", "", ui::TextAlignment::Center);
    // Airport names are a little wider than their place: they shrink rather than lose their end.
    startTerminalLabel->setAdjustsFontSizeToFitWidth(true);
    startTerminalLabel->setMinimumScaleFactor(0.7);
    content->addSubview(startTerminalLabel);
    auto line = ui::ImageView::createWithFrame({right + place + X(4), Y(69), X(13), 2});
    line->setImage(ui::Image::imageNamed("checkin_line"));
    content->addSubview(line);
    endTerminalLabel = v::label({right + place + X(21), Y(56), place, Y(28)}, F(10), "#454545", "", ui::TextAlignment::Center);
    endTerminalLabel->setAdjustsFontSizeToFitWidth(true);
    endTerminalLabel->setMinimumScaleFactor(0.7);
    content->addSubview(endTerminalLabel);

    const double panelWidth = X(126);
    buttonPanel = stretched({W() - inset - panelWidth - X(6), Y(20), panelWidth, Y(57)}, "checkin_cellButtonBg", {10, 10, 10, 10});
    // Needed for the two buttons inside to receive touches, since the panel is an image view.
    buttonPanel->setUserInteractionEnabled(true);
    // The panel is always in the cell and only its alpha changes, so it lies over the flight
    // details even while it cannot be seen.
    buttonPanel->setAlpha(0);
    checkButton = panelButton({X(9), Y(9), X(39), Y(39)}, "查看\n登机牌", "#7a7f83", 1);
    cancelButton = panelButton({X(9) + X(39) + X(22), Y(9), X(39), Y(39)}, "取消\n值机", "#f35050", 0.8f);
    // The cell owns the buttons and the recogniser, which in turn keep these closures. A strong
    // reference to the cell in them would form a cycle and the cell would never be freed.
    std::weak_ptr<CheckinHistoryTableSubCell> weak = me;
    zelAddAction(*checkButton, [weak](ui::Control& c) {
        // The flag is checked as well as the alpha: fade sets it before the animation starts, so a
        // tap on a panel that is fading out is already ignored.
        if (auto s = weak.lock(); s && !s->isButtonHiden_)
            if (auto d = s->delegate()) d->checkButtonClicked(c.tag());
    });
    zelAddAction(*cancelButton, [weak](ui::Control& c) {
        if (auto s = weak.lock(); s && !s->isButtonHiden_)
            if (auto d = s->delegate()) d->cancelButtonClicked(c.tag());
    });
    buttonPanel->addSubview(checkButton);
    buttonPanel->addSubview(cancelButton);
    content->addSubview(buttonPanel);

    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->handlePan(g);
    });
    // Makes the cell itself decide, in gestureRecognizerShouldBegin, whether a pan may start.
    pan->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(me));
    content->addGestureRecognizer(pan);
}

void CheckinHistoryTableSubCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Hides the panel at once and without telling the delegate, because recycling is not the user
    // closing it. The screen keeps its remembered section and can open the panel again when that
    // record scrolls back.
    fade(false, false, false);
}

void CheckinHistoryTableSubCell::showButtonWithAnimation(bool animated) { fade(true, animated, true); }
void CheckinHistoryTableSubCell::hideButtonWithAnimation(bool animated) { fade(false, animated, true); }

// The common path of showing and hiding. The flag changes at once, the alpha over 0.3 seconds or
// immediately, and the delegate hears of it only on completion and only when tell is set.
void CheckinHistoryTableSubCell::fade(bool shown, bool animated, bool tell) {
    isButtonHiden_ = !shown;
    std::weak_ptr<CheckinHistoryTableSubCell> weak = self<CheckinHistoryTableSubCell>();
    ui::View::animateWithDuration(
        animated ? 0.3 : 0,
        [weak, shown] {
            if (auto s = weak.lock()) s->buttonPanel->setAlpha(shown ? 1 : 0);
        },
        [weak, shown, tell](bool) {
            // The cell may be gone by the time the animation ends, in which case nobody is told.
            auto s = weak.lock();
            if (!s || !tell) return;
            if (auto d = s->delegate()) shown ? d->buttonDidShowInCell(*s) : d->buttonDidHidenInCell(*s);
        });
}

std::optional<bool> CheckinHistoryTableSubCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    return checkinViews::panBeginsSideways(g, contentView().get());
}

void CheckinHistoryTableSubCell::handlePan(ui::GestureRecognizer& pan) {
    // A positive direction closes the panel, a negative one opens it and 0 leaves it alone. The
    // flag checks keep a repeated pan the same way from animating, and notifying the delegate, a
    // second time.
    const int direction = checkinViews::panDirectionAtEnd(pan, contentView().get(), panStartX_);
    if (direction > 0 && !isButtonHiden_) hideButtonWithAnimation(true);
    if (direction < 0 && isButtonHiden_) showButtonWithAnimation(true);
}

// ---- the screen ----

void CheckinHistoryListViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    setTitle("选座记录");
    const cg::Rect b = view()->bounds();
    checkinHistoryTable_ = checkinViews::clearTable({0, 0, b.size.width, b.size.height - 64},
                                                    self<CheckinHistoryListViewController>());
    // No panel is open in a new table.
    buttonShowInCellIndexPath_.reset();
}

void CheckinHistoryListViewController::viewDidAppear(bool animated) {
    CheckinScreen::viewDidAppear(animated);
    // Asked here and not in viewDidLoad, so the list is also refreshed when the user comes back
    // from a screen pushed on top of it.
    getCheckinHistoryRequest();
}

void CheckinHistoryListViewController::getCheckinHistoryRequest() {
    send(checkinCalls::kCheckinRecord, ns::Value::emptyDictionary());
}

void CheckinHistoryListViewController::replyArrived(long api, const ns::Value& reply) {
    // Replies to other calls are ignored.
    if (api == checkinCalls::kCheckinRecord) getCheckinHistorySuccess(reply);
}

PassengerInfoPtr CheckinHistoryListViewController::recordFrom(const ns::Value& element) {
    auto p = PassengerInfo::create();
    p->takeKeys(element, {"certId", "certType", "boardingNumber", "clazz", "coupon", "deptCode", "destCode", "flightDate",
                          "passengerName", "paSeatNum", "surName", "tktNum", "flightNum", "tktStatus"});
    p->isEboardingPassSupport = element["isEboardingPassSupport"].boolValue();
    return p;
}

void CheckinHistoryListViewController::getCheckinHistorySuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    const ServerReply r(reply);
    arrayMade_ = true;
    // Cleared before the reply is judged, so a failed refresh leaves an empty table instead of old
    // records. The open panel is forgotten too, as its section number may mean another record in
    // the new list.
    checkinHistoryArray_.clear();
    buttonShowInCellIndexPath_.reset();
    if (!r.succeeded()) {
        alert(std::nullopt, r.message("获取选座记录失败，请稍后再试"), "确定");
        // The table must be reloaded on this path as well: it would otherwise still show sections
        // whose records have just been removed from the array.
        checkinHistoryTable_->reloadData();
        return;
    }
    const ns::Value& records = r.success()["records"];
    if (!records.isArray() || records.count() == 0) {
        checkinHistoryTable_->reloadData();
        // Only this alert has the screen as its delegate, so closing it leaves the screen. After a
        // failed request the alert closes and the user stays.
        alert(std::nullopt, std::string("您还没有选座记录"), "确定",
              std::weak_ptr<ui::AlertViewDelegate>(self<CheckinHistoryListViewController>()));
        return;
    }
    // Elements that are not dictionaries are skipped, so the sections count the usable records,
    // not the server's entries.
    for (const auto& element : records.asArray())
        if (element.isDictionary()) checkinHistoryArray_.push_back(recordFrom(element));
    checkinHistoryTable_->reloadData();
}

void CheckinHistoryListViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::optional<long> CheckinHistoryListViewController::numberOfSectionsInTableView(ui::TableView&) {
    // One section per record with a single row in it, which lets the headers serve as the gaps
    // between cards.
    return static_cast<long>(checkinHistoryArray_.size());
}

long CheckinHistoryListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

std::optional<double> CheckinHistoryListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Must stay equal to the card height the cell uses, its Y(98), or cards would be clipped or
    // gain extra space.
    return checkin_history_detail::tall() ? ZelScreenMetrics::screenWidth() * 98 / 320 : 98;
}

std::optional<double> CheckinHistoryListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? 21 : 16;
}

std::optional<double> CheckinHistoryListViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    // Only the last section gets a footer, matching the 21 points above the first card. With three
    // records, that is section 2.
    return section + 1 == static_cast<long>(checkinHistoryArray_.size()) ? 21 : 0;
}

ui::ViewPtr CheckinHistoryListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto v = ui::View::create();
    v->setBackgroundColor(ui::Color::clearColor());
    return v;
}

ui::ViewPtr CheckinHistoryListViewController::tableViewViewForFooterInSection(ui::TableView& t, long s) {
    return tableViewViewForHeaderInSection(t, s);
}

ui::TableViewCellPtr CheckinHistoryListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(
        table.dequeueReusableCellWithIdentifier(CheckinHistoryTableSubCell::kReuseIdentifier));
    if (!cell) {
        cell = CheckinHistoryTableSubCell::createWithStyle<CheckinHistoryTableSubCell>(
            ui::TableViewCellStyle::Default, CheckinHistoryTableSubCell::kReuseIdentifier);
        // Set once at creation, since a recycled cell keeps its delegate.
        cell->setDelegate(std::weak_ptr<CheckinHistoryTableSubCellDelegate>(self<CheckinHistoryListViewController>()));
    }
    // Relies on the table never asking for a section beyond the array, which holds because every
    // change to the array in getCheckinHistorySuccess is followed by reloadData.
    const auto& p = *checkinHistoryArray_[static_cast<std::size_t>(path.section)];
    cell->setIndexPath(path);
    cell->nameLabel->setText(getString(p.passengerName));
    cell->classLabel->setText("舱位" + getString(p.clazz));
    cell->seatLabel->setText("座位" + getString(p.paSeatNum));
    // An unknown airport code gives an empty label, not the bare code.
    cell->startTerminalLabel->setText(p.deptCode ? LocalDataManager::getAirportNameByCode(*p.deptCode).value_or("") : "");
    cell->endTerminalLabel->setText(p.destCode ? LocalDataManager::getAirportNameByCode(*p.destCode).value_or("") : "");
    cell->statusLabel->setText("已值机");
    cell->dateLabel->setText(getString(p.flightDate));
    cell->flightNumberLabel->setText(getString(p.flightNum));
    std::string airline;
    // The first two characters of the flight number are looked up as the airline: "AB123" asks for
    // "AB". The length check keeps a shorter number from being looked up, and the airline then
    // stays empty.
    if (p.flightNum && p.flightNum->size() >= 2)
        if (auto a = LocalDataManager::getAirlineByCodeOrName(p.flightNum->substr(0, 2))) airline = a->name.value_or("");
    cell->airlinesLabel->setText(airline);
    cell->checkButton->setEnabled(p.isEboardingPassSupport);
    cell->checkButton->setBackgroundColor(qorinColor::hexColor(p.isEboardingPassSupport ? "#5198ea" : "#d9d9d9"));
    // Both buttons report only their tag, so it has to be set on every pass; a recycled cell would
    // otherwise act on its earlier record.
    cell->checkButton->setTag(path.section);
    cell->cancelButton->setTag(path.section);
    // Restores the panel state for this record without animation. Showing it calls
    // buttonDidShowInCell again, which is harmless because the remembered section is the same and
    // no other panel is closed.
    if (buttonShowInCellIndexPath_ && buttonShowInCellIndexPath_->section == path.section)
        cell->showButtonWithAnimation(false);
    else if (!cell->isButtonHiden())
        cell->hideButtonWithAnimation(false);
    return cell;
}

// Keeps at most one panel remembered as open: with section 2 open, showing section 5 hides 2 and
// remembers 5.
void CheckinHistoryListViewController::buttonDidShowInCell(CheckinHistoryTableSubCell& cell) {
    if (buttonShowInCellIndexPath_ && buttonShowInCellIndexPath_->section != cell.indexPath().section) {
        // A cell scrolled out of view is not found here and needs no hiding. When its record
        // returns, the remembered section no longer matches and the panel stays shut.
        auto other = std::dynamic_pointer_cast<CheckinHistoryTableSubCell>(
            checkinHistoryTable_->cellForRowAtIndexPath(*buttonShowInCellIndexPath_));
        if (other && !other->isButtonHiden()) other->hideButtonWithAnimation(true);
    }
    buttonShowInCellIndexPath_ = cell.indexPath();
}

void CheckinHistoryListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    openSeatInfo(path.section);
}

void CheckinHistoryListViewController::openSeatInfo(long section) {
    // The section can come from a button's tag, so it is checked against the current array; a
    // number out of range opens nothing.
    if (section < 0 || static_cast<std::size_t>(section) >= checkinHistoryArray_.size()) return;
    auto info = CheckinResultSeatInfoViewController::create();
    info->setPassengerInfo(checkinHistoryArray_[static_cast<std::size_t>(section)]);
    push(info);
}

void CheckinHistoryListViewController::checkButtonClicked(long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= checkinHistoryArray_.size()) return;
    const auto& p = *checkinHistoryArray_[static_cast<std::size_t>(section)];
    // Repeats the condition that disables the button, so the pass is not opened for a record
    // without boarding pass support even if the call comes from elsewhere.
    if (!p.isEboardingPassSupport) return;
    // No journey data is handed over; the ticket number and coupon set below say which pass is
    // meant.
    auto pass = BoardCardViewController::createWithJourneyDataFromCheckinHistory(ns::Value());
    pass->setSourceType(2);
    pass->setTktNo(p.tktNum);
    pass->setCoupon(p.coupon);
    push(pass);
}

// Cancels nothing by itself: it opens the same seat details as a tap on the card.
void CheckinHistoryListViewController::cancelButtonClicked(long section) { openSeatInfo(section); }
