#pragma once
// The rating prompt: once per client version, 300 seconds after a launch,
// it asks for a rating in the App Store. The status (user default
// "ZelvaneRateStatusKey" + client version) goes 0 never asked, 1 shown,
// 2 declined, 3 went to the store; other values count as never asked.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ui/AlertView.h"

class ZelvaneRater : public ns::Object, public ui::AlertViewDelegate {
    ZEL_OBJECT(ZelvaneRater, ns::Object)
public:
    static constexpr double kDelay = 300;
    // How often a prompt kept back by another alert looks again.
    static constexpr double kRetryDelay = 2;
    static constexpr const char* kMessage = "喜欢云翼行记就给我们的新版本评分吧！(^_^)";
    static constexpr const char* kDecline = "不，谢谢！";
    static constexpr const char* kRate = "评分";

    static std::shared_ptr<ZelvaneRater> sharedInstance();

    // Schedules the prompt when it should be shown.
    void prepareToRate();
    bool shouldShowRateView() const;
    // Shows the prompt, or while another alert shows, tries again shortly.
    void showRateView();
    void updateRateStatus(long status);
    std::string rateStatusKeyString() const;
    long rateStatus() const;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    void showRateViewAfter(double seconds);
};
