/*
 * Lists the account's messages, opens them, and deletes them singly or in a batch. Requests go
 * through send, which queues what the call is about; serviceDidStartLoad ties that entry to the
 * service that started, and the finish, fail and cancel callbacks take it out again to decide what
 * to do. Records are shared pointers held by both the list and the pending calls, so a reply acts
 * on the messages it was sent for, whatever row they are in by then. Edit mode joins isEdit_, the
 * edit button's title, the bottom bar and deleteDic_, and leaveEditMode resets them together.
 */
#include "app/shell/SummaryViewController.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/NewMessage.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelMessageTableViewCell.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ns/Settings.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS(SummaryViewController)

namespace summary_detail {

constexpr const char* kCellIdentifier = "CellIdentifier";
// editAction compares the button's title with this text to learn the mode, so the button must
// carry exactly this string outside edit mode.
constexpr const char* kEdit = "编辑";
constexpr const char* kCancel = "取消";
constexpr long kLoadingHud = 2;
constexpr long kLoadingIndicator = 0;

// Identifiers go out as text, and readMsgArray_ stores the same form, so its duplicate check
// compares like with like.
std::string idText(const NewMessage& m) { return std::to_string(m.msgId); }

ns::Value idList(const std::vector<std::shared_ptr<NewMessage>>& records) {
    ns::Value list = ns::Value::array({});
    for (const auto& r : records) list.append(idText(*r));
    return list;
}

constexpr const char* kDeleteFailed = "删除失败，请稍后再试";

// Neither the record nor the list carries an address for the web-page id,
// so such a message opens the product's message page for its id.
std::string webAddressFor(const NewMessage& m) {
    return ns::Settings::shared()->string("api.webHost") + "/message.html?msgId=" + idText(m);
}

// Sets the look of the normal state alone; a button that can be disabled gets its other colour and
// image from the caller.
ui::ButtonPtr barButton(const cg::Rect& frame, const std::string& title, const char* color, const char* image) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(qorinColor::hexColor(color), ui::ControlStateNormal);
    b->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    return b;
}

}  // namespace summary_detail

void SummaryViewController::init() {
    ZelUIViewController::init();
    // Set at init and not at load, because the tab shows its title and images before this view is
    // first opened.
    tabBarItem()->setTitle("消息");
    showPlainTabImages();
    // The news the home marked on the tab were the account's.
    ns::NotificationCenter::defaultCenter()->addObserver(
        self<SummaryViewController>(), &SummaryViewController::loggedOut, LocalDataManager::kLoggedOutNotification);
}

void SummaryViewController::showPlainTabImages() {
    tabBarItem()->setImage(ui::Image::imageNamed("tab_message_unselected"));
    tabBarItem()->setSelectedImage(ui::Image::imageNamed("tab_message_selected"));
}

// Takes the news mark off the tab after a logout, even when this view has not been loaded.
void SummaryViewController::loggedOut(const ns::Notification&) { showPlainTabImages(); }

cg::Rect SummaryViewController::visibleClientRect() {
    // Below the status and navigation bars, above the tab bar, in this view's
    // coordinates: a tab's view starts under the root stack's bar.
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    const double top = kStatusBarHeight + kNavigationBarHeight;
    // The tab bar leaves while the edit bar shows.
    auto* tabs = tabBarController();
    // A tab bar that is hidden or taken out of its superview takes no space. showBottomView relies
    // on this: it removes the bar first and then asks for the area, which now reaches the bottom
    // of the screen.
    const double bottom = tabs && tabs->tabBar()->superview() && !tabs->tabBar()->isHidden() ? kTabBarHeight : 0;
    // If the bars took 64 above and 49 below, a 375 × 667 screen would leave 375 × 554 starting at
    // y 64.
    const cg::Rect onScreen{0, top, w, h - top - bottom};
    // The null view stands for window coordinates, so the conversion needs a window; before there
    // is one, the general client area has to do.
    return view()->window() ? view()->convertRectFromView(onScreen, nullptr) : ZelExtend::clientRect(*this);
}

