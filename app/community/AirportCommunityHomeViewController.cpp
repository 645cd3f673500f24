/*
 * Shows one airport's photo topics as a two-column waterfall, with a strip of up to three focus
 * tiles and a header line above the photos. A pull on the header view or the footer view sets the
 * refresh type and page, and requestPage sends them. The service callbacks keep a record per
 * running call, so that an answer is applied with the type and page it was asked for, not with
 * whatever the fields hold by then. An accepted answer updates the topics and the strip, then the
 * flow view is reloaded and the state text settled. Tapping a tile or photo pushes its screen, and
 * the camera button leads through login, source choice and picker to the editor.
 */
#include "app/community/AirportCommunityHomeViewController.h"

#include <algorithm>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/Foucs.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Network/CommunityService.h"
#include "app/community/AirportCommunityWaterFlowCell.h"
#include "app/community/CommunityViews.h"
#include "app/community/InputController.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/profile/UserInfoViewController.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Date.h"
#include "ns/RunLoop.h"
#include "ns/UserDefaults.h"
#include "ns/Dispatch.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/GestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AirportCommunityHomeViewController, [](auto& c) {
    using S = AirportCommunityHomeViewController;
    c.property("topicArea", &S::topicArea, &S::setTopicArea).input();
})

namespace community_home_detail {

// The service type the callbacks below react to. Calls of another type still reach the base class,
// but leave the list and the call records alone.
constexpr long kTopicList = 287;

double f() { return ZelScreenMetrics::scaleX(); }

// The current airport, for a screen opened without an area.
std::shared_ptr<TopicArea> currentAirportArea() {
    std::string code = ns::UserDefaults::standardUserDefaults()->stringForKey("historyAirport").value_or("");
    // A saved code is used only if the local data has a name for it. Otherwise code and name are
    // replaced together, so the area never pairs one airport's code with another's name. If the
    // fallback has no name either, the code itself becomes the title.
    std::optional<std::string> name = code.empty() ? std::nullopt : LocalDataManager::getAirportNameByCode(code);
    if (!name) {
        code = "PEK";
        name = LocalDataManager::getAirportNameByCode(code);
    }
    auto area = TopicArea::create();
    area->setAreaid(ns::Value(code));
    area->setAreaname(ns::Value(name.value_or(code)));
    return area;
}

TTTableImageItemPtr tile(const cg::Rect& frame) {
    auto t = TTTableImageItem::createWithFrame(frame);
    t->setBackgroundColor(qorinColor::hexColor("#dddddd"));
    // Aspect fill lets a picture grow past the frame on one axis, so without clipping it would be
    // drawn over the neighbouring tile.
    t->setClipsToBounds(true);
    t->setContentMode(ui::ViewContentMode::ScaleAspectFill);
    return t;
}

ui::LabelPtr caption(const cg::Rect& frame, ui::TextAlignment alignment) {
    auto l = community::label(ZelScreenMetrics::fontSize320(12), "#ffffff");
    l->setFrame(frame);
    l->setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    l->setTextAlignment(alignment);
    return l;
}

}  // namespace community_home_detail

double AirportCommunityHomeViewController::tileHeight(const Topic& topic) {
    // A size no picture has counts as none, so a tile cannot cover its neighbours.
    const cg::Size s = urlFileKey::boundedImageSize(urlFileKey::imageSize(community::text(topic.smallimgurl())));
    // Scales the picture to the 155.5 column width and adds 23. A 311 x 400 picture gives 400 *
    // 155.5 / 311 + 23 = 223 before the screen scale. A zero width skips the division and takes
    // the height as it is.
    const double h = s.width != 0 ? s.height * 155.5 / s.width + 23 : s.height;
    return h * community_home_detail::f();
}

std::string AirportCommunityHomeViewController::favourText(long approvals) {
    // 99 is written out as "99"; from 100 on the text stays "99+", which bounds its length.
    return approvals < 100 ? std::to_string(approvals) : std::string("99+");
}

// ---- building ----

void AirportCommunityHomeViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // An area set before the view loads is kept. Title, requests and editor all read topicArea_,
    // so it has to be filled before the first of them.
    if (!topicArea_) topicArea_ = community_home_detail::currentAirportArea();
    auto me = self<AirportCommunityHomeViewController>();
    setTitle(community::text(topicArea_->areaname()));
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItemWithImage(
        ui::Image::imageNamed("photograph_buttonIcon"),
        zelAction(me, &AirportCommunityHomeViewController::showActionSheetView)));
    dataArray_.clear();

    const cg::Rect client = ZelExtend::clientRect(*this);
    contentWaterFlowView_ = ZELCustomWaterFlowView::createWithFrame(client);
    contentWaterFlowView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(contentWaterFlowView_);
    contentWaterFlowView_->setFlowdelegate(me);

    const double w = client.size.width;
    // Placed at -160 with a height of 160, the view ends exactly where the content begins, so it
    // shows only when the content is pulled down.
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -160, w, 160}, CustomPullRefreshView::kHeader, nullptr);
    refreshHeaderView_->setDelegate(me);
    contentWaterFlowView_->addSubview(refreshHeaderView_);
    refreshFooterView_ = CustomPullRefreshView::createWithFrame(cg::RectZero, CustomPullRefreshView::kFooter, nullptr);
    refreshFooterView_->setDelegate(me);
    contentWaterFlowView_->addSubview(refreshFooterView_);
    placeFooter();
    stateLabel_ = community::label(ZelScreenMetrics::fontSize320(14), "#999999");
    retryLabel_ = community::label(ZelScreenMetrics::fontSize320(12), "#999999");
    retryLabel_->setText(kPullToRetry);
    for (const auto& l : {stateLabel_, retryLabel_}) {
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setHidden(true);
        contentWaterFlowView_->addSubview(l);
    }

    // Cleared before the screen first appears, so that viewWillAppear does not send a second
    // request beside the one sent here.
    needRefresh_ = false;
    currentPage_ = 0;
    refreshType_ = 0;
    requestPage(2);
}

void AirportCommunityHomeViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    refreshType_ = 0;
    // Set once a picture has been picked for a new post, so coming back from the editor reloads
    // from page 0. The flag is not cleared here: it stays set until a focus tile or a photo is
    // opened.
    if (needRefresh_) {
        currentPage_ = 0;
        requestPage(0);
    }
}

void AirportCommunityHomeViewController::placeFooter() {
    if (!refreshFooterView_ || !contentWaterFlowView_) return;
    const cg::Size size = contentWaterFlowView_->frame().size;
    // The footer sits below the content, or below the visible area when the content is shorter.
    // With a frame 480 high, content of 300 puts it at 480 and content of 900 at 900. It must be
    // placed again after each reload, because the content height changes.
    const double top = std::max(contentWaterFlowView_->contentSize().height, size.height);
    refreshFooterView_->setFrame({0, top, size.width, size.height});
}

// ---- requests ----

void AirportCommunityHomeViewController::requestPage(long loadingType) {
    // The start callback receives only the service, so type and page are left here for it to pick
    // up. They must be stored before the request is made, and callers must set refreshType_ and
    // currentPage_ before calling this.
    starting_ = Call{refreshType_, currentPage_, {}};
    ZelRequestHandler::getAreaTopicList(community::text(topicArea_->areaid()), kPageSize, currentPage_, std::nullopt,
                                        self<AirportCommunityHomeViewController>(), loadingType);
}

void AirportCommunityHomeViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidStartLoad(service);
    if (service->serviceType() != community_home_detail::kTopicList) return;
    if (starting_.refreshType == 0) {
        // A first page replaces the list: a further page still on its way
        // would land on the new one, so it is given up.
        std::vector<std::shared_ptr<ZelService>> older;
        // The services are collected first and cancelled afterwards. Cancelling can lead to
        // serviceDidCancelLoad, which erases from calls_, and that would break a loop still
        // walking the map.
        for (auto& [key, call] : calls_)
            if (call.refreshType == 1)
                if (auto s = call.service.lock()) older.push_back(s);
        for (auto& s : older) s->cancelService();
    }
    Call call = starting_;
    call.service = service;
    // The key is the bare address and the record holds the service weakly, so the map does not
    // keep a call alive. Finish, failure and cancel each remove the entry; one left behind could
    // be mistaken for a later service at the same address.
    calls_[service.get()] = call;
}

