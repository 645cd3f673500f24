#pragma once
// The phone's cover while the program runs on a head unit: the program's car
// emblem on dark blue and one unlock button, which the head-unit manager that
// presents the screen wires to its own unlock (on touch-down).

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"

class LockViewController : public ZelUIViewController {
    ZEL_OBJECT(LockViewController, ZelUIViewController)
public:
    static constexpr const char* kPageName = "HomeViewcontroller_3";

    static std::shared_ptr<LockViewController> createWithButton();
    virtual void initWithButton();

    const ui::ButtonPtr& button() const { return button_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void unlockClicked();
    void unlock(const ns::ObjectPtr& sender);
    // Where a manager presents the lock: the key window's frontmost screen
    // (its root stack, or the top presented screen), since the legacy home
    // page stands in no stack unless the paging home was opened.
    static ui::ViewControllerPtr presenterForLock();
    // A new lock whose button calls action on target at touch-down, presented
    // animated over presenterForLock().
    template <class T>
    static std::shared_ptr<LockViewController> presentFor(const std::shared_ptr<T>& target, void (T::*action)()) {
        auto lock = createWithButton();
        lock->button()->addTarget(target, action, ui::ControlEventTouchDown);
        if (auto front = presenterForLock()) front->presentViewController(lock, true);
        return lock;
    }
    // Dismisses the lock, animated, when there is one, and drops it.
    static void dismiss(std::shared_ptr<LockViewController>& lock);

    // Raises a fixed arrival alert on the third manager's head unit; nothing calls it.
    void addLocalNotification();

private:
    ui::ButtonPtr button_;
};
