// The tax-rebate flow against the sample back end: the home and its links,
// the four uploads in turn (and one failing at the third photo), the
// identity camera's overlay, the bank form's checks and submission, the
// bank list, the submitted page's two ways back, and the history.
#include "app/storage/DbHelper.h"
#include "app/ticket/tests/TicketTestSupport.h"

#include <regex>

#include "ZelCore/Network/ZelService.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/IdCardImagePickerController.h"
#include "app/tools/TaxRebateAddPhotoController.h"
#include "app/tools/TaxRebateBankInfoController.h"
#include "app/tools/TaxRebateBankListController.h"
#include "app/tools/TaxRebateFinishController.h"
#include "app/tools/TaxRebateHistoryController.h"
#include "app/tools/TaxRebateHomeController.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/WaitingView.h"
#include "av/CameraFeed.h"
#include "ns/Json.h"
#include "ui/SavedPhotosAlbum.h"

namespace tax_rebate_test {

// File keys expected from the sample back end for the user SID10086, in upload order: the number
// inside each key is the imagetype of its photo. Tests that skip the uploads give the same list
// straight to the bank form.
const std::vector<std::string> kKeys{"TAXCERT-1-A7F3", "TAXCERT-2-A7F3", "TAXCERT-3-A7F3", "TAXCERT-4-A7F3"};

class TaxRebateTest : public ticket_testing::TicketTest {
protected:
    // The base fixture comes first, since the screen and the login build on it. The bank database
    // has to be in place before a test makes a bank form, whose province list must not be empty. A
    // failed assertion here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        TicketTest::SetUp();
        useScreen(320, 568);
        ASSERT_TRUE(DbHelper().copyDatabase(DbHelper::kBankProvCityDB));
        av::CameraFeed::showNothing();
        logIn("SID10086");
        useSampleWebPages();
    }
    void TearDown() override {
        // The feed is set through static calls, so it is put back here, or a picture shown by the
        // camera test would still be set for the next one.
        av::CameraFeed::useSource();
        TicketTest::TearDown();
    }
    // Can be called again after SetUp to become another user, as the failing upload does with
    // SIDNOKEY, a uuid whose third upload the sample back end answers with a failure.
    static void logIn(const std::string& sid) {
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value(sid)}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value("周小")}}));
    }
    // The "imagetype" of each upload sent, in order.
    std::vector<std::string> uploadTypes() const {
        std::vector<std::string> out;
        // The leading ? or & makes the whole parameter name match, and the group keeps the digits
        // alone: "&imagetype=3" yields "3".
        const std::regex type("[?&]imagetype=([0-9]+)");
        // Uploads carry their parameters in the address.
        for (const auto& r : requests()) {
            // Held in a named string because the match results point into it; a temporary would be
            // gone before m[1] is read.
            const std::string url = service_testing::postedEnvelope(r).url;
            std::smatch m;
            if (url.find("uploadtaxcertimage") != std::string::npos && std::regex_search(url, m, type))
                out.push_back(m[1]);
        }
        return out;
    }
    // The rparams of each request so far with this rname, in sending order. Requests add up over a
    // test, so the size of the result is the number of calls made since it began, not since the
    // last look.
    std::vector<ns::Value> params(const std::string& rname) const {
        std::vector<ns::Value> out;
        for (const auto& r : requests()) {
            const ns::Value envelope = service_testing::postedEnvelope(r).envelope;
            if (envelope["rname"].stringValue() == rname) out.push_back(envelope["rparams"]);
        }
        return out;
    }
    static ui::ImagePtr picture(std::size_t w, std::size_t h) {
        // Four bytes a pixel, hence w * 4 bytes a row. Each byte is 128, alpha included; the tests
        // look at a picture's size or presence, not at its colours.
        std::vector<std::uint8_t> rgba(w * h * 4, 128);
        return ui::Image::imageWithCGImage(cg::Image::createWithRGBA(w, h, rgba.data(), w * 4));
    }
    // Pushes a photo page and fills its four slots. cameraPhoto stores into the slot that
    // photoIndex names, so the index is set before each picture. The widths run from 64 to 67,
    // which makes the four pictures differ.
    std::shared_ptr<TaxRebateAddPhotoController> photosWithFour() {
        auto photos = TaxRebateAddPhotoController::create();
        push(photos);
        for (long i = 0; i < 4; ++i) {
            photos->setPhotoIndex(i);
            photos->cameraPhoto(picture(64 + static_cast<std::size_t>(i), 48));
        }
        return photos;
    }
};