void AirportCommunityHomeViewController::callEnded(const std::shared_ptr<ZelService>& service) {
    calls_.erase(service.get());
}

void AirportCommunityHomeViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() != community_home_detail::kTopicList) return;
    auto it = calls_.find(service.get());
    // Copied by value, because callEnded erases the record on the next line. A call without a
    // record falls back to the current fields.
    const Call call = it != calls_.end() ? it->second : Call{refreshType_, currentPage_, {}};
    callEnded(service);
    auto community = std::dynamic_pointer_cast<CommunityService>(service);
    auto response = community ? community->listResponse() : nullptr;
    if (response) {
        // The list comes before the message: tell reads dataArray_ to choose between label and
        // alert, and the strip's lower edge to place the label.
        getAreaTopicListSuccess(*response, call.refreshType, call.page);
    } else {
        redraw(call.refreshType);
    }
    // A missing response and a refused one both end in a message. An accepted first page passes an
    // empty string when there are no photos and nullopt when there are some, which hides the
    // labels. An accepted further page leaves them untouched.
    if (!response || !response->respSuccess()) {
        tell(ServerReply(service->data()).message(kLoadFailed));
    } else if (call.refreshType == 0) {
        tell(dataArray_.empty() ? std::optional<std::string>("") : std::nullopt);
    }
}

void AirportCommunityHomeViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                     const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service->serviceType() != community_home_detail::kTopicList) return;
    callEnded(service);
    // Photos already shown stay as they are, and the failure text is put up only when there is
    // nothing else to see.
    if (dataArray_.empty()) tell(std::string(kLoadFailed));
    std::weak_ptr<AirportCommunityHomeViewController> weak = self<AirportCommunityHomeViewController>();
    // The block holds the controller weakly, so a queued block neither keeps a closed screen alive
    // nor touches one that is gone.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

void AirportCommunityHomeViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (service->serviceType() != community_home_detail::kTopicList) return;
    callEnded(service);
    std::weak_ptr<AirportCommunityHomeViewController> weak = self<AirportCommunityHomeViewController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

