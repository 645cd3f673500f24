/*
 * Collects a name and a mobile number and passes them to a delegate. initWithFrame builds the two
 * input rows and the buttons; the fields are filled by typing or by openContacts, whose picker
 * reports back to the drawer itself. subscribeClick cleans both values with
 * SubscribeInputViewController's helpers before handing them over. The delegate is held weakly, so
 * once it is gone these events have no receiver and are dropped.
 */
#include "app/subscription/SubscibeDrawerView.h"

#include "app/subscription/SubscribeInputViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubscibeDrawerView)

std::shared_ptr<SubscibeDrawerView> SubscibeDrawerView::createWithFrame(
    const cg::Rect& frame, std::weak_ptr<ISubscibeDrawerDelegate> delegate) {
    // The object has to be owned by a shared_ptr before initWithFrame runs, since that asks for
    // self to register it as field delegate and button target.
    auto d = std::make_shared<SubscibeDrawerView>();
    d->delegate_ = std::move(delegate);
    d->initWithFrame(frame);
    return d;
}

void SubscibeDrawerView::initWithFrame(const cg::Rect& frame) {
    PullDownDrawerView::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    auto me = self<SubscibeDrawerView>();
    const double w = frame.size.width;
    auto font16 = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(16));
    // Builds one line of the form. In unscaled units the label takes x 15 to 85 and the field 90
    // to 260, which leaves room for the contact button at 272 to 302.
    auto row = [&](const char* title, const char* placeholder, double y) {
        addSubview(UIUtils::getLabel(AdaptiveRectMake(15, y, 70, 60), font16, qorinColor::hexColor("#454545"),
                                     ui::TextAlignment::Left, title));
        auto field = ui::TextField::create();
        field->setFrame(AdaptiveRectMake(90, y, 170, 60));
        field->setFont(font16);
        field->setPlaceholder(placeholder);
        field->setDelegate(me);
        addSubview(field);
        return field;
    };
    auto hairline = [&](double y) {
        auto line = ui::View::create();
        // Only y goes through AdaptiveRectMake, so the line keeps its place between the scaled
        // rows while its thickness stays 0.5 and its width that of the drawer.
        line->setFrame({0, AdaptiveRectMake(0, y, 1, 1).origin.y, w, 0.5});
        line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        addSubview(line);
    };
    txtName = row("联系人", "请输入姓名", 0);
    contactButton =
        UIUtils::getButton(AdaptiveRectMake(272, 15, 30, 30), "", "", zelAction(me, &SubscibeDrawerView::openContacts));
    contactButton->setBackgroundImage(ui::Image::imageNamed("subscribefriend_contact.png"), ui::ControlStateNormal);
    addSubview(contactButton);
    hairline(60);
    txtMobile = row("联系电话", "请输入手机号", 61);
    txtMobile->setKeyboardType(ui::KeyboardType::NumberPad);
    hairline(121);
    subscribeButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    subscribeButton->setFrame(AdaptiveRectMake(15, 134, 290, 40));
    subscribeButton->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    subscribeButton->setTitle(std::string("订阅"), ui::ControlStateNormal);
    subscribeButton->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    subscribeButton->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(17)));
    subscribeButton->layer()->setCornerRadius(3);
    zelAddAction(*subscribeButton, zelAction(me, &SubscibeDrawerView::subscribeClick));
    addSubview(subscribeButton);
}

void SubscibeDrawerView::textFieldDidBeginEditing(ui::TextField&) {
    if (auto d = delegate_.lock()) d->textFieldDidBeginEdit();
}

void SubscibeDrawerView::openContacts() {
    endEditing(true);
    // The access callback may run after the drawer is gone; the weak pointer lets it return then
    // instead of keeping the drawer alive.
    auto weak = weakSelf<SubscibeDrawerView>();
    ab::AddressBook::requestAccess([weak](bool) {
        auto s = weak.lock();
        if (!s) return;
        auto picker = ab::PeoplePickerNavigationController::createPicker();
        picker->setPeoplePickerDelegate(s);
        // The drawer does not present the picker itself but leaves that to the delegate. The
        // access answer is not looked at on the way.
        if (auto d = s->delegate_.lock()) d->pushABPeoplePickerController(picker);
    });
}

void SubscibeDrawerView::peoplePickerDidSelectPersonProperty(ab::PeoplePickerNavigationController& picker,
                                                             const ab::Person& person, std::int32_t property,
                                                             std::int32_t identifier) {
    // Both fields are handed over to be filled from the picked person and property; the picker is
    // then closed here, as it is after a cancel.
    SubscribeInputViewController::fillFromPerson(person, property, identifier, *txtName, *txtMobile);
    picker.dismissViewControllerAnimated(true);
}

void SubscibeDrawerView::peoplePickerNavigationControllerDidCancel(ab::PeoplePickerNavigationController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void SubscibeDrawerView::subscribeClick() {
    const std::string name = SubscribeInputViewController::cleanedName(txtName->text());
    // The cleaned mobile goes back into the field, so the user sees what is sent, while the
    // cleaned name is only passed on. Neither is checked for being empty here, so the delegate has
    // to expect empty strings.
    txtMobile->setText(SubscribeInputViewController::cleanedMobile(txtMobile->text()));
    endEditing(true);
    if (auto d = delegate_.lock()) d->subscibe(name, txtMobile->text());
}
