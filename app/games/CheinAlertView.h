#pragma once
// The question whether beans pay a charge: a small card over the whole
// screen with the charge's description, "云翼为您买单！" beside a bean, the
// beans it takes on a grey pill, and the buttons "取 消" and "兑 换". The
// answer (0 for 取 消, 1 for 兑 换) goes to the action first; then the alert
// leaves the window. It sits on the program's main window (UIMotionWindow)
// when there is one, else on the key window. Lengths on the 320-point
// design, multiplied by W / 320 on wider screens; fonts fixed.

#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

class CheinAlertView : public ui::View {
    ZEL_VIEW(CheinAlertView, ui::View)
public:
    using Action = std::function<void(long answer)>;

    // showAlertWithTitl:tile2:target:action: the action holds its target
    // weakly (capture weak_from_this()).
    static std::shared_ptr<CheinAlertView> showAlertWithTitl(const std::string& title, const std::string& title2,
                                                             Action action);
    void initUI();
    void cancelClick();
    void okClick();
    // What both buttons do, with their number.
    void answer(long value);

    const std::string& title() const { return title_; }
    const std::string& title2() const { return title2_; }
    const ui::ViewPtr& card() const { return card_; }

private:
    Action action_;
    std::string title_, title2_;
    ui::ViewPtr card_;
};
