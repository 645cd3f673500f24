/*
 * Shows one of three child pages under a segmented control and cross-fades between them.
 * loadView() fills the titles first, because viewDidLoad() builds the segments from them and then
 * adds the children, with only the first one's view on display. A segment change runs
 * segmentAction(), which picks the child and starts the transition; currentVC_ moves on only once
 * that has finished.
 */
#include "app/airport/AirPortViewController.h"

#include "app/airport/AirPortBriefInfoViewController.h"
#include "app/airport/AirportCalls.h"
#include "app/airport/AirPortNewInfoViewController.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(AirPortViewController)

void AirPortViewController::loadView() {
    ZelUIViewController::loadView();
    initialization();
}

// The position in this list is the segment index, and segmentAction() uses the same index for the
// child and the title.
void AirPortViewController::initialization() { itemArray_ = {"机场概况", "机场地图", "机场电话"}; }

void AirPortViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    loadBaseUI();
}

void AirPortViewController::loadBaseUI() {
    setTitle("机场概况");
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    std::vector<ui::SegmentedControl::Item> items(itemArray_.begin(), itemArray_.end());
    segment_ = ui::SegmentedControl::createWithItems(items);
    // Margins are laid out for a width of 375 and scaled to the real one. At 320, k is about
    // 0.853, so the control starts at 26.88 and is 266.24 wide, with equal margins on both sides.
    const double k = w == 375 ? 1 : w / 375;
    segment_->setFrame({31.5 * k, 15 * k, w - 63 * k, 30});
    segment_->setSelectedSegmentIndex(0);
    segment_->setTintColor(qorinColor::hexColor("#53ab3a"));
    airport::onSegmentChange(*segment_, self<AirPortViewController>(), &AirPortViewController::segmentAction);
    view()->addSubview(segment_);
    // For a screen height of 667 the content area is 667 - 44 - 64 - 59 = 500 high.
    contentView_ = ui::View::createWithFrame({0, 59, w, h - 44 - 64 - 59});
    contentView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(contentView_);
    addSubControllers();
}

void AirPortViewController::addSubControllers() {
    firstVC_ = AirPortBriefInfoViewController::create();
    secondVC_ = ZELTerminalMapViewController::create();
    thirdVC_ = AirPortNewInfoViewController::create();
    // The transition works between children of the same parent, so all three are added before a
    // segment can be chosen.
    for (const auto& child : {firstVC_, secondVC_, thirdVC_}) addChildViewController(child);
    fitFrameForChildViewController(*firstVC_);
    contentView_->addSubview(firstVC_->view());
    firstVC_->didMoveToParentViewController(this);
    currentVC_ = firstVC_;
}

void AirPortViewController::fitFrameForChildViewController(ui::ViewController& child) {
    const cg::Rect area = contentView_->frame();
    // The child's view lies inside contentView_, so y is 0 and not the 59 at which the container
    // itself starts.
    child.view()->setFrame({area.origin.x, 0, area.size.width, area.size.height});
}

void AirPortViewController::segmentAction(ui::SegmentedControl& control) {
    selectIndex_ = control.selectedSegmentIndex();
    ui::ViewControllerPtr chosen;
    switch (selectIndex_) {
        case 0: chosen = firstVC_; break;
        case 1: chosen = secondVC_; break;
        case 2: chosen = thirdVC_; break;
        // An index without a page, such as -1 for no selection, leaves title and page as they are.
        default: return;
    }
    setTitle(itemArray_[std::size_t(selectIndex_)]);
    if (chosen == currentVC_) return;
    fitFrameForChildViewController(*chosen);
    transitionFromOldViewController(currentVC_, chosen);
}

void AirPortViewController::transitionFromOldViewController(const ui::ViewControllerPtr& oldVC,
                                                             const ui::ViewControllerPtr& newVC) {
    // The completion runs after the half-second fade, so it holds weak pointers and does nothing
    // if the screen or the page has gone by then.
    std::weak_ptr<AirPortViewController> weak = self<AirPortViewController>();
    std::weak_ptr<ui::ViewController> weakNew = newVC;
    transitionFromViewController(oldVC, newVC, 0.5, ui::ViewAnimationOptionTransitionCrossDissolve, nullptr,
                                 [weak, weakNew](bool finished) {
                                     auto s = weak.lock();
                                     auto n = weakNew.lock();
                                     if (!s || !n || !finished) return;
                                     n->didMoveToParentViewController(s.get());
                                     s->currentVC_ = n;
                                 });
}
