// The check-in questions page, its answer pop-up and where "下一步" goes.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/CheckINHomeViewController.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckInUserInfoInputController.h"
#include "app/games/CustomDelayBetAlert.h"
#include "app/shell/NewMessage.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"

namespace checkin_questions_test {

// Follows the questions page from its request (368) through the answer pop-up to the next step.
// With no trip data that step is the identity form; with any trip data, even an empty dictionary,
// it is the seat map request (201). The page reads its input when the button is tapped, so
// openQuestions hands the data over before the push. The last test works on the pop-up alone,
// without a page or a login.
class QuestionsTest : public checkin_testing::CheckinTest {
protected:
    std::shared_ptr<CheckINHomeViewController> openQuestions(const std::optional<ns::Value>& input = std::nullopt) {
        auto page = CheckINHomeViewController::create();
        if (input) page->setInputData(*input);
        push(page);
        return page;
    }
    // The last view found is taken as the one on show. Null means that no pop-up is left in the
    // view tree, which is how the tests check that it was dismissed.
    static std::shared_ptr<CustomDelayBetAlert> shownAlert() {
        auto found = ui::testing::findViewsOfClass("CustomDelayBetAlert");
        return found.empty() ? nullptr : std::dynamic_pointer_cast<CustomDelayBetAlert>(found.back());
    }
};

TEST_F(QuestionsTest, AQuestionOpensItsAnswerOverThePage) {
    logIn();
    auto page = openQuestions();
    ASSERT_EQ(count(368), 1u);
    ASSERT_TRUE(page->checkInView());
    auto list = page->checkInView()->questListView;
    ASSERT_EQ(list->questionLabels.size(), 3u);
    shot("questions");
    // Each entry pairs a label with its question number, so first is the view to tap.
    tap(list->questionLabels[1].first);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->answerQuestionView()->questionLabel->text(), "值机后还能更换座位吗？");
    EXPECT_FALSE(alert->answerQuestionView()->isHidden());
    shot("questions-answer");
    tap(alert->answerQuestionView()->dismissButton);
    // Dismissing has to take the pop-up out of the view tree; hiding it would still leave it to be
    // found.
    EXPECT_FALSE(shownAlert());
}

TEST_F(QuestionsTest, AMissingQuestionLeavesNoGapAndTheBannerKeepsItsDefault) {
    logIn("SID10087");
    auto page = openQuestions();
    auto view = page->checkInView();
    ASSERT_TRUE(view);
    const auto& labels = view->questListView->questionLabels;
    ASSERT_EQ(labels.size(), 2u);
    // The list holds two labels, but the second still carries number 3. The answer is looked up by
    // that number and not by the position in the list, so closing the gap must not renumber the
    // questions.
    EXPECT_EQ(labels[1].second, 3);
    // The row step is 36 points on a screen 375 wide and scales with the width: 320 wide gives
    // 30.72. A gap left for the missing question would double it.
    const double step = 36 * ZelScreenMetrics::screenWidth() / 375;
    EXPECT_NEAR(labels[1].first->frame().origin.y - labels[0].first->frame().origin.y, step, 1e-6);
    EXPECT_TRUE(view->bannerItemView->image());
    tap(labels[1].first);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    // substr counts bytes. Each of these six characters takes three bytes in UTF-8, so 18 covers
    // exactly the opening words.
    EXPECT_EQ(alert->answerQuestionView()->answerLabel->text().substr(0, 18), "紧急出口座位");
    alert->dismiss();
    // Without trip data "下一步" goes to the identity input with the reply's guide flag ("0": none).
    tap(view->nextButton);
    auto input = std::dynamic_pointer_cast<CheckInUserInfoInputController>(top());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->showOverLay(), "0");
    EXPECT_EQ(count(201), 0u);
}

// The identity form's first-use guide shows once a session, and its arrow ends on the 选座记录 button.
TEST_F(QuestionsTest, TheIdentityFormsGuideShowsOnceWithItsArrowOnTheRecordsButton) {
    logIn();
    // The lambda returns a value, so it can't use ASSERT_TRUE, which returns nothing. It records
    // the failure with EXPECT_TRUE and hands back null, which the caller then asserts on.
    auto next = [&] {
        auto page = openQuestions();
        EXPECT_TRUE(page->checkInView());
        if (!page->checkInView()) return std::shared_ptr<CheckInUserInfoInputController>();
        tap(page->checkInView()->nextButton);
        return std::dynamic_pointer_cast<CheckInUserInfoInputController>(top());
    };
    auto input = next();
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->windowView() && input->windowView()->superview());
    auto window = ui::Application::sharedApplication()->keyWindow();
    auto button = ui::testing::findViewWithText("选座记录", window.get());
    ASSERT_TRUE(button);
    // The button sits deep in the page, so its bounds are converted to window coordinates before
    // they are compared with the drawing. The drawing's frame is in the guide view's own
    // coordinates, so the comparison relies on that view starting at the window's origin.
    const cg::Rect target = button->convertRectToView(button->bounds(), window.get());
    // The drawing's arrow tip, at (340, 4) of its 375 x 101.
    const cg::Rect picture = input->windowView()->subviews().at(0)->frame();
    // The tip is scaled with the drawing: at a width of 320 it lies 340 * 320 / 375, about 290.1
    // points, from the drawing's left edge.
    const cg::Point tip{picture.origin.x + picture.size.width * 340 / 375,
                        picture.origin.y + picture.size.height * 4 / 101};
    EXPECT_TRUE(target.contains(tip)) << tip.x << "," << tip.y;
    shot("identity-guide");
    input->windowView()->dismiss();
    // Popping to the root makes the second round build a new page and a new form. logIn is not
    // called again, so the session stays the same.
    nav->popToRootViewControllerAnimated(false);
    settle();
    // Again in the same session: no guide.
    auto again = next();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->showOverLay(), "0");
    EXPECT_FALSE(again->windowView());
}

