#pragma once
// The registry of running calls: it holds each started service object until
// its last callback has run, so that a caller need not keep it. Main thread
// only.

#include <memory>
#include <vector>

#include "ns/Object.h"

class ZelService;

class ServiceQuence : public ns::Object {
    ZEL_OBJECT(ServiceQuence, ns::Object)
public:
    using ServiceList = std::vector<std::shared_ptr<ZelService>>;

    static std::shared_ptr<ServiceQuence> getSharedInstance();
    // Drops the instance; the next getSharedInstance() makes an empty one.
    static void releaseInstance();

    // Appends the service; one already in the list is not added again.
    void addService(const std::shared_ptr<ZelService>& service);
    // Removes the service, found by identity. Safe to call while the caller
    // holds the last other reference: the entry is released after the list
    // has been changed.
    void removeService(const ZelService* service);

    const ServiceList& serviceArray() const { return serviceArray_; }
    void setServiceArray(ServiceList services) { serviceArray_ = std::move(services); }

private:
    ServiceList serviceArray_;
};