// Inside a tab controller it is the tab controller's item that the navigation bar shows, so
// buttons set on this screen's own item would not appear.
std::shared_ptr<ui::NavigationItem> SummaryViewController::barItem() {
    if (auto* tab = tabBarController()) return tab->navigationItem();
    return navigationItem();
}

ui::BarButtonItemPtr SummaryViewController::editButtonItem() const { return editItem_; }

void SummaryViewController::viewDidLoad() {
    using namespace summary_detail;
    ZelUIViewController::viewDidLoad();
    setTitle("消息");
    // A first frame, corrected in viewDidAppear once the view is in a window.
    const cg::Rect client = ZelExtend::clientRect(*this);
    tableView_ = ui::TableView::createWithFrame(client, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(view()->backgroundColor());
    tableView_->setBackgroundView(nullptr);
    // Needed together with the MultipleSelection style returned in edit mode, so that several rows
    // can be ticked at once.
    tableView_->setAllowsMultipleSelectionDuringEditing(true);
    tableView_->setDataSource(self<SummaryViewController>());
    tableView_->setDelegate(self<SummaryViewController>());
    view()->addSubview(tableView_);

    // 160 high and starting at -160, the header ends exactly where the first row begins and comes
    // into sight when the list is pulled down. The width comes from the table, since the design
    // rectangle gives 0.
    const cg::Rect header = AdaptiveRectMake(0, -160, 0, 160);
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame(
        {header.origin.x, header.origin.y, tableView_->bounds().size.width, header.size.height}, 0);
    refreshHeaderView_->setDelegate(self<SummaryViewController>());
    tableView_->addSubview(refreshHeaderView_);

    // The empty notice, for a 375-point design.
    const double w = ZelScreenMetrics::screenWidth();
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    noMessageView_ = ui::View::createWithFrame({0, s(68), w, s(100)});
    noMessageView_->setBackgroundColor(ui::Color::clearColor());
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("message_center_no_message"));
    image->setFrame({(w - s(33)) / 2, 0, s(33), s(33)});
    noMessageView_->addSubview(image);
    // In design units the picture ends at 33, a gap of 13 puts the label at 46, and the label ends
    // at 70 of the notice's 100.
    auto label = ui::Label::createWithFrame({0, s(33) + s(13), w, s(24)});
    label->setText("没有新的消息");
    label->setTextColor(qorinColor::hexColor("5e5e5e"));
    label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    noMessageView_->addSubview(label);
    // Stays hidden until a reply shows that the list is empty, so the notice does not flash up
    // while the first list is loading.
    noMessageView_->setHidden(true);
    tableView_->addSubview(noMessageView_);
}

void SummaryViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // The list is asked for at each appearance, so coming back from an opened message refreshes it
    // too.
    requestNewMessage();
}

void SummaryViewController::viewDidAppear(bool animated) {
    using namespace summary_detail;
    ZelUIViewController::viewDidAppear(animated);
    // With the edit bar up the frame is left alone, because the table's bottom inset was worked
    // out from it.
    if (tableView_ && !bottomView_) tableView_->setFrame(visibleClientRect());
    // A new button is made on each appearance and starts with the edit title. That agrees with the
    // mode, since requestNewMessage in viewWillAppear has already left edit mode.
    editItem_ = qorinBarButton::defaultBarButtonItem(
        kEdit, zelAction(self<SummaryViewController>(), &SummaryViewController::editAction));
    // Null when the custom view is not a button; editAction then returns at once.
    editButton_ = std::dynamic_pointer_cast<ui::Button>(editItem_->customView());
    barItem()->setRightBarButtonItem(editItem_);
    showPlainTabImages();
    if (auto* tab = tabBarController()) tab->navigationItem()->setTitle("消息");
}

void SummaryViewController::viewWillDisappear(bool animated) {
    using namespace summary_detail;
    ZelUIViewController::viewWillDisappear(animated);
    // The identifiers gathered by openMessageAtRow go out in one call, whose reply is ignored.
    // With nothing gathered, no call is made.
    if (!readMsgArray_.empty()) {
        ns::Value ids = ns::Value::array({});
        for (const auto& id : readMsgArray_) ids.append(id);
        send(CallKind::Read, kReadApi, "API_SYSTEM_UPDATEMSG", ns::Value::dictionary({{"idList", ids}}),
             kLoadingIndicator);
    }
    if (tableView_) tableView_->reloadData();
}