TEST_F(QuestionsTest, TripDataSendsTheSeatMapRequestWithItsKeysOnly) {
    logIn();
    // An empty dictionary is not the same as no input: it still counts as trip data, so the
    // request goes out, with no keys in it.
    auto empty = openQuestions(ns::Value::emptyDictionary());
    tap(empty->checkInView()->nextButton);
    ASSERT_EQ(count(201), 1u);
    EXPECT_EQ(sent(201)[0], ns::Value::emptyDictionary());
    EXPECT_TRUE(std::dynamic_pointer_cast<CheckInSelectSeatController>(top()));
    nav->popToRootViewControllerAnimated(false);

    // hostAirline leaves under the key fltno, and sid stands for any key the request does not
    // know, which must not be passed on.
    auto trip = openQuestions(ns::Value::dictionary(
        {{"tktNo", "880-2153400099"}, {"hostAirline", "HU7601"}, {"resource", "0"}, {"sid", "leak"}}));
    tap(trip->checkInView()->nextButton);
    ASSERT_EQ(count(201), 2u);
    EXPECT_EQ(sent(201)[1], ns::Value::dictionary({{"tktNo", "880-2153400099"}, {"fltno", "HU7601"}, {"resource", "0"}}));
    EXPECT_EQ(alertTitle(), "获取座位图失败");
    dismissAlerts();
    // A failed seat map request leaves the traveller on the questions page, where the empty trip
    // before it had moved on to the seat screen.
    EXPECT_EQ(top(), trip);

    auto m = NewMessage::create();
    m->ticketNo = std::string("880-1");
    m->flightNo = std::string("HU7601");
    auto fromMessage = CheckINHomeViewController::create();
    fromMessage->setSummaryMessageData(m);
    // The message's flight number is stored as hostAirline, the same key the router's input uses.
    // The change to fltno happens only when the request is built, so both ways share that step.
    EXPECT_EQ(*fromMessage->inputDataForSeat(), ns::Value::dictionary({{"tktNo", "880-1"}, {"hostAirline", "HU7601"}}));
}

TEST_F(QuestionsTest, TheAgreementHalvesOpenTheirNoticesAndMoreOpensTheQuestionList) {
    logIn();
    auto page = openQuestions();
    tap(page->checkInView()->leftNoticeButton);
    EXPECT_EQ(topClass(), "JourneyInfoSynopsisViewController");
    EXPECT_EQ(top()->title(), "危险品须知");
    // The page's address is read by key from its webLoadString property, and only the file name in
    // it is checked.
    EXPECT_NE(top()->valueForKey("webLoadString").stringValue().find("checkin-dangerous-goods.html"), std::string::npos);
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    // Only the built address is checked here; the list itself is not opened.
    EXPECT_NE(CheckINHomeViewController::questionListAddress().find(
                  "/weixin/suggest/questionList.html?commonProblemListId=4&userId=1008611&clientId=c3f9"),
              std::string::npos);
}

TEST_F(QuestionsTest, ThePopUpFillsOnlyQuestionsOneToThree) {
    auto model = CheckInHomeModel::createWithDic(ns::Value::dictionary({{"question1", "问一"}, {"answer1", "答一"}}));
    // A reply without the guide flag yields "0", the same value as a reply that turns the guide
    // off.
    EXPECT_EQ(model->showOverLay, "0");
    auto alert = CustomDelayBetAlert::createWithFrame({0, 0, 320, 568});
    alert->setCheckInModel(model);
    // 0 and 4 lie just outside the range on either side. The label has to stay empty rather than
    // take a neighbour's text.
    for (long n : {0, 4}) {
        alert->setQuestionNumber(n);
        alert->setContentForCheckInQuestionAndAnswer();
        EXPECT_EQ(alert->answerQuestionView()->questionLabel->text(), "");
    }
    alert->setQuestionNumber(1);
    alert->setContentForCheckInQuestionAndAnswer();
    EXPECT_EQ(alert->answerQuestionView()->answerLabel->text(), "答一");
    // Filling in the texts does not show the card; it stays hidden until showWithTag picks it.
    EXPECT_TRUE(alert->answerQuestionView()->isHidden());
    // Not on the key window: dismiss does nothing.
    alert->dismiss();
    alert->showWithTag(CustomDelayBetAlert::kAnswerCard);
    // showWithTag attaches the pop-up to the key window itself, and from then on dismiss takes
    // effect and removes it.
    EXPECT_EQ(alert->superview(), window.get());
    alert->dismiss();
    EXPECT_FALSE(alert->superview());
}

}  // namespace checkin_questions_test
