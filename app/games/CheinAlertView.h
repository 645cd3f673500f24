#pragma once
// The full-screen points-payment question over the key window: two lines of
// text and the buttons "取 消" and "兑 换"; the answer (1 for 兑 换, 0 for
// 取 消) goes to the action, and either button removes the question.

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

    void answer(long value);

private:
    Action action_;
};
