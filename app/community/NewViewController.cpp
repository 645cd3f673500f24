/*
 * Draws a friend's card from myDic_ and finds the head picture for it. viewDidLoad reads the
 * dictionary once, so it must be set before the view loads; setting it later changes no label. If
 * no cache file can be read, download sends a request, and the reply travels through
 * serviceDidFinishLoad to downloadSuccess, which shows the picture and writes the cache. The
 * friend invitation shares the same service callbacks, which tell the two apart by service type.
 */
#include "app/community/NewViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/community/CommunityViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Crypto.h"
#include "ns/FileManager.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(NewViewController, [](auto& c) { c.property("myDic", &NewViewController::myDic, &NewViewController::setMyDic).input(); })

namespace friend_profile_detail {

constexpr long kAddFriend = 139;

// Accepts 1 to 32 characters, each from '0' to '9'. A name holding a dot or a slash, such as
// "../x", fails and so is not used as a file name as it stands.
bool digitsOnly(const std::string& s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

using reply_values::text;

}  // namespace friend_profile_detail

std::string NewViewController::photoPath(const std::string& userName) {
    namespace d = friend_profile_detail;
    // The same name gives the same path each time, so what downloadSuccess writes is what
    // viewDidLoad looks for next time. "12345" stays as it is, while "ab12" or a number of 33
    // digits is hashed.
    return FileUtil::userPhotoFolder(d::digitsOnly(userName) ? userName : ns::crypto::md5Hex(userName));
}

void NewViewController::viewDidLoad() {
    namespace d = friend_profile_detail;
    ZelUIViewController::viewDidLoad();
    setTitle("行记友人");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(self<NewViewController>(), &NewViewController::returnBack)));

    // Added first, so the views added after it are drawn on top. The negative y starts the picture
    // above the view's own top edge.
    auto background = ui::ImageView::createWithFrame(AdaptiveRectMake(0, -64, 320, ZelScreenMetrics::screenHeight()));
    background->setImage(ui::Image::imageNamed("contactbg.png"));
    view()->addSubview(background);

    auto box = ui::View::createWithFrame(AdaptiveRectMake(24, 22, 65, 65));
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer()->setCornerRadius(5);
    box->setClipsToBounds(true);
    view()->addSubview(box);
    // The picture is 57 wide inside a box of 65, set in by 4, which leaves an even white border: 4
    // + 57 + 4 = 65.
    photo_up_ = ui::ImageView::createWithFrame(AdaptiveRectMake(4, 4, 57, 57));
    photo_up_->layer()->setCornerRadius(5);
    photo_up_->setClipsToBounds(true);
    box->addSubview(photo_up_);

    const auto font = [](double s) { return ZelScreenMetrics::fontSize320(s); };
    nameLabel_ = community::label(font(16), "#000000");
    nameLabel_->setFrame(AdaptiveRectMake(103, 33, 170, 20));
    nameLabel_->setText(d::text(myDic_["cname"]));
    view()->addSubview(nameLabel_);

    pointsLabel_ = community::label(font(12), "#808080");
    pointsLabel_->setFrame(AdaptiveRectMake(103, 63, 187, 20));
    pointsLabel_->setText(ns::stringWithFormat("积分：%d  等级：%@", myDic_["cert"].intValue(), d::text(myDic_["certclass"])));
    view()->addSubview(pointsLabel_);

    // A code without a known city gives an empty value; the row keeps its caption.
    const std::string city = LocalDataManager::getCityNameByCode(d::text(myDic_["city"])).value_or("");
    const std::vector<std::pair<const char*, std::string>> rows = {{"电    话：", d::text(myDic_["cmobile"])},
                                                                   {"地    址：", city},
                                                                   {"邮    箱：", d::text(myDic_["mail"])},
                                                                   {"昵    称：", d::text(myDic_["cnickName"])}};
    // The rows land at y 94, 114, 134 and 154. valueLabels_ is filled in the same order, so
    // reordering the rows also changes what an index into valueLabels() means.
    double y = 94;
    for (const auto& [caption, value] : rows) {
        auto c = community::label(font(12), "#808080");
        c->setFrame(AdaptiveRectMake(37, y, 60, 20));
        c->setText(caption);
        view()->addSubview(c);
        auto v = community::label(font(12), "#000000");
        v->setFrame(AdaptiveRectMake(100, y, 200, 20));
        v->setText(value);
        view()->addSubview(v);
        valueLabels_.push_back(v);
        y += 20;
    }

    const std::string user = d::text(myDic_["logonName"]);
    const std::string path = photoPath(user);
    // A cache file that can be read settles the matter: the early return skips the request. Bytes
    // that make no picture fall back to the placeholder.
    if (auto bytes = ns::FileManager::defaultManager()->readData(path)) {
        auto picture = bytes->empty() ? nullptr : ui::Image::imageWithData(*bytes);
        photo_up_->setImage(picture ? picture : ui::Image::imageNamed("account_photo.png"));
        return;
    }
    // The placeholder goes in before the request, so the card has a picture while it waits and
    // keeps it if the reply brings none.
    photo_up_->setImage(ui::Image::imageNamed("account_photo.png"));
    download(user);
}

