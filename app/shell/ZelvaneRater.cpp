/*
 * Asks for a rating through an alert and remembers the outcome under a key that carries the client
 * version. prepareToRate checks the stored status and starts a delay on the main run loop; when it
 * ends, showRateView puts up the alert, or starts a shorter delay if another alert is visible. The
 * button handler then stores the traveller's answer.
 */
#include "app/shell/ZelvaneRater.h"

#include "app/shell/FunctionProxy.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(ZelvaneRater)

std::shared_ptr<ZelvaneRater> ZelvaneRater::sharedInstance() {
    return ns::sharedInstance<ZelvaneRater>([] { return create(); });
}

std::string ZelvaneRater::rateStatusKeyString() const {
    return std::string("ZelvaneRateStatusKey") + ZelvaneAppDelegate::kClientVersion;
}

long ZelvaneRater::rateStatus() const {
    return ns::UserDefaults::standardUserDefaults()->integerForKey(rateStatusKeyString());
}

bool ZelvaneRater::shouldShowRateView() const {
    // Read as unsigned: a negative stored value counts as an unknown one.
    const auto status = static_cast<unsigned long>(rateStatus());
    return status == 0 || status > 3;
}

void ZelvaneRater::prepareToRate() {
    if (shouldShowRateView()) showRateViewAfter(kDelay);
}

void ZelvaneRater::showRateViewAfter(double seconds) {
    // The block holds a weak pointer, so it does not itself keep the rater alive and does nothing
    // once the rater is gone.
    std::weak_ptr<ZelvaneRater> weak = self<ZelvaneRater>();
    ns::RunLoop::main().performAfterDelay(self<ZelvaneRater>(), "showRateView", seconds, [weak] {
        if (auto rater = weak.lock()) rater->showRateView();
    });
}

void ZelvaneRater::showRateView() {
    // One alert at a time: the question waits until the traveller has
    // answered the one that shows (a session that ended, a server's error).
    if (!ui::AlertView::visibleAlerts().empty()) return showRateViewAfter(kRetryDelay);
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(kMessage), self<ZelvaneRater>(),
                                            std::string(kDecline), {kRate});
    // Written as soon as the alert is up, so a prompt left unanswered still counts as shown. A
    // prompt that is still waiting has written nothing.
    updateRateStatus(1);
}

void ZelvaneRater::updateRateStatus(long status) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setInteger(status, rateStatusKeyString());
    defaults->synchronize();
}

void ZelvaneRater::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 1 is kRate, after the decline button at 0; any other index counts as declined.
    if (index == 1) {
        FunctionProxy::openUrl(ns::Settings::shared()->string("appStoreURL"));
        updateRateStatus(3);
    } else {
        updateRateStatus(2);
    }
}
