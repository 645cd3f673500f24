#include "app/ffp/MyFfpListViewController.h"

#include <cmath>
#include <cstdio>

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpListFailureView.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/uifoundation/LoadingView.h"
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

ZEL_DEFINE_CLASS(MyFfpListViewController)

namespace my_ffp_list_detail {

constexpr const char* kRepollKey = "getFfplist";

// The card picture by airline, its corners kept when stretched.
ui::ImagePtr cardBackground(const std::string& airline) {
    const char* name = airline == "KY" ? "ffp_bg01" : airline == "HU" ? "ffp_bg03" : "ffp_bg02";
    auto image = ui::Image::imageNamed(name);
    if (!image) return nullptr;
    const long cap = static_cast<long>(std::floor(6 * ZelScreenMetrics::scaleX()));
    return image->stretchableImageWithLeftCapWidth(cap, cap);
}

}  // namespace my_ffp_list_detail

void MyFfpListViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("我的常客卡");
    needLoadingView_ = true;
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "添加", zelAction(self<MyFfpListViewController>(), &MyFfpListViewController::addCard)));
    initData();

    const cg::Rect client = ZelExtend::clientRect(*this);
    tableView_ = ui::TableView::createWithFrame(client, ui::TableViewStyle::Plain);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<MyFfpListViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<MyFfpListViewController>()));
    tableView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    noDataView_ = ui::View::createWithFrame(client);
    noDataView_->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    auto picture = ui::ImageView::createWithFrame(AdaptiveRectMake(121, 75, 84, 53));
    picture->setImage(ui::Image::imageNamed("ffp_list"));
    noDataView_->addSubview(picture);
    const double W = client.size.width, sy = ZelScreenMetrics::scaleY();
    auto line = [&](const char* text, double y, double height, double font, const char* colour) {
        auto l = ui::Label::createWithFrame({0, y * sy, W, height * sy});
        l->setText(text);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setFont(ui::Font::systemFontOfSize(font * sy));
        l->setTextColor(qorinColor::hexColor(colour));
        l->setBackgroundColor(ui::Color::clearColor());
        noDataView_->addSubview(l);
    };
    line("点击“添加”可手动添加", 148, 16, 16, "484848");
    line("查看自己的常客卡里程", 148 + 16 + 9, 13, 13, "858585");
    view()->addSubview(noDataView_);
    noDataView_->setHidden(!myFfpListArray_.empty());
    failureView_ = FfpListFailureView::createWithFrame(
        client, zelAction(self<MyFfpListViewController>(), &MyFfpListViewController::getFfplist));
    view()->addSubview(failureView_);
}

void MyFfpListViewController::initData() { myFfpListArray_ = FfpDataManager::cardsFrom(FfpDataManager::storedList()); }

void MyFfpListViewController::viewWillAppear(bool animated) {
    FfpScreen::viewWillAppear(animated);
    getFfplist();
}

void MyFfpListViewController::viewDidDisappear(bool animated) {
    FfpScreen::viewDidDisappear(animated);
    cancelRequest();
}

void MyFfpListViewController::getFfplist() {
    send(ffpCalls::kFfpList, ns::Value::dictionary({{"screenWidth", ZelScreenMetrics::screenWidth()}}), 0);
}

void MyFfpListViewController::cancelRequest() {
    ns::RunLoop::main().cancelPreviousPerformRequests(this, my_ffp_list_detail::kRepollKey);
}

void MyFfpListViewController::scheduleList() {
    needLoadingView_ = false;
    // However many replies asked for it, one silent request waits.
    cancelRequest();
    std::weak_ptr<MyFfpListViewController> weak = self<MyFfpListViewController>();
    ns::RunLoop::main().performAfterDelay(self<MyFfpListViewController>(), my_ffp_list_detail::kRepollKey,
                                          kRepollSeconds, [weak] {
                                              if (auto me = weak.lock()) me->getFfplist();
                                          });
}

void MyFfpListViewController::addCard() { push(FfpTypeListViewController::create()); }

void MyFfpListViewController::selectIndex(long index) {
    selectedIndex_ = index;
    if (index >= 0 && index < static_cast<long>(myFfpListArray_.size()))
        selectedFid_ = myFfpListArray_[static_cast<std::size_t>(index)]->fid;
}

long MyFfpListViewController::indexOfSelectedCard() const {
    for (std::size_t i = 0; i < myFfpListArray_.size(); ++i)
        if (myFfpListArray_[i]->fid == selectedFid_) return static_cast<long>(i);
    return -1;
}

ui::ButtonPtr MyFfpListViewController::stripOfCard(long index) {
    auto cell = std::dynamic_pointer_cast<MyFfpListTableViewCell>(tableView_->cellForRowAtIndexPath({index + 1, 0}));
    return cell ? cell->statusButton() : nullptr;
}

