/*
 * Builds a four-row form for one passenger, checks what was typed and sends it to the server.
 * initUI creates the controls and fills them from travellerInfo_, so the record and the operator
 * type must be set before it runs. The chosen document type lives in the tag of typeLabel_, which
 * the action sheet changes and buttonAction reads. After the checks the values move into
 * travellerInfo_, and updateTravellerRequest builds the request from that record. The reply comes
 * back through serviceDidFinishLoad, and a successful add leaves the screen.
 */
#include "app/checkin/TravellerInfoViewController.h"

#include <cstdio>

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(TravellerInfoViewController)

namespace traveller_info_detail {

// Scales a vertical measure by the width factor on screens at least 667 points high; on lower ones
// the value stays as it is, so Y(75) is 75 there.
double Y(double v) { return ZelScreenMetrics::screenHeight() >= 667 ? v * ZelScreenMetrics::scaleX() : v; }

ui::TextFieldPtr field(const std::string& placeholder, ui::KeyboardType keyboard) {
    auto f = ui::TextField::create();
    f->setTextColor(qorinColor::hexColor("#adafb2"));
    f->setFont(ui::Font::systemFontOfSize(15));
    f->setBorderStyle(ui::TextBorderStyle::None);
    // Correction and capitalization are off so that names and document numbers stay exactly as
    // typed.
    f->setAutocorrectionType(ui::TextAutocorrectionType::No);
    f->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    f->setPlaceholder(placeholder);
    f->setKeyboardType(keyboard);
    f->setBackgroundColor(ui::Color::clearColor());
    return f;
}

}  // namespace traveller_info_detail

void TravellerInfoViewController::initUI() {
    ZelFormViewController::initUI();
    using traveller_info_detail::Y;
    setTitle(operatorType_ == "2" ? "编辑同行旅客" : "添加同行旅客");
    auto me = self<TravellerInfoViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    const char* icons[4] = {"checkin_input_username.png", "checkin_input_user.png", "checkin_input_userid.png",
                            "checkin_input_userphone.png"};
    nameField_ = traveller_info_detail::field("请输入姓名", ui::KeyboardType::Default);
    numberField_ = traveller_info_detail::field("请输入证件号", ui::KeyboardType::ASCIICapable);
    mobileField_ = traveller_info_detail::field("请输入手机号", ui::KeyboardType::NumberPad);
    typeLabel_ = checkinViews::label(cg::RectZero, 22, "#606366", "身份证");
    // Each row hangs from its bottom line. Unscaled, the lines lie at 75, 140, 205 and 270; the
    // second row's control then runs from 100 to 138, two points above its line.
    for (int i = 0; i < 4; ++i) {
        const double bottom = Y(75) + i * Y(65);
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed(icons[i]));
        icon->setCenter({35, bottom - 20});
        addSubView(icon);
        const cg::Rect control{60, bottom - 40, W - 80, 38};
        // The document type is picked, not typed, so this row gets a tappable label with an arrow
        // in place of a text field.
        if (i == 1) {
            typeLabel_->setFrame(control);
            // Labels ignore touches by default; without this the tap recognizer below would not
            // fire.
            typeLabel_->setUserInteractionEnabled(true);
            // The label keeps the recognizer and this controller keeps the label, so the closure
            // holds the controller weakly to avoid a reference cycle.
            typeLabel_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
                [weak = std::weak_ptr<TravellerInfoViewController>(me)](ui::GestureRecognizer&) {
                    if (auto s = weak.lock()) s->idTypeClicked();
                }));
            addSubView(typeLabel_);
            auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_input_arrowdown"));
            arrow->setCenter({W - 30, bottom - 20});
            addSubView(arrow);
        } else {
            auto& f = i == 0 ? nameField_ : i == 2 ? numberField_ : mobileField_;
            f->setFrame(control);
            f->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
            addSubView(f);
        }
        addSubView(checkinViews::line({20, bottom, W - 40, 0.5}, "#b9b9ba"));
    }
    // The bottom line of the fourth row, 270 when unscaled, which puts the button's top at 344.
    const double last = Y(75) + 3 * Y(65);
    auto button = std::make_shared<RoundRectTitleButton>();
    button->initWithFrame(RoundRectTitleButton::defaultRectAtTop(last + 74));
    button->setTitle(std::string("确定"), ui::ControlStateNormal);
    button->layer()->setBorderWidth(0);
    zelAddAction(*button, zelAction(me, &TravellerInfoViewController::buttonAction));
    addSubView(button);
    auto tap = [weak = std::weak_ptr<TravellerInfoViewController>(me)](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->endEditing();
    };
    // A tap on the background closes the keyboard.
    view()->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(tap));

    // The tag keeps the numeric code even where the label has no name for it: a record with code 5
    // shows an empty label, and buttonAction writes "5" back unless another type is picked. With
    // no record the tag is 0, matching the label's initial "身份证".
    long code = 0;
    if (travellerInfo_) {
        nameField_->setText(travellerInfo_->userName.value_or(""));
        mobileField_->setText(travellerInfo_->userMobile.value_or(""));
        numberField_->setText(travellerInfo_->certNo.value_or(""));
        code = travellerInfo_->certType ? ns::Value(*travellerInfo_->certType).integerValue() : 0;
        typeLabel_->setText(TravellerInfo::typeName(travellerInfo_->certType));
    }
    typeLabel_->setTag(code);
}

