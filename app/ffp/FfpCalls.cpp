#include "app/ffp/FfpCalls.h"

#include "app/ffp/FfpCardInfoViewController.h"
#include "app/ffp/FfpDetailViewController.h"

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

namespace ffpCalls {

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    return ZelRequestHandler::invoke(api(number), params, delegate, loadingType);
}

long perrcode(const ns::Value& reply) { return BaseResponse::perrcodeOf(reply["presp"]["perrcode"]); }
std::string perrmsg(const ns::Value& reply) { return reply["presp"]["perrmsg"].stringValue(); }
const ns::Value& pdata(const ns::Value& reply) { return reply["presp"]["pdata"]; }

void alert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}

bool cardDeleted(const ns::Value& reply) {
    if (perrcode(reply) != 0) {
        alert(perrmsg(reply));
        return false;
    }
    const long status = pdata(reply)["status"].integerValue();
    if (status == 2) alert("删除失败，请稍后再试");
    return status == 1;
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
