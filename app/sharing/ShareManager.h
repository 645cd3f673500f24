#pragma once
// The share centre, as far as the web, trip and flight pages use it: the
// values of the last share and the sheet "分享" with one button for each
// platform and "取消". What each platform then does is the sharing
// subsystem's.

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

class ShareManager : public ns::Object, public ui::ActionSheetDelegate {
    ZEL_OBJECT(ShareManager, ns::Object)
public:
    static constexpr int kWebShareModel = 100;

    static std::shared_ptr<ShareManager> sharedInstance();

    // Stores the values and shows the sheet over controller's view.
    static void shareImage(ui::ImagePtr image, const std::string& urlParameter, const std::string& wxTitle,
                           const std::string& wxContent, const std::string& shareString,
                           const std::shared_ptr<ui::ViewController>& controller, bool enableEdit,
                           const std::vector<std::string>& platformArray);
    // The share of a flight or trip with its data dictionary and share model:
    // stores them and shows the sheet of the social platforms, with message
    // sharing ("短信分享") when enableMessage is set. No URL parameter.
    static void shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                           const std::string& shareString, const std::shared_ptr<ui::ViewController>& controller,
                           bool enableEdit, const ns::Value& data, int model, bool enableMessage = false);

    ui::ImagePtr image;
    std::string urlParameter, wxTitle, wxContent, shareString;
    bool enableEdit = false;
    int shareModel = 0;
    // The trip or flight a trip page shares, for the platforms that post it.
    ns::Value shareData;
    bool enableMessage = false;
    std::vector<std::string> platforms;
    std::shared_ptr<ui::ActionSheet> sheet;
};
