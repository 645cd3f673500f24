/*
 * Shows a searchable table of two sections, friends who already use the service and address-book
 * contacts who do not, and sends invitations to the second group. The friends in dataArray_ come
 * from the stored file first, then from the server's list, and also from the shared uploader
 * through refreshUI. Whenever they change, getNoneFriendArray has to work out the other section
 * again, and reload() then filters and redraws. Requests name this view as their delegate, and
 * serviceDidFinishLoad hands each reply to its handler by service number. Invitations already sent
 * are kept in a property list, which decides the button titles.
 */
#include "app/community/ContactView.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/community/ContactDataSource.h"
#include "app/community/FriendListCell.h"
#include "app/community/NewContactViewController.h"
#include "app/community/NewViewController.h"
#include "app/community/NoneFriendsCell.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/PropertyList.h"
#include "ns/String.h"
#include "ns/Transliterator.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

ZEL_DEFINE_CLASS(ContactView)

namespace contact_view_detail {

// An invite button's tag is its row plus this base: row 3 carries 1003, and invite() takes the
// base off again.
constexpr long kButtonTagBase = 1000;

ns::Value apiOf(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }

using reply_values::text;

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Brings search text and names to one form, so that "É" and "e" compare equal. After the marks are
// gone the loop lowers A to Z and leaves other bytes alone, which keeps the bytes of Chinese
// characters whole.
std::string folded(std::string_view s) {
    std::string out = ns::Transliterator::stripDiacritics(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool beginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Counts bytes, so eleven full-width digits, which take several bytes each in UTF-8, do not pass.
bool elevenDigits(const std::string& s) {
    return s.size() == 11 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives a dictionary in every case, also for a missing or unreadable file, so callers can look up
// and set keys without a check.
ns::Value readInviteStatus() {
    auto data = ns::FileManager::defaultManager()->readData(ContactView::inviteStatusPath());
    if (!data) return ns::Value::emptyDictionary();
    auto v = ns::readPropertyList(*data);
    return v && v->isDictionary() ? *v : ns::Value::emptyDictionary();
}

}  // namespace contact_view_detail

std::shared_ptr<ContactView> ContactView::createWithFrame(const cg::Rect& frame,
                                                          const std::shared_ptr<NewContactViewController>& controller) {
    auto v = std::make_shared<ContactView>();
    v->contactViewController_ = controller;
    v->initWithFrame(frame);
    // Comes last because it hands the view out as delegate and listener and loads the first data.
    v->build(frame);
    return v;
}

ContactView::~ContactView() {
    // Uses the entry stored by build, as no new owning pointer to this object can be made once its
    // destruction has begun. The source is null when build has not run.
    if (contactDataSource_) contactDataSource_->removeMessageListener(listenerEntry_);
}

void ContactView::build(const cg::Rect& frame) {
    searchBar_ = ui::SearchBar::createWithFrame({0, 0, frame.size.width, ui::SearchBar::kHeight});
    searchBar_->setBackgroundImage(ui::Image::imageNamed("toolbarBG.png"));
    searchBar_->setPlaceholder("搜索");
    searchBar_->setDelegate(self<ContactView>());
    addSubview(searchBar_);

    contactTableView_ = ui::TableView::createWithFrame(
        {0, ui::SearchBar::kHeight, frame.size.width, frame.size.height - ui::SearchBar::kHeight});
    contactTableView_->setDataSource(self<ContactView>());
    contactTableView_->setDelegate(self<ContactView>());
    addSubview(contactTableView_);

    contactDataSource_ = ContactDataSource::getSharedInstance();
    listenerEntry_ = std::weak_ptr<IDataSourceListener>(self<ContactView>());
    // From here on each answered batch of a contact upload reaches refreshUI, whoever started that
    // upload.
    contactDataSource_->addMessageListener(listenerEntry_);
    // Must follow the creation of the search bar and the table, which reload() uses.
    loadData();
}

// ---- the book and the lists ----

std::vector<ContactStubPtr> ContactView::getAllContacts() { return ContactStub::contactsOfAddressBook(); }

std::string ContactView::inviteStatusPath() { return FileUtil::documentPath("invitestatus.plist"); }

// The key contains a "-" in every case, so no contact can collide with the "allbuttons" entry in
// the same file.
std::string ContactView::inviteKey(const ContactStub& contact) { return contact.name() + "-" + contact.mobile(); }

// Reads the file again for each call, so a status just written shows at the next redraw. Either
// the contact's own entry or the one for all contacts is enough.
bool ContactView::isInvited(const ContactStub& contact) {
    const ns::Value status = contact_view_detail::readInviteStatus();
    return status[inviteKey(contact)].stringValue() == "1" || status["allbuttons"].stringValue() == "1";
}

// Matches the beginning of a name, directly or through its pinyin. For 张伟 the pinyin "zhang wei"
// is joined to "zhangwei", so "zhangw" finds it while "wei" does not. An empty search text is a
// prefix of everything and matches every name.
bool ContactView::nameMatches(const std::string& name, const std::string& searchText) {
    namespace d = contact_view_detail;
    const std::string key = d::folded(searchText);
    if (d::beginsWith(d::folded(name), key)) return true;
    // Pinyin is worth trying just for a search in plain ASCII against a name that is not; in the
    // other cases the comparison above has already decided.
    if (!d::isAscii(searchText) || d::isAscii(name)) return false;
    std::string pinyin = ns::Transliterator::toLatinWithoutMarks(name);
    pinyin.erase(std::remove(pinyin.begin(), pinyin.end(), ' '), pinyin.end());
    return d::beginsWith(d::folded(pinyin), key);
}

void ContactView::loadData() {
    dataArray_.clear();
    noneFriendArray_.clear();
    filteredFriendList_.clear();
    filteredNoneFriendList_.clear();
    // The stored friends fill the table at once; without a file the friends section starts empty
    // and the whole book is listed as not using the service.
    if (auto cached = ContactDataSource::readFriendFile()) dataArray_ = *cached;
    getNoneFriendArray();
    reload();
    std::weak_ptr<ContactView> weak = self<ContactView>();
    // The server's list is asked for a little later, after the stored one is shown. The weak
    // pointer lets the view go away in the meantime.
    ns::dispatchAfter(0.3, ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->getDataArray();
    });
}

void ContactView::getDataArray() {
    ZelRequestHandler::invoke(contact_view_detail::apiOf(kFriendsList, "API_CONTACT_GETFRIENDSLIST"),
                              ns::Value::emptyDictionary(), self<ContactView>(), 2);
}

void ContactView::getNoneFriendArray() {
    std::vector<ContactStubPtr> others;
    for (const auto& c : getAllContacts()) {
        const bool isFriend = std::any_of(dataArray_.begin(), dataArray_.end(), [&](const S2cFriendsStubPtr& f) {
            // Name and number must both be equal. A friend whose name in the book differs from the
            // server's therefore appears in both sections.
            return f->name() == c->name() && f->mobile() == c->mobile();
        });
        if (!isFriend) others.push_back(c);
    }
    noneFriendArray_ = std::move(others);
}

void ContactView::filterContentForSearchText(const std::string& searchText) {
    // Both results are rebuilt from the full lists, so a shorter search text brings back rows that
    // a longer one had removed.
    filteredFriendList_.clear();
    filteredNoneFriendList_.clear();
    for (const auto& f : dataArray_)
        if (nameMatches(f->name(), searchText)) filteredFriendList_.push_back(f);
    for (const auto& c : noneFriendArray_)
        if (nameMatches(c->name(), searchText)) filteredNoneFriendList_.push_back(c);
}

void ContactView::reload() {
    // The filtered lists are copies made from the earlier data; during a search they must be made
    // again, or the table would keep showing the old rows.
    if (isSearchStutas_) filterContentForSearchText(searchBar_->text());
    contactTableView_->reloadData();
}

// Replaces the friends instead of adding to them. During an upload the uploader passes all friends
// found so far, so the section can start short and grow with each batch.
void ContactView::refreshUI(const ns::Value& data) {
    dataArray_ = S2cFriendsStub::fromArray(data);
    getNoneFriendArray();
    reload();
}

// ---- table ----

std::optional<long> ContactView::numberOfSectionsInTableView(ui::TableView&) { return 2; }

long ContactView::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(section == 0 ? shownFriends().size() : shownOthers().size());
}

ui::TableViewCellPtr ContactView::tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    namespace d = contact_view_detail;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<FriendListCell>(tableView.dequeueReusableCellWithIdentifier("Cell0"));
        if (!cell) cell = FriendListCell::createWithStyle<FriendListCell>(ui::TableViewCellStyle::Default, "Cell0");
        // The row is checked against the list as it is now; a row beyond it gives a cell that is
        // not updated instead of reading past the end.
        if (row < shownFriends().size()) cell->updateWithFriend(*shownFriends()[row]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<NoneFriendsCell>(tableView.dequeueReusableCellWithIdentifier("Cell1"));
    if (!cell) {
        cell = NoneFriendsCell::createWithStyle<NoneFriendsCell>(ui::TableViewCellStyle::Default, "Cell1");
        // Rows of this section do nothing when tapped, only their button does, so they show no
        // selection and no arrow.
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    }
    if (row < shownOthers().size()) {
        const auto& contact = shownOthers()[row];
        cell->nameLabel()->setText(contact->name());
        cell->phoneLabel()->setText(contact->mobile());
        // The row is written into the tag again for each use of the cell, because a recycled cell
        // still carries the row it had before.
        cell->btn()->setTag(static_cast<long>(row) + d::kButtonTagBase);
        cell->btn()->setTitle(std::string(isInvited(*contact) ? "再次邀请" : "邀请"), ui::ControlStateNormal);
        // A recycled cell already has its target. Removing it first keeps one tap from calling
        // invite() more than once.
        cell->btn()->removeTarget(nullptr, ui::ControlEventAllEvents);
        cell->btn()->addTarget(self<ContactView>(), &ContactView::invite, ui::ControlEventTouchUpInside);
    }
    return cell;
}

std::optional<double> ContactView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // On screens at least 667 points high the row grows with the width: 375 wide gives 375 * 45 /
    // 320, about 52.7. Smaller screens keep 45.
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 45 / 320 : 45.0;
}

