#pragma once
// How an image upload ended, told to the screen that asked for it.

#include <string>

#include "ns/Value.h"

class UploadDelegate {
public:
    virtual ~UploadDelegate() = default;
    virtual void uploadSuccess() {}
    virtual void uploadFailed() {}
    virtual void uploadImageSuccess(const ns::Value& reply) { (void)reply; }
    virtual void uploadImageFailed(const ns::Value& reply) { (void)reply; }
    // Optional: a screen that does not answer it is not told.
    virtual void uploadFailedShowDescription(const std::string& description) { (void)description; }
};