TEST_F(TaxRebateTest, HomeAsksOnceAndItsLinksWaitForTheAddresses) {
    auto home = TaxRebateHomeController::create();
    nav->pushViewController(home, false);
    // Before the reply the links do nothing.
    home->openTutorial();
    home->noticeButton();
    EXPECT_EQ(top(), home);
    settle();
    EXPECT_EQ(params("gettaxrefundurl").size(), 1u);
    // Just the ending is compared, because the part before it is the address of the sample back
    // end.
    EXPECT_TRUE(ns::hasSuffix(home->urlTutorial(), "/web/tax/tutorial.html"));
    EXPECT_TRUE(ns::hasSuffix(home->urlNoticePro(), "/web/tax/agreement.html"));
    // The box starts ticked: the first press clears it and disables the button, the second ticks
    // it and enables the button again. The later taxRebate call relies on that second press.
    home->checkButton();
    EXPECT_FALSE(home->btTaxRebate()->isEnabled());
    home->checkButton();
    EXPECT_TRUE(home->btTaxRebate()->isEnabled());
    home->noticeButton();
    ui::testing::advance(0.5);
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    nav->popViewControllerAnimated(false);
    home->taxRebate();
    ui::testing::advance(0.5);
    EXPECT_EQ(topClass(), "TaxRebateAddPhotoController");
    nav->popViewControllerAnimated(false);
    // By now the home has come back into view twice, from the notice page and from the photo page.
    // Settling gives a repeated request time to go out, so a count still at 1 shows that appearing
    // again does not ask again.
    settle();
    EXPECT_EQ(params("gettaxrefundurl").size(), 1u);
}

TEST_F(TaxRebateTest, MissingPhotoSendsNothing) {
    auto photos = TaxRebateAddPhotoController::create();
    push(photos);
    // Slots 0 to 2 are filled and slot 3 stays empty. The check has to cover the four slots before
    // the first upload starts; checking each photo on its turn would send three and then stop.
    for (long i = 0; i < 3; ++i) {
        photos->setPhotoIndex(i);
        photos->cameraPhoto(picture(100, 80));
    }
    photos->submit();
    settle();
    EXPECT_EQ(alertText(), TaxRebateAddPhotoController::kMissingPhotos);
    EXPECT_TRUE(uploadTypes().empty());
}

TEST_F(TaxRebateTest, FourUploadsInTurnHandTheirKeysToTheBankForm) {
    auto photos = photosWithFour();
    photos->submit();
    ASSERT_TRUE(waitFor([this] { return topClass() == "TaxRebateBankInfoController"; }));
    // The imagetype is the slot's index plus one, and the order shows that the uploads run from
    // slot 0 to slot 3.
    EXPECT_EQ(uploadTypes(), (std::vector<std::string>{"1", "2", "3", "4"}));
    auto form = std::dynamic_pointer_cast<TaxRebateBankInfoController>(top());
    EXPECT_EQ(form->aryFileKey(), kKeys);
    // A batch that went through empties the page, so coming back to it starts a new set of photos.
    for (long i = 0; i < 4; ++i) EXPECT_FALSE(photos->photo(i)) << i;
    EXPECT_FALSE(WaitingView::getInstance()->isLoading());
    // Identity photos stay out of the album.
    EXPECT_TRUE(ui::SavedPhotosAlbum::albumFiles().empty());
}

