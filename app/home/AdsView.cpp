#include "app/home/AdsView.h"

#include <cmath>
#include <cstdio>

#include "ZelCore/Utils/CryptUtil.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/URLImageFetcher.h"
#include "ca/Animation.h"
#include "ca/Layer.h"
#include "ns/FileManager.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(AdsCellView)
ZEL_DEFINE_CLASS(AdsView)

std::string AdsCellView::cachePathForURL(const std::string& url) {
    return FileUtil::documentPath(CryptUtil::md5(url) + ".png");
}

std::shared_ptr<AdsCellView> AdsCellView::createWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame,
                                                                 const cg::Rect& labelFrame, const ns::Value& data,
                                                                 bool showText) {
    auto page = createWithFrame(frame);
    page->imageView_ = ui::ImageView::createWithFrame(imageFrame);
    loadPicFromURL(data["picUrl"].stringValue(), page->imageView_, ui::Image::imageNamed("sky_gift_b@2x.png"));
    page->addSubview(page->imageView_);
    std::weak_ptr<AdsCellView> weak = page;
    page->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto p = weak.lock()) p->imageTaped();
        }));
    if (showText) {
        const double W = ZelScreenMetrics::screenWidth();
        const double size = W > 320 ? std::floor(13 * W / 320) : 13;
        page->textLabel_ = ui::Label::createWithFrame(labelFrame);
        page->textLabel_->setFont(ui::Font::systemFontOfSize(size));
        page->textLabel_->setBackgroundColor(ui::Color::clearColor());
        page->textLabel_->setTextColor(qorinColor::hexColor("#454545"));
        page->textLabel_->setText(data["text"].stringValue());
        page->imageView_->addSubview(page->textLabel_);
    }
    return page;
}

void AdsCellView::loadPicFromURL(const std::string& url, const ui::ImageViewPtr& imageView, ui::ImagePtr placeholder) {
    const std::string path = cachePathForURL(url);
    auto files = ns::FileManager::defaultManager();
    if (files->fileExistsAtPath(path)) {
        if (auto data = files->readData(path))
            if (auto image = ui::Image::imageWithData(*data, 2)) {
                imageView->setImage(image);
                return;
            }
        // A damaged file is fetched again.
        files->removeItemAtPath(path);
    }
    imageView->setImage(placeholder);
    std::weak_ptr<ui::ImageView> weak = imageView;
    URLImageFetcher::fetch(
        url, false,
        [weak, path](const ui::ImagePtr& image) {
            if (auto view = weak.lock()) view->setImage(image);
            if (auto png = ui::ImagePNGRepresentation(image)) ns::FileManager::defaultManager()->writeData(*png, path);
        },
        [](const ns::Error&) { std::fprintf(stderr, "error!\n"); });
}

void AdsCellView::imageTaped() {
    if (auto block = imageTapBlock) block();
}

void AdsView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    changeDuration_ = 3.0;
}

void AdsView::initView(const ns::Value& items, const ui::EdgeInsets& image, const ui::EdgeInsets& caption) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    setBackgroundColor(ui::Color::clearColor());
    layoutDataArray_ = items;
    if (!items.isArray() || items.count() == 0) return;
    selectedIndex_ = 0;
    pages_.clear();
    const double W = bounds().size.width, H = bounds().size.height;
    std::weak_ptr<AdsView> weak = self<AdsView>();
    for (const ns::Value& item : items.asArray()) {
        auto page = AdsCellView::createWithFrameAndData(
            cg::Rect(0, 0, W, H),
            cg::Rect(image.left, image.top, W - image.left - image.right, H - image.top - image.bottom),
            cg::Rect(caption.left, caption.top, W - caption.left - caption.right, H - caption.top - caption.bottom),
            item, true);
        page->imageTapBlock = [weak, item] {
            if (auto strip = weak.lock(); strip && strip->adsViewImageTapBlock) strip->adsViewImageTapBlock(item);
        };
        pages_.push_back(std::move(page));
    }
    currentPage_ = pages_.front();
    addSubview(currentPage_);
}

void AdsView::startAnimation() {
    if (timer_) return;
    // The timer keeps the strip alive until it is stopped.
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(
        changeDuration_, true, [strip = self<AdsView>()](ns::Timer&) { strip->changeLayoutView(); });
}

void AdsView::stopAnimation() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void AdsView::changeLayoutView() {
    if (pages_.size() < 2) return;
    const long next = (selectedIndex_ + 1) % static_cast<long>(pages_.size());
    auto fade = ca::Transition::create();
    fade->setType(ca::TransitionType::Fade);
    fade->setSubtype(ca::TransitionSubtype::FromBottom);
    fade->setDuration(0.25);
    layer()->addAnimation(fade, "ads");
    currentPage_ = pages_[static_cast<std::size_t>(next)];
    addSubview(currentPage_);
    selectedIndex_ = next;
}
