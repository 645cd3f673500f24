/*
 * Lays out one fixed page when its view loads and takes no input but the back button. The two
 * heading labels are children of the background picture, while the code and the texts under it are
 * children of the view, so their frames count from different origins.
 */
#include "app/tools/ScanDownloadController.h"

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ScanDownloadController)

void ScanDownloadController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<ScanDownloadController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ScanDownloadController::onBack)));

    auto font = [](double size) { return ZelScreenMetrics::fontSize320(size); };
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("scandownload_background.png"));
    background->setFrame(AdaptiveRectMake(16, 15, 289, 255));
    view()->addSubview(background);
    // Frames given here count from the background's corner: before any scaling, (25, 40) in a
    // picture placed at (16, 15) comes out at (41, 55) in the view.
    auto label = [&](const cg::Rect& frame, const std::string& text, const char* colour) {
        auto l = qorinLabel::labelWithRect(frame, font(18), qorinColor::hexColor(colour));
        l->setText(text);
        background->addSubview(l);
    };
    label(AdaptiveRectMake(25, 40, 145, 18), "扫描二维码,下载", "#333333");
    label(AdaptiveRectMake(157, 40, 130, 18), kAppName, "#599d23");

    // Added after the background so that it is drawn over it; y runs from 100 to 225, inside the
    // background's 15 to 270.
    codeImage_ = ui::ImageView::createWithImage(ui::Image::imageNamed("zelvanepro_download.png"));
    codeImage_->setFrame(AdaptiveRectMake(92.5, 100, 125, 125));
    view()->addSubview(codeImage_);

    auto other = qorinLabel::labelWithRect(AdaptiveRectMake(30, 280, 260, 20), font(15), ui::Color::blackColor());
    // labelWithRect takes only a size, so the bold face is put in afterwards at that same size.
    other->setFont(ui::Font::boldSystemFontOfSize(font(15)));
    other->setText("其他下载方式:");
    view()->addSubview(other);
    auto store = qorinLabel::labelWithRect(AdaptiveRectMake(30, 300, 260, 40), font(14), ui::Color::blackColor());
    store->setNumberOfLines(2);
    store->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    store->setText(std::string("1.在AppStore或各主流应用商店中搜索'") + kAppName + "'下载。");
    view()->addSubview(store);
}

void ScanDownloadController::onBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
