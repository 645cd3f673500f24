/*
 * Lays a drawing canvas over a screenshot and turns the two into one picture for sharing. The
 * picture and the canvas sit in a common work view, while the tool bar and the two buttons are its
 * siblings. The segment control switches the canvas between pen and eraser, and the slider sets
 * the stroke width. Sharing renders the work view, gives the picture and text to the delegate, and
 * then asks it to share. The platform and the delegate have to be set before that.
 */
#include "app/sharing/BrushViewController.h"

#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(BrushViewController)

std::shared_ptr<BrushViewController> BrushViewController::createWithImage(ui::ImagePtr image, ns::Value shareData) {
    auto b = create();
    b->pickedImage_ = image;
    b->shareImage_ = std::move(image);
    b->shareDictionary_ = std::move(shareData);
    return b;
}

void BrushViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    ui::Application::sharedApplication()->setStatusBarHidden(true);
    view()->setBackgroundColor(ui::Color::blackColor());

    // Without a screenshot the view's own size is used. Work view, picture and canvas all take
    // this size, so strokes line up with the picture in the rendered result.
    const cg::Size size = shareImage_ ? shareImage_->size() : view()->bounds().size;
    workView_ = ui::View::createWithFrame({0, 0, size.width, size.height});
    view()->addSubview(workView_);
    auto picture = ui::ImageView::createWithImage(shareImage_);
    picture->setFrame({0, 0, size.width, size.height});
    picture->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    workView_->addSubview(picture);
    canvas_ = Canvas::createWithFrame({0, 0, size.width, size.height});
    canvas_->setBackgroundColor(ui::Color::clearColor());
    workView_->addSubview(canvas_);

    const double screenWidth = ui::Screen::mainScreen()->bounds().size.width;
    toolView_ = ui::View::createWithFrame({0, view()->bounds().size.height - 54, screenWidth, 54});
    toolView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(toolView_);
    auto me = self<BrushViewController>();
    // Centred in the 54-point bar: 27 - 20 puts the top at 7 and leaves 7 below the 40-point
    // control.
    segment_ = KVSegmentControl::createWithFrame({10, 54 / 2.0 - 20, 100, 40}, me, 0);
    segment_->setCurrentIndex(0);
    toolView_->addSubview(segment_);
    slider_ = ui::Slider::createWithFrame({150, 54 / 2.0 - 10, 150, 20});
    slider_->setBackgroundColor(ui::Color::clearColor());
    slider_->setMinimumValue(0);
    slider_->setMaximumValue(40);
    // Read from the canvas, so the canvas must exist by now; it starts at 10, a quarter of the way
    // along the slider.
    slider_->setValue(canvas_->currentSize());
    zelAddAction(*slider_, zelAction(me, &BrushViewController::sliderChanged),
                 ui::ControlEventValueChanged | ui::ControlEventTouchUpInside);
    toolView_->addSubview(slider_);

    const auto dim = qorinColor::colorWithAlphaString("000000", 0.5f).value_or(ui::Color::blackColor());
    auto backButton = qorinButton::imageButton("nav_goback.png", zelAction(me, &BrushViewController::back),
                                               ui::ControlEventTouchUpInside, {10, 10, 60, 40});
    ui::setAccessibilityLabel(*backButton, std::string("返回"));
    auto shareButton = qorinButton::imageButton("nav_share.png", zelAction(me, &BrushViewController::share),
                                                ui::ControlEventTouchUpInside, {screenWidth - 70, 10, 60, 40});
    for (const auto& b : {backButton, shareButton}) {
        b->setBackgroundColor(dim);
        b->layer()->setCornerRadius(3);
        view()->addSubview(b);
    }
    canvas_->brush();
}

void BrushViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    if (toolView_) toolView_->setHidden(false);
    // Repeated from viewDidLoad, which runs once, because viewWillDisappear brings both bars back
    // each time this screen is left.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    ui::Application::sharedApplication()->setStatusBarHidden(true);
}

void BrushViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    ui::Application::sharedApplication()->setStatusBarHidden(false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void BrushViewController::segmentControlCustomizeCell(KVSegmentControl&, KVSegmentCell& cell, std::int64_t index) {
    auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed(index == 0 ? "pen_icon.png" : "rubber_icon.png"));
    // Only the x position is adapted to the screen width; the top and the 32-point size stay
    // fixed.
    const cg::Rect x = AdaptiveRectMake(8, 3, 32, 32);
    icon->setFrame({x.origin.x, 3, 32, 32});
    cell.addSubview(icon);
}

void BrushViewController::segmentControlClickedAtIndex(std::int64_t index) {
    if (!canvas_) return;
    if (index == 0)
        canvas_->brush();
    else
        canvas_->eraser();
}

// Canvas copies the width into a stroke when the touch begins, so a change applies to later
// strokes and leaves finished ones as they are.
void BrushViewController::sliderChanged() {
    if (canvas_ && slider_) canvas_->setCurrentSize(slider_->value());
}

void BrushViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void BrushViewController::share() {
    // Only the work view is rendered, which keeps the buttons and the tool bar out of the picture.
    // This happens before the delegate check, so screenImage() is updated even without a delegate.
    if (workView_) screenImage_ = UIImageUtil::viewSnap(*workView_);
    auto d = delegate_.lock();
    if (!d) return;
    // Picture and text go first, since the share calls below take neither of them as an argument.
    d->updateShareImage(screenImage_);
    d->setShareContent(shareDictionary_["weibo"].stringValue());
    // The platform name has precedence; the numeric index is used only when the delegate does not
    // take the name.
    if (d->shareWithPlatform(platformStr_)) return;
    share_delegate::shareByIndex(*d, platIndex_);
}
