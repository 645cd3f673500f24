#pragma once
// GLib's default main context, run by ns::RunLoop::main(): before each wait
// the context is prepared and its descriptors join the loop's epoll set (its
// next time-out arms a timerfd there); after the wait the ready sources are
// dispatched. No nested GLib loop and no polling nap.

namespace wk_gtk {

// On the main thread; again after a reset of the main loop (it does nothing
// while the context is joined).
void joinGLibToRunLoop();

}  // namespace wk_gtk