void AirportCommunityHomeViewController::getAreaTopicListSuccess(const CommunityServiceListResponse& response,
                                                                 std::int64_t refreshType, std::int64_t page) {
    std::weak_ptr<AirportCommunityHomeViewController> weak = self<AirportCommunityHomeViewController>();
    if (response.respSuccess()) {
        // The old topics are dropped only once a first page has been accepted, so a refused
        // refresh keeps them. A further page skips this and is added at the end.
        if (refreshType == 0) {
            dataArray_.clear();
            UserInfoVIewController::sharedUserInfoController()->willShowUserInfoFromController(
                self<AirportCommunityHomeViewController>());
        }
        // Entries that are not Topic objects are skipped, so dataArray_ holds no null pointers and
        // the cell methods can dereference without a check.
        for (const auto& item : response.list())
            if (auto t = std::dynamic_pointer_cast<Topic>(item)) dataArray_.push_back(t);
        // getHeadView creates updateTimeLabel_ on first use, so the header has to be fetched
        // before the time is written below.
        contentWaterFlowView_->setHeaderView(dataArray_.empty() ? nullptr : getHeadView());
        // The time line belongs to the header, which an empty page lacks.
        if (refreshType == 0 && updateTimeLabel_)
            updateTimeLabel_->setText("最后更新 " + private_::stringWithDate(ns::Date::now(), "HH:mm"));
        // An empty page ends the paging even if the reply claims there is more; otherwise each
        // pull could ask for yet another empty page.
        if (response.hasMore() && !response.list().empty()) {
            refreshFooterView_->setHasMore(true);
        } else {
            refreshFooterView_->setHasMore(false);
            refreshFooterView_->setNoMoreStr("没有更多图片了...");
        }
        if (page == 0) {
            const auto& flist = response.flist();
            // A strip built for another number of items has the wrong tiles, so it is taken down
            // and getTopView builds a new one. With an equal count the views stay and only
            // pictures and titles are replaced.
            if (flist.size() != foucsArray_.size() && topView_) {
                topView_->removeFromSuperview();
                topView_.reset();
            }
            foucsArray_ = flist;
            // Stable, so items with equal findex keep the order of the reply. openFocus indexes
            // this sorted array, which keeps a tile and the page it opens together.
            std::stable_sort(foucsArray_.begin(), foucsArray_.end(),
                             [](const auto& a, const auto& b) { return a->findex() < b->findex(); });
            contentWaterFlowView_->setTopView(foucsArray_.empty() ? nullptr : getTopView(foucsArray_.size()));
            const std::size_t n = foucsArray_.size();
            for (std::size_t i = 0; i < n; ++i) {
                // Slot 0 is the wide tile, 1 the left and 2 the right one. Two items have no wide
                // tile, so items 0 and 1 go to slots 1 and 2; with one or three items the slot
                // equals the index. goToHotViewController and goToNewViewController undo this
                // shift and must change with it.
                const std::size_t slot = n == 2 ? i + 1 : i;
                const auto& item = foucsArray_[i];
                const auto url = community::pictureURL(item->fimage());
                const std::string title = community::text(item->ftitle());
                // The null checks matter because getTopView creates only the tiles that the item
                // count calls for.
                if (slot == 0 && activityImageView_) {
                    activityImageView_->loadURL(url);
                    activityImageView_->setUserInteractionEnabled(true);
                    activityLabel_->setText("  " + title);
                } else if (slot == 1 && hotImageView_) {
                    hotImageView_->loadURL(url);
                    hotLabel_->setText(title);
                } else if (slot == 2 && newImageView_) {
                    newImageView_->loadURL(url);
                    newLabel_->setText(title);
                }
            }
        }
    }
    // The pull ends whatever the answer was.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
    // Runs after dataArray_ has its new content, since the flow view asks for count, heights and
    // cells by index while it reloads.
    redraw(refreshType);
}

void AirportCommunityHomeViewController::tell(const std::optional<std::string>& refusal) {
    if (!stateLabel_) return;
    // nullopt means nothing to report, an empty string a successful but empty list, and other text
    // a failure. The label appears only when a report meets an empty list, and the retry hint only
    // for a failure.
    const bool empty = dataArray_.empty() && refusal;
    stateLabel_->setHidden(!empty);
    retryLabel_->setHidden(!empty || refusal->empty());
    if (!empty) {
        // The photos stay; the refusal still says the refresh did not come.
        if (refusal && !refusal->empty()) CustomAlertView::getInstance()->show(*refusal);
        return;
    }
    stateLabel_->setText(refusal->empty() ? std::string(kNoPhotos) : *refusal);
    const double s = community_home_detail::f();
    const auto& top = contentWaterFlowView_->topView();
    // Without a strip the text starts 60 scaled points down. Below a strip ending at 79, at scale
    // 1, it lies at 139 and the retry hint at 165.
    const double y = (top ? top->frame().maxY() : 0) + 60 * s;
    const double w = contentWaterFlowView_->frame().size.width;
    stateLabel_->setFrame({0, y, w, 20 * s});
    retryLabel_->setFrame({0, y + 26 * s, w, 18 * s});
}

void AirportCommunityHomeViewController::redraw(std::int64_t refreshType) {
    // Type 1 has only added topics at the end, so the flow view is told to append. Otherwise the
    // list may have been replaced and everything is laid out anew.
    if (refreshType == 1)
        contentWaterFlowView_->reloadAppendData();
    else
        contentWaterFlowView_->reloadData();
    placeFooter();
}

