#pragma once
// The content of the check-in questions page (API 368): the banner
// pictures, up to three frequent questions with their answers, the two
// notice links and the identity input's guide flag.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

class CheckInHomeModel;

class CheckInHomeModelDelegate {
public:
    virtual ~CheckInHomeModelDelegate() = default;
    virtual void checkInHomeModelRequestSuccess(const std::shared_ptr<CheckInHomeModel>& model) = 0;
};

class CheckInHomeModel : public ZelBaseModel {
    ZEL_OBJECT(CheckInHomeModel, ZelBaseModel)
public:
    // The reply's object as it comes; "showOverLay" "1" when true, else "0".
    static std::shared_ptr<CheckInHomeModel> createWithDic(const ns::Value& dic);

    // Asks for the page's content; a reply with "presp"."pdata" reaches the
    // delegate as a new model.
    void checkInModelRequest();

    std::optional<std::string> question1, question2, question3, answer1, answer2, answer3, noticelink1, noticelink2;
    std::vector<std::string> imgs;
    std::string showOverLay = "0";

    std::shared_ptr<CheckInHomeModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CheckInHomeModelDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<CheckInHomeModelDelegate> delegate_;
};

using CheckInHomeModelPtr = std::shared_ptr<CheckInHomeModel>;
