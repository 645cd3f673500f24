#include "ui/ViewController.h"

#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS_NAMED(ui::ViewController, "UIViewController",
                       [](auto& c) { c.property("title", &ui::ViewController::title, &ui::ViewController::setTitle); })

namespace ui {

namespace view_controller_detail {

constexpr double kPresentDuration = 0.3;

ViewController* presentationHost(ViewController* vc) {
    while (vc->parentViewController()) vc = vc->parentViewController();
    while (vc->presentedViewController()) vc = vc->presentedViewController().get();
    return vc;
}

}  // namespace view_controller_detail

ViewController::ViewController() = default;

ViewController::~ViewController() {
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

const ViewPtr& ViewController::view() {
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) view_ = View::createWithFrame(Screen::mainScreen()->bounds());
        view_->setViewDelegate(weakSelf<Responder>());
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    if (view_) view_->setViewDelegate({});
    view_ = std::move(view);
    if (view_) view_->setViewDelegate(weakSelf<Responder>());
}

void ViewController::loadView() {
    auto v = View::createWithFrame(Screen::mainScreen()->bounds());
    v->setBackgroundColor(Color::whiteColor());
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    view_ = std::move(v);
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    if (navigationItem_) navigationItem_->setTitle(title_);
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::createWithTitle(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = TabBarItem::createWithTitle(title_, nullptr, 0);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

NavigationController* ViewController::navigationController() const {
    for (auto* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (auto* p = parent_; p; p = p->parent_)
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    return nullptr;
}

void ViewController::addChildViewController(const ViewControllerPtr& child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    auto* p = parent_;
    if (!p) return;
    auto keep = self<ViewController>();
    std::erase(p->children_, keep);
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const ViewControllerPtr& from, const ViewControllerPtr& to,
                                                  double duration, ViewAnimationOptions options,
                                                  const std::function<void()>& animations,
                                                  const std::function<void(bool)>& completion) {
    if (!from || !to || from->parent_ != this || to->parent_ != this) return;
    bool animated = duration > 0;
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    auto done = [from, to, completion](bool finished) {
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        if (completion) completion(finished);
    };
    to->view()->setFrame(from->view()->frame());
    View::transitionFromView(from->view(), to->view(), duration, options, done);
    if (animations) View::animateWithDuration(duration, animations);
}

std::vector<ViewControllerPtr> ViewController::childrenForAppearanceForwarding() const {
    std::vector<ViewControllerPtr> out;
    if (!view_ || !shouldAutomaticallyForwardAppearanceMethods()) return out;
    for (auto& c : children_)
        if (c->view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c);
    return out;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearanceForwarding()) c->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& c : childrenForAppearanceForwarding()) c->endAppearanceTransition();
}

ViewController* ViewController::presentingViewController() const {
    if (presenting_) return presenting_;
    for (auto* p = parent_; p; p = p->parent_)
        if (p->presenting_) return p->presenting_;
    return nullptr;
}

void ViewController::presentViewController(const ViewControllerPtr& controller, bool animated, Completion completion) {
    if (!controller || controller->presenting_) return;
    ViewController* host = view_controller_detail::presentationHost(this);
    Window* window = host->view_ ? host->view_->window() : nullptr;
    WindowPtr keep;
    if (!window) {
        keep = Application::sharedApplication()->keyWindow();
        window = keep.get();
    }
    if (!window) return;
    auto hostPtr = host->self<ViewController>();
    host->presented_ = controller;
    controller->presenting_ = host;
    host->presentationWindow_ = window;
    const ViewPtr& v = controller->view();
    cg::Rect finalFrame = window->bounds();
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    auto done = [hostPtr, controller, completion](bool) {
        hostPtr->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated) {
        cg::Rect start = finalFrame;
        start.origin.y += finalFrame.size.height;
        v->setFrame(start);
        window->addSubview(v);
        View::animateWithDuration(
            view_controller_detail::kPresentDuration, [v, finalFrame] { v->setFrame(finalFrame); }, done);
    } else {
        v->setFrame(finalFrame);
        window->addSubview(v);
        v->layoutIfNeeded();
        done(true);
    }
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    ViewController* host = presented_ ? this : presenting_;
    if (!host && parent_) {
        // A child of a presented container dismisses the container.
        for (auto* p = parent_; p && !host; p = p->parent_) host = p->presenting_;
    }
    if (!host || !host->presented_) {
        if (completion) completion();
        return;
    }
    auto hostPtr = host->self<ViewController>();
    ViewControllerPtr vc = host->presented_;
    // Whatever vc presents goes at once, top first.
    std::vector<ViewControllerPtr> above;
    for (auto p = vc->presented_; p; p = p->presented_) above.push_back(p);
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        auto& a = *it;
        a->beginAppearanceTransition(false, false);
        if (a->view_) a->view_->removeFromSuperview();
        a->endAppearanceTransition();
        if (a->presenting_) a->presenting_->presented_ = nullptr;
        a->presenting_ = nullptr;
    }
    vc->beginAppearanceTransition(false, animated);
    hostPtr->beginAppearanceTransition(true, animated);
    auto done = [hostPtr, vc, completion](bool) {
        if (vc->view_) vc->view_->removeFromSuperview();
        hostPtr->presented_ = nullptr;
        hostPtr->presentationWindow_ = nullptr;
        vc->presenting_ = nullptr;
        vc->endAppearanceTransition();
        hostPtr->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated && vc->view_ && vc->view_->superview()) {
        ViewPtr v = vc->view_;
        cg::Rect end = v->frame();
        end.origin.y += v->superview()->bounds().size.height;
        View::animateWithDuration(
            view_controller_detail::kPresentDuration, [v, end] { v->setFrame(end); }, done);
    } else {
        done(true);
    }
}

ResponderPtr ViewController::nextResponder() {
    if (view_ && view_->superview()) return view_->superview()->self<Responder>();
    return nullptr;
}

void setRootViewController(Window& window, const ViewControllerPtr& controller) {
    auto old = rootViewController(window);
    if (old == controller) return;
    if (old) old->beginAppearanceTransition(false, false);
    window.setRootController(controller);
    if (controller) {
        controller->beginAppearanceTransition(true, false);
        window.setRootView(controller->view(), controller);
        controller->view()->layoutIfNeeded();
    } else {
        window.setRootView(nullptr);
    }
    if (old) old->endAppearanceTransition();
    if (controller) controller->endAppearanceTransition();
}

ViewControllerPtr rootViewController(const Window& window) {
    return std::dynamic_pointer_cast<ViewController>(window.rootController());
}

}  // namespace ui
