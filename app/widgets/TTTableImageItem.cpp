/*
 * Loads pictures by URL into an image view, trying the shared cache before a background fetch. The
 * single-picture loaders record the wanted URL in URL_ before any lookup, and their callbacks
 * compare against it through wants(), so a result for another URL is dropped. The list loader
 * works apart from that: it numbers each run with listGeneration_, and insertImage collects the
 * reports until all have arrived. Background callbacks hold the view strongly, so it lives at
 * least as long as they do.
 */
#include "app/widgets/TTTableImageItem.h"

#include <cstdio>

#include "app/uifoundation/UIImage+grayscale.h"
#include "app/widgets/URLImageCache.h"
#include "app/widgets/URLImageFetcher.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(TTTableImageItem, [](auto& c) {
    // The only archived field.
    c.property("imageURL", &TTTableImageItem::imageURL, &TTTableImageItem::setImageURL);
})

namespace tt_table_image_item_detail {

bool hasURL(const TTTableImageItem::URLText& url) { return url && !url->empty(); }

void log(const char* line) { ns::logDebug("%s\n", line); }

void failed(const std::string& url, const ns::Error& error) { URLImageFetcher::logFailure(url, error); }

// The cached picture of url decoded here and now, or null.
ui::ImagePtr cachedImage(const std::string& url) { return URLImageCache::sharedImageCache()->imageForURL(url); }

// The grey copy of past entries.
ui::ImagePtr grey(const ui::ImagePtr& image) { return image ? grayscale::convertToGrayscale(*image) : nullptr; }

}  // namespace tt_table_image_item_detail

TTTableImageItemPtr TTTableImageItem::itemWithText(const std::string&, const URLText& imageURL) {
    auto item = create();
    item->setImageURL(imageURL);
    return item;
}

TTTableImageItemPtr TTTableImageItem::itemWithText(const std::string& text, const URLText& imageURL, const URLText&) {
    return itemWithText(text, imageURL);
}

TTTableImageItemPtr TTTableImageItem::itemWithText(const std::string& text, const URLText& imageURL,
                                                   ui::ImagePtr defaultImage, const URLText&) {
    auto item = itemWithText(text, imageURL);
    item->setDefaultImage(std::move(defaultImage));
    return item;
}

TTTableImageItemPtr TTTableImageItem::itemWithFrame(const cg::Rect& frame, const URLText& imageURL,
                                                    ui::ImagePtr defaultImage, const URLText&) {
    using namespace tt_table_image_item_detail;
    auto item = createWithFrame(frame);
    item->setImageURL(imageURL);
    item->setDefaultImage(defaultImage);
    if (!hasURL(imageURL)) {
        item->setImage(defaultImage);
        return item;
    }
    const std::string url = *imageURL;
    if (auto image = cachedImage(url)) {
        item->setImage(image);
        return item;
    }
    // The placeholder goes in before the fetch starts, so that the fetched picture replaces it and
    // not the other way round.
    item->setImage(defaultImage);
    URLImageFetcher::fetch(
        url, true,
        [item, url](const ui::ImagePtr& image) {
            // The check uses imageURL_ because this factory does not set URL_. Setting another
            // imageURL before the picture arrives makes the result be ignored.
            if (item->imageURL() != url) return;
            item->setImage(image);
            log("storeImage!");
        },
        [url](const ns::Error& e) { failed(url, e); });
    return item;
}

TTTableImageItem::~TTTableImageItem() { stopAnimating(); }

void TTTableImageItem::loadURL(const URLText& url, ui::ImagePtr defaultImage) {
    loadURL(url, std::move(defaultImage), false);
}

void TTTableImageItem::loadURL(const URLText& url, ui::ImagePtr defaultImage, bool isHistory) {
    using namespace tt_table_image_item_detail;
    // History rows show their pictures in grey (the placeholder of a pending
    // fetch keeps its colours).
    auto shown = [isHistory](const ui::ImagePtr& image) { return isHistory ? grey(image) : image; };
    if (!hasURL(url)) {
        // Clearing URL_ also cancels the effect of pending loads: each was started with a
        // non-empty URL, so wants() no longer matches it.
        URL_.clear();
        setImage(shown(defaultImage));
        return;
    }
    URL_ = *url;
    if (auto image = cachedImage(*url)) {
        setImage(shown(image));
        return;
    }
    log("缓存图片");
    setImage(std::move(defaultImage));
    auto self = this->self<TTTableImageItem>();
    URLImageFetcher::fetch(
        *url, true,
        [self, u = *url, shown](const ui::ImagePtr& image) {
            // The match is by text, not by request: after loading A, then B, then A again, the
            // result of either A request is accepted and that of B is dropped.
            if (self->wants(u)) self->setImage(shown(image));
        },
        [u = *url](const ns::Error& e) { failed(u, e); });
}

