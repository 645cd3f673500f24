#pragma once
// Stands between one call of an extension and its caller: forwards the
// outcome, turns a reply without data into a failure and a server error
// block into a cancel (or a failure), and after the re-install reply hands
// the waiting calls back to the entry. It uses the caller's delegate without
// keeping it; the live list keeps the adapter until its call has ended.
// The caller hears exactly one ending. Main thread.
//
// The widget's and the watch's members of the family derive their adapters
// from this one: each class keeps its own live list, and replays through
// its own entry.

#include <cstddef>
#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ns/Object.h"

class ExtensionRequestAdapter : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(ExtensionRequestAdapter, ns::Object)
public:
    static std::shared_ptr<ExtensionRequestAdapter> createWithDelegate(std::weak_ptr<ZelServiceDelegate> delegate);

    // Joins the live list (made first when needed).
    void requestWillStart();
    // Leaves it.
    void requestFinished();

    // The live list, made when it does not exist yet.
    static void addRequest();
    // Adapters of this very class whose calls run.
    static std::size_t liveCount() { return liveCountOf(classObject()); }
    static std::size_t liveCountOf(const ns::Class& adapterClass);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::shared_ptr<ZelServiceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelServiceDelegate> delegate) { delegate_ = std::move(delegate); }
    // A number that no operation reads.
    double dataKey() const { return dataKey_; }
    void setDataKey(double v) { dataKey_ = v; }

protected:
    // A call that waited for the re-install goes again, through the entry
    // this adapter belongs to.
    virtual void replay(const ns::Value& queuedCall) const;

private:
    // Leaves the live list; an install or re-install call also settles the
    // install queue (replayed when the app group now has a client
    // identifier and the call was a success).
    void endCall(const std::shared_ptr<ZelService>& service, bool success);

    std::weak_ptr<ZelServiceDelegate> delegate_;
    double dataKey_ = 0;
};
