#pragma once
// CATransaction: groups layer changes. Transactions nest; a setting made in
// an inner one holds until it commits, an unset one reads the outer's. A
// setting made with no transaction open opens the implicit transaction, which
// the main run loop commits once per turn (before it waits).
//
// Main thread only.

#include <functional>
#include <optional>

#include "ca/Animation.h"

namespace ca {

class Transaction {
public:
    static void begin();
    // Commits the innermost transaction (the implicit one when none was begun).
    static void commit();
    // Commits the implicit transaction now, if one is open.
    static void flush();

    // Implicit animations (actions) are off while this is true.
    static bool disableActions();
    static void setDisableActions(bool disable);
    // For implicit animations; 0.25 s when no transaction sets it.
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    // For implicit animations; none means the default curve.
    static std::optional<MediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<MediaTimingFunction> f);
    // Runs once the transaction has committed and every animation added while
    // this block was set (in it or in transactions nested in it) has finished
    // or been removed; at the next turn of the main run loop after the commit
    // when there were none.
    static void setCompletionBlock(std::function<void()> block);

    // Transactions open now, the implicit one included.
    static int depth();
};

}  // namespace ca
