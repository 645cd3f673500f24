/*
 * Takes an e-ticket number, checks its format locally, sends it, and branches on the status in the
 * reply. buttonClick stores the number in sentNumber_ and starts the request; serviceDidFinishLoad
 * passes the reply to ticketSuccess, which opens the next screen with that stored number or shows
 * an alert. The text field can't serve for this, because it is emptied each time the screen
 * appears. Two side routes, to the flight search and to the list of trips being added, need no
 * number.
 */
#include "app/journeyentry/AddJourneyViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/journeyentry/AddFlightViewController.h"
#include "app/journeyentry/AddSecondViewController.h"
#include "app/journeyentry/AddThirdViewController.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ZelInputView.h"
#include "ns/String.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AddJourneyViewController)

void AddJourneyViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    auto me = self<AddJourneyViewController>();
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("添加记录", zelAction(me, &AddJourneyViewController::adding)));
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();

    auto band = ui::View::createWithFrame({0, 0, W, 52});
    band->setBackgroundColor(qorinColor::hexColor("#fff3d9"));
    auto notice = [&](double x, double y, const char* text) {
        band->addSubview(UIUtils::getLabel({x, y, W - 40, 12}, ui::Font::systemFontOfSize(12),
                                           qorinColor::hexColor("#f08d0c"), ui::TextAlignment::Left, text));
    };
    notice(28.5, 10, "温馨提示");
    notice(82, 10, "1.仅限添加您本人的行程；");
    notice(82, 31, "2.请确认您已添加购票证件，如护照等；");
    addSubView(band);

    ticketInputView_ = ZelInputView::createWithFrame({0, 52 + 32.5, W, 49});
    ticketInputView_->setBackgroundColor(ui::Color::whiteColor());
    ticketInputView_->titleLabel()->setText("电子客票号");
    ticketInputView_->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    ticketInputView_->setTitlePos(10);
    ticketInputView_->setTextPos(140);
    ticketInputView_->arrowImageView()->setHidden(true);
    auto field = ticketInputView_->textField();
    const cg::Rect f = field->frame();
    field->setFrame({100 * sx, 3, f.size.width + 50, f.size.height});
    field->setPlaceholder("  请输入您本人的13位客票号");
    field->setKeyboardType(ui::KeyboardType::Default);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    addSubView(ticketInputView_);
    mutableAryTextField().push_back(field);

    // The link gets a weak pointer because it sits in this screen's own view tree; a strong one
    // held there would keep the screen alive through its own child. After the screen is gone, the
    // callback does nothing.
    std::weak_ptr<AddJourneyViewController> weak = me;
    auto link = journey_entry::helpLink({20, ticketInputView_->frame().maxY() + 14 * sy, 300, 15},
                                        "如何获取电子客票号？", [weak] {
                                            if (auto s = weak.lock()) s->goToActivityViewController();
                                        });
    addSubView(link);

    // The vertical positions are chained: input, then link, then button, each measured from the
    // bottom of the previous one, so a change to the input's height moves everything below it. The
    // other button is placed from the screen height instead.
    nextButton_ = RoundRectTitleButton::createWithFrame({60, link->frame().maxY() + 85 * sy, W - 120, 39});
    nextButton_->setTitle(std::string("添加"), ui::ControlStateNormal);
    nextButton_->layer()->setBorderWidth(0);
    nextButton_->setEnabled(true);
    zelAddAction(*nextButton_, zelAction(me, &AddJourneyViewController::buttonClick));
    addSubView(nextButton_);

    otherButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    otherButton_->setFrame({0, H - 20 - 44 - 42, W, 15});
    otherButton_->setTitle(std::string("其它方式添加"), ui::ControlStateNormal);
    otherButton_->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    otherButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // It reacts as soon as it is touched.
    zelAddAction(*otherButton_, zelAction(me, &AddJourneyViewController::otherClicked), ui::ControlEventTouchDown);
    addSubView(otherButton_);
}

void AddJourneyViewController::viewWillAppear(bool animated) {
    // Every appearance starts with an empty field, also when the traveller returns from a later
    // step. The check covers an appearance before viewDidLoad has built the input.
    if (ticketInputView_) ticketInputView_->textField()->setText("");
    ZelFormViewController::viewWillAppear(animated);
}

std::optional<std::string> AddJourneyViewController::normalisedTicketNumber(const std::string& typed) {
    // Trimming and dash removal come before the check, so a number copied as " 123-4567890123 "
    // becomes "1234567890123" and passes with its 13 digits. Spaces inside the number are not
    // removed and make it fail.
    const std::string number = ns::stringByReplacingOccurrencesOfString(ns::trimWhitespaceAndNewlines(typed), "-", "");
    if (number.empty() || !qorinUIViewController::ticketJudgeWithString(number)) return std::nullopt;
    return number;
}