void TTTableImageItem::loadURLCenterDefaultImage(const URLText& url, ui::ImagePtr defaultImage) {
    using namespace tt_table_image_item_detail;
    if (!hasURL(url)) {
        URL_.clear();
        setImage(std::move(defaultImage));
        return;
    }
    URL_ = *url;
    // A hit leaves an earlier centred placeholder where it is.
    if (auto image = cachedImage(*url)) {
        setImage(image);
        return;
    }
    // centerPlaceholder_ tracks one view only, so the previous placeholder must leave the view
    // before a new one takes its place, or it would stay on screen with nothing to remove it.
    removeCenterPlaceholder();
    centerPlaceholder_ = ui::ImageView::createWithImage(std::move(defaultImage));
    addSubview(centerPlaceholder_);
    // The placeholder has no position yet; layoutSubviews is where its centre is set.
    setNeedsLayout();
    auto self = this->self<TTTableImageItem>();
    URLImageFetcher::fetch(
        *url, true,
        [self, u = *url](const ui::ImagePtr& image) {
            // A later load owns the placeholder now.
            if (!self->wants(u)) return;
            self->setImage(image);
            // Only a picture that arrives removes the placeholder. The failure handler just logs,
            // so after a failed fetch the placeholder stays.
            self->removeCenterPlaceholder();
        },
        [u = *url](const ns::Error& e) { failed(u, e); });
}

void TTTableImageItem::loadURL(const URLText& url, bool withAnimation) {
    using namespace tt_table_image_item_detail;
    // Returns before URL_ is touched, so a load already under way can still deliver its picture.
    if (!hasURL(url)) return;
    URL_ = *url;
    auto self = this->self<TTTableImageItem>();
    if (URLImageCache::sharedImageCache()->hasDataForURL(*url)) {
        // An earlier fetch may have left the indicator running, and its callbacks will not stop it
        // once URL_ has changed.
        stopIndicator();
        URLImageFetcher::readCache(
            *url,
            [self, u = *url](const ui::ImagePtr& image) {
                if (self->wants(u)) self->setImage(image);
            },
            [u = *url](const ns::Error& e) { failed(u, e); });
        return;
    }
    // Has an effect only if an indicator was set or created before; none is created here.
    startIndicator();
    URLImageFetcher::fetch(
        *url, true,
        [self, u = *url, withAnimation](const ui::ImagePtr& image) {
            // The indicator belongs to the later load now.
            if (!self->wants(u)) return;
            if (withAnimation) {
                self->fadeIn(image);
            } else {
                self->setImage(image);
                self->stopIndicator();
            }
        },
        [self, u = *url](const ns::Error& e) {
            failed(u, e);
            // A failure stops the indicator only while its URL is still wanted; otherwise it could
            // stop the one a later load is using.
            if (self->wants(u)) self->stopIndicator();
        });
}

void TTTableImageItem::fadeIn(const ui::ImagePtr& image) {
    // Set outside the animation block so the view becomes transparent at once; the change back to
    // 1 inside the block is what animates.
    setAlpha(0);
    ui::View::beginAnimations();
    ui::View::setAnimationDuration(kFadeInDuration);
    ui::View::setAnimationDelegate(shared_from_this());
    setAlpha(1);
    setImage(image);
    stopIndicator();
    ui::View::commitAnimations();
}

void TTTableImageItem::loadURLFromCache(const URLText& url) {
    using namespace tt_table_image_item_detail;
    // Whatever was under way for an earlier URL must not show over this.
    URL_ = hasURL(url) ? *url : std::string();
    // A miss or a missing URL sets a null picture, so the old one does not stay, and no fetch is
    // started.
    setImage(hasURL(url) ? cachedImage(*url) : nullptr);
}

// Returns the picture without showing it, which is left to the caller. The call still changes
// URL_, so pending loads for other URLs are dropped, and a hit takes away the centred placeholder.
ui::ImagePtr TTTableImageItem::imageFromCacheWithUrl(const URLText& url) {
    using namespace tt_table_image_item_detail;
    if (!hasURL(url)) return nullptr;
    URL_ = *url;
    auto image = cachedImage(*url);
    if (image) removeCenterPlaceholder();
    return image;
}

