/*
 * Turns a server reply into a Wallet pass and puts it on screen. passOf filters the reply step by
 * step, from the server's consent through the bytes to the identity of the pass, and offer either
 * presents what is left or shows an alert. offer darkens the status-bar text, so the sheet has to
 * be taken down through close to get the light text back.
 */
#include "app/checkin/WalletPassOffer.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketNumber.h"
#include "app/checkin/CheckinCalls.h"
#include "ns/String.h"
#include "ui/Application.h"

namespace walletPassOffer {

namespace {

bool isPassOf(const pk::Pass& pass, const std::string& ticket, const std::string& flight) {
    // The serial number is the ticket's, a coupon number ("-1") may follow.
    std::string serial = pass.serialNumber();
    const auto dash = serial.rfind('-');
    const std::string coupon = dash == std::string::npos ? std::string() : serial.substr(dash + 1);
    // A tail of one or two digits is cut as a coupon: "784-2153400777-1" loses "-1", while
    // "784-2153400777" keeps its ten-digit tail.
    if (!coupon.empty() && coupon.size() <= 2 && ns::digitsOf(coupon) == coupon) serial.resize(dash);
    if (!ticket_number::same(ticket, serial)) return false;
    if (flight.empty()) return true;
    const std::string& description = pass.localizedDescription();
    // Without a space find gives npos and the whole description is compared. The match is exact,
    // so "CZ310" does not pass for "CZ3101".
    return description.compare(0, description.find(' '), flight) == 0;
}

}  // namespace

pk::PassPtr passOf(const ns::Value& reply, const std::string& ticket, const std::string& flight) {
    const ServerReply r(reply);
    if (!r.succeeded() || !reply_values::passGranted(reply)) return nullptr;
    const ns::Data data = checkinCalls::bytes(r.success()["pkPassData"]);
    if (data.empty()) return nullptr;
    auto pass = pk::Pass::createWithData(data);
    return pass && isPassOf(*pass, ticket, flight) ? pass : nullptr;
}

bool offer(const ns::Value& reply, const std::string& ticket, const std::string& flight, ui::ViewController* over,
           std::weak_ptr<pk::AddPassesViewControllerDelegate> delegate) {
    auto pass = passOf(reply, ticket, flight);
    if (!pass) {
        checkinCalls::alert(std::nullopt, ServerReply(reply).message("无法添加登机牌"), "确定");
        return false;
    }
    // A valid pass without a presenting screen returns false with no alert, and the status bar is
    // left as it was.
    if (!over) return false;
    auto sheet = pk::AddPassesViewController::createWithPass(pass);
    sheet->setDelegate(std::move(delegate));
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::Default, true);
    over->presentViewController(sheet, true);
    return true;
}

void close(pk::AddPassesViewController& sheet) {
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
    sheet.dismissViewControllerAnimated(true);
}

}  // namespace walletPassOffer
