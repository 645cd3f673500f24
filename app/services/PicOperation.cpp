#include "app/services/PicOperation.h"

#include <iostream>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/profile/UserInfo.h"
#include "app/services/ServiceUI.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Date.h"
#include "ns/Log.h"
#include "ns/URLRequest.h"

ZEL_DEFINE_CLASS(PicOperation)

namespace pic_operation_detail {
bool isTextOne(const ns::Value& v) { return v.isString() && v.asString() == "1"; }
}  // namespace pic_operation_detail

ui::ImagePtr PicOperation::theImage() const {
    std::lock_guard lock(imageMutex_);
    return theImage_;
}

void PicOperation::setTheImage(ui::ImagePtr image) {
    std::lock_guard lock(imageMutex_);
    theImage_ = std::move(image);
}

ns::Value PicOperation::commonFields() {
    std::string key = private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd-hh-mm-ss");
    ns::Value fields = ns::Value::emptyDictionary();
    if (auto cid = LocalDataManager::getClientID()) fields.set("rcid", *cid);
    if (auto sid = LocalDataManager::getSID()) fields.set("rsid", *sid);
    fields.set("rpver", "1.0");
    fields.set("rcver", "IOS_i03_04.04.108");
    fields.set("rchannel", "00000000");
    fields.set("rkey", key);
    return fields;
}

void PicOperation::send(long number, const char* apiName, ns::Value fields, Encoding encoding, double quality) {
    ns::URLRequest::BodyReader stream;
    if (encoding != Encoding::None) {
        auto image = theImage();
        auto data =
            encoding == Encoding::PNG ? ui::ImagePNGRepresentation(image) : ui::ImageJPEGRepresentation(image, quality);
        stream = ns::URLRequest::streamWithData(data ? std::move(*data) : ns::Data());
    }
    ns::Value api = ns::Value::dictionary({{"API", number}, {"APIKey", apiName}});
    ZelRequestHandler::invokeWithStream(api, fields, std::move(stream), self<PicOperation>(), 2);
}

void PicOperation::newUploading(const ns::Value&) {
    ns::Value fields = commonFields();
    fields.set("graphType", "png");
    fields.set("module", "headphoto");
    send(31, "API_ACCOUNT_UPLOADHEAD", std::move(fields), Encoding::PNG, 0);
}

void PicOperation::newUploadingImage(const ns::Value& unused) { uploadingImage(unused, 2); }

void PicOperation::uploadingImage(const ns::Value&, long index) {
    ns::Value fields = commonFields();
    fields.set("graphType", "png");
    fields.set("module", "comment");
    fields.set("index", std::to_string(index));
    send(32, "API_ACCOUNT_UPLOADIMAGE", std::move(fields), Encoding::JPEG, 1.0);
}

void PicOperation::uploadNewContacts(const ns::Value& contacts) {
    ns::Value fields = commonFields();
    fields.set("rname", "userforgetmobile");
    fields.set("rpid", "300732");
    for (const char* key : {"oldMobile", "newMobile", "validateCode", "pwd"}) fields.set(key, contacts[key]);
    // This API takes the session member even when nobody is logged in.
    fields.set("rsid", LocalDataManager::getSID().value_or(""));
    send(27, "API_ACCOUNT_UPLOADMOBILE", std::move(fields), Encoding::JPEG, 0.2);
}

void PicOperation::uploadingCertImage(long kind) {
    ns::Value fields = commonFields();
    if (certParams_.isDictionary())
        for (const auto& key : certParams_.asDictionary().keys()) fields.set(key, certParams_[key]);
    if (kind == 3)
        send(246, "API_UPLOADCERTRUSH", std::move(fields), Encoding::JPEG, 1.0);
    else
        send(250, "API_USERUPLOADCERT", std::move(fields), Encoding::JPEG, 1.0);
}

void PicOperation::uploading(const ns::Value&) {
    ns::Value fields = commonFields();
    fields.set("rname", "userinfoupdate");
    fields.set("rpid", "200121");
    fields.set("rauthtype", certType_);
    if (certParams_.isDictionary())
        for (const auto& key : certParams_.asDictionary().keys()) fields.set(key, certParams_[key]);
    if (certFlag_ == 1 || certFlag_ == 3)
        send(29, "API_ACCOUNT_UPLOADCERTRUSHREG", std::move(fields), Encoding::JPEG, 0.2);
    else
        send(26, "API_ACCOUNT_UPLOADCERT", std::move(fields), Encoding::JPEG, 0.2);
}