// ---- calls ----

void SummaryViewController::send(CallKind kind, long api, const char* apiKey, ns::Value params, long loadingType,
                                 std::vector<std::shared_ptr<NewMessage>> records) {
    // Without a network the request entry shows its own notice and no callback comes.
    if (!ZelRequestHandler::connectedToNetwork()) return;
    // Queued before invoke, so that serviceDidStartLoad finds the entry however soon the service
    // starts. An entry left over from a call that did not start would be given to the next one.
    unstarted_.push_back({kind, std::move(records)});
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", api}, {"APIKey", apiKey}}), params,
                              self<SummaryViewController>(), loadingType);
}

// Opening and deleting use the same API and differ in the action number. The records travel with
// the call so that the reply can be applied to them.
void SummaryViewController::sendStateCall(CallKind kind, const std::vector<std::shared_ptr<NewMessage>>& records,
                                          int action, long loadingType) {
    send(kind, kStateApi, "API_SYSTEM_UPDATE_MSGREADSTATE",
         ns::Value::dictionary({{"idList", summary_detail::idList(records)}, {"action", action}}), loadingType,
         records);
}

void SummaryViewController::requestNewMessage() {
    // deleteDic_ holds row numbers, which would point at other messages once a new list is in
    // place, so the selection is dropped first.
    if (isEdit_) leaveEditMode();
    send(CallKind::List, kListApi, "API_SYSTEM_GETMSG_NEW", ns::Value::dictionary({}), summary_detail::kLoadingHud);
}

void SummaryViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // Entries are matched by order: with a List and then a Read queued, the first service to start
    // becomes the List. The count check keeps a repeated start of one service from taking the next
    // call's entry.
    if (service && !unstarted_.empty() && !calls_.count(service.get())) {
        calls_[service.get()] = std::move(unstarted_.front());
        unstarted_.pop_front();
    }
    ZelUIViewController::serviceDidStartLoad(service);
}

void SummaryViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // A null service, or one not sent through send, ends up at end() and goes straight to the base
    // class.
    auto found = service ? calls_.find(service.get()) : calls_.end();
    if (found != calls_.end()) {
        // Moved out and erased before it is handled: the handlers then work on a local copy, and
        // no entry stays under an address that a later service may reuse.
        Call call = std::move(found->second);
        calls_.erase(found);
        const ns::Value& reply = service->data();
        // The read-state replies carry nothing the screen reads.
        const ServerReply state(reply, ServerReply::Needs::CodeOnly);
        const bool ok = state.succeeded();
        switch (call.kind) {
            case CallKind::List:
                // The list checks the reply again for itself, because it needs the content and not
                // just the code.
                getNewMessageSuccess(reply);
                break;
            case CallKind::Read:
                break;
            case CallKind::Opened:
                if (ok) {
                    // An edit begun while the call was out ends here, before the rows are
                    // reloaded.
                    if (isEdit_) leaveEditMode();
                    for (const auto& r : call.records) r->clickStatus = 3;
                    tableView_->reloadData();
                }
                break;
            case CallKind::Delete:
                if (ok)
                    deleteSuccess(call.records);
                else
                    deleteFailed(state.message(summary_detail::kDeleteFailed));
                break;
        }
    }
    ZelUIViewController::serviceDidFinishLoad(service);
}

void SummaryViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                        const ns::ErrorPtr& error) {
    auto found = service ? calls_.find(service.get()) : calls_.end();
    if (found != calls_.end()) {
        // Copied because the erase below destroys the entry. Of the failed kinds, just a delete is
        // reported to the user here.
        const CallKind kind = found->second.kind;
        calls_.erase(found);
        doneLoadingTableViewData();
        if (kind == CallKind::Delete) deleteFailed(summary_detail::kDeleteFailed);
    }
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
}

void SummaryViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service) calls_.erase(service.get());
    doneLoadingTableViewData();
    ZelUIViewController::serviceDidCancelLoad(service);
}

