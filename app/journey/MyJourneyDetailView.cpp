/*
 * Builds the journey grid and answers its data source, layout and tap callbacks from the two
 * models and the layout list. Counts, sizes and cells are worked out anew from those members at
 * each callback, so they must not change between a reload's callbacks. Section 0 holds two
 * long-lived blocks that move between cells, while section n shows entry n - 1 of the layout list.
 * Row taps and cell buttons both end in openPage.
 */
#include "app/journey/MyJourneyDetailView.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/journey/ActivityInforModel.h"
#include "app/journey/JourneyInfoView.h"
#include "app/journey/JourneyLayout.h"
#include "app/journey/TicketInfoView.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyJourneyDetailView)

namespace my_journey_detail_view {

// Read both when registering cells and when choosing an identifier, so an id added here needs a
// cell class named after it, such as TemplateID7Cell for 7.
constexpr long kTemplates[] = {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 15, 16, 17};

std::string cellIdentifier(long templateId) { return "TemplateID" + std::to_string(templateId) + "Cell"; }

// A template id without a registered cell shows the blank base cell.
std::string registeredIdentifier(long templateId) {
    for (long id : kTemplates)
        if (id == templateId) return cellIdentifier(templateId);
    return "TemplateBaseCollectionViewCell";
}

}  // namespace my_journey_detail_view

namespace mjdv = my_journey_detail_view;

void MyJourneyDetailView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    flowLayout_ = ui::CollectionViewFlowLayout::create();
    flowLayout_->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    // These zeros are only defaults: the flow layout asks the delegate methods below first, so
    // rows get lineSpacing() instead.
    flowLayout_->setMinimumLineSpacing(0);
    flowLayout_->setMinimumInteritemSpacing(0);
    // The -5 origin cancels the 5 point top inset of section 0, so the flight block starts flush
    // with the top of this view.
    collectionView_ = ui::CollectionView::createWithFrame(
        cg::Rect(0, -5, ZelScreenMetrics::screenWidth(), frame.size.height), flowLayout_);
    // Lets the grid be pulled down even when its content is shorter than the view, which the
    // refresh header relies on.
    collectionView_->setAlwaysBounceVertical(true);
    collectionView_->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    collectionView_->registerClass(&TemplateBaseCollectionViewCell::classObject(), "TemplateBaseCollectionViewCell");
    // The class is looked up by name and may be absent. Registering the base cell under the same
    // identifier keeps the ticket row's dequeue valid either way.
    if (const ns::Class* cls = ns::Class::named("TemplateTicketCell"))
        collectionView_->registerClass(cls, "TemplateTicketCell");
    else
        collectionView_->registerClass(&TemplateBaseCollectionViewCell::classObject(), "TemplateTicketCell");
    for (long id : mjdv::kTemplates)
        if (const ns::Class* cls = ns::Class::named(mjdv::cellIdentifier(id)))
            collectionView_->registerClass(cls, mjdv::cellIdentifier(id));
    collectionView_->setDataSource(self<MyJourneyDetailView>());
    collectionView_->setDelegate(self<MyJourneyDetailView>());
    addSubview(collectionView_);
}

// Without a status model the flight counts as not flying, so the taller 289 is scaled; only
// alreadyFlying equal to 1 gives 258.
double MyJourneyDetailView::flightBlockHeight() const {
    const bool flying = flightStatusModel_ && flightStatusModel_->alreadyFlying() == 1;
    return journey_layout::l375(flying ? 258 : 289);
}

// Any line count other than 1, or no model yet, takes the taller 217.
double MyJourneyDetailView::ticketBlockHeight() const {
    const bool oneRow = activityInforModel_ && activityInforModel_->showLineNum == 1;
    return journey_layout::l375(oneRow ? 176 : 217);
}

// Screens shorter than 667 points get a flat 5; others scale with width, so a 375 point width
// gives 375 * 5 / 320, about 5.86.
double MyJourneyDetailView::lineSpacing() {
    return ZelScreenMetrics::screenHeight() < 667 ? 5 : ZelScreenMetrics::screenWidth() * 5 / 320;
}

std::optional<long> MyJourneyDetailView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(layoutList_.size()) + 1;
}

// A section past the end of the list reports no items instead of indexing out of range. With three
// layouts, section 3 reads entry 2 and section 4 gives 0.
long MyJourneyDetailView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    if (section == 0) return 2;
    if (section - 1 >= static_cast<long>(layoutList_.size())) return 0;
    return static_cast<long>(layoutList_[std::size_t(section - 1)]->templateServiceArray().size());
}

void MyJourneyDetailView::placeBlock(ui::CollectionViewCell& cell, ui::View& block) {
    // The block lives in whichever cell shows it, so a new cell is never empty.
    if (block.superview() != cell.contentView().get()) {
        // Detaching does not destroy the block, because infoView_ or ticketView_ still owns it. A
        // block already in this cell is left alone.
        block.removeFromSuperview();
        cell.contentView()->addSubview(std::static_pointer_cast<ui::View>(block.shared_from_this()));
    }
}