void NewViewController::returnBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void NewViewController::download(const std::string& userName) {
    // Stored before the request is sent, so the name is in place whenever the reply arrives;
    // downloadSuccess builds the cache path from it.
    requestedUser_ = userName;
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kGetHead}, {"APIKey", "API_ACCOUNT_GETHEAD"}}),
        ns::Value::dictionary({{"headUserId", ns::Value(userName)}, {"isOther", 1}, {"row", ""}}),
        self<NewViewController>(), 0);
}

void NewViewController::downloadSuccess(const ns::Value& reply) {
    // The image service answers at the top level; "abc" or null there is no picture.
    if (!reply_values::imageServiceGranted(reply)) return;
    const ns::Value& list = reply["data"];
    // One array element stands for one byte. The count is checked before reserve, so an oversized
    // reply allocates nothing here; exactly 2097152 elements still pass.
    if (!list.isArray() || list.count() == 0 || list.count() > kMaxPhotoBytes) return;
    ns::Data bytes;
    bytes.reserve(list.count());
    // The mask keeps the low eight bits, so bytes sent as signed numbers come out right: -1
    // becomes 255 and -40 becomes 216.
    for (const auto& b : list.asArray()) bytes.push_back(static_cast<std::uint8_t>(b.longLongValue() & 0xff));
    auto picture = ui::Image::imageWithData(bytes);
    // Decoding comes before the write, so bytes that make no picture never reach the cache file.
    if (!picture) return;
    photo_up_->setImage(picture);
    const std::string path = photoPath(requestedUser_);
    auto files = ns::FileManager::defaultManager();
    // The folder is everything before the last slash, and it has to exist before the file can be
    // written.
    files->createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
    files->writeData(bytes, path, true);
}

void NewViewController::addFriend() {
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", friend_profile_detail::kAddFriend},
                                                     {"APIKey", "API_CONTACT_INVITEFRIEND"}}),
                              ns::Value::dictionary({{"friendId", myDic_["userId"]}, {"type", "0"}}),
                              self<NewViewController>(), 2);
}

// The indicator shown here is taken down by the finish, fail and cancel callbacks, each passing
// the same service. A new way for a request to end must do so too.
void NewViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void NewViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Hidden before the reply is looked at, so the early return below cannot leave the indicator
    // on screen.
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == kGetHead) {
        downloadSuccess(service->data());
    } else if (service->serviceType() == friend_profile_detail::kAddFriend) {
        const ServerReply r(service->data());
        // A refused invitation is reported and ends here, before the status is read.
        if (!r.succeeded()) {
            UIAlertViewUtil::showAlertViewWithTitle(std::string("提醒"), r.message("邀请发送失败"), {}, std::string("确定"));
            return;
        }
        const long status = r.success()["status"].intValue();
        // Statuses 0 and 4 both announce that the invitation went out; the texts differ only in
        // their final mark.
        if (status == 0 || status == 4)
            UIAlertViewUtil::showAlertViewWithTitle(std::string("提醒"),
                                                    std::string(status == 0 ? "邀请已发出，请等待对方回复。"
                                                                            : "邀请已发出，请等待对方回复！"),
                                                    {}, std::string("确定"));
    }
}

// No message is shown on failure; a failed photo request leaves the current picture as it is.
void NewViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void NewViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}