TEST_F(TaxRebateTest, AnUploadFailingAtTheThirdPhotoStopsTheBatchAndKeepsThePhotos) {
    logIn("SIDNOKEY");
    auto photos = photosWithFour();
    photos->submit();
    ASSERT_TRUE(waitFor([] { return frontAlert() != nullptr; }));
    EXPECT_EQ(alertText(), TaxRebateAddPhotoController::kUploadFailed);
    // The third request did go out, and its answer ended the batch, so type 4 is absent.
    EXPECT_EQ(uploadTypes(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(top(), photos);
    // The keys of the first two uploads are dropped with the failure, while the four photos below
    // stay for another try. A list of two keys left here would be a half batch.
    EXPECT_TRUE(photos->aryFileKey().empty());
    for (long i = 0; i < 4; ++i) EXPECT_TRUE(photos->photo(i)) << i;
    EXPECT_FALSE(WaitingView::getInstance()->isLoading());
    EXPECT_TRUE(params("submittaxrefund").empty());
}

TEST_F(TaxRebateTest, IdentityCameraFramesTheDocumentAndHandsThePhotoWhole) {
    struct Case {
        long type;
        const char* tip;
    };
    // The third case uses a type that is neither of the two documents: the picker must still open,
    // but without a tip.
    for (const Case c : {Case{IdCardImagePickerController::kIdCard, IdCardImagePickerController::kIdCardTip},
                         Case{IdCardImagePickerController::kPassport, IdCardImagePickerController::kPassportTip},
                         Case{7, nullptr}}) {
        ASSERT_TRUE(av::CameraFeed::showImageFile(ns::testing::sourceDir() + "/resources/sample-camera/id-card.png"));
        auto photos = TaxRebateAddPhotoController::create();
        push(photos);
        // The slot varies with the type, and the checks below read it back through photoIndex, so
        // they hold for either one.
        photos->setPhotoIndex(c.type == 1 ? 3 : 2);
        photos->takePhoteWithFrame(c.type);
        ui::testing::advance(1);
        auto picker = std::dynamic_pointer_cast<IdCardImagePickerController>(nav->presentedViewController());
        ASSERT_TRUE(picker) << c.type;
        if (c.tip) {
            ASSERT_TRUE(picker->tipLabel()) << c.type;
            EXPECT_EQ(picker->tipLabel()->text(), c.tip);
            EXPECT_TRUE(picker->frameImageView()->superview());
            // The frame begins 30 points below the top of the tip; the tolerance absorbs rounding.
            EXPECT_NEAR(picker->frameImageView()->frame().origin.y - picker->tipLabel()->frame().origin.y, 30, 0.01);
        } else {
            EXPECT_FALSE(picker->tipLabel()) << c.type;
        }
        // The picker's delegate method is called directly with a picture of known size, in place
        // of a press on the shutter.
        ui::ImagePickerMediaInfo info;
        info.mediaType = ui::kMediaTypeImage;
        info.originalImage = picture(1280, 960);
        picker->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
        ui::testing::advance(1);
        ASSERT_TRUE(photos->photo(photos->photoIndex()));
        // The full 1280 width arrives, so the overlay is a guide for the eye and the photo is not
        // cut to it.
        EXPECT_EQ(photos->photo(photos->photoIndex())->size().width, 1280);
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
}

TEST_F(TaxRebateTest, BankFormChecksInOrderAndSendsWhatWasTyped) {
    auto form = TaxRebateBankInfoController::create();
    form->setAryFileKey(kKeys);
    push(form);
    ASSERT_FALSE(form->aryProv().empty());
    EXPECT_FALSE(form->bankCltyLabel()->text().empty());
    struct Case {
        const char* bank;
        const char* card;
        const char* name;
        const char* phone;
        const char* message;
    };
    // The rows share one form and the first must stay first: a bank is set only when the row names
    // one, and no row clears it, so "no bank" can be tested just once. Row two leaves three fields
    // empty and expects the card message, which fixes the order bank, card, name, phone. Text of
    // blanks alone counts as empty, while a blank inside a number passes. The last row leaves a
    // valid form for the submission below.
    const std::vector<Case> cases{
        {"", "", "", "", "请选择开户银行"},
        {"BOC", "", "", "", "请输入银行卡号"},
        {"BOC", "   ", "旅客小周", "13800138000", "请输入银行卡号"},
        {"BOC", "6217 0000", "\n ", "13800138000", "请输入银行用户名或公司名"},
        {"BOC", "6217 0000", "旅客小周", " \t", "请输入联系电话"},
        {"BOC", " 6217000010001234567 ", "旅客小周", "13800138000", nullptr},
    };
    for (const auto& c : cases) {
        if (*c.bank) form->bankSelected("中国银行", c.bank);
        form->cardNumTextField()->setText(c.card);
        form->nameTextField()->setText(c.name);
        form->phoneTextField()->setText(c.phone);
        const auto problem = form->firstProblem();
        if (c.message)
            EXPECT_EQ(problem.value_or("(none)"), c.message) << c.card << "|" << c.name << "|" << c.phone;
        else
            EXPECT_FALSE(problem) << *problem;
    }
    form->next();
    ASSERT_TRUE(waitFor([this] { return topClass() == "TaxRebateFinishController"; }));
    const auto sent = params("submittaxrefund");
    ASSERT_EQ(sent.size(), 1u);
    // The blanks around the number are sent as typed: trimming serves the emptiness check and does
    // not change the field.
    EXPECT_EQ(sent[0]["transAcctNo"].stringValue(), " 6217000010001234567 ");
    EXPECT_EQ(sent[0]["transAcctBankCode"].stringValue(), "BOC");
    // The picker was not opened, so the province and city sent are the first of each list.
    EXPECT_EQ(sent[0]["transAcctProv"].stringValue(), form->aryProv().front()->provCode);
    EXPECT_EQ(sent[0]["transAcctCity"].stringValue(), form->aryCity().front()->cityCode);
    EXPECT_EQ(sent[0]["fileKeyList"], ns::Value(ns::Array(kKeys.begin(), kKeys.end())));

    // Without keys nothing is sent and nothing is said.
    auto keyless = TaxRebateBankInfoController::create();
    push(keyless);
    keyless->bankSelected("中国银行", "BOC");
    keyless->cardNumTextField()->setText("6217");
    keyless->nameTextField()->setText("旅客小周");
    keyless->phoneTextField()->setText("13800138000");
    keyless->next();
    settle();
    EXPECT_FALSE(frontAlert());
    // The one request counted is the first form's; the form without keys added none.
    EXPECT_EQ(params("submittaxrefund").size(), 1u);
}

TEST_F(TaxRebateTest, OnlyTheCodeZeroIsASubmission) {
    struct Case {
        const char* perrcode;
        const char* perrmsg;  // null: the reply has none
        const char* result;
        const char* alert;  // null: submitted
    };
    const char* const kFallback = "提交失败，请稍后再试";
    // perrcode is JSON text, so 0 is a number and "\"0\"" a string. The odd values are ones a
    // loose conversion to an integer could turn into 0: 0.5 cut down, null, a word, an array.
    // Success takes the number 0 together with result 0000; the last row has the code but result
    // 9999, and is refused. An absent or empty perrmsg gives the fallback text.
    const std::vector<Case> cases = {
        {"0", "系统繁忙", "0000", nullptr},        {"\"abc\"", "系统繁忙", "0000", "系统繁忙"},
        {"\"0\"", "系统繁忙", "0000", "系统繁忙"}, {"null", "系统繁忙", "0000", "系统繁忙"},
        {"0.5", "系统繁忙", "0000", "系统繁忙"},   {"true", "系统繁忙", "0000", "系统繁忙"},
        {"[0]", "系统繁忙", "0000", "系统繁忙"},   {"9999", "系统繁忙", "0000", "系统繁忙"},
        {"\"abc\"", nullptr, "0000", kFallback},   {"\"0\"", "", "0000", kFallback},
        {"null", nullptr, "0000", kFallback},      {"0", "", "9999", kFallback}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.perrcode) + " " + (c.perrmsg ? c.perrmsg : "(no perrmsg)") + " " + c.result);
        auto form = TaxRebateBankInfoController::create();
        push(form);
        const auto code = ns::json::parse(c.perrcode, nullptr, true);
        ASSERT_TRUE(code);
        ns::Value presp =
            ns::Value::dictionary({{"perrcode", *code}, {"pdata", ns::Value::dictionary({{"result", c.result}})}});
        // Set only when the row has one, so that a missing message and an empty one are two
        // different replies.
        if (c.perrmsg) presp.set("perrmsg", c.perrmsg);
        auto call = std::make_shared<ZelService>();
        // The service type tells the form which call the reply belongs to. The reply is handed
        // over directly, without the network.
        call->setServiceType(tax_rebate::kSubmitApi);
        call->setData(ns::Value::dictionary({{"presp", presp}}));
        form->serviceDidFinishLoad(call);
        ui::testing::advance(0.5);
        EXPECT_EQ(topClass() == "TaxRebateFinishController", c.alert == nullptr);
        EXPECT_EQ(frontAlert() ? alertText() : "(none)", c.alert ? c.alert : "(none)");
        // Alerts and pages left from one row would be seen by the next, whose checks look at the
        // front alert and the top page.
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.1);
    }
}

