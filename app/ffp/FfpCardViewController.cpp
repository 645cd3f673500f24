/*
 * Keeps the list of cards in cards_ and brings it up to date from three sides: the stored list at
 * load, full or partial list replies, and the status in a miles reply. Two flags steer the
 * polling: needFresh_ says a card still waits for its result, isRefreshable_ says the screen may
 * ask again, and rePollCheck schedules a request only when both hold. Miles, code and password
 * steps refer to their card through selectedFid_, since a list reply can replace the card objects
 * while a call is under way. Each tap travels from the cell's button through freshButtonClicked to
 * askMiles or the password form.
 */
#include "app/ffp/FfpCardViewController.h"

#include <cstdio>

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpCardInfoViewController.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpListFailureView.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/services/ZelUtil.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(FfpCardViewController)

int FfpCardViewController::requestCount_ = 0;

namespace ffp_card_list_detail {
// Names the pending list request, so that rePollCheck can replace it without touching other
// delayed calls.
constexpr const char* kRepollKey = "getFfpList";
// Marks the password alert, so the click handler can tell it from other alerts.
constexpr long kPasswordAlertTag = 101;
}  // namespace ffp_card_list_detail

void FfpCardViewController::init() {
    FfpScreen::init();
    // Read once, when the screen is created.
    setNeedLogin(!ZelUtil::checkUserLogin());
}

void FfpCardViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("我的常客卡");
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "添加", zelAction(self<FfpCardViewController>(), &FfpCardViewController::addCard)));
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));

    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<FfpCardViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<FfpCardViewController>()));
    tableView_->setHidden(true);
    view()->addSubview(tableView_);

    const double W = view()->bounds().size.width;
    emptyView_ = ui::View::createWithFrame(view()->bounds());
    emptyView_->setBackgroundColor(ui::Color::clearColor());
    emptyView_->setHidden(true);
    auto picture = ui::ImageView::createWithFrame(AdaptiveRectMake(100, 90, 120, 96));
    picture->setImage(ui::Image::imageNamed("ffp_empty.png"));
    picture->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    emptyView_->addSubview(picture);
    // Adds one centred line to the empty view. The y value is scaled, the height is not: 206 at a
    // vertical scale of 1.5 lands at 309, still 24 points high.
    auto line = [&](const char* text, double y, const char* colour, double size) {
        auto l = ui::Label::createWithFrame({0, ZelScreenMetrics::scaleY() * y, W, 24});
        l->setText(text);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setTextColor(qorinColor::hexColor(colour));
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
        l->setBackgroundColor(ui::Color::clearColor());
        emptyView_->addSubview(l);
    };
    line("点击  “添加”  可手动添加", 206, "#388c0f", 18);
    line("查看自己的常客卡里程", 236, "#53ab3a", 17);
    view()->addSubview(emptyView_);
    // The failure view's action calls getFfpList directly, so a retry also counts towards
    // requestCount_. It is added last and therefore lies above the table and the empty view.
    failureView_ = FfpListFailureView::createWithFrame(
        ZelExtend::clientRect(*this), zelAction(self<FfpCardViewController>(), &FfpCardViewController::getFfpList));
    view()->addSubview(failureView_);

    // The list saved by the last full reply fills the table at once, before the request from
    // viewWillAppear is answered.
    cards_ = FfpDataManager::cardsFrom(FfpDataManager::storedList());
    tableView_->reloadData();
    updateVisibility();
}

// Each appearance starts a fresh round of polling. The counter is shared by all screens of the
// class, so this resets it for every one of them.
void FfpCardViewController::viewWillAppear(bool animated) {
    FfpScreen::viewWillAppear(animated);
    requestCount_ = 0;
    isRefreshable_ = true;
    getFfpList();
}

// Cleared as soon as the screen starts to leave, so a list reply that arrives during the
// transition schedules nothing new.
void FfpCardViewController::viewWillDisappear(bool animated) {
    FfpScreen::viewWillDisappear(animated);
    isRefreshable_ = false;
}

void FfpCardViewController::viewDidDisappear(bool animated) {
    FfpScreen::viewDidDisappear(animated);
    isRefreshable_ = false;
    // Without a key this drops every delayed call of the screen, including a re-poll scheduled
    // before it began to leave.
    ns::RunLoop::main().cancelPreviousPerformRequests(this);
}

