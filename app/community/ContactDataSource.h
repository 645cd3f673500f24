#pragma once
// The one shared address-book uploader: sends the contacts in batches of at
// most 220 with API 133, keeps the friends the replies name, writes
// "zelvaneFriend.txt" after every successful batch and "contact.txt" with
// "contactUpdateCount" "1" once the last batch is answered, and tells its
// listeners (the contact list) the friends after every batch.
//
// An upload reads the book once, after the access answer has come (the
// answer arrives on the main queue, so nothing here waits for it): every
// batch and "contact.txt" come from that one snapshot. The friends of all
// batches of an upload are kept together, and an upload after a completed
// one starts again from the first contact. A failed batch is sent again by
// the next upload. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/community/ContactStub.h"
#include "app/community/S2cFriendsStub.h"
#include "app/uifoundation/IDataSource.h"

class ContactDataSource : public IDataSource, public ZelServiceDelegate {
    ZEL_OBJECT(ContactDataSource, IDataSource)
public:
    static constexpr std::int64_t kBatchSize = 220;
    static constexpr long kUpload = 133;

    static std::shared_ptr<ContactDataSource> getSharedInstance();
    // The next getSharedInstance makes a fresh object.
    static void releaseInstance();

    // The address book now, in its order.
    std::vector<ContactStubPtr> getAllContacts() const;
    // Entries start .. start + count - 1 of source (clipped to its end).
    static std::vector<ContactStubPtr> getContactsByRange(std::size_t start, std::size_t count,
                                                          const std::vector<ContactStubPtr>& source);

    // Sends the next batch once the book may be read; nothing while a batch
    // is on its way.
    void upload();
    // A reply of API 133.
    void uploadSuccess(const ns::Value& reply);

    enum class UploadEnd { Accepted, Refused, Failed, Cancelled };
    using UploadDone = std::function<void(UploadEnd)>;
    // An upload of these contacts in batches, as upload() sends the book;
    // "contact.txt" then records book, the address book they were taken
    // from. done hears once: Accepted after the last batch, else the batch
    // that was refused (the alert shows), failed or was cancelled. An upload
    // on its way gives way after its batch in flight (its caller hears
    // Cancelled), so the new one starts from its own first contact.
    void uploadContacts(std::vector<ContactStubPtr> contacts, std::vector<ContactStubPtr> book, UploadDone done);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::int64_t uploadTimes() const { return uploadTimes_; }
    std::int64_t leftCount() const { return leftCount_; }
    std::int64_t uploadCount() const { return uploadCount_; }
    bool isUploadFinished() const { return isUploadFinished_; }
    bool isUploading() const { return busy_; }
    const std::vector<S2cFriendsStubPtr>& dataArray() const { return dataArray_; }

    // The two files in the documents folder and their contents.
    static std::string contactFilePath();
    static std::string friendFilePath();
    // {"contactList", "time"}, atomically.
    static bool writeContactFile(const std::vector<ContactStubPtr>& contacts, ns::Date time);
    // "contactList" of the file; empty when it is missing or unreadable.
    static std::vector<ContactStubPtr> readContactFile();
    // {"friendList"}, atomically.
    static bool writeFriendFile(const std::vector<S2cFriendsStubPtr>& friends);
    // nullopt when the file is missing or holds no "friendList".
    static std::optional<std::vector<S2cFriendsStubPtr>> readFriendFile();

private:
    struct Job {
        std::vector<ContactStubPtr> contacts, book;
        UploadDone done;
    };
    void begin(Job job);
    void sendBatch();
    void completeUpload();
    // Tells the caller of this upload how it ended, then starts the one waiting.
    void ended(UploadEnd how);
    void keepFriends(const ns::Value& list);

    std::int64_t uploadTimes_ = 0;
    std::int64_t leftCount_ = 0;
    std::int64_t uploadCount_ = 0;
    bool isUploadFinished_ = false;
    bool busy_ = false;
    // What this upload sends, and the book "contact.txt" then records (the
    // same unless a caller chose the contacts); none between uploads.
    std::optional<std::vector<ContactStubPtr>> snapshot_;
    std::optional<std::vector<ContactStubPtr>> book_;
    UploadDone done_;
    std::optional<Job> next_;
    std::vector<S2cFriendsStubPtr> dataArray_;
};