TEST_F(TaxRebateTest, TwentyThousandRecordsAreCutToWhatTheHistoryTakes) {
    auto history = TaxRebateHistoryController::create();
    push(history);
    // Lets the page's own request finish first, so its reply cannot replace the long list given
    // below.
    settle();
    const ns::Value record = ns::Value::dictionary({{"description", "<p>已受理</p>"}, {"status", "1"}});
    history->getTaxHistorySuccess(ns::Value::dictionary(
        {{"presp",
          ns::Value::dictionary({{"perrcode", 0},
                                 {"pdata", ns::Value::dictionary(
                                               {{"taxRefundRecordList", ns::Value(ns::Array(20000, record))}})}})}}));
    EXPECT_EQ(history->aryData().size(), TaxRebateHistoryController::kMostRecords);
}

// A history row's name and number end before its status's text: a long name
// is cut first; a short one keeps its size.
TEST_F(TaxRebateTest, HistoryNamesGiveWayToTheStatus) {
    struct Case {
        std::string name;
        ns::Value status;
        bool nameCut;
    };
    std::string longName;
    for (int i = 0; i < 8; ++i) longName += "旅客小周";
    // The long name is 8 times 4, or 32 characters. One status is a number, which the cell has to
    // show as text and leave room for like the others.
    const Case cases[] = {{"旅客小周", ns::Value("审核中"), false},
                          {longName, ns::Value(12345), true},
                          {longName, ns::Value("已退款"), true}};
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(int(w)) + " " + c.status.stringValue());
            // The screen is set before the cell is made, so that the cell is built and laid out
            // for this width.
            useScreen(w, h);
            auto cell = TaxRebateHistoryCell::create();
            cell->initWithStyle(ui::TableViewCellStyle::Default, TaxRebateHistoryController::kCellIdentifier);
            cell->setFrame({0, 0, w, 200});
            cell->setData(ns::Value::dictionary({{"customName", c.name},
                                                 {"taxRefundNo", "TR20261215001"},
                                                 {"status", c.status},
                                                 {"applyDate", "2026-12-26"}}),
                          40);
            cell->layoutIfNeeded();
            const auto& status = *cell->status();
            // Where the status text begins, for text set against the label's right edge. The label
            // may be wider than its text, so its own left edge would not do: a label ending at 300
            // with 45 points of text gives 255.
            const double statusText = status.frame().maxX() - status.sizeThatFits({0, 0}).width;
            EXPECT_LT(cell->order()->frame().maxX(), statusText);
            // The number keeps its natural width in each case; the name alone is shortened, which
            // shows as a frame narrower than the text needs.
            EXPECT_EQ(cell->order()->frame().size.width, cell->order()->sizeThatFits({0, 0}).width);
            EXPECT_EQ(cell->name()->frame().size.width < cell->name()->sizeThatFits({0, 0}).width, c.nameCut);
        }
}

