/*
 * Drives the service list page from request to cells. Input handed over before the page appears
 * becomes request_; each appearance and each pull calls loadList, and a usable reply lands in
 * model_, from which the collection view callbacks read their sections, items, cells and sizes.
 * HomepageView::cellIdentifier ties registration, dequeuing and sizing together, since the same
 * name serves as class name and reuse identifier. Taps leave through ViewControllerManager, either
 * from a whole cell or from a control inside one.
 */
#include "app/home/ServiceListViewController.h"

#include "ZelCore/Models/GetServiceListRequest.h"
#include "ZelCore/Models/GetServiceListResponse.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/home/HomepageView.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Json.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ServiceListViewController)

namespace service_list_detail {
// The template ids whose cell classes viewDidLoad registers; 13 and 14 are not among them.
constexpr long kTemplates[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15};
}  // namespace service_list_detail

// Has to run before the first load, because loadList does nothing while request_ is null. Missing
// or null input leaves an earlier request as it was.
void ServiceListViewController::setInputData(const ns::Value& input) {
    ZelUIViewController::setInputData(input);
    if (!input.exists() || input.isNull()) return;
    if (!request_) request_ = GetServiceListRequest::create();
    // The page input travels as text inside a dictionary: an input of {"a":1} becomes
    // {"templatePM": "{\"a\":1}"}.
    request_->setInputData(ns::Value::dictionary({{"templatePM", ns::json::write(input)}}));
}

void ServiceListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    navigationItem()->setTitle(kTitle);
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    view()->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    // The height comes from the client rectangle while the width comes from the screen, so the
    // list is laid out for a page as wide as the screen.
    const cg::Rect client = ZelExtend::clientRect(*this);
    collectionView_ = ui::CollectionView::createWithFrame<ZelCollectionView>(
        cg::Rect(0, -5, ZelScreenMetrics::screenWidth(), client.size.height), layout);
    collectionView_->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    collectionView_->setAlwaysBounceVertical(true);
    // The controller serves both roles, so the layout, selection and scroll callbacks below all
    // arrive here.
    collectionView_->setDataSource(self<ServiceListViewController>());
    collectionView_->setDelegate(self<ServiceListViewController>());
    for (long id : service_list_detail::kTemplates) {
        const std::string name = HomepageView::cellIdentifier(id);
        // A name without a class is skipped instead of being registered with null.
        if (const ns::Class* cls = ns::Class::named(name)) collectionView_->registerClass(cls, name);
    }
    view()->addSubview(collectionView_);
    // The header is held by this controller and keeps the closure, so a strong pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<ServiceListViewController> weak = self<ServiceListViewController>();
    refreshHeader_ = TemplateRefreshHeader::createOn(collectionView_, [weak] {
        if (auto s = weak.lock()) s->loadList();
    });
}

// Runs at every appearance, so coming back from an opened page fetches the list again.
void ServiceListViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    loadList();
}

// Starts a fetch with the stored request and returns at once; the cells change when a usable reply
// arrives. The page may be gone by then, hence the weak pointer in the callback.
void ServiceListViewController::loadList() {
    if (!request_) return;
    dataSource_ = ServiceListDataSource::create();
    std::weak_ptr<ServiceListViewController> weak = self<ServiceListViewController>();
    dataSource_->getServiceList(request_, [weak](const std::shared_ptr<BaseResponse>& response, const auto&) {
        auto s = weak.lock();
        // A null response or one of another type gives a null reply here, and so a null list,
        // which the check below turns away.
        auto reply = std::dynamic_pointer_cast<GetServiceListResponse>(response);
        auto list = reply ? reply->configureInfoModel() : nullptr;
        // Nothing new to show keeps what is shown.
        if (!s || !list || list->layoutList().empty()) return;
        // The model is replaced before the reload, because the reload makes the callbacks read
        // model_ again for counts, cells and sizes.
        s->model_ = list;
        s->collectionView_->reloadData();
    });
}

// Zero sections until a first usable reply, so the callbacks that index into model_ are not asked
// for items before it exists.
std::optional<long> ServiceListViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return model_ ? static_cast<long>(model_->layoutList().size()) : 0;
}

// An out-of-range section counts as empty instead of indexing past the layout list.
long ServiceListViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    if (!model_ || section < 0 || section >= static_cast<long>(model_->layoutList().size())) return 0;
    return static_cast<long>(model_->layoutList()[static_cast<std::size_t>(section)]->templateServiceArray().size());
}

// Relies on the path lying within the counts given above; neither model_ nor the indexes are
// checked again here.
ui::CollectionViewCellPtr ServiceListViewController::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                          const ui::IndexPath& p) {
    const auto& service = model_->layoutList()[static_cast<std::size_t>(p.section)]
                              ->templateServiceArray()[static_cast<std::size_t>(p.row)];
    auto cell = cv.dequeueReusableCellWithReuseIdentifier(HomepageView::cellIdentifier(service->templateId()), p);
    if (auto t = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cell)) {
        // Set at every dequeue, since a reused cell still carries the service it showed before.
        t->setServiceModel(service);
        t->setDelegate(self<ServiceListViewController>());
    }
    return cell;
}

// The width depends on how many services share the section, the height on the cell class of the
// template.
std::optional<cg::Size> ServiceListViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                              ui::CollectionViewLayout&,
                                                                                              const ui::IndexPath& p) {
    const auto& services = model_->layoutList()[static_cast<std::size_t>(p.section)]->templateServiceArray();
    const auto& service = services[static_cast<std::size_t>(p.row)];
    return cg::Size(
        HomepageView::itemWidth(static_cast<long>(services.size())),
        TemplateBaseCollectionViewCell::heightOfClassNamed(HomepageView::cellIdentifier(service->templateId())));
}

std::optional<ui::EdgeInsets> ServiceListViewController::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{5, 0, 5, 0};
}

std::optional<double> ServiceListViewController::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return 0;
}

std::optional<double> ServiceListViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    // Screens under 667 points tall get a fixed 5; taller ones scale it with the width, so 375
    // wide gives about 5.86 and 414 wide about 6.47.
    return ZelScreenMetrics::screenHeight() < 667 ? 5 : ZelScreenMetrics::screenWidth() * 5 / 320;
}

void ServiceListViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& p) {
    auto cell = std::dynamic_pointer_cast<TemplateBaseCollectionViewCell>(cv.cellForItemAtIndexPath(p));
    // The page id was taken from the service when the cell was filled; an empty one means the tap
    // opens nothing.
    if (!cell || cell->nextViewControllerID().empty()) return;
    ViewControllerManager::shareManager()->openViewController(cell->nextViewControllerID(),
                                                              cell->nextViewControllerInputData());
}

// Serves controls inside a cell, which bring their own page id and input instead of the ones
// stored for the whole cell.
void ServiceListViewController::templateCellButtonClick(TemplateBaseCollectionViewCell&, ui::Control*,
                                                        const std::string& pageId, const ns::Value& data) {
    if (pageId.empty()) return;
    ViewControllerManager::shareManager()->openViewController(pageId, data);
}

// The collection view reports scrolling to this controller, so the refresh header learns of it by
// being told here.
void ServiceListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeader_) refreshHeader_->scrollViewDidScroll(scrollView);
}

void ServiceListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeader_) refreshHeader_->scrollViewDidEndDragging(scrollView);
}
