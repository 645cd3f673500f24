/*
 * Runs the screen of one topic: a table with the topic as row 0 and its replies below, and a tool
 * bar for commenting, praising and sharing. Requests go out through ZelRequestHandler with this
 * controller as the receiver; the answers come back to the service callbacks, which sort them by
 * service type and hand them to one handler each. topic_ is one shared object that the row, the
 * editor and the delegate all see, so answers are written into it and it is not replaced. Reply
 * pages carry a refresh type, 0 to replace the rows and 1 to append, which is remembered for each
 * call until it ends.
 */
#include "app/community/TopicDetailViewController.h"

#include <cstdio>

#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Models/User.h"
#include "ZelCore/Network/CommunityService.h"
#include "app/community/CommunityViews.h"
#include "app/community/DetailImageViewController.h"
#include "app/community/InputController.h"
#include "app/community/TopicDetailCell.h"
#include "app/community/TopicDetailInfoCell.h"
#include "app/community/TopicReplyCell.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIView+ZelScreenshot.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(TopicDetailViewController)

namespace topic_detail_detail {

// The callbacks compare these with serviceType() to tell which request an answer belongs to.
constexpr long kDetail = 288;
constexpr long kReplyList = 291;
constexpr long kApproval = 292;
constexpr long kDelete = 304;
constexpr long kReport = 306;

// A picture whose key gives no usable size has no height to lay the photo row
// out by: such a topic takes the text-only row, author bar and all.
bool hasPicture(const Topic& topic) { return TopicDetailInfoCell::photoHeight(topic) > 0; }

}  // namespace topic_detail_detail

void TopicDetailViewController::viewDidLoad() {
    ZelTableViewController::viewDidLoad();
    setTitle("帖子详情");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneMoreButton(zelAction(self<TopicDetailViewController>(), &TopicDetailViewController::doMore)));

    cg::Rect client = ZelExtend::clientRect(*this);
    // The table gives up 49 at its foot, the height of the tool bar.
    client.size.height -= 49;
    tableView()->setFrame(client);
    const double w = ZelScreenMetrics::screenWidth();
    // On a screen 667 high the bar's top is at 667 - 64 - 49 = 554.
    toolBar_ = ZelToolBar::createWithFrame({0, ZelScreenMetrics::screenHeight() - 64 - 49, w, 49});
    toolBar_->setImageWidth(26);
    toolBar_->setImageHieght(26);
    // The order of the titles fixes the indexes: toolBarClicked switches on 0, 1 and 2, and the
    // praise picture is later changed at index 1. The two picture lists must keep the same order.
    toolBar_->setAryTitle({"评论", "赞", "分享"});
    const bool agreed = topic_ && topic_->agree() != 0;
    toolBar_->setAryImage({"tab_reply.png", agreed ? "tab_praise_sel" : "tab_praise", "tab_share.png"});
    toolBar_->setAryHighlightImage({"tab_reply_h.png", "tab_praise_h.png", "tab_share_h.png"});
    toolBar_->setTarget(self<TopicDetailViewController>(), &TopicDetailViewController::toolBarClicked);
    view()->addSubview(toolBar_);

    setIsAdjust(true);
    // The topic handed in is shown at once, before any answer arrives; the first reply page later
    // clears the table and adds it again.
    if (topic_) tableModel()->addMore({ns::Value(std::static_pointer_cast<ns::Object>(topic_))});
    tableView()->reloadData();
    enablePullRefresh(true);
    noMoreRefresh();

    requestReplies(1, 0);
    // True is passed only on opening; the reads after a comment or a praise pass false, so they
    // are not sent as further views.
    requestTopic(true);
}

