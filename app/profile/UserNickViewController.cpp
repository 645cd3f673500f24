/*
 * Lets the user enter a nickname, sends it to the server and, once accepted, records it locally
 * and returns. save checks the field and starts the request; serviceDidFinishLoad picks out its
 * reply, and updateNicknameSuccess either shows an alert or finishes the screen. sentName_ carries
 * the name from the request to the reply.
 */
#include "app/profile/UserNickViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(UserNickViewController, [](auto& c) {
    using S = UserNickViewController;
    c.property("fromController", &S::fromController, &S::setFromController);
})

void UserNickViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("设置昵称");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("保存", zelAction(self<UserNickViewController>(), &UserNickViewController::save)));
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    auto hint = ui::Label::createWithFrame({18, client.origin.y + 20, w - 36, 36});
    hint->setFont(ui::Font::systemFontOfSize(13));
    hint->setTextColor(qorinColor::hexColor("#7a7f83"));
    hint->setNumberOfLines(0);
    hint->setText("发表点评前，请先设置您在社区中显示的昵称");
    view()->addSubview(hint);
    // The hint ends 56 points below the client top (20 + 36), so starting at 64 leaves a gap of 8.
    nickField_ = ui::TextField::createWithFrame({18, client.origin.y + 64, w - 36, 40});
    nickField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    nickField_->setBackgroundColor(ui::Color::whiteColor());
    nickField_->setFont(ui::Font::systemFontOfSize(15));
    nickField_->setPlaceholder("请输入昵称");
    view()->addSubview(nickField_);
}

void UserNickViewController::save() {
    // Before viewDidLoad there is no field, which counts as an empty name. Past the check below,
    // nickField_ is therefore known to exist. A name of spaces only is refused as well.
    const std::string name = ns::trimWhitespaceAndNewlines(nickField_ ? nickField_->text() : std::string());
    if (name.empty()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("请输入昵称"), {}, std::string("确定"));
        return;
    }
    nickField_->resignFirstResponder();
    // Kept because the field can be edited while the request is under way; the record must receive
    // the name that was sent.
    sentName_ = name;
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kUpdateNickname)}, {"APIKey", ns::Value("API_UPDATENICKNAME")}}),
        ns::Value::dictionary({{"nickname", ns::Value(name)}}), self<UserNickViewController>(), 2);
}

void UserNickViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // The base class sees every reply first; only the one for the nickname request goes further.
    if (service && service->serviceType() == kUpdateNickname) updateNicknameSuccess(service->data());
}

void UserNickViewController::updateNicknameSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // Two conditions must hold: the reply as a whole succeeded, and the status inside it is 1.
    // Otherwise the screen stays open, so the user can try again.
    if (!r.succeeded() || reply_values::code(r.success()["status"]) != 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("未能设置用户昵称"), {}, std::string("确定"));
        return;
    }
    if (auto user = LocalDataManager::getActiveUser()) {
        user->nickName = sentName_;
        LocalDataManager::saveUserInfoWithModel(user);
    }
    // Copied into a local because this screen may be gone when the delayed block runs. The block
    // holds only this weak reference and not the screen itself.
    std::weak_ptr<ns::Object> from = fromController_;
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    // The delay gives the animated pop time to finish before the other screen pushes a new one. If
    // that screen is gone or is no UserNickFromController, nothing happens.
    ns::dispatchAfter(1, ns::mainQueue(), [from] {
        if (auto target = std::dynamic_pointer_cast<UserNickFromController>(from.lock())) target->pushToAddReview();
    });
}
