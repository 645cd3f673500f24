#include "app/ffp/FfpCalls.h"

#include "app/ffp/FfpCardInfoViewController.h"
#include "app/ffp/FfpDetailViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

namespace ffpCalls {

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    return ZelRequestHandler::invoke(api(number), params, delegate, loadingType);
}

void alert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}

bool failedWithAlert(const ServerReply& reply, const std::string& failureText) {
    if (reply.succeeded()) return false;
    alert(reply.message(failureText));
    return true;
}

namespace {

// A list of cards, each a dictionary with its id.
bool namesItsCards(const ns::Value& list) {
    if (!list.isArray()) return false;
    for (const auto& card : list.asArray())
        if (!card.isDictionary() || !reply_values::code(card["ffpId"])) return false;
    return true;
}

}  // namespace

std::optional<long long> status(const ns::Value& data) { return reply_values::code(data["status"]); }

bool cardDeleted(const ns::Value& reply) {
    const ServerReply r(reply);
    if (failedWithAlert(r, "删除失败，请稍后再试")) return false;
    // Other numbers change nothing; no number at all is no answer.
    const auto s = status(r.success());
    if (!s || *s == 2) alert("删除失败，请稍后再试");
    return s == 1;
}

std::optional<ns::Value> cardListData(const ns::Value& reply, std::string* failure) {
    const ServerReply r(reply);
    if (r.succeeded() && namesItsCards(r.success()["list"])) return r.success();
    const std::string why = r.message(kListFailedText);
    CustomAlertView::getInstance()->show(why);
    if (failure) *failure = why;
    return std::nullopt;
}

std::optional<ns::Value> milesData(const ns::Value& reply) {
    const ServerReply r(reply);
    if (failedWithAlert(r, "里程更新失败，请稍后再试")) return std::nullopt;
    if (!status(r.success())) {
        alert("里程更新失败，请稍后再试");
        return std::nullopt;
    }
    return r.success();
}

Reaction cardListReaction(long status) {
    switch (status) {
        case 1:
            return Reaction::AskMiles;
        case 3:
            return Reaction::Password;
        case 4:
        case 5:
            return Reaction::AskMilesQuerying;
        case 8:
            return Reaction::AskMilesCodeError;
        default:
            return Reaction::Nothing;
    }
}

Reaction accountListReaction(long status) {
    switch (status) {
        case 1:
        case 3:
        case 9:
        case 11:
            return Reaction::Password;
        case 2:
            return Reaction::LogQuerying;
        case 4:
            return Reaction::OpenCard;
        case 5:
            return Reaction::AskMiles;
        case 7:
        case 8:
        case 12:
            return Reaction::PictureCode;
        case 10:
            return Reaction::ConfirmDelete;
        default:
            return Reaction::Nothing;
    }
}

Reaction pagerReaction(long status) {
    switch (status) {
        case 1:
        case 4:
        case 5:
        case 8:
            return Reaction::AskMiles;
        case 2:
            return Reaction::LogQuerying;
        case 3:
            return Reaction::Password;
        case 10:
            return Reaction::ConfirmDelete;
        default:
            return Reaction::Nothing;
    }
}

std::string pagerButtonTitle(const UserFfp& card) {
    switch (card.status) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
            return card.displayMsg;
        case 4:
            return "点击刷新里程";
        default:
            return "查询中...";
    }
}

const char* stripColour(long status) {
    return status == 1 || status == 2 || status == 4 || status == 6 ? "484848" : "FF0000";
}

ui::ViewControllerPtr makeCardPage(const UserFfpPtr& card) {
    if (!card) return nullptr;
    if (card->opensNewerPage()) {
        return screenForCard<FfpDetailViewController>(card);
    }
    return screenForCard<FfpCardInfoViewController>(card);
}

}  // namespace ffpCalls
