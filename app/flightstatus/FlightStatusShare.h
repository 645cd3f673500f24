#pragma once
// The share of a flight: its texts and data, and the hand-over to the
// program's share manager with the data dictionary, share model and message
// flag. A handler, when installed (tests record shares with one), takes the
// share instead.

#include <functional>
#include <string>

#include "ns/Value.h"
#include "ui/Image.h"

class FlightStatusInfoModel;
namespace ui {
class ViewController;
}

namespace flightstatus {

// "CA1501  云翼行记".
std::string getShareTitle(const FlightStatusInfoModel& f);
std::string getWeiChatContent(const FlightStatusInfoModel& f);
// The long share text, ending in the download line and link (setting
// "share.downloadURL") and a zero-width space.
std::string getShareData(const FlightStatusInfoModel& f);
// The share manager's data dictionary.
ns::Value shareDictionary(const FlightStatusInfoModel& f);

// ShareManager's shareImage:wxTitle:wxContent:shareString:controller:enableEdit:data:model:(enableMessage:).
struct ShareRequest {
    ui::ImagePtr image;
    std::string wxTitle, wxContent, shareString;
    bool enableEdit = false;
    ns::Value data;
    long model = 0;
    bool enableMessage = false;
};
using ShareHandler = std::function<void(const ShareRequest& request, ui::ViewController& controller)>;
void setShareHandler(ShareHandler handler);
void share(const ShareRequest& request, ui::ViewController& controller);

}  // namespace flightstatus