TEST_F(TaxRebateTest, RefusedCardNumberShowsTheServersMessageAndKeepsTheForm) {
    auto form = TaxRebateBankInfoController::create();
    form->setAryFileKey(kKeys);
    push(form);
    form->bankSelected("中国银行", "BOC");
    // Not blank, so it passes the form's own checks, and the refusal comes from the server's
    // reply.
    form->cardNumTextField()->setText("0000");
    form->nameTextField()->setText("旅客小周");
    form->phoneTextField()->setText("13800138000");
    form->next();
    ASSERT_TRUE(waitFor([] { return frontAlert() != nullptr; }));
    EXPECT_EQ(alertText(), "银行卡号有误，请核对");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->cardNumTextField()->text(), "0000");
}

TEST_F(TaxRebateTest, ProvincePickerMovesTheRowToTheProvincesFirstCity) {
    auto form = TaxRebateBankInfoController::create();
    push(form);
    // Row 1 is chosen below, so a second province must exist.
    ASSERT_GE(form->aryProv().size(), 2u);
    form->bankCityClicked();
    ui::testing::advance(0.5);
    ASSERT_TRUE(form->picker());
    // Row 1 of component 0, the province column. The city list is then that of the new province,
    // which is why the label is compared with aryCity after the call.
    form->pickerViewDidSelectRow(*form->picker(), 1, 0);
    EXPECT_EQ(form->provIndex(), 1);
    EXPECT_EQ(form->cityIndex(), 0);
    EXPECT_EQ(form->bankCltyLabel()->text(), form->aryProv()[1]->provName + " " + form->aryCity()[0]->cityName);
    form->sheet()->done();
    ui::testing::advance(0.5);
    EXPECT_FALSE(form->picker());
    form->bankCityClicked();
    ui::testing::advance(0.5);
    // Done dropped the picker, so this is a new one; it must open at the province chosen before
    // and not at row 0.
    EXPECT_EQ(form->picker()->selectedRowInComponent(0), 1);
    form->sheet()->done();
    ui::testing::advance(0.5);
}