void MyFfpListViewController::setStripOfSelectedCard(const std::string& text, const char* colour) {
    const long index = indexOfSelectedCard();
    if (index < 0) return;
    if (auto strip = stripOfCard(index)) {
        strip->setTitle(text, ui::ControlStateNormal);
        strip->setTitleColor(qorinColor::hexColor(colour), ui::ControlStateNormal);
    }
}

void MyFfpListViewController::buttonClicked(ui::Button& strip) {
    const long index = strip.tag();
    if (index < 0 || index >= static_cast<long>(myFfpListArray_.size())) return;
    selectIndex(index);
    const auto& card = myFfpListArray_[static_cast<std::size_t>(index)];
    switch (ffpCalls::accountListReaction(card->status)) {
        case ffpCalls::Reaction::Password:
            showSelectFfpMile(index);
            break;
        case ffpCalls::Reaction::LogQuerying:
            ns::logDebug("查询中\n");
            break;
        case ffpCalls::Reaction::OpenCard:
            push(ffpCalls::makeCardPage(card));
            break;
        case ffpCalls::Reaction::AskMiles:
            updateFfpInfo(index);
            break;
        case ffpCalls::Reaction::PictureCode:
            showAction();
            break;
        case ffpCalls::Reaction::ConfirmDelete:
            confirmDelete();
            break;
        default:
            break;
    }
}

void MyFfpListViewController::updateFfpInfo(long index) {
    if (index < 0 || index >= static_cast<long>(myFfpListArray_.size())) return;
    const auto& card = myFfpListArray_[static_cast<std::size_t>(index)];
    FfpDataManager::sharedInstance()->setUpdateStatus(1, *card);
    send(ffpCalls::kFfpMileSyn, ns::Value::dictionary({{"ffpId", card->fidText()}}), 2);
}

void MyFfpListViewController::showAction() {
    const long index = indexOfSelectedCard();
    if (index < 0) return;
    codeDialog_.show(self<MyFfpListViewController>(), *myFfpListArray_[static_cast<std::size_t>(index)]);
}

void MyFfpListViewController::subumitPopView() {
    const auto code = codeDialog_.typedCode();
    if (!code) return;
    const long index = indexOfSelectedCard();
    if (index >= 0) {
        const auto& card = myFfpListArray_[static_cast<std::size_t>(index)];
        FfpDataManager::sharedInstance()->setUpdateStatus(1, *card);
        send(ffpCalls::kFfpMileSyn, codeDialog_.refreshParams(*card, *code), 2);
    }
    codeDialog_.close();
}

void MyFfpListViewController::showSelectFfpMile(long index) {
    if (index < 0 || index >= static_cast<long>(myFfpListArray_.size())) return;
    push(screenForCard<FfpMileViewController>(myFfpListArray_[static_cast<std::size_t>(index)]));
}

void MyFfpListViewController::confirmDelete() {
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        std::string("删除常客卡"), std::string("是否要删除此常客卡"),
        std::weak_ptr<ui::AlertViewDelegate>(self<MyFfpListViewController>()), std::string("取消"), {"确定"});
    alert->setTag(kDeleteAlertTag);
}

void MyFfpListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() != kDeleteAlertTag || index != 1) return;
    const long card = indexOfSelectedCard();
    if (card < 0) return;
    needLoadingView_ = true;
    send(ffpCalls::kDeleteFfp, ns::Value::dictionary({{"ffpId", myFfpListArray_[static_cast<std::size_t>(card)]->fid}}),
         2);
}

void MyFfpListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    const long api = service->serviceType();
    // A silent repeat of the list shows nothing.
    if (!(api == ffpCalls::kFfpList && !needLoadingView_)) FfpScreen::serviceDidStartLoad(service);
    needLoadingView_ = true;
    if (api == ffpCalls::kFfpMileSyn) setStripOfSelectedCard("常客信息获取中...", "484848");
}

void MyFfpListViewController::callEnded(long api, bool cancelled) {
    if (api == ffpCalls::kFfpMileSyn) setStripOfSelectedCard("获取常客信息失败，点击重新获取", "FF0000");
    if (api != ffpCalls::kFfpList) return;
    ns::logDebug(" API_GETFFPLIST failure\n");
    if (!cancelled) failureView_->listFailed(ffpCalls::kListFailedText, !myFfpListArray_.empty(), *noDataView_);
}

void MyFfpListViewController::replyArrived(long api, const ns::Value& reply) {
    switch (api) {
        case ffpCalls::kFfpList:
            getFfplistSuccess(reply);
            break;
        case ffpCalls::kFfpMileSyn:
            updateFfpMileSynSuccess(reply);
            break;
        case ffpCalls::kDeleteFfp:
            deleteFfpSuccess(reply);
            break;
        default:
            break;
    }
}

