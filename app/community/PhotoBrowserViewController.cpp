/*
 * Pages through a list of photos and deletes the current one on request. viewDidLoad copies the
 * caller's list and start index into photos_ and index_, so both must be set before the view
 * loads. The scroller gets its page count, pages and start position from this object as its
 * delegate. A deletion runs from askDeletion through the alert's callback to deleteAlbum, which
 * informs the photo delegate and then reloads or closes.
 */
#include "app/community/PhotoBrowserViewController.h"

#include <algorithm>

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(PhotoBrowserViewController)

void PhotoBrowserViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("照片");
    auto me = self<PhotoBrowserViewController>();
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("删除", zelAction(me, &PhotoBrowserViewController::askDeletion)));
    photos_ = imagesArray_.isArray() ? imagesArray_ : ns::Value::emptyArray();
    index_ = std::int32_t(currentIndex_);
    scroller_ = HorizontalScroller::createWithFrame(view()->bounds());
    scroller_->setBackgroundColor(ui::Color::blackColor());
    // Set before the first reload, which depends on the delegate's answers.
    scroller_->setDelegate(me);
    view()->addSubview(scroller_);
    reloadScroller();
}

void PhotoBrowserViewController::reloadScroller() {
    const auto count = std::int32_t(photos_.isArray() ? photos_.asArray().size() : 0);
    // With 3 photos an index of 7 becomes 2. For an empty list the inner max keeps the upper bound
    // at 0 rather than -1, since clamp needs a lower bound no greater than the upper.
    index_ = std::clamp(index_, 0, std::max(0, count - 1));
    if (scroller_) scroller_->reload();
}

std::int64_t PhotoBrowserViewController::numberOfViewsForHorizontalScroller(HorizontalScroller&) {
    return photos_.isArray() ? std::int64_t(photos_.asArray().size()) : 0;
}

ui::ViewPtr PhotoBrowserViewController::horizontalScrollerViewAtIndex(HorizontalScroller&, std::int64_t index) {
    auto page = ui::ImageView::createWithFrame(view()->bounds());
    page->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    // An entry without a picture still yields a page, only a blank one, so page positions keep
    // matching list indexes.
    if (photos_.isArray() && index >= 0 && std::size_t(index) < photos_.asArray().size())
        if (auto picture = photos_.asArray()[std::size_t(index)]["selectedImage"].objectAs<ui::Image>())
            page->setImage(picture);
    return page;
}

void PhotoBrowserViewController::horizontalScrollerClickedViewAtIndex(HorizontalScroller&, std::int64_t index) {
    // The index recorded here is the one deleteAlbum removes and the next reload starts from.
    index_ = std::int32_t(index);
}

std::optional<std::int64_t> PhotoBrowserViewController::initialViewIndexForHorizontalScroller(HorizontalScroller&) {
    return index_;
}

void PhotoBrowserViewController::askDeletion() {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("是否删除该图片？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<PhotoBrowserViewController>()),
                                            std::string("取消"), {"确定"});
}

void PhotoBrowserViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 0 is "取消" and 1 is "确定", so only a confirmed question deletes.
    if (index == 1) deleteAlbum();
}

void PhotoBrowserViewController::deleteAlbum() {
    if (!photos_.isArray() || photos_.asArray().empty()) return;
    ns::Array list = photos_.asArray();
    // The index is held within the list, so erase always gets an existing element.
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(0, index_)), list.size() - 1);
    const ns::Value removed = list[at];
    list.erase(list.begin() + long(at));
    photos_ = ns::Value(list);
    // photos_ is replaced before the delegate hears of it, so photos() already agrees with the
    // list passed. This also runs for the last photo, ahead of the pop.
    if (auto d = delegate()) d->updatePhotoViewsDelelet(photos_, removed);
    if (list.empty()) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    // The clamp picks the neighbour: after deleting index 2 of three photos it shows 1, and after
    // deleting index 0 it stays at 0, now the following photo.
    reloadScroller();
}
