#include "app/ffp/EditFfpCardViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/services/CommonUtil.h"
#include "app/storage/AirLine.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(EditFfpCardViewController)

void EditFfpCardViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("编辑常客卡");
    const UserFfp empty;
    const UserFfp& card = userFfp_ ? *userFfp_ : empty;

    // The 320-point layout, its rows and buttons stretched to wider screens.
    const double W = view()->bounds().size.width;
    auto panel = ui::View::createWithFrame({0, 0, W, 110});
    panel->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(panel);
    auto numberRow = std::make_shared<SingleInputView>();
    numberRow->initWithFrame({0, 0, W, 55});
    numberRow->textField()->setHidden(true);
    panel->addSubview(numberRow);

    airlinesSelectBar_ = SingleSelectBarPlain::createWithFrame({0, 55, W, 55});
    airlinesSelectBar_->titleLabel()->setText("航空公司");
    airlinesSelectBar_->contentLabel()->setText(card.ffpAirlineName);
    airlinesSelectBar_->setTitleX(22);
    airlinesSelectBar_->setContentX(99);
    std::weak_ptr<EditFfpCardViewController> weak = self<EditFfpCardViewController>();
    airlinesSelectBar_->setTarget(self<EditFfpCardViewController>(), &EditFfpCardViewController::airlineRowTapped);
    panel->addSubview(airlinesSelectBar_);
    airlinesSelectBar_->layoutIfNeeded();
    // The input row lays its own title at its left edge; "卡号" stands where the airline row's title does.
    numberRow->titleField()->setHidden(true);
    numberRow->line()->setHidden(true);
    auto numberTitle = ui::Label::createWithFrame({22, 0, 70, 55});
    numberTitle->setText("卡号");
    numberTitle->setFont(airlinesSelectBar_->titleLabel()->font());
    numberTitle->setTextColor(airlinesSelectBar_->titleLabel()->textColor());
    numberTitle->setBackgroundColor(ui::Color::clearColor());
    numberRow->addSubview(numberTitle);

    // As tall as the airline's name and twice as wide, beside the number's title.
    const cg::Size fitted = airlinesSelectBar_->contentLabel()->sizeThatFits({320, 55});
    const double height = std::max(fitted.height, 20.0);
    numberField_ = ui::TextField::createWithFrame({99, (55 - height) / 2, std::max(fitted.width * 2, 180.0), height});
    numberField_->setFont(ZelUIStyles::singleSelectBarContentFont());
    numberField_->setTextColor(ZelUIStyles::singleSelectBarContentColor());
    numberField_->setKeyboardType(ui::KeyboardType::Default);
    numberField_->setText(card.ffpNum);
    numberRow->addSubview(numberField_);
    auto line = ui::View::createWithFrame({0, 54, W, 0.5});
    line->setBackgroundColor(qorinColor::hexColor("#b9b9ba"));
    panel->addSubview(line);

    view()->addSubview(button(197, "保存", &EditFfpCardViewController::save));
    view()->addSubview(button(257, "删除", &EditFfpCardViewController::deleteCard));
    auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto me = weak.lock();
        if (me && g.state() == ui::GestureRecognizerState::Recognized) me->numberField_->resignFirstResponder();
    });
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

ui::ButtonPtr EditFfpCardViewController::button(double y, const char* title,
                                                void (EditFfpCardViewController::*action)()) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame({10, y, view()->bounds().size.width - 18, 42});
    auto background = ui::Image::imageNamed("status_submit_button.png");
    if (background) background = background->stretchableImageWithLeftCapWidth(8, 8);
    b->setBackgroundImage(background, ui::ControlStateNormal);
    b->setBackgroundImage(background, ui::ControlStateHighlighted);
    b->setTitle(std::string(title), ui::ControlStateNormal);
    b->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
    b->titleLabel()->setShadowOffset({0, -1});
    zelAddAction(*b, zelAction(self<EditFfpCardViewController>(), action));
    return b;
}

void EditFfpCardViewController::airlineRowTapped(SingleSelectBarPlain&) { chooseAirline(); }

void EditFfpCardViewController::chooseAirline() {
    numberField_->resignFirstResponder();
    auto picker = ChooseAirLineViewController::create();
    picker->setDelegate(std::weak_ptr<ChooseAirLineDelegate>(self<EditFfpCardViewController>()));
    push(picker);
}

void EditFfpCardViewController::getAirLine(const std::shared_ptr<AirLine>& airline) {
    if (!airline) return;
    airCode_ = airline->code.value_or("");
    airlinesSelectBar_->contentLabel()->setText(airline->name.value_or(""));
    airlinesSelectBar_->setNeedsLayout();
}

void EditFfpCardViewController::save() {
    if (!userFfp_) return;
    numberField_->resignFirstResponder();
    const std::string number = numberField_->text();
    // An emptied number would wipe the card's.
    if (CommonUtil::isNullOrEmptyString(number)) {
        ffpCalls::alert("请输入卡号");
        return;
    }
    ns::Value params = ns::Value::dictionary({{"id", userFfp_->fidText()}, {"ffpNum", number}});
    if (airCode_) params.set("ffpAirline", *airCode_);
    send(ffpCalls::kUpdateFfp, params, 2);
}

void EditFfpCardViewController::deleteCard() {
    if (!userFfp_) return;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("确定要删除吗？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<EditFfpCardViewController>()),
                                            std::string("取消"), {"确定"});
}

void EditFfpCardViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Only the question has this form as its delegate; the notices have none.
    (void)alert;
    if (index == 1 && userFfp_) send(ffpCalls::kDeleteFfp, ns::Value::dictionary({{"id", userFfp_->fidText()}}), 2);
}

void EditFfpCardViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kUpdateFfp && api != ffpCalls::kDeleteFfp) return;
    const ServerReply r(reply);
    if (ffpCalls::failedWithAlert(r, api == ffpCalls::kUpdateFfp ? "修改失败，请稍后再试" : "删除失败，请稍后再试"))
        return;
    const long status = ffpCalls::status(r.success()).value_or(0);
    if (api == ffpCalls::kUpdateFfp) {
        ffpCalls::alert(status == 1 ? "修改成功" : status == 2 ? "常客卡重复" : "修改失败，请稍后再试");
        return;
    }
    if (status != 1) {
        ffpCalls::alert("删除失败，请稍后再试");
        return;
    }
    ffpCalls::alert("删除成功");
    // The card is gone: back to the list the traveller came from, past its pages.
    for (const char* list : {"MyFfpListViewController", "FfpCardViewController", "FfpListViewController"})
        if (controllerWithClass(list)) {
            popToController(list, true);
            return;
        }
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
