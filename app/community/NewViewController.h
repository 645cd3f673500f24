#pragma once
// A friend's card ("行记友人"): head photo, name, points and level, phone,
// city, e-mail and nickname, from the friend-detail dictionary the contact
// list hands over. The head photo comes from the per-user cache file or,
// when there is none, from the server (API 30).
//
// The cache file is named after the user asked for, never after a name in
// the reply: digits stay as they are, anything else becomes its digest. A
// reply's bytes are kept only when they are at most 2 MiB and make a picture.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class NewViewController : public ZelUIViewController {
    ZEL_OBJECT(NewViewController, ZelUIViewController)
public:
    static constexpr long kGetHead = 30;
    static constexpr std::size_t kMaxPhotoBytes = 2 * 1024 * 1024;

    const ns::Value& myDic() const { return myDic_; }
    void setMyDic(ns::Value v) { myDic_ = std::move(v); }

    // The cache file of a user's photo: <home>/tmp/<name>.jpg with the name
    // when it is all digits, else the name's MD5 in hex.
    static std::string photoPath(const std::string& userName);

    void viewDidLoad() override;
    void returnBack();
    void download(const std::string& userName);
    void downloadSuccess(const ns::Value& reply);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The add-friend request (API 139); nothing offers it.
    void addFriend();

    const ui::ImageViewPtr& photo_up() const { return photo_up_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& pointsLabel() const { return pointsLabel_; }
    // Phone, address, e-mail, nickname.
    const std::vector<ui::LabelPtr>& valueLabels() const { return valueLabels_; }

private:
    ns::Value myDic_;
    ui::ImageViewPtr photo_up_;
    ui::LabelPtr nameLabel_, pointsLabel_;
    std::vector<ui::LabelPtr> valueLabels_;
    // The user whose photo was asked for.
    std::string requestedUser_;
};
