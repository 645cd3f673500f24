/*
 * Loads the tool list from the server and shows it in one collection view with three sections,
 * opening the page of a tapped tool. viewDidLoad builds the views with the collection view hidden,
 * and viewDidAppear sends a request on each appearance. A reply without an error replaces model_
 * and then reloads, which makes the data source methods read the new lists through listOf. The
 * size, inset and spacing methods decide the grid from the screen width alone. Cells, counts and
 * taps all go through listOf, so section numbers keep one meaning.
 */
#include "app/home/ToolsBoxViewController.h"

#include <cmath>

#include "ZelCore/Models/GetToolsBoxConfigureInfoRequest.h"
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "app/home/HomeLayout.h"
#include "app/home/ToolsBoxCells.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

using home_layout::textOf;

ZEL_DEFINE_CLASS(ToolsBoxViewController)

namespace tools_box_screen_detail {

// The white footer under the small blocks.
class ToolsBoxReusableView : public ui::CollectionReusableView {
    ZEL_VIEW(ToolsBoxReusableView, ui::CollectionReusableView)
public:
    void initWithFrame(const cg::Rect& frame) override {
        ui::CollectionReusableView::initWithFrame(frame);
        setBackgroundColor(ui::Color::whiteColor());
    }
};

// Line gaps grow with the screen width only on screens at least 667 high. A width of 375 gives 375
// / 320 = 1.171875 there, while a lower screen keeps 1.
double toolsLineFactor() { return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() / 320 : 1; }

}  // namespace tools_box_screen_detail

ZEL_DEFINE_CLASS_NAMED(tools_box_screen_detail::ToolsBoxReusableView, "ToolsBoxReusableView")

using namespace tools_box_screen_detail;
using home_layout::len;

void ToolsBoxViewController::init() {
    ZelUIViewController::init();
    setTabBarItem(ui::TabBarItem::createWithTitle(kTitle, ui::Image::imageNamed("tab_toolbox_unselected"),
                                                  ui::Image::imageNamed("tab_toolbox_selected")));
}

void ToolsBoxViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    navigationItem()->setTitle(kTitle);
    dataSource_ = ToolsBoxDataSource::create();
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    const double W = ZelScreenMetrics::screenWidth();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // A provisional frame; viewWillAppear and viewDidAppear set it to the visible area.
    content_ = ui::View::createWithFrame(view()->bounds());
    view()->addSubview(content_);
    auto strip = ui::View::createWithFrame(cg::Rect(0, 0, W, len(5)));
    strip->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    content_->addSubview(strip);
    noDataView_ = ui::ImageView::createWithFrame(cg::Rect(0, len(152), W, len(30)));
    noDataView_->setContentMode(ui::ViewContentMode::Center);
    noDataView_->setImage(ui::Image::imageNamed("toolbox_nodata"));
    noDataView_->setBackgroundColor(ui::Color::whiteColor());
    content_->addSubview(noDataView_);

    const cg::Rect client = ZelExtend::clientRect(*this);
    collectionView_ = ui::CollectionView::createWithFrame(cg::Rect(0, 5, W, client.size.height), layout);
    collectionView_->setDataSource(self<ToolsBoxViewController>());
    collectionView_->setDelegate(self<ToolsBoxViewController>());
    // This grey shows in the insets and gaps between the cells, where it serves as the dividing
    // lines.
    collectionView_->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    collectionView_->setScrollEnabled(false);
    // The identifiers must match those used for dequeuing; the size method passes the same names
    // to heightOfClassNamed.
    collectionView_->registerClass(&LongToolBlockCell::classObject(), "LongToolBlockCell");
    collectionView_->registerClass(&ToolBarCell::classObject(), "ToolBarCell");
    collectionView_->registerClass(&ShortToolBlockCell::classObject(), "ShortToolBlockCell");
    collectionView_->registerClass(&ToolsBoxReusableView::classObject(), ui::kCollectionElementKindSectionFooter,
                                   kFooterIdentifier);
    // Hidden until a request succeeds, so the no-data picture beneath it can be seen first.
    collectionView_->setHidden(true);
    content_->addSubview(collectionView_);
}

void ToolsBoxViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // content_ is null until viewDidLoad has created it.
    if (content_) content_->setFrame(home_layout::visibleArea(*this));
}

void ToolsBoxViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    content_->setFrame(home_layout::visibleArea(*this));
    navigationItem()->setRightBarButtonItem(nullptr);
    // Inside a navigation controller the bar may show the tab controller's item instead of this
    // screen's, so the right button is cleared on both.
    if (auto* tabs = tabBarController()) tabs->navigationItem()->setRightBarButtonItem(nullptr);
    // The callback holds no strong reference, so a pending request does not keep the screen alive.
    // If the screen is gone when the reply comes, nothing is done, not even the alert.
    std::weak_ptr<ToolsBoxViewController> weak = self<ToolsBoxViewController>();
    dataSource_->getToolsBoxConfigureInfo(
        GetToolsBoxConfigureInfoRequest::create(),
        [weak](const std::shared_ptr<BaseResponse>& response, const std::optional<ns::Error>& error) {
            auto s = weak.lock();
            if (!s) return;
            // Returning before model_ is touched keeps the list of an earlier reply on screen;
            // after a failed first request the no-data picture stays.
            if (error) {
                UIAlertViewUtil::showAlertViewWithTitle("工具箱请求失败", error->localizedDescription(), {}, "确定");
                return;
            }
            // A reply of another type casts to null. model_ is then null and all three sections
            // report no items. model_ has to be set before reloadData, because the data source
            // methods read it.
            auto reply = std::dynamic_pointer_cast<GetToolsBoxConfigureResponse>(response);
            s->model_ = reply ? reply->toolsBoxConfigureInfoModel() : nullptr;
            s->collectionView_->setHidden(false);
            s->collectionView_->reloadData();
            s->noDataView_->setHidden(true);
        });
}

// The pointer leads into model_ and must not be kept beyond a later reply, which replaces the
// model. Null means no model yet or a section outside 0 to 2, and callers must check for it.
const std::vector<std::shared_ptr<ToolsBoxItemModel>>* ToolsBoxViewController::listOf(long section) const {
    if (!model_) return nullptr;
    switch (section) {
        case 0:
            return &model_->longToolBlockList();
        case 1:
            return &model_->toolBarList();
        case 2:
            return &model_->shortToolBlockList();
        default:
            return nullptr;
    }
}

std::optional<long> ToolsBoxViewController::numberOfSectionsInCollectionView(ui::CollectionView&) { return 3; }

long ToolsBoxViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    const auto* list = listOf(section);
    // Rounds up to a multiple of three in section 2 through integer division: 4 items give 6 / 3 *
    // 3 = 6 cells, 3 items give 5 / 3 * 3 = 3, and none stay 0. The count can therefore exceed the
    // list, so a row must be checked against the list's size before use.
    const long n = list ? static_cast<long>(list->size()) : 0;
    // The small blocks fill their last row.
    return section == 2 ? (n + 2) / 3 * 3 : n;
}

