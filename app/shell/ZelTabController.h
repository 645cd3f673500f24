#pragma once
// The program's own small tab container: a group of screens that sit on a
// navigation stack rather than in a tab bar controller. The selected member
// is the top screen of the stack, a new selection replaces that top screen
// in place, and each member shows a tab bar of its own at its bottom edge.
//
// Ownership: the container holds its members; once shown, each member holds
// the container too (so the container lives while its group is on a stack).
// When the last member has left the stack the members let go of it again
// (a stack destroyed with the group still on it keeps the group alive).

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

class ZelUIViewController;
class ZelTabBar;

class ZelTabController : public ns::Object {
    ZEL_OBJECT(ZelTabController, ns::Object)
public:
    // Ten enable flags, all true, before the container is shown.
    static constexpr std::size_t kInitialEnableFlags = 10;

    void init() override;

    // Shows the container on the navigation controller, or on the screen's
    // navigation controller: hands itself to every member and pushes the
    // selected one (animated).
    void presentModalViewByController(ui::ViewController& controller);
    // Before the container is shown the index is only stored; afterwards a
    // member other than the current one replaces the top of the stack.
    void setSelectedIndex(int index);
    // The position of the current member, or -1.
    int selectedIndex() const;
    // Indexes without a flag are ignored (and read as false).
    void setEnableAtIndex(bool enable, std::size_t index);
    bool isEnableAtIndex(std::size_t index) const;

    // A new bar for the member (it frames and adds the bar itself).
    std::shared_ptr<ZelTabBar> tabBarForController(const std::shared_ptr<ZelUIViewController>& member);

    // A member has left its navigation controller.
    void memberDidLeaveStack();

    const std::vector<std::shared_ptr<ZelUIViewController>>& aryViewControllers() const { return aryViewControllers_; }
    void setAryViewControllers(std::vector<std::shared_ptr<ZelUIViewController>> v) {
        aryViewControllers_ = std::move(v);
    }
    const std::vector<std::string>& aryImages() const { return aryImages_; }
    void setAryImages(std::vector<std::string> v) { aryImages_ = std::move(v); }
    const std::vector<std::string>& aryHighlightImages() const { return aryHighlightImages_; }
    void setAryHighlightImages(std::vector<std::string> v) { aryHighlightImages_ = std::move(v); }
    const std::vector<std::string>& aryTitles() const { return aryTitles_; }
    void setAryTitles(std::vector<std::string> v) { aryTitles_ = std::move(v); }
    std::shared_ptr<ZelUIViewController> curController() const { return curController_.lock(); }
    void setCurController(const std::shared_ptr<ZelUIViewController>& vc) { curController_ = vc; }
    const std::vector<bool>& aryEnable() const { return aryEnable_; }
    std::shared_ptr<ui::NavigationController> navController() const { return navController_.lock(); }
    void setNavController(const std::shared_ptr<ui::NavigationController>& nav) { navController_ = nav; }
    int seleIndex() const { return seleIndex_; }
    bool isPresented() const { return presented_; }

private:
    bool validMember(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < aryViewControllers_.size();
    }

    std::vector<std::shared_ptr<ZelUIViewController>> aryViewControllers_;
    std::vector<std::string> aryImages_;
    std::vector<std::string> aryHighlightImages_;
    std::vector<std::string> aryTitles_;
    std::weak_ptr<ZelUIViewController> curController_;
    std::vector<bool> aryEnable_;
    std::weak_ptr<ui::NavigationController> navController_;
    int seleIndex_ = 0;
    bool presented_ = false;
};

using ZelTabControllerPtr = std::shared_ptr<ZelTabController>;
