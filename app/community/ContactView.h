#pragma once
// The contact list under a search bar: section 0 the friends (contacts the
// server knows as users of the program), section 1 everybody else with an
// invitation button. The search filters both sections by the beginning of
// the name, or of its pinyin for a plain-letter search. A friend's row asks
// for the friend's details and opens the profile.
//
// It reads the book without waiting (access is settled by the home page
// before any friends screen opens), takes the invitation button's title
// from the stored status, and sends the number typed into "请输入您的手机号"
// (and keeps it) when it asks for one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/community/ContactStub.h"
#include "app/community/S2cFriendsStub.h"
#include "app/uifoundation/IDataSource.h"
#include "app/uifoundation/ZelUIView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class NewContactViewController;

class ContactView : public ZelUIView,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public ui::SearchBarDelegate,
                    public ui::AlertViewDelegate,
                    public IDataSourceListener,
                    public ZelServiceDelegate {
    ZEL_VIEW(ContactView, ZelUIView)
public:
    static constexpr long kFriendsList = 134;
    static constexpr long kFriendDetail = 135;
    static constexpr long kInvite = 136;
    static constexpr long kInviteAll = 137;

    static std::shared_ptr<ContactView> createWithFrame(const cg::Rect& frame,
                                                        const std::shared_ptr<NewContactViewController>& controller);
    ~ContactView() override;

    // The address book as contact records, in its order.
    static std::vector<ContactStubPtr> getAllContacts();
    // "invitestatus.plist" in the documents folder, and a contact's key in it.
    static std::string inviteStatusPath();
    static std::string inviteKey(const ContactStub& contact);
    // Whether a contact counts as invited ("1" under its key or "allbuttons").
    static bool isInvited(const ContactStub& contact);
    // Whether a name matches a search text (see the class comment).
    static bool nameMatches(const std::string& name, const std::string& searchText);

    void loadData();
    void getDataArray();
    void getNoneFriendArray();
    void filterContentForSearchText(const std::string& searchText);

    void refreshUI(const ns::Value& data) override;

    // Row actions.
    void pushToDetail(long row);
    void invite(ui::Button& sender);
    void inviteRequest(long row);
    // Sends every shown other contact an invitation (API 137); nothing offers it.
    void inviteAllRequest();

    void getFriendSuccess(const ns::Value& reply);
    void getContactDetailSuccess(const ns::Value& reply);
    void getInviteSuccess(const ns::Value& reply);

    // Table.
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Search bar.
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

    void alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, long buttonIndex) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const ui::TableViewPtr& contactTableView() const { return contactTableView_; }
    const ui::SearchBarPtr& searchBar() const { return searchBar_; }
    const std::vector<S2cFriendsStubPtr>& dataArray() const { return dataArray_; }
    const std::vector<ContactStubPtr>& noneFriendArray() const { return noneFriendArray_; }
    const std::vector<S2cFriendsStubPtr>& filteredFriendList() const { return filteredFriendList_; }
    const std::vector<ContactStubPtr>& filteredNoneFriendList() const { return filteredNoneFriendList_; }
    bool isSearchStutas() const { return isSearchStutas_; }
    long buttonFlag() const { return buttonFlag_; }

private:
    void build(const cg::Rect& frame);
    const std::vector<S2cFriendsStubPtr>& shownFriends() const {
        return isSearchStutas_ ? filteredFriendList_ : dataArray_;
    }
    const std::vector<ContactStubPtr>& shownOthers() const {
        return isSearchStutas_ ? filteredNoneFriendList_ : noneFriendArray_;
    }
    void askForMobile(const std::string& typed);
    void sendInvite(const ContactStubPtr& contact, const std::string& mobile);
    void reload();

    std::weak_ptr<NewContactViewController> contactViewController_;
    ui::TableViewPtr contactTableView_;
    ui::SearchBarPtr searchBar_;
    std::vector<S2cFriendsStubPtr> dataArray_;
    std::vector<ContactStubPtr> noneFriendArray_;
    std::vector<S2cFriendsStubPtr> filteredFriendList_;
    std::vector<ContactStubPtr> filteredNoneFriendList_;
    long buttonFlag_ = -1;
    bool isSearchStutas_ = false;
    std::shared_ptr<IDataSource> contactDataSource_;
    // This view's entry in the data source's list (its identity outlives it).
    std::weak_ptr<IDataSourceListener> listenerEntry_;
    std::weak_ptr<ui::AlertView> mobileAlert_;
    // The contact an invitation on its way is for.
    ContactStubPtr invited_;
};

using ContactViewPtr = std::shared_ptr<ContactView>;
