/*
 * Shows a static page, a picture over four lines of text, telling the user that contact access is
 * needed and where to allow it. Everything is built once in viewDidLoad from a small table, and
 * the one action is going back.
 */
#include "app/community/AddressDeniedViewController.h"

#include "app/community/CommunityViews.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AddressDeniedViewController)

void AddressDeniedViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行记友人");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<AddressDeniedViewController>(), &AddressDeniedViewController::goBack)));
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto picture = ui::ImageView::createWithFrame(AdaptiveRectMake(86, 50, 150, 150));
    picture->setImage(ui::Image::imageNamed("address_denied.png"));
    view()->addSubview(picture);
    const auto font = [](double s) { return ZelScreenMetrics::fontSize320(s); };
    struct Line {
        const char* text;
        cg::Rect frame;
        const char* colour;
        double size;
        ui::TextAlignment alignment;
    };
    // Frames are adapted to the screen here, but sizes stay as 320-point design values until the
    // loop passes them through font; adapting them in the table too would scale the text twice.
    const Line lines[] = {
        {"Ooop", AdaptiveRectMake(135, 203, 200, 40), "#ef7910", 19, ui::TextAlignment::Left},
        {"您的好友被您狠心的挡在门外了", AdaptiveRectMake(62, 238, 200, 40), "#898e91", 14, ui::TextAlignment::Center},
        {"需要您允许访问您的通讯录", AdaptiveRectMake(62, 273, 200, 40), "#898e91", 14, ui::TextAlignment::Center},
        {"请到“设置-隐私-通讯录”中允许访问", AdaptiveRectMake(20, 323, 280, 40), "#606366", 15, ui::TextAlignment::Center},
    };
    for (const auto& line : lines) {
        auto l = community::label(font(line.size), line.colour);
        l->setFrame(line.frame);
        l->setTextAlignment(line.alignment);
        l->setText(line.text);
        view()->addSubview(l);
    }
}

void AddressDeniedViewController::goBack() {
    // Without a navigation controller the back action does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