// The delegate hears of the return only if a praise has succeeded, and it is told before the
// screen is popped.
void TopicDetailViewController::navBackButtonClicked() {
    if (needRefreshListUI_)
        if (auto d = delegate()) d->backAndRefreshUIWith(topic_);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- calls ----

void TopicDetailViewController::requestReplies(std::int64_t index, std::int64_t refreshType) {
    if (!topic_) return;
    startingRefreshType_ = refreshType;
    ZelRequestHandler::getTopicReplyListPageSizeIndex(topic_->uid(), kPageSize, index - 1,
                                                      self<TopicDetailViewController>(), 0);
}

void TopicDetailViewController::requestTopic(bool viewCount) {
    if (topic_) ZelRequestHandler::getTopicDetail(topic_->uid(), viewCount, self<TopicDetailViewController>(), 0);
}

void TopicDetailViewController::getNew() { requestReplies(1, 0); }

void TopicDetailViewController::getNext(std::int64_t page) { requestReplies(page, 1); }

// True means the caller must give up its action. The login delegate is empty, so this screen is
// not told when the login ends, and the user has to start the action again.
bool TopicDetailViewController::needLogin() {
    return JourneyLoginInViewController::needLoginWithController(*this, std::weak_ptr<LoginDelegate>());
}

// ---- actions ----

void TopicDetailViewController::toolBarClicked(const ns::Value& index) {
    switch (index.intValue()) {
        case 0: addReply(); break;
        case 1: addPraise(); break;
        case 2: addShare(); break;
        default: break;
    }
}

void TopicDetailViewController::addReply() { openEditor(nullptr); }

// With a reply the editor answers that reply (content type 3), without one the topic itself (type
// 2). The topic is set in both cases, and the outcome comes back through inputDidFinished.
void TopicDetailViewController::openEditor(const std::shared_ptr<TopicReply>& reply) {
    if (needLogin()) return;
    auto editor = InputController::create();
    editor->setContentType(reply ? 3 : 2);
    editor->setTopic(topic_);
    if (reply) editor->setReply(reply);
    editor->setDelegate(self<TopicDetailViewController>());
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

// Nothing changes on the screen yet; the picture and the topic are updated in praiseResponse once
// the service has accepted the praise.
void TopicDetailViewController::addPraise() {
    if (needLogin() || !topic_) return;
    ZelRequestHandler::approval(topic_->uid(), self<TopicDetailViewController>(), 2);
}

// Draws the topic's row into a picture for sharing. The cell comes from the controller's own data
// source methods, so the row does not have to be visible. The result is null without a table,
// topic, cell or positive height.
ui::ImagePtr TopicDetailViewController::topicRowImage() {
    if (!tableView() || !topic_) return nullptr;
    const ui::IndexPath row0 = ui::IndexPath::indexPathForRowInSection(0, 0);
    const double height = tableViewHeightForRowAtIndexPath(*tableView(), row0).value_or(0);
    auto cell = tableViewCellForRowAtIndexPath(*tableView(), row0);
    if (!cell || height <= 0) return nullptr;
    // The cell may not have been placed by the table, so it gets its full size and is laid out
    // before it is drawn.
    cell->setFrame({0, 0, tableView()->frame().size.width, height});
    cell->layoutIfNeeded();
    return ZelScreenshot::screenImage(*cell, {0, 0, cell->frame().size.width, height});
}

void TopicDetailViewController::addShare() {
    if (!topic_) return;
    const std::string text = community::text(topic_->content());
    ShareManager::shareImage(topicRowImage(), "", text, text, self<TopicDetailViewController>());
}

// Decides whether the sheet offers to delete or to report. If either user is unknown the answer is
// false, so reporting is offered.
bool TopicDetailViewController::topicIsMine() const {
    auto user = LocalDataManager::getActiveUser();
    if (!user || !topic_ || !topic_->user()) return false;
    return user->isUser(topic_->user()->uid());
}

void TopicDetailViewController::doMore() {
    // The button titles are also the keys by which actionSheetDidDismissWithButtonIndex finds the
    // action, so the strings must be changed in both places together.
    auto sheet = ui::ActionSheet::createWithTitle("", self<TopicDetailViewController>(), std::string("取消"),
                                                  std::nullopt, {topicIsMine() ? "删除帖子" : "举报"});
    sheet->showInView(view().get());
}

void TopicDetailViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (!topic_) return;
    if (title == "删除帖子") {
        ZelRequestHandler::deltopic(topic_->uid(), self<TopicDetailViewController>(), 2);
    } else if (title == "举报") {
        // Only reporting asks for a login: the delete button is shown only when an active user is
        // the topic's author.
        if (needLogin()) return;
        ZelRequestHandler::reporttopic(topic_->uid(), 1, self<TopicDetailViewController>(), 2);
    }
}

// The view in from is the one the row left in its topic or reply. If it still has a superview, the
// viewer is given its frame in window coordinates, moved up by 20, so a y of 120 becomes 100.
// Otherwise no start frame is set and the viewer opens without one.
void TopicDetailViewController::openPicture(const ns::Value& bigKey, const ns::Value& previewKey,
                                            const std::shared_ptr<ns::Object>& from) {
    auto viewer = DetailImageViewController::create();
    viewer->setImageurl(community::pictureURL(bigKey).value_or(""));
    viewer->setSmallImageurl(community::pictureURL(previewKey).value_or(""));
    if (auto v = std::dynamic_pointer_cast<ui::View>(from); v && v->superview()) {
        cg::Rect r = v->convertRectToView(v->bounds(), nullptr);
        r.origin.y -= 20;
        viewer->setInitRect(r);
    }
    if (auto* nav = navigationController()) viewer->slidUpByController(nav->self<ui::ViewController>());
}

// The names must match those the cells report. A known name counts as handled even when its
// argument has the wrong type, and then nothing opens; other names, such as
// "userHeaderClickWith:", go to the base class.
bool TopicDetailViewController::performNamedCellAction(const std::string& name, const ns::Value& argument) {
    if (name == "imageClickWith:") {
        if (auto t = argument.objectAs<Topic>()) openPicture(t->bigimgurl(), t->middleimgurl(), t->img());
        return true;
    }
    if (name == "replyImageClickWith:") {
        if (auto r = argument.objectAs<TopicReply>()) openPicture(r->bigimgurl(), r->smallimgurl(), r->img());
        return true;
    }
    if (name == "replyClickWith:") {
        if (auto r = argument.objectAs<TopicReply>()) openEditor(r);
        return true;
    }
    return ZelTableViewController::performNamedCellAction(name, argument);
}

const ns::Class* TopicDetailViewController::tableViewCellClassForObject(ui::TableView& tableView,
                                                                        const ns::Value& object) {
    if (auto t = object.objectAs<Topic>())
        return topic_detail_detail::hasPicture(*t) ? ZelTableViewModelCell::cellClass<TopicDetailInfoCell>()
                                                   : ZelTableViewModelCell::cellClass<TopicDetailCell>();
    if (object.objectAs<TopicReply>()) return ZelTableViewModelCell::cellClass<TopicReplyCell>();
    return ZelTableViewController::tableViewCellClassForObject(tableView, object);
}

// Left empty on purpose of the override: selecting a row does nothing, and a tap on a reply
// arrives as "replyClickWith:" instead.
void TopicDetailViewController::tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                                           const ns::Value&) {}