// The old indicator is removed only if it still sits in this view. The new one is stored but not
// added as a subview, so placing it is up to the caller.
void TTTableImageItem::setLoadingActivityView(ui::ActivityIndicatorViewPtr view) {
    if (loadingActivityView_ == view) return;
    if (loadingActivityView_ && loadingActivityView_->superview() == this) loadingActivityView_->removeFromSuperview();
    loadingActivityView_ = std::move(view);
}

// The indicator is created on the first request to show it; hiding one that was never created does
// nothing. This controls visibility only, while the spinning is started and stopped by the
// loaders.
void TTTableImageItem::setLoadingActivityViewHiden(bool hidden) {
    if (!hidden && !loadingActivityView_) {
        loadingActivityView_ =
            ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::WhiteLarge);
        // The item's own centre, in its superview's coordinates.
        loadingActivityView_->setCenter(center());
        addSubview(loadingActivityView_);
    }
    if (loadingActivityView_) loadingActivityView_->setHidden(hidden);
}

void TTTableImageItem::startIndicator() {
    if (loadingActivityView_) loadingActivityView_->startAnimating();
}

void TTTableImageItem::stopIndicator() {
    if (loadingActivityView_) loadingActivityView_->stopAnimating();
}

void TTTableImageItem::removeCenterPlaceholder() {
    if (!centerPlaceholder_) return;
    centerPlaceholder_->removeFromSuperview();
    centerPlaceholder_ = nullptr;
}

void TTTableImageItem::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    // The item's centre in its superview's coordinates, as the placeholder
    // has always been placed.
    if (centerPlaceholder_) centerPlaceholder_->setCenter(center());
}

void TTTableImageItem::loadImagesWithUrl(const std::vector<std::string>& urls, ImagesCompletion completion) {
    using namespace tt_table_image_item_detail;
    // Raised before the empty check, so an empty list also makes the reports of an earlier run
    // count for nothing.
    const std::uint64_t generation = ++listGeneration_;
    imagesURLArray_ = urls;
    loadCount_ = 0;
    imagesArray_ = ns::Value::emptyArray();
    if (urls.empty()) return;
    startIndicator();
    const std::size_t n = urls.size();
    // The slots are filled with the URL texts in reverse before any load starts, because a report
    // writes its picture into its slot. For urls a, b, c the array starts as c, b, a.
    for (std::size_t k = 0; k < n; ++k) imagesArray_.append(ns::Value(urls[n - 1 - k]));

    auto self = this->self<TTTableImageItem>();
    // One shared holder lets every report closure use the same completion instead of carrying its
    // own copy.
    auto done = std::make_shared<ImagesCompletion>(std::move(completion));
    auto cache = URLImageCache::sharedImageCache();
    // The test comes before the decrement, so the unsigned counter runs from n - 1 down to 0
    // without wrapping. With three URLs, i = 2 fills slot 0 and i = 0 fills slot 2.
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t index = n - 1 - i;
        auto report = [self, generation, index, done](const ui::ImagePtr& image) {
            // Without this check a late report of an older list would raise loadCount_ for the new
            // one and end it too early.
            if (self->listGeneration_ != generation) return;
            self->insertImage(image, index, *done);
        };
        auto failedOne = [report, url = urls[i]](const ns::Error& e) {
            failed(url, e);
            // A failure has to report as well, or the count would never reach the number of URLs
            // and completion would not run.
            report(nullptr);
        };
        if (cache->hasDataForURL(urls[i]))
            URLImageFetcher::readCache(urls[i], report, failedOne);
        else
            URLImageFetcher::fetch(urls[i], true, report, failedOne);
    }
}

void TTTableImageItem::insertImage(ui::ImagePtr image, std::size_t index, const ImagesCompletion& completion) {
    // A failed load leaves the URL text in its slot, which marks it as having no picture.
    if (image && index < imagesArray_.count()) imagesArray_.mutableArray()[index] = ns::Value(image);
    ++loadCount_;
    // Reports may arrive in any order; the one that brings the count up to the number of URLs
    // finishes the list.
    if (loadCount_ != static_cast<std::int64_t>(imagesURLArray_.size())) return;
    stopIndicator();
    // Slots that still hold text are skipped but the order is kept: for a, b, c with b failed,
    // completion gets the pictures of c and a. If all fail it gets an empty list.
    std::vector<ui::ImagePtr> images;
    for (const auto& entry : imagesArray_.asArray())
        if (auto picture = entry.objectAs<ui::Image>()) images.push_back(std::move(picture));
    if (completion) completion(images);
}
