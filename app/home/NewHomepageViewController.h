#pragma once
// The template home, tab "当前行程": shows the cached home configuration at
// once and then the server's, fetched at every appearance, on a pull and when
// the program becomes active (that reply only marks the message tab; the view
// shows it at the next appearance). Opens the pages its cells ask for. Its
// first appearance tells the application delegate that the home is ready.

#include <memory>

#include "app/home/HomepageDataSource.h"
#include "app/home/HomepageView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"

class HomepageConfigureInfoModel;

class NewHomepageViewController : public ZelUIViewController, public HomepageViewDelegate {
    ZEL_OBJECT(NewHomepageViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "当前行程";
    static constexpr const char* kMessageScreenClass = "SummaryViewController";
    static constexpr const char* kTripListClass = "MyJourneyPrivateViewController";

    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void homepageDataRequest();
    void applicationBecomActive();
    void gotoMyTripListViewController();
    void saveTravelInfoIntoIMessage();
    // The flight part of the summary, or null without a future trip.
    ns::Value saveDictionaryToImessage() const;

    void goToNextViewController(const ui::ViewControllerPtr& screen, const ns::Value& inputData) override;

    const std::shared_ptr<HomepageConfigureInfoModel>& homepageConfigureInfoModel() const { return model_; }
    const HomepageViewPtr& homepageView() const { return homepageView_; }
    const std::shared_ptr<HomepageDataSource>& dataSource() const { return dataSource_; }

private:
    void initRereshView();
    // The home view over what the bars leave visible.
    void fitToVisibleArea();
    // Asks for the configuration; a shown fetch also writes the trip summary
    // and hands the reply to the view, the becoming-active one only keeps it.
    void fetch(bool show);
    void applicationBecomActiveNotification(const ns::Notification& notification);
    // A logout: the account's home is shown no longer.
    void loggedOut(const ns::Notification& notification);
    // The message tab's new-message image when the configuration says so.
    void markMessageTab();

    std::shared_ptr<HomepageConfigureInfoModel> model_;
    HomepageViewPtr homepageView_;
    std::shared_ptr<HomepageDataSource> dataSource_;
    bool appeared_ = false;
};