void TravellerInfoViewController::endEditing() {
    // The fields are null until initUI has run, hence the test.
    for (const auto& f : {nameField_, numberField_, mobileField_})
        if (f) f->resignFirstResponder();
}

void TravellerInfoViewController::idTypeClicked() { selectIdType(); }

void TravellerInfoViewController::selectIdType() {
    // The keyboard goes away first so that it does not compete with the sheet.
    endEditing();
    auto sheet = ui::ActionSheet::createWithTitle("", std::weak_ptr<ui::ActionSheetDelegate>(self<TravellerInfoViewController>()),
                                                  std::string("取消"), {}, {"身份证", "护照"});
    sheet->showInView(view().get());
}

// The choice is recognised by its title, not its position, so the titles here and in selectIdType
// must stay the same. Cancelling leaves the tag and label untouched.
void TravellerInfoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    const std::string title = sheet.buttonTitleAtIndex(index);
    const long code = title == "护照" ? 2 : 0;
    typeLabel_->setTag(code);
    typeLabel_->setText(TravellerInfo::typeName(std::to_string(code)));
}

// The checks run in order and the first failure shows its alert and returns, so the record is
// untouched until all have passed. The identity card format is tested only for tag 0; a passport
// number just has to be non-empty.
void TravellerInfoViewController::buttonAction() {
    using namespace qorinUIViewController;
    auto warn = [](const char* message) { checkinCalls::alert(std::string("提醒"), std::string(message), "确定"); };
    const std::string number = numberField_->text(), mobile = mobileField_->text();
    if (number.empty()) return warn("请输入证件号");
    if (typeLabel_->tag() == 0 && !identyCardJudgeWithString(number)) return warn("请输入正确的证件号");
    if (mobile.empty()) return warn("请输入手机号码");
    if (!mobileJudgeWithString(mobile)) return warn("请输入正确的手机号码");
    // When adding there is no record yet. The one made here is kept, so pressing the button again
    // after a failed request refills it.
    if (!travellerInfo_) travellerInfo_ = TravellerInfo::create();
    travellerInfo_->userMobile = mobile;
    travellerInfo_->userName = nameField_->text();
    travellerInfo_->certNo = number;
    travellerInfo_->certType = std::to_string(typeLabel_->tag());
    updateTravellerRequest();
}

void TravellerInfoViewController::updateTravellerRequest() {
    if (!travellerInfo_) return;
    ns::Value p = travellerInfo_->params();
    p.set("operatorType", operatorType_);
    // A passenger being added has no server id yet, so none may go out with operator type "0"; an
    // edit keeps it to name the record.
    if (operatorType_ == "0") p.remove("id");
    checkinCalls::send(checkinCalls::kFrequentCustomer, p, self<TravellerInfoViewController>());
}

void TravellerInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // A strong reference for the whole call: the base class handling or the pop below may release
    // the last other owner.
    auto keep = self<TravellerInfoViewController>();
    ZelFormViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == checkinCalls::kFrequentCustomer) getUpdateTravellerSuccess(service->data());
}

void TravellerInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    ZelFormViewController::serviceDidFailLoadWithError(service, error);
    ns::logDebug("API_CHECKIN_FREQUENTCUSTOMER failure\n");
}

void TravellerInfoViewController::getUpdateTravellerSuccess(const ns::Value& reply) {
    if (!checkinCalls::contactChangeDone(reply, "保存常用旅客失败，请稍后再试")) return;
    // Only an add returns to the previous screen; after an edit the form stays open.
    if (operatorType_ == "0")
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
