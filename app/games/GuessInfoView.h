#pragma once
// The white panel of the games home, drawn from a delay bet or from a
// prediction: a title row, a body and a tip row with one button, shown and
// filled by the record's state. For a running bet on a late flight it counts
// the beans won between the home's refreshes. Rows 57, 97 and 59 high on the
// 375-point design. Main thread.

#include <memory>
#include <string>

#include "app/games/GameModels.h"
#include "app/widgets/RichTextLabel.h"
#include "ns/Timer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class PredictedStatusShow;

class GuessInfoView : public ui::View {
    ZEL_VIEW(GuessInfoView, ui::View)
public:
    ~GuessInfoView() override;
    void initWithFrame(const cg::Rect& frame) override;

    // A DelayGuessModel or a DelayPredictModel; anything else changes nothing.
    void updateView(const ns::ObjectPtr& model);
    static float heightForViewWithModel(const ns::ObjectPtr& model);

    void setNumPerMin(long long n) { numPerMin_ = n; }
    long long numPerMin() const { return numPerMin_; }
    void setMaxNumberOfbeen(long long n) { maxNumberOfbeen_ = n; }
    long long maxNumberOfbeen() const { return maxNumberOfbeen_; }
    void setCountHidden(bool hidden) { countHidden_ = hidden; }
    bool countHidden() const { return countHidden_; }
    void setBeanNum(int n);
    int beanNum() const { return beanNum_; }
    const std::string& numString() const { return numString_; }
    void start();
    void stop();
    void increaseBean();
    // Seconds between two steps of the counter.
    double timeInterval() const { return timeInterval_; }
    const std::shared_ptr<ns::Timer>& increaseBeanTimer() const { return increaseBeanTimer_; }
    void setIncreaseBeanTimer(std::shared_ptr<ns::Timer> t) { increaseBeanTimer_ = std::move(t); }

    const ui::ImageViewPtr& iconImage() const { return iconImage_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& subtitleLabel() const { return subtitleLabel_; }
    const ui::ImageViewPtr& arrowImage() const { return arrowImage_; }
    const ui::ButtonPtr& rightButton() const { return rightButton_; }
    const ui::LabelPtr& infoLabel() const { return infoLabel_; }
    const ui::LabelPtr& subinfoLabel() const { return subinfoLabel_; }
    const RichTextLabelPtr& beanLabel() const { return beanLabel_; }
    const ui::ViewPtr& bodyView() const { return body_; }
    const ui::ViewPtr& tipRow() const { return tipRow_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    const ui::ViewPtr& line2View() const { return line2View_; }
    const ui::ButtonPtr& submmitButton() const { return submmitButton_; }
    const std::shared_ptr<PredictedStatusShow>& waitView() const { return waitView_; }

private:
    void drawGuess(const DelayGuessModel& m);
    void drawPredict(const DelayPredictModel& m);
    // Body and tip row shown or not; the tip row under the body or under the title.
    void layoutRows(bool bodyShown, bool tipShown);
    void showAmount(const std::string& number, bool green);
    void tipBesideButton(const std::string& text, bool multiline);
    void tipAcross(const std::string& text);
    void styleInfo(const std::string& text, bool large);

    ui::ImageViewPtr iconImage_, arrowImage_;
    ui::LabelPtr titleLabel_, subtitleLabel_, infoLabel_, subinfoLabel_, tipLabel_;
    ui::ButtonPtr rightButton_, submmitButton_;
    ui::ViewPtr body_, tipRow_, line2View_;
    RichTextLabelPtr beanLabel_;
    std::shared_ptr<PredictedStatusShow> waitView_;

    int beanNum_ = 0;
    std::string numString_;
    long long numPerMin_ = 0;
    long long maxNumberOfbeen_ = 0;
    double timeInterval_ = 0;
    bool countHidden_ = false;
    std::shared_ptr<ns::Timer> increaseBeanTimer_;
};
using GuessInfoViewPtr = std::shared_ptr<GuessInfoView>;
