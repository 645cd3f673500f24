/*
 * Free helpers that build the shared parts of the search screens: a layer transition, a tab item
 * and a two-way switch. They keep no state; what they create belongs to the caller or to the view
 * it is added to.
 */
#include "app/flightsearch/SearchControls.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Animation.h"
#include "ca/Layer.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/SegmentedControl.h"
#include "ui/TabBarItem.h"

namespace flightsearch {

// A null stack is ignored. The animation goes on the stack's own layer, so call this just before
// the push it should accompany.
void addPushTransition(ui::NavigationController* nav) {
    if (!nav) return;
    auto push = ca::Transition::create();
    push->setType(ca::TransitionType::Push);
    push->setDuration(0.2);
    push->setTimingFunction(ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::Linear));
    nav->view()->layer()->addAnimation(push);
}

std::shared_ptr<ui::TabBarItem> flightStatusTabItem() {
    auto item = ui::TabBarItem::create();
    item->setTitle("航班动态");
    item->setImage(ui::Image::imageNamed("tab_flightstatus_unselected"));
    item->setSelectedImage(ui::Image::imageNamed("tab_flightstatus_selected"));
    return item;
}

// onChange is called without a test, so it must hold a callable.
std::shared_ptr<ui::SegmentedControl> searchKindSwitch(const cg::Rect& frame, std::function<void(long)> onChange) {
    auto segment = ui::SegmentedControl::createWithItems({std::string("按航班号"), std::string("按城市名")});
    segment->setFrame(frame);
    segment->setSelectedSegmentIndex(0);
    segment->setTintColor(qorinColor::hexColor("#53ab3a"));
    segment->addTarget(
        [onChange = std::move(onChange)](ui::Control& c) {
            onChange(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        ui::ControlEventValueChanged);
    return segment;
}

}  // namespace flightsearch