void SummaryViewController::doneLoadingTableViewData() {
    std::weak_ptr<SummaryViewController> weak = self<SummaryViewController>();
    // Runs in a later turn of the main queue, so the header closes after the current callback has
    // finished. The weak pointer covers a screen released in between.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto me = weak.lock();
        if (!me || !me->tableView_) return;
        me->reloading_ = false;
        me->refreshHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*me->tableView_);
    });
}

void SummaryViewController::getNewMessageSuccess(const ns::Value& reply) {
    // Comes before the check, so a refused reply also closes the refresh header; the old rows then
    // stay.
    doneLoadingTableViewData();
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& list = r.success()["msgList"];
    std::vector<std::shared_ptr<NewMessage>> rows;
    // Elements that are not dictionaries are skipped: three elements with one plain text among
    // them give two rows. A missing msgList gives none, and the empty notice shows.
    if (list.isArray())
        for (std::size_t i = 0; i < list.count(); ++i)
            if (list[i].isDictionary()) rows.push_back(NewMessage::messageWithListItem(list[i]));
    dataArray_ = std::move(rows);
    noMessageView_->setHidden(!dataArray_.empty());
    tableView_->reloadData();
}

void SummaryViewController::deleteSuccess(const std::vector<std::shared_ptr<NewMessage>>& records) {
    CustomAlertView::getInstance()->show("删除成功");
    // Before the rows are erased, because leaving edit mode runs beginUpdates and endUpdates,
    // which expect the row count the table already knows.
    leaveEditMode();
    // Matched by pointer and not by row number, since the rows may have moved while the call was
    // out.
    std::erase_if(dataArray_, [&](const std::shared_ptr<NewMessage>& m) {
        return std::find(records.begin(), records.end(), m) != records.end();
    });
    tableView_->reloadData();
    noMessageView_->setHidden(!dataArray_.empty());
    deleteDic_.clear();
}

void SummaryViewController::deleteFailed(const std::string& message) {
    // No delegate is given, so the button merely closes the alert.
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}

// ---- opening ----

void SummaryViewController::openMessageAtRow(long row) {
    if (row < 0 || row >= static_cast<long>(dataArray_.size())) return;
    auto message = dataArray_[static_cast<std::size_t>(row)];
    selectMessage_ = message;
    const std::string id = summary_detail::idText(*message);
    // Tested before isRead becomes 1 further down. The search keeps out a second copy of an
    // identifier when a refreshed list still brings the message as unread.
    if (message->isRead == 0 && std::find(readMsgArray_.begin(), readMsgArray_.end(), id) == readMsgArray_.end())
        readMsgArray_.push_back(id);

    // Three cases: the web page identifier opens a page in the navigation stack, another non-empty
    // value goes to the view controller manager, and an absent or empty one opens nothing. In each
    // case the message counts as opened below.
    const std::string page = message->jumpValue.value_or("");
    if (page == ViewControllerManager::kWebPageId) {
        const std::string url = summary_detail::webAddressFor(*message);
        // An address that is not allowed opens no page.
        if (productHosts::isAllowedWebURL(url)) {
            if (auto web = FunctionProxy::makeWebPage(url, ""))
                if (auto* nav = navigationController()) nav->pushViewController(web, true);
        }
    } else if (!page.empty()) {
        if (page == "110000") {
            if (auto* tab = tabBarController()) {
                const ns::Class* account = ns::Class::named("ZelAccountCenterViewController");
                // Runs the account tab's viewWillAppear by hand before the jump. If the class is
                // not found by name, no tab matches and the jump goes on without it.
                for (const auto& vc : tab->viewControllers())
                    if (account && vc->isKindOfClass(*account)) vc->viewWillAppear(true);
            }
        }
        ViewControllerManager::shareManager()->openViewControllerJumpTypeMessage(page, message->jumpType, message);
    }

    // Set at once, without waiting for the reply. The Opened call reports it to the server, and
    // its reply sets clickStatus.
    message->isRead = 1;
    sendStateCall(CallKind::Opened, {message}, kActionOpened, summary_detail::kLoadingIndicator);
    const ui::IndexPath path{0, row};
    // Changes the one cell in place instead of reloading the table. A row without a visible cell
    // gives null and is skipped.
    if (auto cell = std::dynamic_pointer_cast<ZelMessageTableViewCell>(tableView_->cellForRowAtIndexPath(path)))
        cell->iconImageView()->setHidden(true);
    tableView_->deselectRowAtIndexPath(path, true);
}

