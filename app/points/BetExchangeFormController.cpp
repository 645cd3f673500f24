/*
 * Collects the contact details for an exchange order, has the user confirm them and sends them to
 * the server. The order's type decides which fields exist, where the button sits and which API is
 * called. Control runs from the button to save(), which validates, then to the confirmation alert,
 * whose second button sends the request. The reply comes back through serviceDidFinishLoad() and
 * ends in the result page and a notification. Title and date must be set before the view loads,
 * because viewDidLoad() copies them into the card once.
 */
#include "app/points/BetExchangeFormController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Log.h"
#include "ns/NotificationCenter.h"
#include "ns/String.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(BetExchangeFormController)

std::shared_ptr<BetExchangeFormController> BetExchangeFormController::createWithOrderId(std::int64_t orderId,
                                                                                       std::int32_t type) {
    // Construction is split in two so that init() runs on an object already owned by a shared_ptr.
    auto s = std::make_shared<BetExchangeFormController>();
    s->initWithOrderId(orderId, type);
    return s;
}

void BetExchangeFormController::initWithOrderId(std::int64_t orderId, std::int32_t type) {
    init();
    orderId_ = orderId;
    type_ = type;
}

// Builds the page top down: card, hint, the fields of the type, then the button, whose final frame
// decides the scrollable height.
void BetExchangeFormController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    using pointsViews::R;
    setCannotBeBack(true);
    setTitle("兑换详情");
    infoView_ = BetExchangeInfoView::createWithFrame<BetExchangeInfoView>(R(0, 9, 320, 131.5));
    infoView_->setTitle(presentTitle_);
    infoView_->setDate(orderDate_);
    infoView_->setStatus("未填写");
    // Flag 0 colours the status text red, which marks the order as still lacking its details.
    infoView_->setRecordFlagAndExtrainfo(0, std::nullopt);
    addSubView(infoView_);
    auto hint = pointsViews::label(R(48, 130.5, 281, 51.5), 10.4, "#F35050",
                                   "请填写您的电话号码,方便我们联系您办理兑换业务");
    addSubView(hint);

    // Fields are created only for the types that need them. For another type the pointers stay
    // null, and fieldText() reads them as empty.
    if (type_ == 0 || type_ == 1) {
        phoneField_ = addTextFieldTop(188, "请填写手机号码", "bet_phone");
        phoneField_->setKeyboardType(ui::KeyboardType::NumberPad);
        nameField_ = addTextFieldTop(239, "请填写姓名", "bet_name");
    }
    if (type_ == 0) addressField_ = addTextFieldTop(291.5f, "请填写联系地址", "bet_address");

    // The button goes below the last field of the type: the address field at 291.5 pushes it to
    // 393, the name field at 239 to 335. Without fields it takes the place of the first one, 188.
    const double top = type_ == 0 ? 393 : type_ == 1 ? 335 : 188;
    saveButton_ = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>(R(39, top, 243.5, 39));
    saveButton_->setTitle(std::string("保存"), ui::ControlStateNormal);
    // The controller owns the button and the button keeps the closure, so a strong capture would
    // hold both in a cycle. A tap after the controller is gone does nothing.
    std::weak_ptr<BetExchangeFormController> weak = self<BetExchangeFormController>();
    saveButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->save();
    }, ui::ControlEventTouchUpInside);
    addSubView(saveButton_);
    const cg::Rect content = ZelExtend::clientRect(*this);
    // Leaves 20 below the button. The content size is enlarged only when the visible area is
    // shorter than that, so a page that fits keeps its size.
    const double bottom = saveButton_->frame().origin.y + saveButton_->frame().size.height + 20;
    if (content.size.height < bottom) setConentOffset({content.size.width, bottom});
}

// Validation, the confirmation text and the request all read fields through here, so they see the
// same trimmed value. Input of spaces only counts as empty.
std::string BetExchangeFormController::fieldText(const ui::TextFieldPtr& field) {
    return field ? ns::trimWhitespaceAndNewlines(field->text()) : std::string();
}

