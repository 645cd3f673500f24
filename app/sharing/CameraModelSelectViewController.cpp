/*
 * Offers two ways to share on a two-page scroller and opens the screen that fits the choice. The
 * photo button presents a camera picker, whose picture comes back through cameraPhoto() and goes
 * to the text editor. The screenshot button leads to the same editor when the share type is 1, and
 * to the brush editor otherwise. The share dictionary supplies the screenshot, text and platform,
 * so it must be set before a button is tapped. The share delegate is passed on to whichever editor
 * opens.
 */
#include "app/sharing/CameraModelSelectViewController.h"

#include "app/sharing/BrushViewController.h"
#include "app/sharing/ShareDetailViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(CameraModelSelectViewController)

void CameraModelSelectViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("分享模式");
    view()->setBackgroundColor(ui::Color::grayColor());
    const cg::Rect bounds = view()->bounds();
    const double w = bounds.size.width;
    pager_ = ui::ScrollView::createWithFrame({0, -10, ui::Screen::mainScreen()->bounds().size.width, bounds.size.height});
    // Two pages side by side, each as wide as the view; paging makes the scroller stop at one or
    // the other.
    pager_->setContentSize({2 * w, bounds.size.height});
    pager_->setPagingEnabled(true);
    pager_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(pager_);
    // Screens higher than 480 points get larger pictures and buttons placed further down.
    const bool tall = ui::Screen::mainScreen()->bounds().size.height > 480;
    const char* captions[2] = {"拍照分享－我的分享我做主", "截图分享－原汁原味的分享"};
    const char* titles[2] = {"拍照分享", "截图分享"};
    auto me = self<CameraModelSelectViewController>();
    for (int p = 0; p < 2; ++p) {
        const double dx = p * w;
        // Moves a rectangle laid out for the first page to page p. The offset is added after
        // AdaptiveRectMake, so it is a whole view width and is not scaled again.
        auto shift = [dx](cg::Rect r) {
            r.origin.x += dx;
            return r;
        };
        auto picture = ui::ImageView::createWithImage(
            ui::Image::imageNamed(p == 0 ? "sharemodeltype1.jpg" : "sharemodeltype2.jpg"));
        picture->setFrame(shift(tall ? AdaptiveRectMake(60, 80, 200, 329) : AdaptiveRectMake(70, 70, 176, 280)));
        pager_->addSubview(picture);
        auto marker = ui::ImageView::createWithImage(
            ui::Image::imageNamed(p == 0 ? "ponintmodel1.png" : "ponintmodel2.png"));
        marker->setFrame(shift(tall ? AdaptiveRectMake(150, 423, 22, 9) : AdaptiveRectMake(148, 360, 22, 9)));
        pager_->addSubview(marker);
        auto caption = ui::Label::createWithFrame(shift(AdaptiveRectMake(50, 20, 260, 60)));
        caption->setBackgroundColor(ui::Color::clearColor());
        caption->setTextColor(ui::Color::whiteColor());
        caption->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(19)));
        caption->setText(captions[p]);
        pager_->addSubview(caption);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(shift(tall ? AdaptiveRectMake(65, 445, 190, 40) : AdaptiveRectMake(65, 375, 190, 40)));
        auto background = ui::Image::imageNamed("status_submit_button.png");
        // The 8-point edges keep their shape while the middle stretches to the button's width.
        if (background) background = background->resizableImageWithCapInsets(ui::EdgeInsets{8, 8, 8, 8});
        for (auto state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
            button->setBackgroundImage(background, state);
            button->setTitle(std::string(titles[p]), state);
        }
        // chooseMode() reads this tag to tell the buttons apart.
        button->setTag(p);
        zelAddAction(*button, zelAction(me, &CameraModelSelectViewController::chooseMode), ui::ControlEventTouchUpInside);
        pager_->addSubview(button);
    }
}

void CameraModelSelectViewController::chooseMode(ui::Control& sender) {
    if (sender.tag() == 0) {
        auto camera = CustomImagePickerController::create();
        camera->setShareDictionary(shareDictionary_);
        if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) {
            camera->setSourceType(ui::ImagePickerControllerSourceType::Camera);
            camera->setShowsCameraControls(false);
            camera->setNavigationBarHidden(true);
            if (ui::Screen::mainScreen()->bounds().size.height > 480)
                camera->setCameraViewTransform(cg::AffineTransform::makeTranslation(0, 64));
        } else {
            // Without a camera, as in a simulator, the picture comes from the photo library
            // instead.
            camera->setIsSingle(true);
            camera->setSourceType(ui::ImagePickerControllerSourceType::PhotoLibrary);
        }
        camera->setCustomDelegate(self<CameraModelSelectViewController>());
        presentViewController(camera, true);
        return;
    }
    const ui::ImagePtr screenshot = shareDictionary_["screenimage"].objectAs<ui::Image>();
    // Type 1 skips the brush editor and goes straight to the text.
    if (shareDictionary_["sharetype"].intValue() == 1) {
        openTextEditor(screenshot);
        return;
    }
    // The text changes its key on the way: it is "sharecontent" here and "weibo" in the brush
    // editor, which reads it under that name when sharing.
    auto brush = BrushViewController::createWithImage(
        screenshot, ns::Value::dictionary({{"weibo", shareDictionary_["sharecontent"]},
                                           {"sharetype", shareDictionary_["sharetype"]}}));
    // Both forms of the platform are passed, as the brush editor tries the name first and falls
    // back to the index.
    brush->setPlatIndex(shareDictionary_["plat"].longLongValue());
    brush->setPlatformStr(shareDictionary_["platformStr"].stringValue());
    brush->setDelegate(shareDelegate_);
    if (auto* nav = navigationController()) nav->pushViewController(brush, true);
}

void CameraModelSelectViewController::cameraPhoto(const ui::ImagePtr& image) { openTextEditor(image); }

// Shared by the photo path and by screenshots of type 1. Without a navigation controller the
// editor is never shown and is released on return.
void CameraModelSelectViewController::openTextEditor(const ui::ImagePtr& picture) {
    auto editor = ShareDetailViewController::create();
    editor->setTitle("分享航班");
    editor->setShareDictionary(shareDictionary_);
    editor->setShareImage(picture);
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
    // Set after the push, so whatever the editor runs during the push comes before this delegate
    // is in place.
    editor->setDelegate(shareDelegate_);
}