std::optional<double> ContactView::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 23 / 320 : 23.0;
}

ui::ViewPtr ContactView::tableViewViewForHeaderInSection(ui::TableView& tableView, long section) {
    // Asks the delegate method for the height, so the picture and the space the table reserves
    // stay equal. The label ends at 2 + 19 = 21 points and fits the smallest header of 23.
    const double height = tableViewHeightForHeaderInSection(tableView, section).value_or(23);
    auto header = ui::ImageView::createWithFrame({0, 0, ZelScreenMetrics::screenWidth(), height});
    header->setImage(ui::Image::imageNamed("contact_info_bg.png"));
    auto label = ui::Label::createWithFrame({12, 2, 200, 19});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setText(section == 0 ? "已使用" : "未使用");
    header->addSubview(label);
    return header;
}

void ContactView::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // A tap opens a detail for friends only; the others are handled through their button. The row
    // is deselected in both sections.
    if (indexPath.section == 0) pushToDetail(indexPath.row);
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// ---- search ----

void ContactView::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
    // The button has to be shown before it is asked for below; it may still be missing, hence the
    // check.
    searchBar.setShowsCancelButton(true, true);
    if (const auto& cancel = searchBar.cancelButton()) {
        cancel->setTitle(std::string("取消"), ui::ControlStateNormal);
        // White on the green bar, as the bars' own buttons are.
        cancel->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        cancel->setBackgroundImage(ui::Image::imageNamed("rightBut.png"), ui::ControlStateNormal);
        cancel->setBackgroundImage(ui::Image::imageNamed("rightButHight.png"), ui::ControlStateHighlighted);
    }
    // Set before reload(), which filters only while this is on. With the field still empty every
    // row matches, so nothing vanishes until the user types.
    isSearchStutas_ = true;
    reload();
}