// Clears needFresh_ so that only what arrives from now on can ask for another round. The limit
// does not block the request itself, only the re-polls after it.
void FfpCardViewController::getFfpList() {
    needFresh_ = false;
    // The counter is compared before it is raised: the first request sees 0, the ninth sees 8,
    // which equals kRequestLimit - 1, and its reply can no longer schedule a tenth.
    if (requestCount_ >= kRequestLimit - 1) isRefreshable_ = false;
    ++requestCount_;
    send(ffpCalls::kFfpList, ns::Value::emptyDictionary(), 0);
}

// Called after a good list reply and after a miles reply with status 2 or 4. It needs both flags,
// so a finished list or a screen that is leaving ends the chain.
void FfpCardViewController::rePollCheck() {
    if (!needFresh_ || !isRefreshable_) return;
    // One pending request at most, however many replies asked for one.
    auto& loop = ns::RunLoop::main();
    loop.cancelPreviousPerformRequests(this, ffp_card_list_detail::kRepollKey);
    std::weak_ptr<FfpCardViewController> weak = self<FfpCardViewController>();
    loop.performAfterDelay(self<FfpCardViewController>(), ffp_card_list_detail::kRepollKey, kRepollSeconds, [weak] {
        if (auto me = weak.lock()) me->getFfpList();
    });
}

// Exactly one of table and empty view is visible afterwards; the failure view is handled
// separately.
void FfpCardViewController::updateVisibility() {
    tableView_->setHidden(cards_.empty());
    emptyView_->setHidden(!cards_.empty());
}

void FfpCardViewController::replyArrived(long api, const ns::Value& reply) {
    switch (api) {
        case ffpCalls::kFfpList:
            listArrived(reply);
            break;
        case ffpCalls::kFfpMile:
        case ffpCalls::kFfpMileSyn:
            milesArrived(api, reply);
            break;
        case ffpCalls::kDeleteFfp:
            deleteArrived(reply);
            break;
        default:
            break;
    }
}

// Takes in a list reply. On failure the cards and the stored list stay untouched, and no further
// re-poll is scheduled.
void FfpCardViewController::listArrived(const ns::Value& reply) {
    std::string failure;
    const auto data = ffpCalls::cardListData(reply, &failure);
    if (!data) return failureView_->listFailed(failure, !cards_.empty(), *emptyView_);
    failureView_->setHidden(true);
    const ns::Value& pdata = *data;
    const ns::Value& list = pdata["list"];
    // A missing "filtered" counts as 0, a complete list; 1 means a partial one. Other values are
    // ignored before any card or header text changes.
    const long filtered = pdata["filtered"].exists() ? pdata["filtered"].integerValue() : 0;
    if (filtered != 0 && filtered != 1) return;
    hasSizeInfo_ = !pdata["sizeInfo"].isNil();
    sizeInfo_ = hasSizeInfo_ ? pdata["sizeInfo"].stringValue() : std::string();
    auto fresh = FfpDataManager::cardsFrom(list);
    // One card with status 2 is enough to ask for the whole list again.
    for (const auto& c : fresh)
        if (c->status == 2) needFresh_ = true;
    // Only a complete list replaces the cards and is saved for the next start; a partial one would
    // overwrite the stored list with a fragment. With cards 11, 12 and 13 on show, a partial reply
    // holding 12 and 14 renews 12 in its place and drops 14.
    if (filtered == 0) {
        cards_ = fresh;
        FfpDataManager::sharedInstance()->saveFfpList(list.isArray() ? list : ns::Value::emptyArray());
    } else {
        // Fresh records of some cards: each takes its place, order and length stay.
        for (const auto& c : fresh)
            for (auto& shown : cards_)
                if (shown->fid == c->fid) shown = c;
    }
    updateVisibility();
    tableView_->reloadData();
    rePollCheck();
}

// Looks the card up by id each time, so it finds the current object after a list reply has
// replaced it, and returns null when the card is no longer listed.
UserFfpPtr FfpCardViewController::selectedCard() const {
    for (const auto& c : cards_)
        if (c->fid == selectedFid_) return c;
    return nullptr;
}