ui::CollectionViewCellPtr ToolsBoxViewController::collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                       const ui::IndexPath& p) {
    const auto* list = listOf(p.section);
    // Null for the padding cells at the end of the small blocks. They are still filled, with empty
    // strings, so that a reused cell is given new texts as well.
    const ToolsBoxItemModel* item =
        list && p.row < static_cast<long>(list->size()) ? (*list)[static_cast<std::size_t>(p.row)].get() : nullptr;
    const std::string title = item ? textOf(item->propertyStr()) : std::string();
    const std::string value = item ? textOf(item->valueStr()) : std::string();
    const std::string icon = item ? textOf(item->iconStr()) : std::string();
    if (p.section == 0) {
        auto cell = std::dynamic_pointer_cast<LongToolBlockCell>(
            cv.dequeueReusableCellWithReuseIdentifier("LongToolBlockCell", p));
        if (cell) cell->fill(title, value, icon);
        return cell;
    }
    if (p.section == 1) {
        auto cell = std::dynamic_pointer_cast<ToolBarCell>(cv.dequeueReusableCellWithReuseIdentifier("ToolBarCell", p));
        if (cell) cell->fill(title, value, icon);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ShortToolBlockCell>(
        cv.dequeueReusableCellWithReuseIdentifier("ShortToolBlockCell", p));
    if (cell) cell->fill(title, icon);
    return cell;
}

ui::CollectionReusableViewPtr ToolsBoxViewController::collectionViewViewForSupplementaryElementOfKind(
    ui::CollectionView& cv, const std::string& kind, const ui::IndexPath& p) {
    // Only a footer class is registered, so other kinds get no view.
    if (kind != ui::kCollectionElementKindSectionFooter) return nullptr;
    return cv.dequeueReusableSupplementaryViewOfKind(kind, kFooterIdentifier, p);
}

std::optional<cg::Size> ToolsBoxViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                           ui::CollectionViewLayout&,
                                                                                           const ui::IndexPath& p) {
    // Two large blocks leave 2 * len(3) of the row free, and three small ones leave 1.5. At a
    // width of 375 a small block is 125 - 0.5 = 124.5 wide. Wider cells could break the two or
    // three to a row.
    const double W = ZelScreenMetrics::screenWidth();
    if (p.section == 0)
        return cg::Size(W / 2 - len(3), TemplateBaseCollectionViewCell::heightOfClassNamed("LongToolBlockCell"));
    if (p.section == 1) return cg::Size(W, TemplateBaseCollectionViewCell::heightOfClassNamed("ToolBarCell"));
    return cg::Size(W / 3 - 0.5, TemplateBaseCollectionViewCell::heightOfClassNamed("ShortToolBlockCell"));
}

std::optional<ui::EdgeInsets> ToolsBoxViewController::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long section) {
    // Top and bottom only, and not scaled. The insets of neighbouring sections add up: 1 + 5 = 6
    // between the large blocks and the bars, 5 + 0.5 = 5.5 between the bars and the small blocks.
    const double v = section == 0 ? 1 : section == 1 ? 5 : 0.5;
    return ui::EdgeInsets{v, 0, v, 0};
}

std::optional<double> ToolsBoxViewController::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    // This is a minimum; the real gaps come from the width the cells leave free.
    return 0;
}

std::optional<double> ToolsBoxViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long section) {
    // At 375 by 667 the large blocks and bars get 5 * 1.171875, about 5.86, and the small blocks
    // about 0.59.
    return (section == 2 ? 0.5 : 5) * toolsLineFactor();
}

std::optional<cg::Size> ToolsBoxViewController::collectionViewLayoutReferenceSizeForFooterInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, long section) {
    // The zero size leaves the first two sections without a footer.
    return section == 2 ? cg::Size(ZelScreenMetrics::screenWidth(), 180) : cg::Size(0, 0);
}

std::pair<std::string, ns::Value> ToolsBoxViewController::pageOfTool(const ToolsBoxItemModel& item) {
    // Other pages are named by their number in decimal and get a null value, not an empty
    // dictionary.
    if (item.jumpPage() != ToolsBoxItemModel::kWebPage) return {std::to_string(item.jumpPage()), ns::Value()};
    // Built in order, ending at the first missing value.
    ns::Value input = ns::Value::emptyDictionary();
    // The title goes in only together with an address. A web tool with a title but no address
    // yields an empty dictionary.
    const std::string url = textOf(item.activityUrl()), title = textOf(item.propertyStr());
    if (!url.empty()) {
        input.set("url", url);
        if (!title.empty()) input.set("title", title);
    }
    return {"200200", input};
}

void ToolsBoxViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) {
    const auto* list = listOf(p.section);
    // Taps on padding cells end here: with 4 small tools there are 6 cells, and rows 4 and 5 have
    // no tool behind them.
    if (!list || p.row >= static_cast<long>(list->size())) return;
    auto [page, input] = pageOfTool(*(*list)[static_cast<std::size_t>(p.row)]);
    ViewControllerManager::shareManager()->openViewController(page, input);
}
