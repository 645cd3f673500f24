#pragma once
// The share of a flight: its texts and data, and the hand-over to the share
// manager of the sharing subsystem. The hand-over goes through a handler
// that the sharing subsystem (or a test's recorder) installs; without one
// the share is dropped with a console line.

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
