// The statistics card's count-up on the virtual clock.
#include "HomeTestSupport.h"
#include "app/home/TemplateID20Cell.h"
#include "ns/UserDefaults.h"
#include "ui/Testing.h"

namespace statistics_card_test {

using home_testing::HomeTest;
using ui::testing::advance;

class StatisticsCard : public HomeTest {
protected:
    std::shared_ptr<TemplateID20Cell> card(const char* target) {
        auto c = TemplateID20Cell::createWithFrame(cg::Rect(0, 0, 320, 162));
        window->addSubview(c);
        c->setServiceModel(service(20, ns::Value::dictionary({{"ta", "您"}, {"te", target}, {"tf", "公里"}})));
        return c;
    }
};

TEST_F(StatisticsCard, CountsUpInTenStepsAndEndsOnTheTarget) {
    auto c = card("23860");
    EXPECT_TRUE(c->timerRunning());
    EXPECT_EQ(c->timerTime(), 1);  // the first step, "0", at once
    EXPECT_EQ(c->digitPictures()[4], "mileNumber0");
    advance(0.3 * 4 + 0.01);
    EXPECT_EQ(c->timerTime(), 5);
    advance(0.3 * 6);
    EXPECT_FALSE(c->timerRunning());
    const std::array<std::string, 5> end = {"mileNumber2", "mileNumber3", "mileNumber8", "mileNumber6", "mileNumber0"};
    EXPECT_EQ(c->digitPictures(), end);
    // The running state never goes to the user defaults.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("TimerRunning").exists());
}

TEST_F(StatisticsCard, OneTimerPerCardAndANewTargetStartsAgain) {
    auto c = card("680");
    advance(0.65);
    auto first = c->timer();
    // The same target again (a reload) keeps counting on the same timer.
    c->setServiceModel(service(20, ns::Value::dictionary({{"te", "680"}})));
    EXPECT_EQ(c->timer(), first);
    // Another target stops that timer and starts over.
    c->setServiceModel(service(20, ns::Value::dictionary({{"te", "5"}})));
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(c->timerTime(), 1);
    advance(3.5);
    const std::array<std::string, 5> five = {"mileNumber00", "mileNumber00", "mileNumber0", "mileNumber0",
                                             "mileNumber5"};
    EXPECT_EQ(c->digitPictures(), five);
}

TEST_F(StatisticsCard, LeavingTheWindowStopsTheCountUp) {
    auto c = card("680");
    c->removeFromSuperview();
    EXPECT_FALSE(c->timerRunning());
    const std::array<std::string, 5> end = {"mileNumber00", "mileNumber00", "mileNumber6", "mileNumber8",
                                            "mileNumber0"};
    EXPECT_EQ(c->digitPictures(), end);
}

TEST_F(StatisticsCard, NumbersAreShownInFiveDigits) {
    auto c = card("1");
    struct Case {
        const char* number;
        std::array<std::string, 5> pictures;
    };
    const Case cases[] = {
        {"12345", {"mileNumber1", "mileNumber2", "mileNumber3", "mileNumber4", "mileNumber5"}},
        {"1234567", {"mileNumber9", "mileNumber9", "mileNumber9", "mileNumber9", "mileNumber9"}},
        {"100000", {"mileNumber9", "mileNumber9", "mileNumber9", "mileNumber9", "mileNumber9"}},
        {"05000", {"mileNumber00", "mileNumber5", "mileNumber0", "mileNumber0", "mileNumber0"}},
        {"", {"mileNumber00", "mileNumber00", "mileNumber0", "mileNumber0", "mileNumber0"}},
    };
    for (const auto& k : cases) {
        c->setFiveNumber(k.number);
        EXPECT_EQ(c->digitPictures(), k.pictures) << k.number;
    }
    for (int i = 0; i < 50; ++i) {
        const long n = ns::Value(TemplateID20Cell::getRandomNumber(3, 5)).integerValue();
        EXPECT_TRUE(n >= 3 && n <= 5);
    }
}

}  // namespace statistics_card_test