// Checks phone, name and, for type 0, address in that order and stops at the first failure with
// one alert. Nothing is sent from here; passing the checks only opens the confirmation.
void BetExchangeFormController::save() {
    auto refuse = [](const char* message) { UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, "确定"); };
    const std::string mobile = fieldText(phoneField_);
    // With no phone field the text is empty, so a type other than 0 or 1 ends here.
    if (mobile.empty() || !qorinUIViewController::mobileJudgeWithString(mobile)) return refuse("手机号码号格式不正确");
    const std::string name = fieldText(nameField_);
    if (name.empty()) return refuse("请输入姓名");
    // The length is counted in UTF-16 units, not bytes: 50 Chinese characters of the basic plane
    // pass although they take 150 bytes in UTF-8, and 51 are refused.
    if (ns::utf16Length(name) >= 51) return refuse("姓名不能超过50个字符");
    if (type_ != 0) {
        showSaveInfoAlert("\n请再次确认您填写的信息 : \n姓名 : " + name + "\n电话 : " + mobile);
        return;
    }
    const std::string address = fieldText(addressField_);
    if (address.empty()) return refuse("请输入地址");
    if (ns::utf16Length(address) >= 101) return refuse("地址不能超过100个字符");
    showSaveInfoAlert("请再次确认您填写的信息 : \n姓名 : " + name + "\n电话 : " + mobile + "\n收件地址 : " + address);
}

void BetExchangeFormController::showSaveInfoAlert(const std::string& message) {
    // The alert is kept so that the delegate callback can recognise it, and the delegate is handed
    // over as a weak pointer.
    confirmAlert_ = UIAlertViewUtil::showAlertViewWithTitle(
        std::nullopt, message, std::weak_ptr<ui::AlertViewDelegate>(self<BetExchangeFormController>()), "返回", {"确定"});
}

// Sends the request once the user confirms. Index 0 is the cancel button "返回" and index 1 is "确定".
void BetExchangeFormController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Compares identity, so a click from another alert is ignored. Clearing the pointer next means
    // a second callback from the same alert finds no match and cannot send the order twice.
    if (&alertView != confirmAlert_.get()) return;
    confirmAlert_ = nullptr;
    if (buttonIndex != 1) return;
    // 0 serves as "no API for this type" and ends the method before a request is built.
    const int api = type_ == 0 ? kObjectApi : type_ == 1 ? kOperationApi : 0;
    if (!api) return;
    // The values are read from the fields again, not taken from the confirmation text, so the
    // request carries what the fields hold at the moment of the click.
    ns::Value params = ns::Value::dictionary(
        {{"orderId", ns::Value(static_cast<long long>(orderId_))}, {"mobile", fieldText(phoneField_)}, {"name", fieldText(nameField_)}});
    if (type_ == 0) params.set("address", fieldText(addressField_));
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", api}, {"APIKey", std::string(ZelApi::nameForNumber(api))}}),
                              params, self<BetExchangeFormController>(), 2);
}

void BetExchangeFormController::exchangeDetailSuccess(const ns::Value& reply) {
    // Accepted only with code 0, its data and "addFlag" 0 or absent: a
    // refusal must not show as a finished order.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("提交失败，请稍后再试"), {}, "确定");
        return;
    }
    // The flag may arrive as a number or as text; a value of another kind, null included, is
    // treated like an absent flag and the order goes on to the result page.
    const ns::Value& flag = r.success()["addFlag"];
    if (flag.isNumber() || flag.isString())
        if (flag.longLongValue() != 0) return;
    // Without a navigation controller no page is pushed, but the notification below still goes out
    // so that its observers learn of the change.
    if (auto* nav = navigationController())
        nav->pushViewController(BetExchangeResultController::createWithOrderId(orderId_), true);
    ns::NotificationCenter::defaultCenter()->postNotificationName(ExchangeRecordViewController::kFormFinishedNotification,
                                                                  nullptr);
}

void BetExchangeFormController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    if (!service) return;
    // Both APIs share one handler because their replies are judged by the same rules; replies of
    // other services are left to the base class.
    if (service->serviceType() == kObjectApi || service->serviceType() == kOperationApi)
        exchangeDetailSuccess(service->data());
}

void BetExchangeFormController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                            const ns::ErrorPtr& error) {
    ZelFormViewController::serviceDidFailLoadWithError(service, error);
    if (!service) return;
    if (service->serviceType() == kObjectApi) ns::logDebug("API_USERPOINT_EXCHANGEDETAILOBJECTRULER failture\n");
    if (service->serviceType() == kOperationApi) ns::logDebug("API_USERPOINT_EXCHANGEDETAILOPERATION failture\n");
}
