/*
 * Registers the library's classes with the runtime by asking each for its class object, one direct
 * call per class. Code that looks a class up by a name taken from data can then find it even if
 * nothing has used the class before. Nothing is collected automatically: a class joins when its
 * header is included here and its line stands in the function below. Leaving a line out still
 * compiles and shows up later, when a lookup by name may find nothing.
 */
#include "ZelCore/ZelCoreClasses.h"

#include "ZelCore/Models/BaseModel.h"
#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/Existence.h"
#include "ZelCore/Models/FareSearchRequest.h"
#include "ZelCore/Models/FirstUse.h"
#include "ZelCore/Models/FlightDayRequest.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/Foucs.h"
#include "ZelCore/Models/GetAirlineDetailRequest.h"
#include "ZelCore/Models/GetAirlineDetailResponse.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"
#include "ZelCore/Models/GetMyJourneyConfigRequest.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/GetServiceListRequest.h"
#include "ZelCore/Models/GetServiceListResponse.h"
#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"
#include "ZelCore/Models/GetToolsBoxConfigureInfoRequest.h"
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/Letter.h"
#include "ZelCore/Models/LetterIndex.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorRequest.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"
#include "ZelCore/Models/RouteSearchRequest.h"
#include "ZelCore/Models/ReplyMeItem.h"
#include "ZelCore/Models/SearchTicketForInternationalRequest.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketRequest.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "ZelCore/Models/SeatSelectionModelPM.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/ServiceModelPM.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "ZelCore/Models/TicketMonitorHistoryModel.h"
#include "ZelCore/Models/TicketKindFlags.h"
#include "ZelCore/Models/TicketMonitorKindModel.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "ZelCore/Models/TicketMonitorStatusModel.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicPost.h"
#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Models/TravelInfo.h"
#include "ZelCore/Models/User.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Models/GetPlaneTypeImageRequest.h"
#include "ZelCore/Models/GetPlaneTypeImageResponse.h"
#include "ZelCore/Models/GetStopDetailInfoRequest.h"
#include "ZelCore/Models/GetStopDetailInfoResponse.h"
#include "ZelCore/Models/SearchFlightByNoRequest.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Models/SearchFlightRequest.h"
#include "ZelCore/Models/SearchFlightResponse.h"
#include "ZelCore/Network/CommunityService.h"
#include "ZelCore/Network/CommunityServiceResponse.h"
#include "ZelCore/Utils/Downloader/DownloadManager.h"
#include "ZelCore/Utils/Downloader/FileDownloader.h"
#include "ZelCore/Utils/Downloader/FileParser.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "ZelCore/ZelCore.h"
#include "ns/Registration.h"
#include "wc/Session.h"

// Runs straight through with no guard or flag of its own, so a repeated call is harmless only as
// long as ns::registerClasses() and the classObject() calls are harmless to repeat. It returns no
// result and reports no failure.
void zelCoreRegisterClasses() {
    ns::registerClasses();
    // The class object that each call returns is dropped; the call is made for its effect of
    // registering the class. The tests rely on the same effect when they call
    // RecUser::classObject() before naming "RecUser" in data.
    ZelCore::classObject();
    qorinReq::classObject();
    ZelURLRequest::classObject();
    ZelService::classObject();
    ServiceQuence::classObject();
    ServiceQueue::classObject();
    // The base classes have lines of their own, so that they too can be found by name.
    BaseRequest::classObject();
    BaseResponse::classObject();
    BaseModel::classObject();
    // BaseObject turns a dictionary in an untyped list into a record when its "classname" member
    // finds a registered class. With an unknown name the element stays a plain dictionary, so a
    // missing line below can change decoded data without an error.
    BaseObject::classObject();
    FlightDayRequest::classObject();
    // A request and its response are two classes and need a line each, even though a request's
    // getResponse is what makes the response from a reply.
    SearchFlightByNoRequest::classObject();
    SearchFlightByNoResponse::classObject();
    RouteSearchRequest::classObject();
    FareSearchRequest::classObject();
    SearchFlightRequest::classObject();
    SearchFlightResponse::classObject();
    GetStopDetailInfoRequest::classObject();
    GetStopDetailInfoResponse::classObject();
    GetPlaneTypeImageRequest::classObject();
    GetPlaneTypeImageResponse::classObject();
    CommunityService::classObject();
    CommunityServiceResponse::classObject();
    QRImageManager::classObject();
    DownloadManager::classObject();
    FileDownloader::classObject();
    FileParser::classObject();
    // The one class here that is written with a namespace; its header comes from wc/ and not from
    // ZelCore/, yet it is registered by the same call.
    wc::Session::classObject();
    FlightStatusInfoModel::classObject();
    TravelInfo::classObject();
    ActivityInfo::classObject();
    GetMyJourneyConfigRequest::classObject();
    GetMyJourneyConfigResponse::classObject();
    MyJourneyConfigModel::classObject();
    // The plain and the ForInternational classes are separate types with a line each: request,
    // response and ticket record. CabinInfoModel has no such twin here.
    SearchTicketRequest::classObject();
    SearchTicketForInternationalRequest::classObject();
    SearchTicketResponse::classObject();
    SearchTicketForInternationalResponse::classObject();
    TicketInfoModel::classObject();
    CabinInfoModel::classObject();
    TicketInfoForInternationalModel::classObject();
    // Here the three requests come first and their three responses follow in the same order, so a
    // new pair takes two places in this block.
    GetTicketMonitorDetailRequest::classObject();
    GetTicketMonitorStatusDetailInfoRequest::classObject();
    NotRemindAbnormalMonitorRequest::classObject();
    GetTicketMonitorDetailResponse::classObject();
    GetTicketMonitorStatusDetailInfoResponse::classObject();
    NotRemindAbnormalMonitorResponse::classObject();
    TicketMonitorModel::classObject();
    TicketMonitorStatusModel::classObject();
    TicketKindFlags::classObject();
    TicketMonitorKindModel::classObject();
    TicketMonitorHistoryModel::classObject();
    // Request and response names differ here in more than their ending: "Homepage" with "Info" in
    // one, "HomePage" without it in the other. Take them from their headers when editing.
    GetHomepageConfigureInfoRequest::classObject();
    GetToolsBoxConfigureInfoRequest::classObject();
    GetServiceListRequest::classObject();
    GetHomePageConfigureResponse::classObject();
    GetToolsBoxConfigureResponse::classObject();
    GetServiceListResponse::classObject();
    HomepageConfigureInfoModel::classObject();
    ServiceListLayoutModel::classObject();
    TemplateLayoutModel::classObject();
    TemplateServiceModel::classObject();
    ToolsBoxConfigureInfoModel::classObject();
    ToolsBoxItemModel::classObject();
    User::classObject();
    TopicPost::classObject();
    Topic::classObject();
    TopicReply::classObject();
    TopicArea::classObject();
    Foucs::classObject();
    ReplyMeItem::classObject();
    LetterIndex::classObject();
    Letter::classObject();
    Existence::classObject();
    FirstUse::classObject();
    GetAirlineDetailRequest::classObject();
    GetAirlineDetailResponse::classObject();
    ServiceModelPM::classObject();
    SeatSelectionModelPM::classObject();
}