// ---- edit mode ----

void SummaryViewController::editAction() {
    using namespace summary_detail;
    if (!editButton_) return;
    if (editButton_->titleForState(ui::ControlStateNormal).value_or("") == kEdit) {
        // An empty list does not enter edit mode.
        if (dataArray_.empty()) return;
        // Set before setTableEditing, because the row heights and editing styles asked for there
        // depend on it.
        isEdit_ = true;
        showBottomView();
        editButton_->setTitle(std::string(kCancel), ui::ControlStateNormal);
        setTableEditing(true);
    } else {
        leaveEditMode();
    }
}

// Also used where no edit is under way, as on a successful swipe delete: hiddenBottomView returns
// when there is no bar, and the other steps set values that already hold.
void SummaryViewController::leaveEditMode() {
    if (editButton_) editButton_->setTitle(std::string(summary_detail::kEdit), ui::ControlStateNormal);
    isEdit_ = false;
    deleteDic_.clear();
    hiddenBottomView();
    setTableEditing(false);
}

void SummaryViewController::setTableEditing(bool editing) {
    if (!tableView_) return;
    tableView_->setEditing(editing, true);
    // The rows take the heights of the texts in the content's new width.
    tableView_->beginUpdates();
    tableView_->endUpdates();
}

void SummaryViewController::showBottomView() {
    using namespace summary_detail;
    if (auto* tab = tabBarController()) {
        // The tab bar has to go before visibleClientRect is called, or the area would still end
        // above it.
        tab->tabBar()->setHidden(true);
        tab->tabBar()->removeFromSuperview();
    }
    const cg::Rect client = visibleClientRect();
    // Along the bottom of the client area. As a tab, this view ends above
    // where the tab bar was, so the bar goes into the tab controller's view,
    // which takes touches there.
    const double barHeight = AdaptiveRectMake(0, 0, 0, 49).size.height;
    // In this view's coordinates: an area starting at 0 and 603 high with a bar of 49 puts the top
    // at 554.
    const double barTop = client.origin.y + client.size.height - barHeight;
    const double w = ZelScreenMetrics::screenWidth();
    ui::View* host = view().get();
    // The tab controller's view is taken just when this view is in a window, since converting
    // between the two views needs them in the same one.
    if (auto* tab = tabBarController(); tab && view()->window()) host = tab->view().get();
    auto inHost = [&](const cg::Rect& r) { return host->convertRectFromView(r, view().get()); };
    if (!bottomView_) {
        const cg::Rect r = AdaptiveRectMake(0, 0, 0, 45);
        // Starts 4 lower and with a height of 45 in design units; the animation below moves it up
        // to its final place and height.
        bottomView_ = ui::View::createWithFrame(inHost({0, barTop + 4, w, r.size.height}));
        bottomView_->setBackgroundColor(ui::Color::whiteColor());
        bottomView_->setClipsToBounds(true);
        const cg::Rect del = AdaptiveRectMake(0, 0, 89, 45);
        deleteButton_ =
            barButton({w - del.size.width, 0, del.size.width, del.size.height}, "删除", "ff0000", "message_delete");
        deleteButton_->setTitleColor(qorinColor::hexColor("858585"), ui::ControlStateDisabled);
        deleteButton_->setImage(ui::Image::imageNamed("message_delete_gray"), ui::ControlStateDisabled);
        deleteButton_->setImageEdgeInsets({0, ZelScreenMetrics::length320(10), 0, ZelScreenMetrics::length320(60)});
        // Nothing is selected yet; updateDeleteButton enables it with the first ticked row.
        deleteButton_->setEnabled(false);
        deleteButton_->addTarget(self<SummaryViewController>(), &SummaryViewController::deleteAction,
                                 ui::ControlEventTouchUpInside);
        selectAllButton_ = barButton(AdaptiveRectMake(0, 0, 112, 45), "全选", "#53ab3a", "message_unseleted");
        selectAllButton_->setImageEdgeInsets({0, ZelScreenMetrics::length320(22), 0, ZelScreenMetrics::length320(69)});
        selectAllButton_->addTarget(self<SummaryViewController>(), &SummaryViewController::selectAll,
                                    ui::ControlEventTouchUpInside);
        bottomView_->addSubview(deleteButton_);
        bottomView_->addSubview(selectAllButton_);
        host->addSubview(bottomView_);
    }
    bottomView_->setHidden(false);
    isSelectedAll_ = false;
    // A local copy for the animation, because hiddenBottomView may reset the member before it
    // ends.
    auto bar = bottomView_;
    const cg::Rect shown = inHost({0, barTop, w, barHeight});
    ui::View::animateWithDuration(0.3, [bar, shown] { bar->setFrame(shown); });
    // The last rows scroll clear of the bar.
    auto inset = tableView_->contentInset();
    // The part of the table below the bar's top. With that top at 554, a table ending at 603 gets
    // 49, and one ending at 554 or higher gets 0.
    inset.bottom = std::max(0.0, tableView_->frame().origin.y + tableView_->frame().size.height - barTop);
    tableView_->setContentInset(inset);
    view()->bringSubviewToFront(tableView_.get());
    // After the table, because the bar may share its parent with it and must end up on top.
    if (auto* parent = bottomView_->superview()) parent->bringSubviewToFront(bottomView_.get());
}

