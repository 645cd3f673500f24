#pragma once
// PKAddPassesViewController: shows a pass (organisation and description)
// with "取消" and "添加". Adding keeps the pass's bytes in the sandbox's wallet
// folder (Library/Wallet/<type>-<serial>.pkpass, the names made safe); either
// button then tells the delegate, which dismisses the screen. Main thread.

#include <memory>
#include <string>

#include "pk/Pass.h"
#include "ui/Button.h"
#include "ui/ViewController.h"

namespace pk {

class AddPassesViewController;

class AddPassesViewControllerDelegate {
public:
    virtual ~AddPassesViewControllerDelegate() = default;
    virtual void addPassesViewControllerDidFinish(AddPassesViewController& controller) { (void)controller; }
};

class AddPassesViewController : public ui::ViewController {
    ZEL_OBJECT(AddPassesViewController, ui::ViewController)
public:
    // initWithPass:
    static std::shared_ptr<AddPassesViewController> createWithPass(PassPtr pass);
    static bool canAddPasses() { return true; }

    std::shared_ptr<AddPassesViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AddPassesViewControllerDelegate> d) { delegate_ = std::move(d); }
    const PassPtr& pass() const { return pass_; }

    void viewDidLoad() override;
    // The buttons' actions; add returns whether the pass was kept.
    // False when Wallet could not keep the pass: the sheet stays and an alert
    // says so.
    bool add();
    static constexpr const char* kCannotAddTitle = "无法添加登机牌";
    static constexpr const char* kCannotAddMessage = "存储空间不足，请清理后再试。";
    void cancel();

    static std::string walletDirectory();
    // Where the pass is kept once added.
    static std::string pathForPass(const Pass& pass);
    static bool containsPass(const Pass& pass);

    const ui::ButtonPtr& addButton() const { return addButton_; }
    const ui::ButtonPtr& cancelButton() const { return cancelButton_; }

private:
    void finish();

    PassPtr pass_;
    std::weak_ptr<AddPassesViewControllerDelegate> delegate_;
    ui::ButtonPtr addButton_, cancelButton_;
};

using AddPassesViewControllerPtr = std::shared_ptr<AddPassesViewController>;

}  // namespace pk
