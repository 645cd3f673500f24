#pragma once
// The phone's lock screen as a head-unit manager holds it while the program
// runs on the car: raised once, its button wired to the manager's unlock,
// and taken down on unlock or when the head unit goes.

#include <memory>

#include "app/car/LockViewController.h"

class PhoneLock {
public:
    // Raises the lock unless it is up; its button calls action on target.
    // False, and no lock, when nobody is logged in.
    template <class T>
    bool raise(const std::shared_ptr<T>& target, void (T::*action)()) {
        if (!loggedIn()) return false;
        if (locked_) return true;
        noteRaised();
        screen_ = LockViewController::presentFor(target, action);
        return true;
    }
    // Takes the lock screen down (when there is one) and counts as unlocked.
    void lower();
    // The same when the lock is up (the head unit went), with a log line.
    void release();

    bool isLocked() const { return locked_; }
    const std::shared_ptr<LockViewController>& screen() const { return screen_; }

private:
    static bool loggedIn();
    void noteRaised();

    bool locked_ = false;
    std::shared_ptr<LockViewController> screen_;
};