void SummaryViewController::hiddenBottomView() {
    if (!bottomView_) return;
    // The inset goes at once, while the bar is still sliding away.
    if (tableView_) {
        auto inset = tableView_->contentInset();
        inset.bottom = 0;
        tableView_->setContentInset(inset);
    }
    auto bar = bottomView_;
    // The members are dropped before the animation, so an edit begun meanwhile builds a new bar
    // instead of using the one that is leaving. The local pointer keeps the old bar alive until it
    // is removed.
    bottomView_.reset();
    deleteButton_.reset();
    selectAllButton_.reset();
    std::weak_ptr<SummaryViewController> weak = self<SummaryViewController>();
    cg::Rect frame = bar->frame();
    frame.size.height = AdaptiveRectMake(0, 0, 0, 40).size.height;
    ui::View::animateWithDuration(
        0.3, [bar, frame] { bar->setFrame(frame); },
        [weak, bar](bool) {
            bar->setHidden(true);
            bar->removeFromSuperview();
            auto me = weak.lock();
            if (!me) return;
            if (auto* tab = me->tabBarController()) {
                tab->tabBar()->setHidden(false);
                // The tab bar returns after the animation, and is added just when it has no
                // superview, so one that is already in place keeps its position among the
                // subviews.
                if (!tab->tabBar()->superview()) tab->view()->addSubview(tab->tabBar());
            }
        });
}

void SummaryViewController::updateDeleteButton() {
    // The button's state follows from deleteDic_ alone, so each change of the selection by hand or
    // by selectAll must be followed by this call.
    if (deleteButton_) deleteButton_->setEnabled(!deleteDic_.empty());
}

void SummaryViewController::selectAll() {
    if (!selectAllButton_) return;
    const long rows = static_cast<long>(dataArray_.size());
    if (!isSelectedAll_) {
        isSelectedAll_ = true;
        selectAllButton_->setImage(ui::Image::imageNamed("message_seleted"), ui::ControlStateNormal);
        for (long row = 0; row < rows; ++row) {
            tableView_->selectRowAtIndexPath(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
            // Entered here as well as in the table, so the selection does not depend on a
            // callback. With three rows the keys are 0, 1 and 2.
            deleteDic_[row] = ui::IndexPath{0, row};
        }
    } else {
        isSelectedAll_ = false;
        for (long row = 0; row < rows; ++row) {
            tableView_->deselectRowAtIndexPath(ui::IndexPath{0, row}, false);
            deleteDic_.erase(row);
        }
        selectAllButton_->setImage(ui::Image::imageNamed("message_unseleted"), ui::ControlStateNormal);
    }
    updateDeleteButton();
}

void SummaryViewController::deleteAction() {
    // Without a selection no alert is shown.
    if (deleteDic_.empty()) return;
    deleteAlertView_ =
        UIAlertViewUtil::showAlertViewWithTitle(std::string("您确定删除已选中的消息吗？"), std::nullopt,
                                                self<SummaryViewController>(), std::string("取消"), {"确定"});
}

void SummaryViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Index 1 is "确定". The pointer comparison keeps other alerts that report here from deleting
    // anything.
    if (index == 1 && deleteAlertView_.lock().get() == &alert) deleteMessage();
}