// Only 0 leads to a reload: the first reply page is fetched to replace the rows, and the topic is
// read again for its counts.
void TopicDetailViewController::inputDidFinished(std::int32_t finished) {
    if (finished != 0) return;
    setRefreshType(0);
    getNew();
    requestTopic(false);
}

// ---- replies ----

void TopicDetailViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidStartLoad(service);
    if (service->serviceType() != topic_detail_detail::kReplyList) return;
    if (startingRefreshType_ == 0) {
        // The first page replaces everything: a further page on its way is
        // given up, so that it cannot land on the new rows.
        if (auto old = furtherPageCall_.lock()) {
            furtherPageCall_.reset();
            old->cancelService();
        }
    } else {
        furtherPageCall_ = service;
    }
    // The type is kept for each call because startingRefreshType_ is overwritten by the next
    // request, while an earlier answer may still be on its way.
    replyCalls_[service.get()] = startingRefreshType_;
}

// Finish, failure and cancel all pass through here. The entry must go because the key is a bare
// address that a later service could be given again. The further page is cleared only if it is
// this very call, so the end of another call does not make the screen forget it.
void TopicDetailViewController::replyListEnded(const std::shared_ptr<ZelService>& service) {
    replyCalls_.erase(service.get());
    if (furtherPageCall_.lock() == service) furtherPageCall_.reset();
}

void TopicDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    namespace d = topic_detail_detail;
    ZelTableViewController::serviceDidFinishLoad(service);
    auto community = std::dynamic_pointer_cast<CommunityService>(service);
    if (!community) return;
    switch (service->serviceType()) {
        case d::kDetail:
            if (auto r = community->objectResponse()) topicDetailRespoinse(*r);
            break;
        case d::kReplyList: {
            auto it = replyCalls_.find(service.get());
            // The type must be read before replyListEnded erases it; the table's current refresh
            // type stands in when the call was not recorded.
            const std::int64_t type = it != replyCalls_.end() ? it->second : refreshType();
            replyListEnded(service);
            if (auto r = community->listResponse()) topicReplyListSuccess(*r, type);
            break;
        }
        case d::kApproval:
            if (auto r = community->optResponse()) praiseResponse(*r);
            break;
        case d::kDelete:
            if (auto r = community->optResponse()) deltopicResponse(*r);
            break;
        // These answers change nothing on the screen, so their outcome is only logged.
        case 293:
        case 294:
        case d::kReport:
            if (auto r = community->optResponse())
                ns::logDebug("topic %ld: operation %ld answered %d\n", topic_ ? topic_->uid() : 0L,
                             service->serviceType(), r->operationSuccess() ? 1 : 0);
            break;
        default: break;
    }
}

void TopicDetailViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                            const ns::ErrorPtr& error) {
    ZelTableViewController::serviceDidFailLoadWithError(service, error);
    // Only a reply page ends the table's loading state here; failures of other requests are left
    // to the base class.
    if (service->serviceType() == topic_detail_detail::kReplyList) {
        replyListEnded(service);
        doneLoadingTableViewData();
    }
}

void TopicDetailViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidCancelLoad(service);
    // This is also reached when a new first page gives up a further one, so a cancelled call
    // leaves no entry in replyCalls_.
    if (service->serviceType() == topic_detail_detail::kReplyList) {
        replyListEnded(service);
        doneLoadingTableViewData();
    }
}

void TopicDetailViewController::topicReplyListSuccess(const CommunityServiceListResponse& response,
                                                      std::int64_t refreshType) {
    // A failed answer keeps the rows already shown and only ends the loading state.
    if (!response.respSuccess()) {
        doneLoadingTableViewData();
        return;
    }
    if (refreshType == 0) {
        // Clearing removes the topic's row as well, so it is added again before the replies;
        // topicRowImage relies on it being row 0.
        tableModel()->removeAllData();
        if (topic_) tableModel()->addMore({ns::Value(std::static_pointer_cast<ns::Object>(topic_))});
    }
    ns::Array rows;
    for (const auto& r : response.list()) rows.push_back(ns::Value(std::static_pointer_cast<ns::Object>(r)));
    if (!rows.empty()) tableModel()->addMore(rows);
    tableView()->reloadData();
    // An empty page ends the paging even if the service reports more, so the table does not keep
    // asking for pages that bring no rows.
    dataDidLoadAndHasMore(response.hasMore() && !response.list().empty());
}

void TopicDetailViewController::topicDetailRespoinse(const CommunityServiceObjectResponse& response) {
    if (!response.respSuccess()) return;
    auto fresh = std::dynamic_pointer_cast<Topic>(response.object());
    if (!fresh || !topic_) return;
    // The values are copied into the existing object, because the table row and the delegate refer
    // to that one; a new pointer would leave them with old data.
    topic_->copyTopic(*fresh);
    tableView()->reloadData();
    if (topic_->agree() != 0 && toolBar_) toolBar_->setImage("tab_praise_sel", 1);
    resetFooterFrameDely();
}

// respSuccess tells whether the call itself worked, operationSuccess whether the praise was
// accepted. A refusal is only logged and changes neither the topic nor the bar.
void TopicDetailViewController::praiseResponse(const CommunityServiceOptResponse& response) {
    if (!response.respSuccess()) return;
    if (!response.operationSuccess()) {
        ns::logDebug("praise refused: %s\n", response.desc().value_or("").c_str());
        return;
    }
    if (topic_) topic_->setAgree(1);
    if (toolBar_) toolBar_->setImage("tab_praise_sel", 1);
    // navBackButtonClicked reads this flag to tell the delegate that its list is out of date.
    needRefreshListUI_ = true;
    // The praise count is not raised locally; it comes with this new read of the topic.
    requestTopic(false);
}

void TopicDetailViewController::deltopicResponse(const CommunityServiceOptResponse& response) {
    if (!response.respSuccess()) return;
    if (response.operationSuccess()) {
        // The delegate is told before the pop, and by this call alone, since navBackButtonClicked
        // is not involved. A refused deletion keeps the screen open and shows the service's
        // description.
        if (auto d = delegate()) d->topicDeletedAndBackWith(topic_);
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, response.desc().value_or(""), {}, std::string("好"));
}
