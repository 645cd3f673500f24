#pragma once
// The nickname screen: a traveller without a nickname sets one before the
// first flight review. A saved name goes into the user record, the screen
// closes and, a second later, the screen it came from is told to go on.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TextField.h"

// What the screen that opened the nickname screen answers to.
class UserNickFromController {
public:
    virtual ~UserNickFromController() = default;
    virtual void pushToAddReview() {}
};

class UserNickViewController : public ZelUIViewController {
    ZEL_OBJECT(UserNickViewController, ZelUIViewController)
public:
    static constexpr long kUpdateNickname = 239;

    void viewDidLoad() override;

    // Held weakly: it is below this screen on the stack.
    std::shared_ptr<ns::Object> fromController() const { return fromController_.lock(); }
    void setFromController(const std::shared_ptr<ns::Object>& from) { fromController_ = from; }
    const std::shared_ptr<ui::TextField>& nickField() const { return nickField_; }

    // "保存": an empty name is refused, else API 239 with {"nickname"}.
    void save();
    void updateNicknameSuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

private:
    std::weak_ptr<ns::Object> fromController_;
    std::shared_ptr<ui::TextField> nickField_;
    std::string sentName_;
};