CustomPullRefreshView* AirportCommunityHomeViewController::activeRefreshView() const {
    if (!contentWaterFlowView_) return nullptr;
    // The pulled side is told by the sign of the offset: negative means the header, zero or more
    // the footer. The pointer is borrowed from the member, and is null until the views exist.
    return contentWaterFlowView_->contentOffset().y < 0 ? refreshHeaderView_.get() : refreshFooterView_.get();
}

void AirportCommunityHomeViewController::doneLoadingTableViewData() {
    if (auto* v = activeRefreshView()) v->refreshScrollViewDataSourceDidFinishedLoading(*contentWaterFlowView_);
}

// ---- focus strip and header ----

ui::ViewPtr AirportCommunityHomeViewController::getTopView(std::size_t n) {
    namespace d = community_home_detail;
    // The strip is kept as long as the count is the same, so a refresh does not rebuild tiles and
    // gestures.
    if (topView_ && topViewCount_ == n) return topView_;
    const double w = ZelScreenMetrics::screenWidth();
    const double s = d::f();
    topView_ = ui::View::createWithFrame({0, 0, w, 0});
    topView_->setBackgroundColor(ui::Color::clearColor());
    topView_->setUserInteractionEnabled(true);
    topViewCount_ = n;
    // Emptied before building, so that a null pointer reliably means the new strip lacks that
    // tile. The code that fills the tiles depends on it.
    activityImageView_.reset();
    hotImageView_.reset();
    newImageView_.reset();
    auto me = self<AirportCommunityHomeViewController>();
    auto onTap = [](const TTTableImageItemPtr& v, std::function<void()> action) {
        v->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
            [action](ui::GestureRecognizer&) { action(); }));
    };
    // The tiles belong to the controller and their gestures keep the actions. A strong pointer in
    // the actions would form a cycle, and the screen would never be freed.
    std::weak_ptr<AirportCommunityHomeViewController> weak = me;
    if (n == 1 || n == 3) {
        activityImageView_ = d::tile({0, 0, w, 100 * s});
        // Taps stay off until a focus item has been loaded into the tile, where they are switched
        // on.
        activityImageView_->setUserInteractionEnabled(false);
        activityLabel_ = d::caption({0, 74 * s, w, 26 * s}, ui::TextAlignment::Left);
        activityImageView_->addSubview(activityLabel_);
        onTap(activityImageView_, [weak] {
            if (auto m = weak.lock()) m->goToActivityViewController();
        });
        topView_->addSubview(activityImageView_);
    }
    if (n >= 2) {
        const double tw = 155.5 * s, th = 76 * s;
        // The space left by two tiles is split into three equal gaps. At width 320 and scale 1
        // that is (320 - 311) / 3 = 3, so the tiles start at 3 and 161.5 and the right one ends at
        // 317.
        const double g = (w - 2 * tw) / 3;
        const double top = (n == 3 ? 103 : 3) * s;
        hotImageView_ = d::tile({g, top, tw, th});
        newImageView_ = d::tile({2 * g + tw, top, tw, th});
        hotLabel_ = d::caption({0, th - 20 * s, tw, 20 * s}, ui::TextAlignment::Center);
        newLabel_ = d::caption({0, th - 20 * s, tw, 20 * s}, ui::TextAlignment::Center);
        hotImageView_->addSubview(hotLabel_);
        newImageView_->addSubview(newLabel_);
        for (const auto& t : {hotImageView_, newImageView_}) {
            t->setUserInteractionEnabled(true);
            topView_->addSubview(t);
        }
        onTap(hotImageView_, [weak] {
            if (auto m = weak.lock()) m->goToHotViewController();
        });
        onTap(newImageView_, [weak] {
            if (auto m = weak.lock()) m->goToNewViewController();
        });
    }
    // Follows from the layout above: the wide tile alone is 100, three items take 103 + 76 = 179,
    // and the pair without a wide tile 3 + 76 = 79. A change to tile height or offset has to be
    // repeated here.
    const double height = n == 1 ? 100 : n == 3 ? 179 : 79;
    topView_->setFrame({0, 0, w, height * s});
    return topView_;
}

