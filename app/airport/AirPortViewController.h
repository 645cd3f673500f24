#pragma once
// The same three airport pages in one screen under a segmented control;
// reached only by a page id that names it. All three children live from
// the first display on; a segment change swaps the one whose view shows.

#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/SegmentedControl.h"

class AirPortViewController : public ZelUIViewController {
    ZEL_OBJECT(AirPortViewController, ZelUIViewController)
public:
    void loadView() override;
    void viewDidLoad() override;
    void initialization();
    void loadBaseUI();
    void addSubControllers();
    void segmentAction(ui::SegmentedControl& control);
    void fitFrameForChildViewController(ui::ViewController& child);
    void transitionFromOldViewController(const ui::ViewControllerPtr& oldVC, const ui::ViewControllerPtr& newVC);

    const std::vector<std::string>& itemArray() const { return itemArray_; }
    const ui::ViewControllerPtr& firstVC() const { return firstVC_; }
    const ui::ViewControllerPtr& secondVC() const { return secondVC_; }
    const ui::ViewControllerPtr& thirdVC() const { return thirdVC_; }
    const ui::ViewControllerPtr& currentVC() const { return currentVC_; }
    const ui::ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    long selectIndex() const { return selectIndex_; }

private:
    std::vector<std::string> itemArray_;
    ui::ViewControllerPtr firstVC_, secondVC_, thirdVC_, currentVC_;
    ui::ViewPtr contentView_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    long selectIndex_ = 0;
};