void SummaryViewController::deleteMessage() {
    std::vector<std::shared_ptr<NewMessage>> records;
    // Turns row numbers into records at the moment of confirming. From here on the call works with
    // the records, so rows that move later do not matter.
    for (const auto& [row, path] : deleteDic_)
        if (row >= 0 && row < static_cast<long>(dataArray_.size())) records.push_back(dataArray_[row]);
    if (records.empty()) return;
    sendStateCall(CallKind::Delete, records, kActionDelete, summary_detail::kLoadingHud);
}

// ---- table ----

long SummaryViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The section is ignored: the messages are in one, and paths are built with section 0
    // elsewhere.
    return static_cast<long>(dataArray_.size());
}

ui::TableViewCellPtr SummaryViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZelMessageTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(summary_detail::kCellIdentifier));
    // Taken when no cell is waiting for reuse or when the one returned is of another type.
    if (!cell)
        cell = ZelMessageTableViewCell::createWithStyle<ZelMessageTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                 summary_detail::kCellIdentifier);
    cell->contentView()->setUserInteractionEnabled(true);
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(dataArray_.size()))
        cell->fillWithMessage(*dataArray_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<bool> SummaryViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return true;
}

std::optional<ui::TableViewCellEditingStyle> SummaryViewController::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    // In edit mode the rows get the multiple choice; otherwise Delete offers the swipe, which ends
    // in tableViewCommitEditingStyle.
    return isEdit_ ? ui::TableViewCellEditingStyle::MultipleSelection : ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> SummaryViewController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return std::string("删除");
}

void SummaryViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                        const ui::IndexPath& indexPath) {
    // Edit mode deletes through the bottom bar and its alert, so a commit arriving then is
    // ignored.
    if (style != ui::TableViewCellEditingStyle::Delete || isEdit_) return;
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray_.size())) return;
    // The swiped row alone, sent at once.
    sendStateCall(CallKind::Delete, {dataArray_[static_cast<std::size_t>(indexPath.row)]}, kActionDelete,
                  summary_detail::kLoadingHud);
}

std::optional<double> SummaryViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    // A row outside the list gets no height instead of reading past the array.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray_.size())) return 0.0;
    // Edit mode narrows the content by the choice circle's indent.
    const double width = tableView.bounds().size.width - (isEdit_ ? ui::TableViewCell::kEditingIndent : 0);
    return ZelMessageTableViewCell::heightForMessage(*dataArray_[static_cast<std::size_t>(indexPath.row)], width);
}

void SummaryViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The same tap opens a message outside edit mode and changes the selection inside it.
    if (!isEdit_) {
        openMessageAtRow(indexPath.row);
        return;
    }
    // Works as a switch, so a second select event for a row takes it out again.
    if (deleteDic_.count(indexPath.row))
        deleteDic_.erase(indexPath.row);
    else
        deleteDic_[indexPath.row] = indexPath;
    updateDeleteButton();
}

void SummaryViewController::tableViewDidDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // openMessageAtRow deselects its row too; outside edit mode there is no selection to update.
    if (!isEdit_) return;
    deleteDic_.erase(indexPath.row);
    updateDeleteButton();
}

void SummaryViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The header gets both scroll events, movement here and the release below, to follow the pull
    // and its end. It may still be missing when an event comes early.
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
}

void SummaryViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
}

// A pull takes the same path as an appearance, so it also leaves edit mode.
void SummaryViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) { requestNewMessage(); }

std::optional<bool> SummaryViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reloading_;
}