ui::LabelPtr AirportCommunityHomeViewController::getHeadView() {
    namespace d = community_home_detail;
    if (headView_) return headView_;
    const double s = d::f();
    headView_ = community::label(ZelScreenMetrics::fontSize320(14), "#454545");
    headView_->setFrame({0, 0, ZelExtend::clientRect(*this).size.width, 39 * s});
    headView_->setText("  实景照片");
    updateTimeLabel_ = community::label(ZelScreenMetrics::fontSize320(11), "#454545");
    updateTimeLabel_->setFrame({160 * s, 0, 150 * s, 39 * s});
    updateTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    headView_->addSubview(updateTimeLabel_);
    return headView_;
}

void AirportCommunityHomeViewController::openFocus(std::size_t index) {
    // The bound matters because the tap methods pass fixed indexes, which a shorter list need not
    // contain.
    if (index >= foucsArray_.size()) return;
    // Reading a focus page changes nothing in the list, so the return must not trigger a reload
    // left over from an earlier post.
    needRefresh_ = false;
    const auto& item = foucsArray_[index];
    auto web = ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(community::text(item->furl()), "");
    if (!web) return;
    web->setTitle(community::text(item->ftitle()));
    if (auto* nav = navigationController()) nav->pushViewController(web, true);
}

void AirportCommunityHomeViewController::goToActivityViewController() { openFocus(0); }
// The reverse of the slot shift made when the tiles are filled: with two items the left tile shows
// item 0, with three item 1.
void AirportCommunityHomeViewController::goToHotViewController() { openFocus(foucsArray_.size() == 2 ? 0 : 1); }
void AirportCommunityHomeViewController::goToNewViewController() { openFocus(foucsArray_.size() == 2 ? 1 : 2); }

// ---- waterfall ----

int AirportCommunityHomeViewController::numberOfColumnsInFlowView(ZELWaterFlowView&) { return 2; }

std::int64_t AirportCommunityHomeViewController::numberOfCellInFlowView(ZELWaterFlowView&) {
    return std::int64_t(dataArray_.size());
}

double AirportCommunityHomeViewController::flowViewHeightForCellAtIndex(ZELWaterFlowView&, std::int64_t index) {
    if (index < 0 || std::size_t(index) >= dataArray_.size()) return 0;
    return tileHeight(*dataArray_[std::size_t(index)]);
}

ZELWaterFlowCellPtr AirportCommunityHomeViewController::flowViewCellAtDataIndex(ZELWaterFlowView& view,
                                                                               std::int64_t index) {
    // An index outside the list gives no cell, just as the height method answers 0 for it.
    if (index < 0 || std::size_t(index) >= dataArray_.size()) return nullptr;
    auto cell = std::dynamic_pointer_cast<AirportCommunityWaterFlowCell>(
        view.dequeueReusableCellWithIdentifier(AirportCommunityWaterFlowCell::kIdentifier));
    if (!cell)
        cell = AirportCommunityWaterFlowCell::createWithIdentifier<AirportCommunityWaterFlowCell>(
            AirportCommunityWaterFlowCell::kIdentifier, contentWaterFlowView_);
    const auto& topic = dataArray_[std::size_t(index)];
    // A reused cell still carries its former topic's picture, so it is cleared and the loading
    // image set before the new one is requested. For the same reason every other field is written
    // again too.
    cell->contentImageView()->setImage(nullptr);
    cell->setIsTop(topic->topflag() > 0);
    cell->setHaveFavoured(false);
    cell->setFavourNumber(favourText(topic->approvalcount()));
    cell->defaultImageView()->setImage(ui::Image::imageNamed("topicList_imageLoading"));
    cell->titleLabel()->setText(community::text(topic->content()));
    cell->contentImageView()->loadURL(community::pictureURL(topic->smallimgurl()), true);
    return cell;
}

