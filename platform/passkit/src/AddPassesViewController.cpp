/*
 * Lays out the sheet when its view loads and, on add, writes the pass's archive bytes to a file in
 * the wallet folder. Both buttons end in finish(), which hands over to the delegate or, when none
 * is alive, dismisses the screen itself; a failed save is the one path that skips it. The file's
 * path is worked out from the pass's type and serial alone, so add() and containsPass() meet at
 * the same file without an index.
 */
#include "pk/AddPassesViewController.h"

#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS_NAMED(pk::AddPassesViewController, "PKAddPassesViewController")

namespace pk {
namespace add_passes_detail {

// A file-name part: letters, digits, '.', '-' and '_' stay, the rest is '_'.
std::string safeName(const std::string& text) {
    std::string out;
    // The unsigned char matters: std::isalnum is undefined for negative values, which UTF-8 bytes
    // have where char is signed. A slash becomes '_', so "HU7601/880" gives "HU7601_880" and adds
    // no folder level.
    for (unsigned char c : text) out += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? char(c) : '_';
    // An empty part becomes "_", and ".." becomes "_..", so the file name is never hidden.
    if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
    return out;
}

ui::LabelPtr label(const cg::Rect& frame, const std::string& text, double size) {
    auto l = ui::Label::createWithFrame(frame);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setNumberOfLines(0);
    l->setText(text);
    return l;
}

}  // namespace add_passes_detail

std::shared_ptr<AddPassesViewController> AddPassesViewController::createWithPass(PassPtr pass) {
    if (!pass) return nullptr;
    auto c = create();
    c->pass_ = std::move(pass);
    return c;
}

std::string AddPassesViewController::walletDirectory() { return ns::pathByAppending(ns::libraryDirectory(), "Wallet"); }

std::string AddPassesViewController::pathForPass(const Pass& pass) {
    using add_passes_detail::safeName;
    return ns::pathByAppending(walletDirectory(),
                               safeName(pass.passTypeIdentifier()) + "-" + safeName(pass.serialNumber()) + ".pkpass");
}

bool AddPassesViewController::containsPass(const Pass& pass) {
    return ns::FileManager::defaultManager()->fileExistsAtPath(pathForPass(pass));
}

void AddPassesViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    using add_passes_detail::label;
    auto v = view();
    v->setBackgroundColor(ui::Color::colorWithWhite(0.95, 1));
    const double w = v->bounds().size.width;
    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    cancelButton_->setFrame(cg::Rect(10, 24, 60, 36));
    cancelButton_->setTitle("取消", ui::ControlStateNormal);
    // The controller owns the buttons and the buttons own these closures; a strong pointer here
    // would close a cycle and keep the screen alive.
    std::weak_ptr<AddPassesViewController> weak = self<AddPassesViewController>();
    cancelButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->cancel();
        },
        ui::ControlEventTouchUpInside);
    addButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    addButton_->setFrame(cg::Rect(w - 70, 24, 60, 36));
    addButton_->setTitle("添加", ui::ControlStateNormal);
    addButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->add();
        },
        ui::ControlEventTouchUpInside);
    v->addSubview(cancelButton_);
    v->addSubview(addButton_);
    auto card = ui::View::createWithFrame(cg::Rect(20, 90, w - 40, 200));
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer()->setCornerRadius(8);
    card->addSubview(label(cg::Rect(10, 20, w - 60, 30), pass_ ? pass_->organizationName() : std::string(), 20));
    card->addSubview(label(cg::Rect(10, 70, w - 60, 60), pass_ ? pass_->localizedDescription() : std::string(), 15));
    v->addSubview(card);
}

bool AddPassesViewController::add() {
    bool kept = false;
    if (pass_) {
        auto fm = ns::FileManager::defaultManager();
        // The folder has to exist before the write; && skips the write when it cannot be made.
        kept = fm->createDirectoryAtPath(walletDirectory(), true) &&
               fm->writeData(pass_->data(), pathForPass(*pass_), true);
        if (!kept) {
            // As Wallet does: the sheet stays and says why (a full disk, mostly).
            ui::AlertView::createWithTitle(kCannotAddTitle, kCannotAddMessage, {}, std::string("好"))->show();
            return false;
        }
    }
    finish();
    // Without a pass this returns false too, although the delegate has been told; only a failed
    // save leaves the sheet up.
    return kept;
}

void AddPassesViewController::cancel() { finish(); }

void AddPassesViewController::finish() {
    if (auto d = delegate_.lock())
        d->addPassesViewControllerDidFinish(*this);
    else
        dismissViewControllerAnimated(true, nullptr);
}

}  // namespace pk
