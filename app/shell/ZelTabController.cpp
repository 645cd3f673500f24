/*
 * Runs a group of screens as tabs on top of an ordinary navigation stack.
 * presentModalViewByController links the members to the container and pushes the selected one,
 * after which setSelectedIndex swaps the top of the stack. seleIndex_ holds the last index asked
 * for, while curController_ holds the member really chosen, and selectedIndex is worked out from
 * the latter. memberDidLeaveStack undoes the links once no member has a parent, so the group can
 * be released or presented again.
 */
#include "app/shell/ZelTabController.h"

#include <algorithm>

#include "app/shell/ZelTabBar.h"
#include "app/uifoundation/ZelUIViewController.h"

ZEL_DEFINE_CLASS(ZelTabController, [](auto& c) {
    c.property("aryViewControllers", &ZelTabController::aryViewControllers, &ZelTabController::setAryViewControllers);
    c.property("curController", &ZelTabController::curController, &ZelTabController::setCurController);
    c.property("navController", &ZelTabController::navController, &ZelTabController::setNavController);
    // Read-only by name: a change has to go through setSelectedIndex, which also swaps the screen.
    c.readonly("seleIndex", &ZelTabController::seleIndex);
    c.readonly("presented", &ZelTabController::isPresented);
})

void ZelTabController::init() {
    ns::Object::init();
    aryEnable_.assign(kInitialEnableFlags, true);
}

void ZelTabController::presentModalViewByController(ui::ViewController& controller) {
    auto me = self<ZelTabController>();
    for (const auto& member : aryViewControllers_)
        if (member) member->setZelTabBarController(me);
    // Indexes without a flag read as disabled, so with 12 members the ten initial flags grow by
    // two true ones; otherwise the last two tabs would be dimmed and dead.
    if (aryEnable_.size() < aryViewControllers_.size()) aryEnable_.resize(aryViewControllers_.size(), true);
    auto* nav = dynamic_cast<ui::NavigationController*>(&controller);
    // The argument may be the navigation controller itself or a screen on one.
    if (!nav) nav = controller.navigationController();
    navController_ = nav ? nav->self<ui::NavigationController>() : nullptr;
    presented_ = true;
    if (!validMember(seleIndex_)) return;
    const auto& member = aryViewControllers_[static_cast<std::size_t>(seleIndex_)];
    curController_ = member;
    if (nav) nav->pushViewController(member, true);
}

void ZelTabController::setSelectedIndex(int index) {
    // The index is stored even when it is out of range or the group is not shown yet;
    // presentModalViewByController picks it up later.
    seleIndex_ = index;
    if (!presented_ || !validMember(index)) return;
    const auto& member = aryViewControllers_[static_cast<std::size_t>(index)];
    if (member == curController_.lock()) return;
    curController_ = member;
    auto nav = navController_.lock();
    if (!nav) return;
    auto stack = nav->viewControllers();
    if (stack.empty())
        stack.push_back(member);
    else
        stack.back() = member;
    // Only the last entry changes: a stack of home and A becomes home and B, so going back still
    // leads to home.
    nav->setViewControllers(std::move(stack), false);
}

int ZelTabController::selectedIndex() const {
    auto cur = curController_.lock();
    auto it = std::find(aryViewControllers_.begin(), aryViewControllers_.end(), cur);
    // The null test matters because an empty entry in the member list would match a null current
    // member.
    if (!cur || it == aryViewControllers_.end()) return -1;
    return static_cast<int>(it - aryViewControllers_.begin());
}

void ZelTabController::setEnableAtIndex(bool enable, std::size_t index) {
    if (index >= aryEnable_.size() || aryEnable_[index] == enable) return;
    aryEnable_[index] = enable;
    // Each member may have a bar of its own, so all existing bars are updated. Bars built later
    // read the flag themselves.
    for (const auto& member : aryViewControllers_)
        if (auto bar = member ? std::dynamic_pointer_cast<ZelTabBar>(member->tabbar()) : nullptr)
            bar->setEnableAtIndex(enable, index);
}

bool ZelTabController::isEnableAtIndex(std::size_t index) const {
    return index < aryEnable_.size() && aryEnable_[index];
}

std::shared_ptr<ZelTabBar> ZelTabController::tabBarForController(const std::shared_ptr<ZelUIViewController>& member) {
    return ZelTabBar::createWithZelTabController(self<ZelTabController>(), member);
}

void ZelTabController::memberDidLeaveStack() {
    for (const auto& member : aryViewControllers_)
        if (member && member->parentViewController()) return;
    // The group has left the stack: the members let go so the container can end.
    auto keep = self<ZelTabController>();
    // The local pointer keeps the container alive, since the members may hold the last references
    // and this loop still walks its list. A member already handed to another container is left
    // alone.
    for (const auto& member : aryViewControllers_)
        if (member && member->zelTabBarController() == keep) member->setZelTabBarController(nullptr);
    curController_.reset();
    navController_.reset();
    presented_ = false;
}