// Remembers the card for the reply, marks it as updating in the store and sends the request.
void FfpCardViewController::askMiles(long row) {
    if (row < 0 || row >= static_cast<long>(cards_.size())) return;
    const auto& card = cards_[static_cast<std::size_t>(row)];
    selectedFid_ = card->fid;
    FfpDataManager::sharedInstance()->setUpdateStatus(1, *card);
    // The choice of call matters for the reply: milesArrived opens the code dialog for status 7
    // only when it answers kFfpMileSyn.
    send(card->ifNeedVeriCode ? ffpCalls::kFfpMileSyn : ffpCalls::kFfpMile,
         ns::Value::dictionary({{"ffpId", card->fidText()}}), 2);
    // A tap grants a full new round of nine list requests, even if the previous round was used up.
    requestCount_ = 0;
    isRefreshable_ = true;
}

// The button's tag is the row. It is checked against the current list, which may have become
// shorter since the cell was filled.
void FfpCardViewController::freshButtonClicked(ui::Button& button) {
    const long row = button.tag();
    if (row < 0 || row >= static_cast<long>(cards_.size())) return;
    const auto& card = cards_[static_cast<std::size_t>(row)];
    // Null when the row has no cell on screen; the request is then sent without the interim text.
    auto cell = std::dynamic_pointer_cast<FFPCardTableViewCell>(tableView_->cellForRowAtIndexPath({0, row}));
    switch (ffpCalls::cardListReaction(card->status)) {
        case ffpCalls::Reaction::AskMiles:
            askMiles(row);
            break;
        case ffpCalls::Reaction::Password:
            showPassword(card);
            break;
        case ffpCalls::Reaction::AskMilesQuerying:
            if (cell) cell->mileLabel()->setText("查询中...");
            askMiles(row);
            break;
        case ffpCalls::Reaction::AskMilesCodeError:
            if (cell) cell->mileLabel()->setText("验证码错误");
            askMiles(row);
            break;
        default:
            break;
    }
}

void FfpCardViewController::showPassword(const UserFfpPtr& card) {
    push(screenForCard<FfpMileViewController>(card));
}

// Applies a miles reply to the card chosen last. If that card has left the list in the meantime,
// the reply is dropped.
void FfpCardViewController::milesArrived(long api, const ns::Value& reply) {
    const auto data = ffpCalls::milesData(reply);
    if (!data) return;
    auto card = selectedCard();
    if (!card) return;
    const long s = *ffpCalls::status(*data);
    if (api == ffpCalls::kFfpMileSyn && s == 7) {
        codeDialog_.show(self<FfpCardViewController>(), *card);
        return;
    }
    // The card keeps its status; the alert leads to the password form when "确定" is tapped.
    if (s == -1) {
        auto alert = UIAlertViewUtil::showAlertViewWithTitle(
            std::nullopt, std::string("请核对密码"),
            std::weak_ptr<ui::AlertViewDelegate>(self<FfpCardViewController>()), std::string("取消"), {"确定"});
        alert->setTag(ffp_card_list_detail::kPasswordAlertTag);
        return;
    }
    // Takes back the 1 that was set when the request was sent.
    FfpDataManager::sharedInstance()->setUpdateStatus(0, *card);
    card->status = s;
    if (s == 2) card->displayMsg = "查询中...";
    // Compares objects, not ids, and redraws just that card's row, which also replaces an interim
    // text set by freshButtonClicked.
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i] == card)
            tableView_->reloadRowsAtIndexPaths({{0, static_cast<long>(i)}}, ui::TableViewRowAnimation::None);
    // Only the status is taken from this reply, so the rest of the record has to come with the
    // list. After status 4 one more list request is enough if no card in it has status 2; with
    // status 2 the list keeps being asked for.
    if (s == 2 || s == 4) {
        needFresh_ = true;
        rePollCheck();
    }
}

// The row is not removed locally; it goes when the new list arrives without the card.
void FfpCardViewController::deleteArrived(const ns::Value& reply) {
    if (ffpCalls::cardDeleted(reply)) getFfpList();
}

