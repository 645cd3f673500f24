/*
 * Drives the two proof-of-travel forms, one for a flight typed in by hand and one for a flight
 * already known, from the first tap to the request sent. A test gives the form its data, shows it,
 * hands it a photo through pick() and presses the button. The form checks its fields, uploads the
 * photo and, once the server has named the picture, submits the flight with that name. waitFor()
 * lets the calls end before the parameters and the alert are read. Recorded calls add up within a
 * test, so repeated rounds count on from the earlier ones.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/games/FlightInfoForBetView.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/AddJourneyViewController.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/journeyentry/tests/AddTripTestSupport.h"
#include "app/storage/City.h"
#include "app/widgets/ZelInputView.h"
#include "av/CameraFeed.h"
#include "ns/DateFormatter.h"
#include "ns/Settings.h"
#include "ui/ActionSheet.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/TestingControllers.h"

namespace proof_of_travel_test {

using add_trip_testing::AddTripTest;

// Stands in for the choice made on the city page, which the tests hand to getCity() themselves.
std::shared_ptr<City> city(const char* code, const char* name) {
    auto c = City::create();
    c->cityCode = code;
    c->cNbabla = name;
    return c;
}

// A seat may have ten characters but not eleven, and no space. A cabin is one letter in either
// case. A gate of one character is too short and one of seven too long, while "12/3-A" with six
// passes. "(null)" passes as a cabin although it isn't one letter, so such leftover text counts as
// unfilled. With all three wrong, as in the last case, only the seat is reported.
TEST(ProofDetails, EachFilledFieldMustMatchItsFormat) {
    struct Case {
        const char *seat, *cabin, *gate, *message;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"32A", "y", "C12", ""},
        {"null", "(null)", "", ""},
        {"ABCDEFGHIJ", "Y", "12/3-A", ""},
        {"ABCDEFGHIJK", "", "", "格式不正确，请输入正确的座位号"},
        {"12 A", "", "", "格式不正确，请输入正确的座位号"},
        {"", "AB", "", "格式不正确，请输入正确的舱位号"},
        {"", "1", "", "格式不正确，请输入正确的舱位号"},
        {"", "", "5", "格式不正确，请输入正确的登机口"},
        {"", "", "1234567", "格式不正确，请输入正确的登机口"},
        {"1 2", "AB", "5", "格式不正确，请输入正确的座位号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seat) + "|" + c.cabin + "|" + c.gate);
        EXPECT_EQ(ProofOfTravelForm::detailMessage(c.seat, c.cabin, c.gate), c.message);
    }
}

class ProofScreens : public AddTripTest {
protected:
    // Calls the form's picker callback directly with a picker that is not on screen, so a test can
    // supply a photo without going through the album or the camera.
    void pick(ProofOfTravelForm& form, const ui::ImagePtr& image) {
        auto picker = ui::ImagePickerController::create();
        ui::ImagePickerMediaInfo info;
        info.mediaType = ui::kMediaTypeImage;
        info.originalImage = image;
        form.imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    }
};

// Walks through the whole manual form. The form is pushed on top of the add-journey page because
// the last step, continuing to add, must lead back to that page.
TEST_F(ProofScreens, ManualInputAsksInOrderUploadsThePhotoThenSubmitsModelOne) {
    show(AddJourneyViewController::create());
    auto form = JourneyInputViewController::create();
    // The single date given here fills both the departure and the arrival date.
    form->setData(ns::Value::dictionary({{"pflycode", ns::Value("MU583")}, {"rdate", ns::Value("2026-12-10")}}));
    show(form);
    EXPECT_EQ(form->title(), "添加行程");
    EXPECT_TRUE(form->contentLabel()->isHidden());
    EXPECT_TRUE(ns::hasSuffix(form->headerLabel()->text(), "  MU583"));
    EXPECT_EQ(form->startDateInputView()->textField()->text(), "2026-12-10");
    EXPECT_EQ(form->endDateInputView()->textField()->text(), "2026-12-10");

    // Earlier alerts are closed first, so the message returned belongs to this press. The form
    // names one missing thing at a time: departure airport, arrival airport, take-off time, then
    // the photo.
    const auto asks = [&] {
        closeAlerts();
        form->buttonClick();
        return lastMessage();
    };
    EXPECT_EQ(asks(), "请选择出发机场");
    // getCity() is told only the city, so the icon clicked before it decides which airport is
    // filled. The city page is popped by hand, as nobody chooses on it here.
    form->cityClicked(*form->startAirView()->iconButton());
    settle();
    nav->popViewControllerAnimated(false);
    form->getCity(city("SHA", "上海虹桥"));
    EXPECT_EQ(asks(), "请选择到达机场");
    form->cityClicked(*form->endAirView()->iconButton());
    nav->popViewControllerAnimated(false);
    form->getCity(city("KMG", "昆明长水"));
    EXPECT_EQ(form->endAirView()->textField()->text(), "昆明长水");
    EXPECT_EQ(asks(), "请输入起飞时间");

    // The time sheet opens at 12:30 each time, whatever was chosen before.
    closeAlerts();
    form->timeSelect(*form->startTimeView()->iconButton());
    EXPECT_FALSE(form->bgView()->isHidden());
    EXPECT_EQ(form->picker()->selectedRowInComponent(0), 12);
    EXPECT_EQ(form->picker()->selectedRowInComponent(1), 30);
    // Component 0 is the hour and component 1 the minute. Rows 7 and 5 must come out padded, as
    // 07:05.
    form->pickerViewDidSelectRow(*form->picker(), 7, 0);
    form->pickerViewDidSelectRow(*form->picker(), 5, 1);
    form->selectTime();
    settle();
    EXPECT_TRUE(form->bgView()->isHidden());
    EXPECT_EQ(form->startTimeView()->textField()->text(), "07:05");
    // selectTime() takes no argument either: the time goes to the field whose icon opened the
    // sheet. Confirming without moving the wheels gives the opening time, 12:30.
    form->timeSelect(*form->endTimeView()->iconButton());
    EXPECT_EQ(form->hour(), "12");
    EXPECT_EQ(form->minute(), "30");
    EXPECT_EQ(form->chooseCell(), 4);
    form->selectTime();
    settle();
    EXPECT_EQ(form->desttime(), "12:30");
    EXPECT_EQ(asks(), "请上传凭证图片");

    pick(*form, photo());
    EXPECT_TRUE(form->addImageView()->isHidden());
    EXPECT_TRUE(form->tipLabel()->isHidden());
    // The photo is there now, but a seat with a space must stop the form before anything is
    // uploaded.
    form->seatTextField()->setText("12 A");
    EXPECT_EQ(asks(), "格式不正确，请输入正确的座位号");
    EXPECT_TRUE(posted("API_ACCOUNT_UPLOADHEAD").empty());

    closeAlerts();
    form->seatTextField()->setText("32A");
    form->cabinTextField()->setText("y");
    form->buttonClick();
    // The submission goes out only after the upload has succeeded, so waiting for it covers both
    // calls.
    waitFor("API_CERTIFICATE_ADDFLIGHT");
    const auto upload = posted("API_ACCOUNT_UPLOADHEAD");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_TRUE(upload[0].upload);
    EXPECT_EQ(upload[0].envelope["module"], ns::Value("addjourney"));
    EXPECT_EQ(upload[0].envelope["graphType"], ns::Value("jpg"));
    // The key must be missing altogether, not just empty.
    EXPECT_FALSE(upload[0].envelope["rpid"].exists());
    const ns::Value sent = lastParams("API_CERTIFICATE_ADDFLIGHT");
    // The whole dictionary is compared, so a key too many fails as surely as one too few. The
    // cabin goes out as typed, in lower case, and the unfilled gate is left out. The ticket number
    // was not given and is sent as "--". The ticketkey is the name the sample back end gave the
    // uploaded picture.
    EXPECT_EQ(sent, ns::Value::dictionary({{"seatnum", ns::Value("32A")},
                                           {"cabin", ns::Value("y")},
                                           {"tktnum", ns::Value("--")},
                                           {"flightno", ns::Value("MU583")},
                                           {"flightdate", ns::Value("2026-12-10")},
                                           {"deptcode", ns::Value("SHA")},
                                           {"destcode", ns::Value("KMG")},
                                           {"depttime", ns::Value("07:05")},
                                           {"desttime", ns::Value("12:30")},
                                           {"destdate", ns::Value("2026-12-10")},
                                           {"model", ns::Value(1)},
                                           {"ticketkey", ns::Value("cert_addjourney_001.jpg")},
                                           {"newTicketKeyFlag", ns::Value(1)}}));
    auto dialog = lastAlert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message(), ProofOfTravelForm::kSubmittedText);
    EXPECT_EQ(dialog->buttonTitleAtIndex(0), "查看");
    EXPECT_EQ(dialog->buttonTitleAtIndex(1), "继续添加");
    dialog->clickButtonAtIndex(1);
    settle();
    settle();
    EXPECT_TRUE(top<AddJourneyViewController>());
}

TEST_F(ProofScreens, AnUploadWithoutThePicturesNameSubmitsNothing) {
    // For this session the sample back end accepts the upload but returns no picture name. Without
    // the name there is nothing for the flight to refer to, so the form must stop and say that the
    // upload failed.
    logIn("SIDNOKEY");
    auto form = AddFourthViewController::create();
    form->setData(ns::Value::dictionary({{"pflycode", ns::Value("MU5101")}, {"pairport1", ns::Value("SHA")}}));
    show(form);
    pick(*form, photo());
    form->buttonClick();
    waitFor("API_ACCOUNT_UPLOADHEAD");
    EXPECT_EQ(lastMessage(), ProofOfTravelForm::kUploadFailedText);
    EXPECT_TRUE(posted("API_CERTIFICATE_ADDFLIGHT").empty());
}

// The flight comes complete with the data, so the form shows it as a summary and has no airports
// or times to ask for. PEK is shown by name; the unknown XXX shows nothing but is still sent. The
// date, seat and cabin are missing here, and their keys are left out of the request instead of
// being sent empty. The model is 0, where the manual form sends 1.
TEST_F(ProofScreens, KnownFlightShowsItsSummaryAndSendsItsOwnMembersAsModelZero) {
    auto form = AddFourthViewController::create();
    form->setData(ns::Value::dictionary({{"ticketnum", ns::Value("9992153456703")},
                                         {"pflycode", ns::Value("CA1501")},
                                         {"pairport1", ns::Value("PEK")},
                                         {"pairport2", ns::Value("XXX")},
                                         {"pplantime1", ns::Value("08:00")},
                                         {"pplantime2", ns::Value("10:10")}}));
    show(form);
    EXPECT_FALSE(form->contentLabel()->isHidden());
    EXPECT_EQ(form->contentLabel()->text(), "电子客票号   9992153456703");
    const auto& summary = *form->flightView();
    EXPECT_TRUE(ns::hasSuffix(summary.airlineAndFlightNoLabel()->text(), "  CA1501"));
    EXPECT_FALSE(summary.startAirportLabel()->text().empty());
    EXPECT_EQ(summary.endAirportLabel()->text(), "");
    EXPECT_EQ(summary.flightDateLabel()->text(), "");
    EXPECT_TRUE(summary.airlineImageView()->image());

    // Empty details and a photo go straight to the upload.
    pick(*form, photo());
    form->buttonClick();
    waitFor("API_CERTIFICATE_ADDFLIGHT");
    const ns::Value sent = lastParams("API_CERTIFICATE_ADDFLIGHT");
    EXPECT_EQ(sent, ns::Value::dictionary({{"tktnum", ns::Value("9992153456703")},
                                           {"flightno", ns::Value("CA1501")},
                                           {"deptcode", ns::Value("PEK")},
                                           {"destcode", ns::Value("XXX")},
                                           {"depttime", ns::Value("08:00")},
                                           {"desttime", ns::Value("10:10")},
                                           {"model", ns::Value(0)},
                                           {"ticketkey", ns::Value("cert_addjourney_001.jpg")},
                                           {"newTicketKeyFlag", ns::Value(1)}}));
    EXPECT_EQ(lastMessage(), ProofOfTravelForm::kSubmittedText);
}

// A known code is shown as its airport's name, and a known name, short or full, is sent as its
// code: both 北京首都 and 首都国际机场 become PEK. An unknown code shows nothing and an unknown name shows
// as given; both are sent unchanged.
TEST_F(ProofScreens, AirportsNamedByCodeOrByNameShowTheNameAndSendTheCode) {
    struct Case {
        const char *given, *shown, *sent;
    };
    const Case cases[] = {
        {"SHA", "虹桥国际机场", "SHA"},       {"北京首都", "北京首都", "PEK"},
        {"首都国际机场", "首都国际机场", "PEK"}, {"XXX", "", "XXX"},
        {"某地机场", "某地机场", "某地机场"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto form = AddFourthViewController::create();
        form->setData(ns::Value::dictionary({{"pflycode", ns::Value("CA1501")},
                                             {"pairport1", ns::Value(c.given)},
                                             {"pairport2", ns::Value(c.given)}}));
        show(form);
        EXPECT_EQ(form->flightView()->startAirportLabel()->text(), c.shown);
        EXPECT_EQ(form->flightView()->endAirportLabel()->text(), c.shown);
        pick(*form, photo());
        form->buttonClick();
        // The calls of earlier rounds are still recorded, so round n waits for the nth. Waiting
        // for one would return at once from the second round on, with the last round's parameters.
        waitFor("API_CERTIFICATE_ADDFLIGHT", ++sent);
        EXPECT_EQ(lastParams("API_CERTIFICATE_ADDFLIGHT")["deptcode"], ns::Value(c.sent));
        EXPECT_EQ(lastParams("API_CERTIFICATE_ADDFLIGHT")["destcode"], ns::Value(c.sent));
        closeAlerts();
    }
}

// The first flight number brings back a refusal with its own reason, the second one the general
// failure text.
TEST_F(ProofScreens, TheServersRefusalShowsItsReason) {
    auto form = AddFourthViewController::create();
    form->setData(ns::Value::dictionary({{"pflycode", ns::Value("ZZ0000")}}));
    show(form);
    pick(*form, photo());
    form->buttonClick();
    waitFor("API_CERTIFICATE_ADDFLIGHT");
    EXPECT_EQ(lastMessage(), "该航班信息有误，请核对后重新提交");
    closeAlerts();
    // The same form gets new data and keeps its photo, so none is picked again. The photo is still
    // uploaded afresh for the second try, which makes two uploads.
    form->setData(ns::Value::dictionary({{"pflycode", ns::Value("ERR217")}}));
    form->buttonClick();
    waitFor("API_CERTIFICATE_ADDFLIGHT", 2);
    EXPECT_EQ(lastMessage(), "行程提交失败，请稍后再试");
    EXPECT_EQ(posted("API_ACCOUNT_UPLOADHEAD").size(), 2u);
}

TEST_F(ProofScreens, ThePhotoComesFromTheAlbumOrTheCameraAndNeverGoesIntoTheAlbum) {
    auto form = AddFourthViewController::create();
    show(form);
    form->imageTap();
    settle();
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "请保证证件清晰可见");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(sheets[0]->firstOtherButtonIndex()), "拍摄照片");
    // The first of the other buttons opens the camera and the one after it the album.
    sheets[0]->clickButtonAtIndex(sheets[0]->firstOtherButtonIndex() + 1);
    settle();
    auto album = std::dynamic_pointer_cast<ui::ImagePickerController>(ui::testing::topPresentedViewController(*window));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->sourceType(), ui::ImagePickerControllerSourceType::SavedPhotosAlbum);
    // Cancelling brings the texts back over an earlier photo, which stays.
    pick(*form, photo());
    // The form treats a cancel as no choice made: the hint comes back, but the picture chosen
    // before stays in place.
    album->cancelPicking();
    settle();
    EXPECT_FALSE(form->tipLabel()->isHidden());
    EXPECT_TRUE(form->imageView1()->image());

    // The camera is given a picture file to show, so that there is something to take.
    ASSERT_TRUE(av::CameraFeed::showImageFile(ns::Bundle::mainBundle()->resourcePath() + "/sample-photos/gate.jpg"));
    form->takePhoto();
    settle();
    auto camera =
        std::dynamic_pointer_cast<ui::ImagePickerController>(ui::testing::topPresentedViewController(*window));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), ui::ImagePickerControllerSourceType::Camera);
    EXPECT_EQ(camera->videoQuality(), ui::ImagePickerControllerQualityType::Low);
    // Kept to prove that the camera's picture replaces the one picked before, not merely that some
    // picture is there.
    const auto earlier = form->uploadedImage();
    camera->setShowsCameraControls(false);
    ui::testing::advance(0.5);
    ASSERT_TRUE(camera->takePicture());
    settle();
    EXPECT_TRUE(form->uploadedImage());
    EXPECT_NE(form->uploadedImage(), earlier);
    EXPECT_TRUE(ui::SavedPhotosAlbum::albumFiles().empty());

    // Without a camera the form must show an alert instead of opening the picker.
    ns::Settings::shared()->setOverride("camera.source", ns::Value("none"));
    closeAlerts();
    form->takePhoto();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "出错了");
    EXPECT_EQ(lastMessage(), "没有找到照相机");
    av::CameraFeed::useSource();
}

// The steps run on from one another in the same field. B followed by C leaves C, because a new
// letter replaces the old one, and typing "yz" leaves z. The second backspace in "<<" meets an
// empty field and changes nothing.
TEST_F(ProofScreens, TheCabinHoldsTheLastLetterTypedAndBackspaceEmptiesIt) {
    auto form = JourneyInputViewController::create();
    show(form);
    auto& cabin = *form->cabinTextField();
    EXPECT_EQ(cabin.tag(), ProofOfTravelForm::kCabinFieldTag);
    // The typed keys go to the field that has the focus, so it must take it first.
    ASSERT_TRUE(cabin.becomeFirstResponder());
    struct Step {
        const char* keys;  // "<" is a backspace
        const char* text;
    };
    const Step steps[] = {{"A", "A"}, {"<", ""}, {"B", "B"}, {"C", "C"}, {"<<", ""}, {"yz", "z"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        for (const char* k = step.keys; *k; ++k) {
            if (*k == '<')
                ASSERT_TRUE(ui::testing::pressBackspace());
            else
                ASSERT_TRUE(ui::testing::typeText(std::string(1, *k)));
        }
        EXPECT_EQ(cabin.text(), step.text);
    }
    // Leaving the field must not change the letter.
    form->textFieldDidEndEditing(cabin);
    EXPECT_EQ(cabin.text(), "z");
    EXPECT_EQ(form->textFieldShouldReturn(*form->seatTextField()), false);
}

TEST(ProofUpload, JpegAtFullSizeUnlessOverTheBodyLimit) {
    auto image = ui::Image::imageWithContentsOfFile(ns::Bundle::mainBundle()->resourcePath() +
                                                    "/sample-photos/boarding-pass.jpg");
    ASSERT_TRUE(image);
    const ns::Data full = ProofOfTravelForm::uploadBytes(image);
    ASSERT_GT(full.size(), 4u);
    // FF D8 are the two bytes that open a JPEG file.
    EXPECT_EQ(full[0], 0xFF);
    EXPECT_EQ(full[1], 0xD8);
    // The limit is taken from the full picture, a quarter of its size: 400000 bytes would give
    // 100000. The picture must then shrink to fit and still be a JPEG.
    ns::Settings::shared()->setOverride("network.maxBodyBytes", ns::Value(static_cast<long>(full.size() / 4)));
    const ns::Data small = ProofOfTravelForm::uploadBytes(image);
    EXPECT_LE(small.size(), full.size() / 4);
    EXPECT_EQ(small[0], 0xFF);
    // The settings are shared by the whole program, so the small limit would otherwise stay in
    // force after this test.
    ns::Settings::shared()->clearOverrides();
}

// The hour in the key runs to twelve with no mark for morning or afternoon: 14:05:09 and 02:05:09
// both give 02-05-09. Two uploads exactly twelve hours apart therefore carry the same key.
TEST_F(ProofScreens, TheKeyCarriesTheTwelveHourClock) {
    for (const char* when : {"2026-12-17 14:05:09", "2026-12-17 02:05:09"}) {
        auto form = AddFourthViewController::create();
        show(form);
        pick(*form, photo());
        // The clock is set only after the page is shown and the photo picked, right before the
        // upload, so that waiting in those steps doesn't move the second that the key records.
        ns::Clock::useVirtualTime(*ns::parseDate(when, "yyyy-MM-dd HH:mm:ss"));
        const std::size_t before = posted("API_ACCOUNT_UPLOADHEAD").size();
        // Starts the upload directly, past the button and its checks, since this form was given no
        // flight data.
        form->newUploading();
        waitFor("API_ACCOUNT_UPLOADHEAD", before + 1);
        EXPECT_EQ(posted("API_ACCOUNT_UPLOADHEAD").back().envelope["rkey"].stringValue(), "2026-12-17-02-05-09")
            << when;
        closeAlerts();
    }
}

}  // namespace proof_of_travel_test