void ContactView::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    // Filters by the text handed in with the change, whereas reload() takes it from the bar.
    filterContentForSearchText(searchText);
    contactTableView_->reloadData();
}

void ContactView::searchBarSearchButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }

void ContactView::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
    searchBar.setText("");
    searchBar.setShowsCancelButton(false, true);
    searchBar.resignFirstResponder();
    // Lowered before the table is redrawn; from now on reload() no longer filters.
    isSearchStutas_ = false;
    contactTableView_->reloadData();
}

// ---- friends ----

void ContactView::pushToDetail(long row) {
    const auto& friends = shownFriends();
    // The list may have been replaced since the row was drawn, so the index is checked against the
    // current one.
    if (row < 0 || static_cast<std::size_t>(row) >= friends.size()) return;
    ZelRequestHandler::invoke(contact_view_detail::apiOf(kFriendDetail, "API_CONTACT_GETFRIENDSDETAIL"),
                              ns::Value::dictionary({{"rctcid", ns::Value(friends[static_cast<std::size_t>(row)]->ID())}}),
                              self<ContactView>(), 2);
}

void ContactView::getFriendSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A reply without the list tells nothing of the friends: the stored ones stay.
    const ns::Value& friends = r.success()["s2cFriendsStub"];
    if (!r.succeeded() || !friends.isArray()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("上传通讯录"), r.message("上传失败！"), {},
                                                std::string("确定"));
        return;
    }
    // The server's list replaces the held one completely, and entries that are not dictionaries
    // are skipped.
    dataArray_.clear();
    for (const auto& entry : friends.asArray())
        if (entry.isDictionary()) dataArray_.push_back(S2cFriendsStub::createWithDictionary(entry));
    // Stored in the same file the uploader writes, so the next loadData can show these friends
    // before the server answers.
    ContactDataSource::writeFriendFile(dataArray_);
    // Must come after dataArray_ is complete, since the second section is the book without these
    // friends.
    getNoneFriendArray();
    reload();
}

