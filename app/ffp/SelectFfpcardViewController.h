#pragma once
// "添加常客卡" of the check-in card picker: a card typed by hand (its type
// from the list of the flight's airline, its number) handed to the seat
// screen, which the picker and this screen then leave for. The card is
// neither sent nor kept.

#include <memory>

#include "app/ffp/AddFfpCardDelegate.h"
#include "app/ffp/FrequentFlyerCardTypeListViewDelegate.h"
#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/ZelInputView.h"
#include "ns/Value.h"

class SelectFfpcardViewController : public ZelFormViewController, public FrequentFlyerCardTypeListViewDelegate {
    ZEL_OBJECT(SelectFfpcardViewController, ZelFormViewController)
public:
    void initUI() override;

    void chooseType();
    void addCard();

    const ns::Value& dataDic() const { return dataDic_; }
    void setDataDic(ns::Value v) { dataDic_ = std::move(v); }
    std::shared_ptr<AddFfpCardDelegate> ffpCardDelegate() const { return ffpCardDelegate_.lock(); }
    void setFfpCardDelegate(std::weak_ptr<AddFfpCardDelegate> d) { ffpCardDelegate_ = std::move(d); }
    const UserFfpPtr& selectedFfp() const { return selectedFfp_; }
    const ZelInputViewPtr& airlineRow() const { return airlineRow_; }
    const ZelInputViewPtr& numberRow() const { return numberRow_; }

    void selectedFrequentFlyerCardType(const FrequentFlyerCardTypePtr& type) override;

private:
    ns::Value dataDic_;
    std::weak_ptr<AddFfpCardDelegate> ffpCardDelegate_;
    UserFfpPtr selectedFfp_;
    ZelInputViewPtr airlineRow_, numberRow_;
};