// A cancelled list request changes nothing on screen. A failed one shows the notice and ends the
// polling, because rePollCheck is not called from here.
void FfpCardViewController::callEnded(long api, bool cancelled) {
    if (api != ffpCalls::kFfpList) return;
    ns::logDebug("API_GETFFPLIST Failure\n");
    if (!cancelled) failureView_->listFailed(ffpCalls::kListFailedText, !cards_.empty(), *emptyView_);
}

// Without a typed code the dialog stays open. With one it closes even if the card is no longer
// listed, but then nothing is sent.
void FfpCardViewController::subumitPopView() {
    auto card = selectedCard();
    const auto code = codeDialog_.typedCode();
    if (!code) return;
    if (card) {
        FfpDataManager::sharedInstance()->setUpdateStatus(1, *card);
        send(ffpCalls::kFfpMileSyn, codeDialog_.refreshParams(*card, *code), 2);
    }
    codeDialog_.close();
}

void FfpCardViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() != ffp_card_list_detail::kPasswordAlertTag || index != 1) return;
    // The card is looked up again at the tap, since a list reply may have come in while the alert
    // was open.
    if (auto card = selectedCard()) showPassword(card);
}

void FfpCardViewController::addCard() { push(FfpTypeListViewController::create()); }

std::optional<bool> FfpCardViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

long FfpCardViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(cards_.size());
}

ui::TableViewCellPtr FfpCardViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FFPCardTableViewCell>(
        table.dequeueReusableCellWithIdentifier(FFPCardTableViewCell::kReuseIdentifier));
    // Delegate and button action are set once per cell and survive reuse; the row is handed over
    // with each fill. The action holds the screen weakly, because the screen owns the table and
    // with it the cells, and a strong reference would close a cycle.
    if (!cell) {
        cell = FFPCardTableViewCell::createWithStyle<FFPCardTableViewCell>(ui::TableViewCellStyle::Default,
                                                                           FFPCardTableViewCell::kReuseIdentifier);
        cell->setDelegate(std::weak_ptr<ZelSwipeableCellDelegate>(self<FfpCardViewController>()));
        std::weak_ptr<FfpCardViewController> weak = self<FfpCardViewController>();
        cell->setButtonAction([weak](ui::Button& b) {
            if (auto me = weak.lock()) me->freshButtonClicked(b);
        });
    }
    if (path.row < static_cast<long>(cards_.size()))
        cell->updateCellByFfp(cards_[static_cast<std::size_t>(path.row)], path.row);
    return cell;
}

std::optional<double> FfpCardViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return FFPCardTableViewCell::rowHeight();
}

std::optional<double> FfpCardViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 35; }

ui::ViewPtr FfpCardViewController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    // Builds the text once when the reply had none, for example "已为您检测到3张常客卡" for three cards.
    // Setting the flag keeps it until listArrived decides anew.
    if (!hasSizeInfo_) {
        // Until the next list reply.
        sizeInfo_ = "已为您检测到" + std::to_string(cards_.size()) + "张常客卡";
        hasSizeInfo_ = true;
    }
    auto header = ui::View::createWithFrame({0, 0, table.bounds().size.width, 35});
    header->setBackgroundColor(ui::Color::colorWithWhite(1, 0.6));
    auto label = ui::Label::createWithFrame({20, 0, table.bounds().size.width - 40, 35});
    label->setText(sizeInfo_);
    label->setTextColor(qorinColor::hexColor("#12542b"));
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setBackgroundColor(ui::Color::clearColor());
    header->addSubview(label);
    return header;
}

void FfpCardViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(cards_.size())) return;
    push(screenForCard<FfpCardInfoViewController>(cards_[static_cast<std::size_t>(path.row)]));
}

void FfpCardViewController::swipeableCellDidTriggerRightUtilityButton(ZelSwipeableCell& cell, long) {
    // The row is found from the cell at the moment of the tap, as cells are reused for other rows.
    // Without a valid row nothing is sent.
    const auto path = tableView_->indexPathForCell(cell);
    if (!path || path->row >= static_cast<long>(cards_.size())) return;
    cell.hideUtilityButtons(true);
    send(ffpCalls::kDeleteFfp,
         ns::Value::dictionary({{"ffpId", cards_[static_cast<std::size_t>(path->row)]->fidText()}}), 2);
}