void ContactView::getContactDetailSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("好友信息获取失败"), {}, std::string("确定"));
        return;
    }
    const ns::Value& pdata = r.success();
    // Copies a fixed set of keys, so the profile screen gets nothing else from the reply. Missing
    // or null values are left out, except that "cname" and "cmobile" are then set to an empty text
    // and are therefore present in every case.
    ns::Value details = ns::Value::emptyDictionary();
    for (const char* key : {"contactID", "clientID", "cname", "cmobile", "cisUser", "cnickName", "logonName", "mail",
                            "cert", "certclass", "city", "userId"}) {
        if (pdata[key].exists() && !pdata[key].isNull())
            details.set(key, pdata[key]);
        else if (std::string_view(key) == "cname" || std::string_view(key) == "cmobile")
            details.set(key, "");
    }
    auto profile = NewViewController::create();
    profile->setMyDic(details);
    auto host = contactViewController_.lock();
    // The hosting controller is held weakly. If it has gone or has no navigation controller, the
    // profile is dropped without being shown.
    if (auto* nav = host ? host->navigationController() : nullptr) nav->pushViewController(profile, true);
}

// ---- invitations ----

void ContactView::invite(ui::Button& sender) {
    // Kept in a member because the number may first have to be typed, and the alert's answer
    // arrives in another call.
    buttonFlag_ = sender.tag() - contact_view_detail::kButtonTagBase;
    auto stored = ns::UserDefaults::standardUserDefaults()->stringForKey("loginstutas");
    // Just a stored "0" leads to the question; a missing entry or another value goes straight on
    // with the stored number.
    if (stored && *stored == "0") {
        askForMobile(ns::UserDefaults::standardUserDefaults()->stringForKey("rmymobile").value_or(""));
        return;
    }
    inviteRequest(buttonFlag_);
}

// The field is filled with the number given: the stored one at first, or the rejected text when
// the question is asked again, so the user can correct it instead of retyping.
void ContactView::askForMobile(const std::string& typed) {
    auto alert = ui::AlertView::createWithTitle(std::string(), std::string("请输入您的手机号"), self<ContactView>(),
                                                std::string("取消"), {"确定"});
    alert->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    if (auto field = alert->textFieldAtIndex(0)) {
        field->setText(typed);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
    }
    // Lets the dismiss callback tell this alert from others. The pointer is weak, so it does not
    // prolong the alert's life.
    mobileAlert_ = alert;
    alert->show();
}