void MyFfpListViewController::getFfplistSuccess(const ns::Value& reply) {
    std::string failure;
    const auto data = ffpCalls::cardListData(reply, &failure);
    if (!data) return failureView_->listFailed(failure, !myFfpListArray_.empty(), *noDataView_);
    failureView_->setHidden(true);
    const ns::Value& pdata = *data;
    if (pdata["filtered"].integerValue() != 0) return;
    const ns::Value& list = pdata["list"];
    myFfpListArray_ = FfpDataManager::cardsFrom(list);
    auto store = FfpDataManager::sharedInstance();
    bool updating = false;
    for (const auto& card : myFfpListArray_) {
        store->copyServerFlags(*card);
        updating = updating || card->status == 2;
    }
    if (updating) scheduleList();
    store->saveFfpList(list.isArray() ? list : ns::Value::emptyArray());
    noDataView_->setHidden(!myFfpListArray_.empty());
    tableView_->reloadData();
}

void MyFfpListViewController::updateFfpMileSynSuccess(const ns::Value& reply) {
    const auto data = ffpCalls::milesData(reply);
    if (!data) return;
    const long index = indexOfSelectedCard();
    if (index < 0) return;
    const ns::Value& pdata = *data;
    const long s = *ffpCalls::status(pdata);
    if (s == 7) {
        showAction();
        return;
    }
    if (s == -1) {
        showSelectFfpMile(index);
        return;
    }
    const auto fresh = UserFfp::createWithDict(pdata["s2cFfp"]);
    auto& card = myFfpListArray_[static_cast<std::size_t>(index)];
    card->status = s;
    card->displayMsg = fresh->displayMsg;
    tableView_->reloadData();
    if (s == 2) scheduleList();
}

void MyFfpListViewController::deleteFfpSuccess(const ns::Value& reply) {
    if (ffpCalls::cardDeleted(reply)) getFfplist();
}

std::optional<bool> MyFfpListViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

std::optional<long> MyFfpListViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(myFfpListArray_.size()) + 1;
}

long MyFfpListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr MyFfpListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    if (path.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("HeaderCell");
        if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "HeaderCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<MyFfpListTableViewCell>(
        table.dequeueReusableCellWithIdentifier(MyFfpListTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = MyFfpListTableViewCell::createWithStyle<MyFfpListTableViewCell>(
            ui::TableViewCellStyle::Default, MyFfpListTableViewCell::kReuseIdentifier);
        std::weak_ptr<MyFfpListViewController> weak = self<MyFfpListViewController>();
        cell->statusButton()->addTarget(
            [weak](ui::Control& sender) {
                auto me = weak.lock();
                if (auto* strip = dynamic_cast<ui::Button*>(&sender); me && strip) me->buttonClicked(*strip);
            },
            ui::ControlEventTouchUpInside);
    }
    const long index = path.section - 1;
    if (index >= static_cast<long>(myFfpListArray_.size())) return cell;
    const auto& c = myFfpListArray_[static_cast<std::size_t>(index)];
    cell->cardBackgroundImageView()->setImage(my_ffp_list_detail::cardBackground(c->ffpAirline));
    cell->airlineNameLabel()->setHidden(true);
    if (!c->ffpNum.empty())
        cell->cardNumberLabel()->setText(FfpDataManager::sharedInstance()->needEncryptFfpNo(c->fid)
                                             ? FfpDataManager::getEncryptFftNo(c->ffpNum)
                                             : c->ffpNum);
    else
        cell->cardNumberLabel()->setText("");
    // The airline's own logo band, named by its code.
    const std::string logo = "ffplogo_" + c->ffpAirline;
    cell->airlineIconImageView()->loadURL(c->ffpIOSPicUrl, ui::Image::imageNamed(logo));
    cell->statusButton()->setTitle(c->displayMsg, ui::ControlStateNormal);
    cell->statusButton()->setTitleColor(qorinColor::hexColor(ffpCalls::stripColour(c->status)), ui::ControlStateNormal);
    cell->statusButton()->setTag(index);
    return cell;
}

std::optional<double> MyFfpListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& path) {
    return path.section == 0 ? 0 : AdaptiveRectMake(0, 0, 0, MyFfpListTableViewCell::kRowHeight).size.height;
}

std::optional<double> MyFfpListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? 0 : section == 1 ? 25 : 16;
}

std::optional<double> MyFfpListViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    return section == static_cast<long>(myFfpListArray_.size()) && section > 0 ? 16 : 0;
}

ui::ViewPtr MyFfpListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto v = ui::View::createWithFrame(cg::RectZero);
    v->setBackgroundColor(ui::Color::clearColor());
    return v;
}

ui::ViewPtr MyFfpListViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    return tableViewViewForHeaderInSection(table, section);
}

void MyFfpListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.section < 1) return;
    selectIndex(path.section - 1);
    if (auto strip = stripOfCard(path.section - 1)) buttonClicked(*strip);
}

std::optional<bool> MyFfpListViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    return path.section >= 1;
}

std::optional<ui::TableViewCellEditingStyle> MyFfpListViewController::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> MyFfpListViewController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return std::string("删除");
}

void MyFfpListViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                          const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete || path.section < 1) return;
    selectIndex(path.section - 1);
    confirmDelete();
}