std::string AddJourneyViewController::reasonText(const std::string& desc) {
    // For "A B C" the result is "A", then "1、B" and "2、C", each on its own line and each ending in
    // a line break. A text without a space has a single piece and is returned unchanged, without a
    // trailing line break.
    const auto pieces = ns::componentsSeparatedByString(desc, " ");
    if (pieces.size() < 2) return desc;
    std::string message = pieces[0] + "\n";
    // The index starts at 1 because piece 0 is the heading, so the index doubles as the printed
    // number.
    for (std::size_t i = 1; i < pieces.size(); ++i) message += std::to_string(i) + "、" + pieces[i] + "\n";
    return message;
}

void AddJourneyViewController::buttonClick() {
    // The keyboard goes first, so that the form is whole again when the traveller comes back.
    hideKeyboard();
    const auto number = normalisedTicketNumber(ticketInputView_->textField()->text());
    if (!number) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(kFormatMessage), {}, "确定");
        return;
    }
    // Stored before the request starts, so that ticketSuccess finds the number this reply belongs
    // to. A rejected number returns above and leaves the earlier value untouched.
    sentNumber_ = *number;
    // This screen is passed as the receiver, and the reply arrives in serviceDidFinishLoad, where
    // kService identifies it.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kService)}, {"APIKey", ns::Value("API_DETR_ADDFLIGHT")}}),
        ns::Value::dictionary({{"tktnum", ns::Value(*number)}}), self<AddJourneyViewController>(), 2);
}

void AddJourneyViewController::otherClicked() { journey_entry::push(*this, AddFlightViewController::create()); }

void AddJourneyViewController::adding() {
    journey_entry::push(*this, FunctionProxy::makeScreen("JourneyAddingViewController"));
}

void AddJourneyViewController::goToActivityViewController() {
    journey_entry::openHelpPage(*this, "/activity/ticketInfo/etkt.html", "电子客票号");
}

void AddJourneyViewController::ticketSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    // A failed call is dealt with first; the status below is read only from a reply that
    // succeeded. Success of the call does not mean that the trip was accepted, since negative
    // statuses are refusals.
    if (!r.succeeded()) {
        journey_entry::alert(journey_entry::failureText(r, journey_entry::kAddFailedText));
        return;
    }
    switch (pdata["status"].intValue()) {
        case 1:
            // This alert is the only one here that names the screen as its delegate. Its "查看"
            // arrives as index 0 and "继续添加" as index 1 in alertViewClickedButtonAtIndex, so the
            // button order and that method must change together.
            UIAlertViewUtil::showAlertViewWithTitle(
                std::nullopt, std::string("行程提交成功，请等待审核"),
                std::weak_ptr<ui::AlertViewDelegate>(self<AddJourneyViewController>()), std::string("查看"),
                {"继续添加"});
            break;
        case 2: {
            // The number that was sent goes on, not the field's text of now.
            auto second = AddSecondViewController::create();
            second->setTicketNumber(sentNumber_);
            journey_entry::push(*this, second);
            break;
        }
        case 3: {
            auto third = AddThirdViewController::create();
            // The next screen expects the bare number as its whole input, not a dictionary, and
            // reads it back through its ticketNumber().
            third->setData(ns::Value(sentNumber_));
            journey_entry::push(*this, third);
            break;
        }
        case -1:
            // The reason arrives as one string with blanks between its parts; reasonText spreads
            // it over numbered lines.
            journey_entry::alert(reasonText(journey_entry::text(pdata["desc"])));
            break;
        case -3:
            // The empty delegate means that pressing "确定" just closes the alert; with this screen
            // as delegate, index 0 would open the list of trips.
            UIAlertViewUtil::showAlertViewWithTitle(
                std::string("添加行程失败"),
                std::string("您可以\n1.检查是否已正确添加该形成护照或其他证件\n2.输入本人行程正确的票号     "), {},
                "确定");
            break;
        default:
            break;
    }
}

void AddJourneyViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 0 leaves for the list of trips being added; index 1 stays here and clears the field
    // for another number.
    if (index == 0) adding();
    if (index == 1) ticketInputView_->textField()->setText("");
}

void AddJourneyViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The base class handles the finished service first. The type check then keeps replies of
    // other services out of ticketSuccess, which would read their data as a ticket status.
    ZelFormViewController::serviceDidFinishLoad(service);
    if (service && service->serviceType() == kService) ticketSuccess(service->data());
}