void ContactView::alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, long buttonIndex) {
    // Index 1 is the confirming button; cancelling or another alert changes nothing and sends
    // nothing.
    if (mobileAlert_.lock().get() != &alertView || buttonIndex != 1) return;
    auto field = alertView.textFieldAtIndex(0);
    // Blanks around the number are cut before the test, so " 12345678901 " passes as eleven
    // digits.
    const std::string typed = ns::trimWhitespace(field ? field->text() : std::string());
    if (!contact_view_detail::elevenDigits(typed)) {
        // Nothing is sent for a number that is not one.
        std::weak_ptr<ContactView> weak = self<ContactView>();
        // The question is put again from the main queue, after this dismiss callback has returned,
        // not while the old alert is still closing.
        ns::dispatchAsync(ns::mainQueue(), [weak, typed] {
            if (auto s = weak.lock()) s->askForMobile(typed);
        });
        return;
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Stored before the invitation goes out, so later invitations and the next question start from
    // this number.
    defaults->setObject(ns::Value(typed), "rmymobile");
    defaults->synchronize();
    const auto& others = shownOthers();
    // The row was noted before the alert opened, and the list can have shrunk since; a row outside
    // it sends nothing.
    if (buttonFlag_ >= 0 && static_cast<std::size_t>(buttonFlag_) < others.size())
        sendInvite(others[static_cast<std::size_t>(buttonFlag_)], typed);
}

void ContactView::inviteRequest(long row) {
    const auto& others = shownOthers();
    if (row < 0 || static_cast<std::size_t>(row) >= others.size()) return;
    // Sends with the number stored earlier, or an empty text when none is stored.
    sendInvite(others[static_cast<std::size_t>(row)],
               ns::UserDefaults::standardUserDefaults()->stringForKey("rmymobile").value_or(""));
}

void ContactView::sendInvite(const ContactStubPtr& contact, const std::string& mobile) {
    // The contact itself is remembered, not its row, because the lists may be rebuilt before the
    // reply comes and the status must go to the person invited.
    invited_ = contact;
    ZelRequestHandler::invoke(contact_view_detail::apiOf(kInvite, "API_CONTACT_INVITEFRIENDS"),
                              ns::Value::dictionary({{"rfriendsphonearray", ns::Value::array({ns::Value(contact->mobile())})},
                                                     {"rmymobile", ns::Value(mobile)}}),
                              self<ContactView>(), 2);
}

void ContactView::inviteAllRequest() {
    ns::Array mobiles;
    // Takes the contacts the second section shows at this moment, in their order, and puts all
    // their numbers into one request.
    for (const auto& c : shownOthers()) mobiles.push_back(ns::Value(c->mobile()));
    ZelRequestHandler::invoke(
        contact_view_detail::apiOf(kInviteAll, "API_CONTACT_INVITEALLFRIENDS"),
        ns::Value::dictionary({{"rfriendsphonearray", ns::Value(std::move(mobiles))},
                               {"rmymobile", ns::Value(ns::UserDefaults::standardUserDefaults()->stringForKey("rmymobile").value_or(""))}}),
        self<ContactView>(), 2);
}

void ContactView::getInviteSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A reply with no remembered contact has no key to be stored under and is ignored.
    if (!invited_) return;
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("邀请发送失败"), {}, std::string("确定"));
        return;
    }
    // The whole file is read, one entry changed and everything written back, so the statuses of
    // other contacts survive.
    ns::Value status = contact_view_detail::readInviteStatus();
    // Stores the server's status as text. When that text is "1", isInvited finds it and the button
    // reads 再次邀请 after the redraw; another value leaves it at 邀请.
    status.set(inviteKey(*invited_), ns::Value(contact_view_detail::text(r.success()["pstatus"])));
    ns::writePropertyListToFile(status, inviteStatusPath(), ns::PropertyListFormat::XML);
    invited_.reset();
    // The title follows what was stored.
    contactTableView_->reloadData();
}

// ---- calls ----

void ContactView::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ContactView::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The loading display is taken away before the reply is handled, since the handlers may show
    // an alert or push a screen.
    LoadingView::getInstance()->hiddenLoading(service);
    switch (service->serviceType()) {
        case kFriendsList: getFriendSuccess(service->data()); break;
        case kFriendDetail: getContactDetailSuccess(service->data()); break;
        case kInvite: getInviteSuccess(service->data()); break;
        case kInviteAll:
            // The file is replaced by the single entry "allbuttons". The statuses of single
            // contacts are dropped with it, but isInvited accepts this entry for everyone, so
            // every button turns to 再次邀请. Later single invitations add their entries beside it.
            if (ServerReply(service->data()).succeeded())
                ns::writePropertyListToFile(ns::Value::dictionary({{"allbuttons", "1"}}), inviteStatusPath(),
                                            ns::PropertyListFormat::XML);
            contactTableView_->reloadData();
            break;
        default: break;
    }
}

// The lists stay as they were, so after a failed refresh the table still shows the stored friends.
void ContactView::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void ContactView::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}
