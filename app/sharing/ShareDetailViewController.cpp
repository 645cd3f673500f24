/*
 * Lets the user edit the text of a share and then hands the result back through a weak delegate.
 * viewDidLoad builds the screen from shareDictionary_, so the dictionary and picture have to be
 * set before the view loads. The share button and the Return key both end in send, which first
 * updates the delegate's picture and text and only then asks it to share.
 */
#include "app/sharing/ShareDetailViewController.h"

#include <cmath>

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ShareDetailViewController)

void ShareDetailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The keyboard comes up once the editor is in the window.
    if (textView_) textView_->becomeFirstResponder();
}

void ShareDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto me = self<ShareDetailViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ShareDetailViewController::back)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &ShareDetailViewController::send)));
    view()->setBackgroundColor(ui::Color::whiteColor());

    auto panel = ui::ImageView::createWithImage(ui::Image::imageNamed("share_bg.png"));
    panel->setFrame(AdaptiveRectMake(8, 8, 306, 200));
    panel->setUserInteractionEnabled(true);
    view()->addSubview(panel);

    textView_ = ui::TextView::createWithFrame(AdaptiveRectMake(2, 0, 226, 180));
    textView_->setText(shareDictionary_["sharecontent"].stringValue());
    textView_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(18)));
    textView_->setBackgroundColor(ui::Color::clearColor());
    textView_->setTextColor(ui::Color::blackColor());
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    textView_->setDelegate(me);
    panel->addSubview(textView_);

    auto frame = ui::ImageView::createWithImage(ui::Image::imageNamed("share_imge.png"));
    frame->setFrame(AdaptiveRectMake(238, 68, 74, 74));
    panel->addSubview(frame);
    // The picture set through setShareImage wins; the dictionary's "screenimage" is used only when
    // none was set.
    ui::ImagePtr picture = shareImage_ ? shareImage_ : shareDictionary_["screenimage"].objectAs<ui::Image>();
    thumbnail_ = ui::ImageView::createWithImage(picture);
    thumbnail_->setFrame(AdaptiveRectMake(2, 2, 70, 70));
    frame->addSubview(thumbnail_);

    platIndex_ = shareDictionary_["plat"].longLongValue();
    // A missing key keeps the name given through setPlatformStr, while a present one replaces it.
    if (shareDictionary_["platformStr"].exists()) platformStr_ = shareDictionary_["platformStr"].stringValue();
}

void ShareDetailViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Picture and text go over first because the delegate shares from its own fields. The platform
// name is tried before the index, which serves only when the delegate answers false. Once the
// delegate is gone nothing is sent.
void ShareDetailViewController::send() {
    auto d = delegate();
    if (!d) return;
    d->updateShareImage(shareImage_);
    d->setShareContent(textView_ ? textView_->text() : std::string());
    if (d->shareWithPlatform(platformStr_)) return;
    share_delegate::shareByIndex(*d, platIndex_);
}

// Returning false keeps the newline out of the text. Only a replacement that is exactly one
// newline sends; pasted text such as "a\nb" is inserted as it stands.
std::optional<bool> ShareDetailViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range,
                                                                              const std::string& replacement) {
    if (replacement != "\n") return true;
    textView.resignFirstResponder();
    send();
    return false;
}
