/*
 * Shows a list of adverts as a strip that changes page on a timer. initView() turns the items into
 * prepared pages and adds the first; startAnimation() then schedules changeLayoutView(), which
 * moves selectedIndex_ on and puts the next page on top. The timer and the tap handlers work on
 * the same pages, and stopAnimation() has to run before the strip can be released.
 */
#include "app/home/AdsView.h"

#include "ca/Animation.h"
#include "ca/Layer.h"

ZEL_DEFINE_CLASS(AdsView)

void AdsView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    changeDuration_ = 3.0;
}

void AdsView::initView(const ns::Value& given, const ui::EdgeInsets& image, const ui::EdgeInsets& caption) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    setBackgroundColor(ui::Color::clearColor());
    // A reply may list any number of adverts: the strip shows the first few.
    ns::Value items = given;
    // A reply of 25 items is cut to its first 20; a shorter list, or a value that is not an array,
    // is kept as given.
    if (given.isArray() && given.count() > kMaxPages) {
        items = ns::Value::emptyArray();
        for (std::size_t i = 0; i < kMaxPages; ++i) items.append(given[i]);
    }
    layoutDataArray_ = items;
    if (!items.isArray() || items.count() == 0) return;
    selectedIndex_ = 0;
    pages_.clear();
    // Both inset sets are taken from the strip's size: at W = 320, insets of 10 left and right
    // leave a width of 300.
    const double W = bounds().size.width, H = bounds().size.height;
    std::weak_ptr<AdsView> weak = self<AdsView>();
    for (const ns::Value& item : items.asArray()) {
        auto page = AdsCellView::createWithFrameAndData(
            cg::Rect(0, 0, W, H),
            cg::Rect(image.left, image.top, W - image.left - image.right, H - image.top - image.bottom),
            cg::Rect(caption.left, caption.top, W - caption.left - caption.right, H - caption.top - caption.bottom),
            item, true);
        // The strip owns the pages, hence the weak pointer. The owner's block is looked up at the
        // tap, so it can be set or changed after the pages are built.
        page->imageTapBlock = [weak, item] {
            if (auto strip = weak.lock(); strip && strip->adsViewImageTapBlock) strip->adsViewImageTapBlock(item);
        };
        pages_.push_back(std::move(page));
    }
    currentPage_ = pages_.front();
    addSubview(currentPage_);
}

void AdsView::startAnimation() {
    // A second timer would overwrite the first in timer_, leaving that one running with no way to
    // stop it. The duration is read here, so a new value takes effect at the next start.
    if (timer_) return;
    // The timer keeps the strip alive until it is stopped.
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(
        changeDuration_, true, [strip = self<AdsView>()](ns::Timer&) { strip->changeLayoutView(); });
}

void AdsView::stopAnimation() {
    if (timer_) timer_->invalidate();
    // Clearing the pointer makes isRotating() false and lets startAnimation() schedule again.
    timer_.reset();
}

void AdsView::changeLayoutView() {
    if (pages_.size() < 2) return;
    // Wraps at the end: with three pages, index 2 gives (2 + 1) % 3 = 0.
    const long next = (selectedIndex_ + 1) % static_cast<long>(pages_.size());
    auto fade = ca::Transition::create();
    fade->setType(ca::TransitionType::Fade);
    fade->setSubtype(ca::TransitionSubtype::FromBottom);
    fade->setDuration(0.25);
    layer()->addAnimation(fade, "ads");
    currentPage_ = pages_[static_cast<std::size_t>(next)];
    // The page shown before is not removed, so after a full round this page is already a subview;
    // the rotation relies on addSubview bringing it to the front.
    addSubview(currentPage_);
    selectedIndex_ = next;
}