void AirportCommunityHomeViewController::flowViewDidSelectCell(ZELWaterFlowView&, ZELWaterFlowCell& cell) {
    const std::int64_t i = cell.dataIndex();
    if (i < 0 || std::size_t(i) >= dataArray_.size()) return;
    needRefresh_ = false;
    auto detail = TopicDetailViewController::create();
    // As delegate, this controller is told when the topic was changed or deleted and can bring the
    // list up to date.
    detail->setDelegate(self<AirportCommunityHomeViewController>());
    detail->setTopic(dataArray_[std::size_t(i)]);
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}

void AirportCommunityHomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Uses the same sign test as activeRefreshView, so the view that follows the drag is also the
    // one told that loading has ended, provided the offset keeps its side.
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void AirportCommunityHomeViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

void AirportCommunityHomeViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    if (&view == refreshHeaderView_.get()) {
        // Type and page are set before requestPage copies them. The header starts over at page 0,
        // while the footer asks for the page after the current one with type 1, so that its topics
        // are appended.
        refreshType_ = 0;
        currentPage_ = 0;
        requestPage(0);
    } else if (&view == refreshFooterView_.get()) {
        currentPage_ += 1;
        refreshType_ = 1;
        requestPage(0);
    }
}

std::optional<bool> AirportCommunityHomeViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return isLoading();
}

// ---- topic screens ----

void AirportCommunityHomeViewController::backAndRefreshUIWith(const std::shared_ptr<Topic>&) {
    // The topic handed back is not used; the cells are filled again from the objects in
    // dataArray_.
    contentWaterFlowView_->reloadData();
}

void AirportCommunityHomeViewController::topicDeletedAndBackWith(const std::shared_ptr<Topic>& topic) {
    if (!topic) return;
    // Matched by uid rather than by pointer, so another object for the same topic is found as
    // well. A topic no longer in the list is ignored.
    auto it = std::find_if(dataArray_.begin(), dataArray_.end(),
                           [&](const std::shared_ptr<Topic>& t) { return t->uid() == topic->uid(); });
    if (it == dataArray_.end()) return;
    dataArray_.erase(it);
    // Every topic behind the removed one moves up by one, so the cells need new indexes; a tap
    // uses the cell's index to choose the topic.
    contentWaterFlowView_->reloadData();
}

// ---- new post ----

void AirportCommunityHomeViewController::showActionSheetView() {
    // When login is needed, no sheet is shown. The delegate passed is empty, so this controller is
    // not called back and the user has to press the button again.
    if (JourneyLoginInViewController::needLoginWithController(*this, std::weak_ptr<LoginDelegate>())) return;
    auto sheet = ui::ActionSheet::createWithTitle("", self<AirportCommunityHomeViewController>(), std::string("取消"),
                                                  std::nullopt, {"拍照", "从手机相册选择"});
    sheet->showInView(view().get());
}

void AirportCommunityHomeViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    // The numbers follow the order of the titles given to the sheet: 0 takes a photo, 1 opens the
    // album. Reordering the titles means changing them here.
    if (index == 0) openCamera();
    if (index == 1) openAlbum();
}

void AirportCommunityHomeViewController::openAlbum() {
    using Source = ui::ImagePickerControllerSourceType;
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum)) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("对不起，您的设备不支持拍照功能"), {},
                                                std::string("确定"), {"知道了"});
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<AirportCommunityHomeViewController>()));
    if (auto* nav = navigationController()) nav->presentViewController(picker, true);
}

void AirportCommunityHomeViewController::openCamera() {
    community::presentCamera(*this,
                             std::weak_ptr<ui::ImagePickerControllerDelegate>(self<AirportCommunityHomeViewController>()));
}

void AirportCommunityHomeViewController::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                                   const ui::ImagePtr& image,
                                                                                   const ui::ImagePickerMediaInfo&) {
    picker.dismissViewControllerAnimated(true);
    selectedImage_ = image;
    // Makes viewWillAppear load the first page again when the editor is left, so that a new post
    // can show up in the list.
    needRefresh_ = true;
    auto editor = InputController::create();
    editor->setContentType(0);
    editor->setImage(image);
    editor->setTopicArea(topicArea_);
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

void AirportCommunityHomeViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}