void PicOperation::uploadFeedback(const ns::Value& feedback) {
    ns::Value fields = commonFields();
    fields.set("rpid", "300062");
    if (auto cuuid = LocalDataManager::getCUUID()) fields.set("rcuuid", *cuuid);
    fields.set("rmob", feedback["rmob"]);
    fields.set("rcont", feedback["rcont"]);
    send(37, "API_FEEDBACK_SUBMMIT", std::move(fields), theImage() ? Encoding::JPEG : Encoding::None, 0.2);
}

void PicOperation::clean() {}

void PicOperation::uploadFailureCallback(const ns::Value&) {
    if (auto d = delegate()) d->uploadFailed();
}

void PicOperation::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    ServiceUI::shared()->showLoading(service);
}

void PicOperation::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ServiceUI::shared()->hideLoading(service);
}

void PicOperation::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    ServiceUI::shared()->hideLoading(service);
    switch (service ? service->serviceType() : 0) {
        case 31:
            ns::logDebug("upload head Failure");
            break;
        case 26:
            ns::logDebug("upload UPLOADCERT Failure");
            break;
        case 246:
            ns::logDebug("API_UPLOADCERTRUSH Failure");
            break;
        case 250:
            ns::logDebug("API_USERUPLOADCERT Failure");
            break;
        default:
            break;
    }
    if (auto d = delegate()) d->uploadFailed();
}

void PicOperation::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ServiceUI::shared()->hideLoading(service);
    if (!service) return;
    const ns::Value& reply = service->data();
    switch (service->serviceType()) {
        case 31:
            uploadHeadSuccess(reply);
            break;
        case 34:
            getHeaderImageUrlSuccess(reply);
            break;
        case 32:
            uploadImageSuccess(reply);
            break;
        case 26:
        case 29:
        case 250:
            uploadCertSuccess(reply);
            break;
        case 37:
            uploadFeedbackSuccess(reply);
            break;
        case 27:
            uploadMobileSuccess(reply);
            break;
        case 246:
            uploadCertImageSuccess(reply);
            break;
        default:
            break;
    }
}

void PicOperation::uploadHeadSuccess(const ns::Value& reply) {
    if (!pic_operation_detail::isTextOne(reply["pstatus"])) {
        if (auto d = delegate()) d->uploadFailed();
        return;
    }
    if (!reply.contains("originalImageName")) return;
    ns::Value api = ns::Value::dictionary({{"API", 34}, {"APIKey", "API_IMAGE_GETHEADERIMAGEURL"}});
    ns::Value params = ns::Value::dictionary({{"headImgSmall", reply["originalImageName"]}});
    ZelRequestHandler::invoke(api, params, self<PicOperation>(), 2);
}

void PicOperation::getHeaderImageUrlSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    if (!r.succeeded() || reply_values::code(pdata["state"]) != 0) {
        if (auto d = delegate()) d->uploadFailed();
        return;
    }
    if (pdata["headUrl"].isString()) {
        if (auto user = LocalDataManager::getActiveUser()) {
            user->setHeadUrl(pdata["headUrl"].asString());
            user->saveToFile();
        }
    }
    if (auto d = delegate()) d->uploadSuccess();
}

void PicOperation::uploadImageSuccess(const ns::Value& reply) {
    auto d = delegate();
    if (!d) return;
    if (pic_operation_detail::isTextOne(reply["pstatus"]))
        d->uploadImageSuccess(reply);
    else
        d->uploadImageFailed(reply);
}

void PicOperation::failedWithDescription(const ns::Value& reply) {
    auto d = delegate();
    if (!d) return;
    if (reply.contains("description"))
        d->uploadFailedShowDescription(reply["description"].stringValue());
    else
        d->uploadFailed();
}

void PicOperation::uploadCertSuccess(const ns::Value& reply) {
    if (reply_values::code(reply["pstatus"]) == 1) {
        if (auto d = delegate()) d->uploadSuccess();
    } else {
        failedWithDescription(reply);
    }
}

void PicOperation::uploadFeedbackSuccess(const ns::Value& reply) {
    if (pic_operation_detail::isTextOne(reply["pstatus"])) {
        if (auto d = delegate()) d->uploadSuccess();
    } else {
        failedWithDescription(reply);
    }
}

void PicOperation::uploadMobileSuccess(const ns::Value& reply) {
    auto d = delegate();
    if (!d) return;
    if (reply_values::code(reply["status"]) == 1)
        d->uploadSuccess();
    else
        d->uploadFailed();
}

void PicOperation::uploadCertImageSuccess(const ns::Value& reply) {
    if (reply_values::code(reply["status"]) == 1) {
        if (auto d = delegate()) d->uploadSuccess();
    } else {
        failedWithDescription(reply);
    }
}