// Takes the bank form's place as the list's delegate and joins both arguments, so one comparison
// covers the name and the code.
class RecordingBankChoice : public TaxRebateBankList {
public:
    void bankSelected(const std::string& name, const std::string& code) override { chosen = name + "=" + code; }
    std::string chosen;
};

TEST_F(TaxRebateTest, BankListKeepsTheServersOrderAndHandsBackTheCode) {
    auto form = TaxRebateBankInfoController::create();
    push(form);
    auto list = TaxRebateBankListController::create();
    auto choice = std::make_shared<RecordingBankChoice>();
    list->setDelegate(choice);
    push(list);
    EXPECT_EQ(list->aryBanks(),
              (std::vector<std::string>{"中国银行", "中国工商银行", "中国建设银行", "中国农业银行", "招商银行"}));
    // Row 4 is the fifth bank. The code is not on the list the test compares, so getting CMB shows
    // that names and codes stay paired.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath(0, 4));
    ui::testing::advance(1);
    EXPECT_EQ(choice->chosen, "招商银行=CMB");
    EXPECT_EQ(top(), form);
}

TEST_F(TaxRebateTest, FinishPageGoesBackToTheEmptyPhotosOrToTheHome) {
    auto home = TaxRebateHomeController::create();
    push(home);
    // Clears the box, which marks this home: finding the button still disabled at the end shows
    // that the same page came back with its state.
    home->checkButton();
    auto photos = photosWithFour();
    photos->submit();
    ASSERT_TRUE(waitFor([this] { return topClass() == "TaxRebateBankInfoController"; }));
    auto finish = TaxRebateFinishController::create();
    push(finish);
    // Goes past the bank form, which lies between this page and the photo page. The slots are
    // empty because the batch had gone through.
    finish->taxRebate();
    ui::testing::advance(1);
    EXPECT_EQ(top(), photos);
    for (long i = 0; i < 4; ++i) EXPECT_FALSE(photos->photo(i));
    // A second finish page, now directly over the photo page; backClick has to pass that page too
    // and stop at the home.
    push(TaxRebateFinishController::create());
    std::dynamic_pointer_cast<TaxRebateFinishController>(top())->backClick();
    ui::testing::advance(1);
    EXPECT_EQ(top(), home);
    EXPECT_FALSE(home->btTaxRebate()->isEnabled());
}

}  // namespace tax_rebate_test
