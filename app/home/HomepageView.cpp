/*
 * Shows the home configuration as a collection view and turns taps into page openings. The count,
 * cell and size methods read model_ afresh on each call and share the tests hasTrip and
 * firstIsArrivalCard, so a change to what section 0 holds has to be made in all of them. A cell
 * carries the id and input data of its next page; a tap on the cell, or on a button inside it,
 * brings these to openPage.
 */
#include "app/home/HomepageView.h"

#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/home/TripInfoCollectionViewCell.h"
#include "app/shell/NewFunctionManeger.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"

ZEL_DEFINE_CLASS(HomepageView)

namespace homepage_view_detail {
// Every template the home shows, besides the trip card.
constexpr long kTemplates[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 22};
}  // namespace homepage_view_detail

std::string HomepageView::cellIdentifier(long templateId) { return "TemplateID" + std::to_string(templateId) + "Cell"; }

// The width is an equal share of the screen less a margin of 5 points, which grows with screens
// wider than 320. On a 320 point screen a pair gets 320 / 2 - 5 = 155 each, and with the item
// spacing of 10 the row is exactly 320. On 375 points it is 187.5 - 5.86 = 181.64 each, with a
// spacing of 11.72. A single service takes the full width, and testing n <= 1 first also keeps
// zero out of the division.
double HomepageView::itemWidth(long n) {
    const double W = ZelScreenMetrics::screenWidth();
    if (n <= 1) return W;
    return W / static_cast<double>(n) - (W <= 320 ? 5 : 5 * W / 320);
}

void HomepageView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    // These two zeros are only the layout's own defaults; the delegate methods further down answer
    // with the spacings for each section.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    homepageCollectionView_ = ui::CollectionView::createWithFrame<ZelCollectionView>(
        cg::Rect(0, -5, ZelScreenMetrics::screenWidth(), frame.size.height + 5), layout);
    homepageCollectionView_->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    homepageCollectionView_->setAlwaysBounceVertical(true);
    for (long id : homepage_view_detail::kTemplates) {
        const std::string name = cellIdentifier(id);
        // The reuse identifier doubles as the class name, so id 5 registers the class
        // TemplateID5Cell under that same string. An id whose class is not found is skipped. A new
        // template needs both a class named this way and an entry in kTemplates, because the cells
        // are dequeued by this identifier.
        if (const ns::Class* cls = ns::Class::named(name)) homepageCollectionView_->registerClass(cls, name);
    }
    homepageCollectionView_->registerClass(&TripInfoCollectionViewCell::classObject(), "TripInfoCollectionViewCell");
    homepageCollectionView_->setDataSource(self<HomepageView>());
    homepageCollectionView_->setDelegate(self<HomepageView>());
    addSubview(homepageCollectionView_);
}

void HomepageView::layoutSubviews() {
    ui::View::layoutSubviews();
    // With a height of 600 the grid runs from -5 to 600, so its lower edge stays level with the
    // view's while the top is shifted.
    homepageCollectionView_->setFrame(cg::Rect(0, -5, ZelScreenMetrics::screenWidth(), bounds().size.height + 5));
}

bool HomepageView::hasTrip() const { return model_ && model_->isHaveFutureTrip(); }

// True only if there is a model with a first block that has a first service, so callers may read
// model_, layoutList()[0] and its first service without further checks once this holds. A template
// 22 anywhere else does not count.
bool HomepageView::firstIsArrivalCard() const {
    if (!model_ || model_->layoutList().empty()) return false;
    const auto& services = model_->layoutList()[0]->templateServiceArray();
    return !services.empty() && services[0]->templateId() == 22;
}

std::shared_ptr<TemplateServiceModel> HomepageView::serviceAt(const ui::IndexPath& p) const {
    if (!model_) return nullptr;
    // The trip card pushes the blocks down by one section: with a trip, section 1 is block 0 and
    // section 0 gives -1, which yields null. The sizes are cast to long so that this -1 is
    // compared as a negative number and not as a huge unsigned one.
    const long block = p.section - (hasTrip() ? 1 : 0);
    if (block < 0 || block >= static_cast<long>(model_->layoutList().size())) return nullptr;
    const auto& services = model_->layoutList()[static_cast<std::size_t>(block)]->templateServiceArray();
    if (p.item() < 0 || p.item() >= static_cast<long>(services.size())) return nullptr;
    return services[static_cast<std::size_t>(p.item())];
}

std::optional<long> HomepageView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    if (!model_) return 0;
    return static_cast<long>(model_->layoutList().size()) + (hasTrip() ? 1 : 0);
}

long HomepageView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    if (!model_) return 0;
    // A card stands alone in section 0, so a first block of three services led by a template 22
    // still counts one item here.
    if (section == 0 && (firstIsArrivalCard() || hasTrip())) return 1;
    const long block = section - (hasTrip() ? 1 : 0);
    if (block < 0 || block >= static_cast<long>(model_->layoutList().size())) return 0;
    return static_cast<long>(model_->layoutList()[static_cast<std::size_t>(block)]->templateServiceArray().size());
}

