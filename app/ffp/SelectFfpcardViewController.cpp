#include "app/ffp/SelectFfpcardViewController.h"

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FrequentFlyerCardTypeListViewController.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(SelectFfpcardViewController)

void SelectFfpcardViewController::initUI() {
    ZelFormViewController::initUI();
    setTitle("添加常客卡");
    auto panel = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 114));
    panel->setBackgroundColor(ui::Color::whiteColor());
    addSubView(panel);
    airlineRow_ = ZelInputView::createWithFrame(AdaptiveRectMake(0, 0, 320, 57));
    airlineRow_->titleLabel()->setText("航空公司");
    airlineRow_->textField()->setPlaceholder("CA中国国际航空公司");
    airlineRow_->iconButton()->setHidden(false);
    zelAddAction(*airlineRow_->iconButton(),
                 zelAction(self<SelectFfpcardViewController>(), &SelectFfpcardViewController::chooseType));
    panel->addSubview(airlineRow_);
    numberRow_ = ZelInputView::createWithFrame(AdaptiveRectMake(0, 57, 320, 57));
    numberRow_->titleLabel()->setText("卡号");
    numberRow_->textField()->setPlaceholder("如 34434345334");
    numberRow_->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    mutableAryTextField().push_back(numberRow_->textField());
    panel->addSubview(numberRow_);
    auto add = std::make_shared<RoundRectTitleButton>();
    add->initWithFrame(AdaptiveRectMake(10, 197, 302, 42));
    add->setTitle(std::string("添加"), ui::ControlStateNormal);
    zelAddAction(*add, zelAction(self<SelectFfpcardViewController>(), &SelectFfpcardViewController::addCard));
    addSubView(add);
}

void SelectFfpcardViewController::chooseType() {
    hideKeyboard();
    auto list = FrequentFlyerCardTypeListViewController::create();
    list->setDelegate(std::weak_ptr<FrequentFlyerCardTypeListViewDelegate>(self<SelectFfpcardViewController>()));
    const ns::Value& airline = dataDic_["airline"];
    if (!airline.isNil()) list->setAirlinecode(airline.stringValue());
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

void SelectFfpcardViewController::selectedFrequentFlyerCardType(const FrequentFlyerCardTypePtr& type) {
    if (!type) return;
    // A type of the general list has no name of its own: its code and airline stand in.
    airlineRow_->textField()->setText(
        type->ffpDesc ? *type->ffpDesc : type->airline.value_or("") + " " + type->alliance.value_or(""));
    selectedFfp_ = UserFfp::create();
    selectedFfp_->ffpAirline = type->airline.value_or("");
    selectedFfp_->ffpAirlineName = type->alliance.value_or("");
}

void SelectFfpcardViewController::addCard() {
    hideKeyboard();
    const std::string number = numberRow_->textField()->text();
    std::string message;
    if (CommonUtil::isNullOrEmptyString(airlineRow_->textField()->text())) message = "请选择航空公司";
    if (CommonUtil::isNullOrEmptyString(number)) message = "请输入卡号";
    if (!message.empty()) {
        ffpCalls::alert(message);
        return;
    }
    auto delegate = ffpCardDelegate();
    if (!delegate || !selectedFfp_) return;
    selectedFfp_->ffpNum = number;
    delegate->addFfpCard(selectedFfp_);
    // Back to the delegate's screen (the seat screen): the picker leaves too.
    auto* nav = navigationController();
    if (auto screen = std::dynamic_pointer_cast<ui::ViewController>(delegate); nav && screen)
        nav->popToViewController(screen, true);
}