ui::CollectionViewCellPtr MyJourneyDetailView::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                    const ui::IndexPath& p) {
    using journey_layout::rect375;
    if (p.section == 0 && p.item() == 0) {
        auto cell = cv.dequeueReusableCellWithReuseIdentifier("TemplateBaseCollectionViewCell", p);
        // Created on first display and then kept, so the status read here shapes only the creation
        // frame. Later changes arrive through updateViewWithData and the row height.
        if (!infoView_) {
            const bool flying = flightStatusModel_ && flightStatusModel_->alreadyFlying() == 1;
            infoView_ = JourneyInfoView::createWithFrame(rect375(0, 0, 377, flying ? 258 : 289));
            infoView_->setFrame(rect375(0, 0, 377, 288));
        }
        placeBlock(*cell, *infoView_);
        // One model is enough to fill the block, so the other may be passed on as null. With
        // neither, the block is shown as it was created.
        if (activityInforModel_ || flightStatusModel_) {
            infoView_->setActivityInforModel(activityInforModel_);
            infoView_->setFlightStatusModel(flightStatusModel_);
            infoView_->updateViewWithData();
        }
        if (auto t = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cell)) t->setDelegate(self<MyJourneyDetailView>());
        return cell;
    }
    if (p.section == 0) {
        auto cell = cv.dequeueReusableCellWithReuseIdentifier("TemplateTicketCell", p);
        if (!ticketView_) {
            const bool oneRow = activityInforModel_ && activityInforModel_->showLineNum == 1;
            ticketView_ = TicketInfoView::createWithFrame(rect375(0, 0, 377, oneRow ? 176 : 217));
            ticketView_->setFrame(rect375(0, 0, 377, 158));
        }
        placeBlock(*cell, *ticketView_);
        if (activityInforModel_ || flightStatusModel_) {
            ticketView_->setActivityInforModel(activityInforModel_);
            ticketView_->setFlightStatusModel(flightStatusModel_);
            ticketView_->updateViewWithData();
        }
        if (auto t = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cell)) t->setDelegate(self<MyJourneyDetailView>());
        return cell;
    }
    // Stays null for a section out of range or without services. Id 0 is then used, which is not
    // in kTemplates, so the base cell is dequeued and handed a null model.
    std::shared_ptr<TemplateServiceModel> service;
    if (p.section - 1 < static_cast<long>(layoutList_.size())) {
        const auto& services = layoutList_[std::size_t(p.section - 1)]->templateServiceArray();
        if (!services.empty()) service = services.front();
    }
    auto cell = cv.dequeueReusableCellWithReuseIdentifier(mjdv::registeredIdentifier(service ? service->templateId() : 0), p);
    if (auto t = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cell)) {
        t->setServiceModel(service);
        t->setDelegate(self<MyJourneyDetailView>());
    }
    return cell;
}

// Service rows get a height only when their section holds exactly one service, matching the cell
// method, which shows just the first. Other counts give 0 by 0. The height is asked of the class
// by name, so no cell has to exist yet.
std::optional<cg::Size> MyJourneyDetailView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                        ui::CollectionViewLayout&,
                                                                                        const ui::IndexPath& p) {
    const double W = ZelScreenMetrics::screenWidth();
    if (p.section == 0) return cg::Size(W, p.item() == 0 ? flightBlockHeight() : ticketBlockHeight());
    if (p.section - 1 >= static_cast<long>(layoutList_.size())) return cg::Size(0, 0);
    const auto& services = layoutList_[std::size_t(p.section - 1)]->templateServiceArray();
    if (services.size() != 1) return cg::Size(0, 0);
    return cg::Size(W, TemplateBaseCollectionViewCell::heightOfClassNamed(mjdv::cellIdentifier(services[0]->templateId())));
}

// Neighbouring sections end up 10 points apart, 5 below one and 5 above the next.
std::optional<ui::EdgeInsets> MyJourneyDetailView::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{5, 0, 5, 0};
}

std::optional<double> MyJourneyDetailView::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return 0;
}

std::optional<double> MyJourneyDetailView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return lineSpacing();
}

// The target page comes from the cell itself, so a row without a template cell at that path opens
// nothing. The section 0 blocks ignore row taps.
void MyJourneyDetailView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& p) {
    if (p.section == 0) return;
    auto cell = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cv.cellForItemAtIndexPath(p));
    if (!cell) return;
    openPage(cell->nextViewControllerID(), cell->nextViewControllerInputData());
}

void MyJourneyDetailView::templateCellButtonClick(TemplateBaseCollectionViewCell&, ui::Control*,
                                                  const std::string& pageId, const ns::Value& data) {
    openPage(pageId, data);
}

// An empty id means the cell leads nowhere. With a delegate, an unknown id or a class that is not
// a view controller ends silently, without falling back to the router; the router is used only
// when the delegate is unset or already gone.
void MyJourneyDetailView::openPage(const std::string& pageId, const ns::Value& inputData) {
    if (pageId.empty()) return;
    if (auto d = delegate()) {
        const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass(pageId);
        auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
        if (screen) d->goToNextViewController(screen, inputData);
        return;
    }
    ViewControllerManager::shareManager()->openViewController(pageId, inputData);
}

// The grid's scroll events arrive here because this view is its delegate; until a header is set
// they are dropped.
void MyJourneyDetailView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeader_) refreshHeader_->scrollViewDidScroll(scrollView);
}

void MyJourneyDetailView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeader_) refreshHeader_->scrollViewDidEndDragging(scrollView);
}