ui::CollectionViewCellPtr HomepageView::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                             const ui::IndexPath& p) {
    std::shared_ptr<TemplateServiceModel> service;
    // The arrival card is tested before the trip card, so it takes section 0 when both apply. The
    // size method makes the same choice.
    if (p.section == 0 && firstIsArrivalCard()) {
        service = model_->layoutList()[0]->templateServiceArray()[0];
    } else if (p.section == 0 && hasTrip()) {
        auto card = std::dynamic_pointer_cast<TripInfoCollectionViewCell>(
            cv.dequeueReusableCellWithReuseIdentifier("TripInfoCollectionViewCell", p));
        if (card) {
            card->setTravelInfoModel(model_->travelInfo());
            card->setButtonItemArray(model_->travelFunctionArray());
            card->setDelegate(self<HomepageView>());
        }
        return card;
    } else {
        service = serviceAt(p);
    }
    const long templateId = service ? service->templateId() : 0;
    auto cell = cv.dequeueReusableCellWithReuseIdentifier(cellIdentifier(templateId), p);
    if (auto t = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cell)) {
        // Cells are reused, so everything that depends on the path is set again on each dequeue;
        // otherwise a cell would keep the tag or service of its former place.
        t->setTag(p.item());
        t->setServiceModel(service);
        t->setDelegate(self<HomepageView>());
        // The home page never shows new-function dots.
        if (t->markIconImageView()) t->markIconImageView()->setHidden(true);
    }
    return cell;
}

std::optional<cg::Size> HomepageView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                 ui::CollectionViewLayout&,
                                                                                 const ui::IndexPath& p) {
    const double W = ZelScreenMetrics::screenWidth();
    if (p.section == 0 && firstIsArrivalCard()) {
        const auto& services = model_->layoutList()[0]->templateServiceArray();
        // Alone in its block, the arrival card spans the screen. In a larger block it falls
        // through to the general case and gets the width of one item among its services.
        if (services.size() == 1)
            return cg::Size(W, TemplateBaseCollectionViewCell::heightOfClassNamed("TemplateID22Cell"));
    }
    if (p.section == 0 && hasTrip() && !firstIsArrivalCard())
        return cg::Size(W, TemplateBaseCollectionViewCell::heightOfClassNamed("TripInfoCollectionViewCell"));
    // The arrival card of a larger first block, or a block's service.
    const long block = p.section - (hasTrip() && !(p.section == 0 && firstIsArrivalCard()) ? 1 : 0);
    // A path outside the model gets a height of zero instead of a read past the end of the list.
    if (!model_ || block < 0 || block >= static_cast<long>(model_->layoutList().size())) return cg::Size(W, 0);
    const auto& services = model_->layoutList()[static_cast<std::size_t>(block)]->templateServiceArray();
    if (p.item() >= static_cast<long>(services.size())) return cg::Size(W, 0);
    const auto& service = services[static_cast<std::size_t>(p.item())];
    // The width depends on how many services share the block, the height only on the cell class,
    // so neighbours in a row may differ in height.
    return cg::Size(itemWidth(static_cast<long>(services.size())),
                    TemplateBaseCollectionViewCell::heightOfClassNamed(cellIdentifier(service->templateId())));
}

std::optional<ui::EdgeInsets> HomepageView::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                       ui::CollectionViewLayout&,
                                                                                       long) {
    // The screen height decides whether to scale, the width by how much: 375 x 667 gives 5 * 375 /
    // 320 = 5.86, while 320 x 568 keeps 5. The bottom inset of one section and the top inset of
    // the next add up, so blocks stand twice this far apart.
    const double v = ZelScreenMetrics::screenHeight() >= 667 ? 5 * ZelScreenMetrics::screenWidth() / 320 : 5;
    return ui::EdgeInsets{v, 0, v, 0};
}

std::optional<double> HomepageView::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    const double W = ZelScreenMetrics::screenWidth();
    // Twice the margin that itemWidth takes off each item, which is what makes a pair fill the
    // row; change the two together.
    return W > 320 ? 10 * W / 320 : 10;
}

std::optional<double> HomepageView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                            ui::CollectionViewLayout&,
                                                                                            long) {
    return ZelScreenMetrics::screenHeight() >= 667 ? 5 * ZelScreenMetrics::screenWidth() / 320 : 5;
}

void HomepageView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& p) {
    auto cell = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cv.cellForItemAtIndexPath(p));
    // With a trip, section 0 is not looked up as a service, so no new-function flag is touched
    // there.
    if (!(p.section == 0 && hasTrip())) {
        if (auto service = serviceAt(p)) {
            NewFunctionManeger::setNewFunction(false, std::to_string(service->serviceId()), "1111");
            cv.reloadData();
            // The reload may put another cell at this path, so the cell is looked up again before
            // its page id is read.
            cell = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cv.cellForItemAtIndexPath(p));
        }
    }
    if (!cell) return;
    openPage(cell->nextViewControllerID(), cell->nextViewControllerInputData());
}

void HomepageView::templateCellButtonClick(TemplateBaseCollectionViewCell&, ui::Control*, const std::string& pageId,
                                           const ns::Value& data) {
    // A button opens its page as a tap does, but leaves the new-function flag alone and causes no
    // reload.
    openPage(pageId, data);
}

void HomepageView::openPage(const std::string& pageId, const ns::Value& inputData) {
    if (pageId.empty()) return;
    // The delegate is held weakly, and the locked pointer keeps it alive through the call. While
    // it exists it alone decides: an id without a class ends here and is not passed on to the
    // router's openViewController.
    if (auto d = delegate()) {
        const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass(pageId);
        if (!cls) return;
        auto screen = std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance());
        if (screen) d->goToNextViewController(screen, inputData);
        return;
    }
    ViewControllerManager::shareManager()->openViewController(pageId, inputData);
}

void HomepageView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // This view is the grid's delegate, so the header learns of scrolling only through these two
    // methods. It is null until the owner sets it.
    if (refreshHeader_) refreshHeader_->scrollViewDidScroll(scrollView);
}

void HomepageView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeader_) refreshHeader_->scrollViewDidEndDragging(scrollView);
}
