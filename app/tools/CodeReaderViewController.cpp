/*
 * Runs a full-screen reader for one answer: the camera starts when the screen appears, and the
 * first codes read or a tap on 取消 end it. Both endings check and set done_, so the delegate hears
 * of one outcome only, and a reader that has ended does not start its camera again. Closing the
 * screen is left to the delegate. CodeImageReader reads still pictures through
 * CodeScanSession::readImage, with its own list of switched-off types.
 */
#include "app/tools/CodeReaderViewController.h"

#include <algorithm>

#include "av/CodeReader.h"
#include "ui/BarButtonItem.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"

ZEL_DEFINE_CLASS(CodeReaderViewController)
ZEL_DEFINE_CLASS(CodeImageReader)

void CodeReaderViewController::init() {
    ui::ViewController::init();
    setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    // Made here and not in viewDidLoad, because setScanCrop and scanner() go straight to it and
    // may be called before the view loads.
    readerView_ = CodeReaderView::createWithFrame(ui::Screen::mainScreen()->bounds());
}

void CodeReaderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    readerView_->setFrame(view()->bounds());
    readerView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    readerView_->setReaderDelegate(self<CodeReaderViewController>());
    view()->addSubview(readerView_);
    // Later subviews lie on top, so the order reader, overlay, bar keeps the 取消 button above an
    // overlay that fills the screen.
    if (overlay_) view()->addSubview(overlay_);
    const cg::Rect b = view()->bounds();
    auto bar = ui::Toolbar::createWithFrame({0, b.maxY() - ui::Toolbar::kHeight, b.size.width, ui::Toolbar::kHeight});
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTranslucent(true);
    // The bar is held by this controller's own view, so the button's handler must not hold the
    // controller strongly.
    std::weak_ptr<CodeReaderViewController> weak = self<CodeReaderViewController>();
    bar->setItems({ui::BarButtonItem::createWithTitle("取消", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
        if (auto me = weak.lock()) me->cancel();
    })});
    view()->addSubview(bar);
}

void CodeReaderViewController::setCameraOverlayView(ui::ViewPtr view) {
    if (overlay_) overlay_->removeFromSuperview();
    overlay_ = std::move(view);
    // Before the view is loaded the overlay is only stored, and viewDidLoad adds it. Afterwards it
    // goes directly above the reader view, which keeps it below the bar.
    if (overlay_ && isViewLoaded()) this->view()->insertSubviewAboveSubview(overlay_, readerView_.get());
}

ui::InterfaceOrientationMask CodeReaderViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMask(orientations_);
}

void CodeReaderViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The screen can appear again after another one covered it and viewWillDisappear stopped the
    // camera.
    if (!done_) readerView_->start();
}

void CodeReaderViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    readerView_->stop();
}

void CodeReaderViewController::cancel() {
    if (done_) return;
    // Set before the delegate is called, so a second tap or a late code during that call finds the
    // reader ended.
    done_ = true;
    readerView_->stop();
    if (auto d = readerDelegate()) d->readerControllerDidCancel(*this);
}

void CodeReaderViewController::readerViewDidReadSymbols(CodeReaderView&, const std::vector<ScannedCode>& symbols,
                                                        const ui::ImagePtr& image) {
    if (done_) return;
    done_ = true;
    readerView_->stop();
    // The delegate may let go of the last owner of this controller; keep holds it until the call
    // has returned.
    const auto keep = self<CodeReaderViewController>();
    if (auto d = readerDelegate()) d->readerControllerDidFinishPickingMediaWithInfo(*this, {symbols, image});
}

void CodeImageReader::setCodeTypeEnabled(const std::string& type, bool enabled) {
    // Erasing first keeps a type in the list at most once, so a single enable undoes repeated
    // disables.
    disabled_.erase(std::remove(disabled_.begin(), disabled_.end(), type), disabled_.end());
    if (!enabled) disabled_.push_back(type);
}

std::vector<ScannedCode> CodeImageReader::scanImage(const ui::ImagePtr& image) const {
    std::vector<std::string> types = av::readableCodeTypes();
    types.erase(std::remove_if(types.begin(), types.end(),
                               [&](const std::string& t) {
                                   return std::find(disabled_.begin(), disabled_.end(), t) != disabled_.end();
                               }),
                types.end());
    return CodeScanSession::readImage(image, types, true);
}
