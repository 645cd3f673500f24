#pragma once
// What a card list shows in place of its cards when the list did not come
// and no card is on show: the reason, and 重新加载 to ask again. A failure is
// no empty list ("点击“添加”可手动添加"), and a blank page says nothing.

#include <memory>
#include <string>

#include "app/uifoundation/ZelAction.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class FfpListFailureView : public ui::View {
    ZEL_VIEW(FfpListFailureView, ui::View)
public:
    static constexpr const char* kRetryTitle = "重新加载";

    // Hidden until a failure is shown; retry runs on a tap of 重新加载.
    static std::shared_ptr<FfpListFailureView> createWithFrame(const cg::Rect& frame, ZelAction retry);
    void initWithFrame(const cg::Rect& frame) override;

    // A list that did not come: the empty list's view goes, and without a
    // card on show this view says why; the cards on show stay.
    void listFailed(const std::string& reason, bool cardsOnShow, ui::View& emptyView);

    const ui::LabelPtr& reasonLabel() const { return reasonLabel_; }
    const ui::ButtonPtr& retryButton() const { return retryButton_; }

private:
    ui::LabelPtr reasonLabel_;
    ui::ButtonPtr retryButton_;
};
