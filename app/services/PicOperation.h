#pragma once
// Uploads one image with its form fields through the request entry's upload
// road and tells the screen how it ended. Not run by a queue: a screen makes
// one, sets the image and the delegate and calls an upload on the main
// thread. The object is its own call's delegate; the reply adapter keeps it
// alive while a call runs.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/services/UploadDelegate.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/Image.h"

class PicOperation : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(PicOperation, ns::Object)
public:
    ui::ImagePtr theImage() const;
    void setTheImage(ui::ImagePtr image);
    const std::string& certType() const { return certType_; }
    void setCertType(std::string type) { certType_ = std::move(type); }
    std::shared_ptr<UploadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UploadDelegate>& delegate) { delegate_ = delegate; }
    const ns::Value& certParams() const { return certParams_; }
    void setCertParams(const ns::Value& params) { certParams_ = params; }
    std::int32_t certFlag() const { return certFlag_; }
    void setCertFlag(std::int32_t flag) { certFlag_ = flag; }

    // The argument of these four is not used: the image is theImage.
    void newUploading(const ns::Value& unused = {});
    void newUploadingImage(const ns::Value& unused = {});
    void uploadingImage(const ns::Value& unused, long index);
    void uploading(const ns::Value& unused = {});
    // "oldMobile", "newMobile", "validateCode", "pwd".
    void uploadNewContacts(const ns::Value& contacts);
    void uploadingCertImage(long kind);
    // "rmob", "rcont"; without an image the call has no stream.
    void uploadFeedback(const ns::Value& feedback);

    void clean();
    void uploadFailureCallback(const ns::Value& unused);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The reply handlers of the service numbers.
    void uploadHeadSuccess(const ns::Value& reply);
    void getHeaderImageUrlSuccess(const ns::Value& reply);
    void uploadImageSuccess(const ns::Value& reply);
    void uploadCertSuccess(const ns::Value& reply);
    void uploadFeedbackSuccess(const ns::Value& reply);
    void uploadMobileSuccess(const ns::Value& reply);
    void uploadCertImageSuccess(const ns::Value& reply);

    // The fields every upload starts with.
    static ns::Value commonFields();

private:
    enum class Encoding { None, PNG, JPEG };
    void send(long number, const char* apiName, ns::Value fields, Encoding encoding, double quality);
    void failedWithDescription(const ns::Value& reply);

    mutable std::mutex imageMutex_;
    ui::ImagePtr theImage_;
    std::string certType_;
    std::weak_ptr<UploadDelegate> delegate_;
    ns::Value certParams_ = ns::Value::emptyDictionary();
    std::int32_t certFlag_ = 0;
};
