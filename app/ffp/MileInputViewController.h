#pragma once
// "补登里程", the manual claim: a segment typed in (date, flight number,
// departure, destination, cabin, identity-document number) and sent, after
// a question and the checks, with API 277 mode "1". The identity number is
// sent and never kept or logged.

#include <memory>
#include <string>
#include <vector>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/SelectCityDelegate.h"
#include "app/widgets/ZelInputView.h"
#include "ns/Date.h"
#include "ui/AlertView.h"

class MileInputViewController : public FfpScreen,
                                public CalendarViewControllerDelegate,
                                public SelectCityDelegate,
                                public ui::AlertViewDelegate {
    ZEL_OBJECT(MileInputViewController, FfpScreen)
public:
    void viewDidLoad() override;

    void openCalendar();
    void startCityClick();
    void endCityClick();
    void cityClicked(long which);
    void conform();
    void submit();
    static bool identyCardJudgeWithString(const std::string& text);

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    const std::string& deptCode() const { return deptCode_; }
    const std::string& destCode() const { return destCode_; }
    const std::string& flightdateStr() const { return flightdateStr_; }
    // The rows in their order: date, flight number, departure, destination, cabin, identity number.
    const std::vector<ZelInputViewPtr>& rows() const { return rows_; }

    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;
    void getCity(const std::shared_ptr<City>& city) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    ZelInputViewPtr row(long index, const char* title, const char* placeholder, bool picker,
                        void (MileInputViewController::*action)());
    void endEditing();

    UserFfpPtr userFfp_;
    std::string flightDate_, flightNo_, deptCode_, destCode_, classType_, cartid_, mode_ = "1";
    ns::Date flightdate_;
    std::string flightdateStr_;
    long cityRow_ = 0;
    std::vector<ZelInputViewPtr> rows_;
    std::vector<ui::TextFieldPtr> aryTextField_;
};
