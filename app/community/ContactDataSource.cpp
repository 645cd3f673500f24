/*
 * Uploads contacts batch by batch as a small state machine driven by the service callbacks.
 * sendBatch sends one slice of snapshot_, and uploadSuccess counts it off leftCount_, merges the
 * friends, tells the listeners and sends the next slice or finishes. busy_ marks an upload under
 * way and has to be cleared before ended() is called, or a job waiting in next_ would not start.
 * Failing or being cancelled leaves snapshot_ and leftCount_ as they are, which is how a later
 * upload() resumes at the same batch. The file helpers at the end store the contacts and the
 * friends as archives.
 */
#include "app/community/ContactDataSource.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ab/AddressBook.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(ContactDataSource)

std::shared_ptr<ContactDataSource> ContactDataSource::getSharedInstance() {
    return ns::sharedInstance<ContactDataSource>([] { return ContactDataSource::create(); });
}

void ContactDataSource::releaseInstance() { ns::releaseSharedInstance<ContactDataSource>(); }

std::vector<ContactStubPtr> ContactDataSource::getAllContacts() const { return ContactStub::contactsOfAddressBook(); }

std::vector<ContactStubPtr> ContactDataSource::getContactsByRange(std::size_t start, std::size_t count,
                                                                  const std::vector<ContactStubPtr>& source) {
    // A start at or past the end must leave here, since the iterators below would run out of the
    // vector. With 500 entries, start 440 and count 220, end becomes 500 and 60 entries are
    // returned.
    if (start >= source.size()) return {};
    const std::size_t end = std::min(source.size(), start + count);
    return std::vector<ContactStubPtr>(source.begin() + static_cast<std::ptrdiff_t>(start),
                                       source.begin() + static_cast<std::ptrdiff_t>(end));
}

void ContactDataSource::upload() {
    if (busy_) return;
    // Set before access is asked for, so that a second call while the question is open does not
    // start a second chain of batches.
    busy_ = true;
    std::weak_ptr<ContactDataSource> weak = self<ContactDataSource>();
    // The answer itself is not looked at, because a book without access reads as empty. The weak
    // pointer lets the object be released while the question is open.
    ab::AddressBook::requestAccess([weak](bool) {
        if (auto s = weak.lock()) s->sendBatch();
    });
}

// There is one waiting place. While a batch is on its way the new job takes it, and the upload
// under way finds it after its reply; otherwise the job starts at once.
void ContactDataSource::uploadContacts(std::vector<ContactStubPtr> contacts, std::vector<ContactStubPtr> book,
                                       UploadDone done) {
    Job job{std::move(contacts), std::move(book), std::move(done)};
    if (busy_) {
        // The batch in flight ends first; a caller already waiting gives way too.
        if (next_ && next_->done) next_->done(UploadEnd::Cancelled);
        next_ = std::move(job);
        return;
    }
    begin(std::move(job));
}

void ContactDataSource::begin(Job job) {
    // A caller still without an answer hears Cancelled before its callback is overwritten below.
    if (done_) ended(UploadEnd::Cancelled);
    snapshot_ = std::move(job.contacts);
    book_ = std::move(job.book);
    done_ = std::move(job.done);
    leftCount_ = static_cast<std::int64_t>(snapshot_->size());
    isUploadFinished_ = false;
    dataArray_.clear();
    // Callers arrive here with the flag down. It must be up before sendBatch, so that another
    // request during the call waits in next_.
    busy_ = true;
    sendBatch();
}

void ContactDataSource::ended(UploadEnd how) {
    // done_ is emptied before the call, so the caller hears once even if its callback starts
    // another upload and fills done_ again.
    if (auto done = std::exchange(done_, nullptr)) done(how);
    // busy_ is tested after the callback because the callback may have started an upload itself;
    // the waiting job then stays until that one ends.
    if (next_ && !busy_) {
        Job job = std::move(*next_);
        // The place is cleared before begin, since a request that cannot be sent comes straight
        // back into ended() and would start the same job again.
        next_.reset();
        begin(std::move(job));
    }
}

void ContactDataSource::sendBatch() {
    if (!snapshot_) {
        // A new upload: one reading of the book for all its batches.
        snapshot_ = getAllContacts();
        book_ = snapshot_;
        leftCount_ = static_cast<std::int64_t>(snapshot_->size());
        isUploadFinished_ = false;
        dataArray_.clear();
    }
    const auto total = static_cast<std::int64_t>(snapshot_->size());
    // The position follows from what is left. With 500 contacts the batches start at 0 (500 left),
    // 220 (280 left) and 440 (60 left), and the last one carries 60.
    const std::int64_t start = std::clamp<std::int64_t>(total - leftCount_, 0, total);
    const std::int64_t n = std::min(leftCount_, kBatchSize);
    const auto batch = getContactsByRange(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), *snapshot_);
    // Remembered for uploadSuccess, which takes it off leftCount_. The count is not lowered here,
    // so a batch without a successful reply is still counted as left.
    uploadCount_ = static_cast<std::int64_t>(batch.size());
    const bool sent = ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kUpload}, {"APIKey", "API_CONTACT_UPLOAD"}}),
        ns::Value::dictionary({{"c2sContactStub", ContactStub::jsonArray(batch)}}), self<ContactDataSource>(),
        uploadTimes_ == 0 ? 2 : 0);
    // A request that did not go out ends the upload right here. The snapshot stays, and the next
    // upload() begins with this same batch.
    if (!sent) {
        busy_ = false;
        ended(UploadEnd::Failed);
    }
}

void ContactDataSource::uploadSuccess(const ns::Value& reply) {
    // The upload stays busy until it ends here, so that a listener asking for
    // another one waits for this one.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        busy_ = false;
        UIAlertViewUtil::showAlertViewWithTitle(std::string("上传通讯录"), r.message("上传通讯录"), {},
                                                std::string("确定"));
        ended(UploadEnd::Refused);
        return;
    }
    ++uploadTimes_;
    // Compared before the subtraction: with 60 left and 60 sent this was the last batch. An empty
    // book gives 0 == 0, so its single empty batch also completes the upload.
    const bool last = leftCount_ == uploadCount_;
    leftCount_ -= uploadCount_;
    // The friends must be merged before the listeners are told, as they are handed dataArray_.
    keepFriends(r.success()["s2cContactsStub"]);
    if (last) {
        busy_ = false;
        isUploadFinished_ = true;
        // Runs before the listeners and the caller hear of the end, so they find the files written
        // and no snapshot held.
        completeUpload();
        refreshListeners(S2cFriendsStub::valueArray(dataArray_));
        ended(UploadEnd::Accepted);
        return;
    }
    busy_ = true;
    refreshListeners(S2cFriendsStub::valueArray(dataArray_));
    // Looked at after the listeners, because one of them may have asked for an upload just now;
    // with busy_ up that request was put into next_.
    if (next_) {
        busy_ = false;
        ended(UploadEnd::Cancelled);  // gives way to the upload waiting
        return;
    }
    sendBatch();
}

void ContactDataSource::completeUpload() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("1"), "contactUpdateCount");
    defaults->synchronize();
    // book_ is recorded, not snapshot_: a caller of uploadContacts may send a few chosen contacts,
    // but the file describes the whole book they came from.
    writeContactFile(book_.value_or(std::vector<ContactStubPtr>{}), ns::Date::now());
    // Without a snapshot the next sendBatch reads the address book anew and counts from the first
    // contact.
    snapshot_.reset();
    book_.reset();
}

void ContactDataSource::keepFriends(const ns::Value& list) {
    for (const auto& entry : list.asArray()) {
        if (!entry.isDictionary()) continue;
        auto fresh = S2cFriendsStub::createWithDictionary(entry);
        // One record per friend over the batches: by number, else by id.
        auto same = std::find_if(dataArray_.begin(), dataArray_.end(), [&](const S2cFriendsStubPtr& held) {
            if (!fresh->mobile().empty()) return held->mobile() == fresh->mobile();
            return !fresh->ID().empty() && held->ID() == fresh->ID();
        });
        // A later record replaces the held one in its place, so the order of the list stays. An
        // entry with neither number nor id matches nothing and is appended.
        if (same != dataArray_.end())
            *same = fresh;
        else
            dataArray_.push_back(fresh);
    }
    writeFriendFile(dataArray_);
}

// ---- calls ----

void ContactDataSource::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ContactDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == kUpload)
        uploadSuccess(service->data());
    else
        busy_ = false;
}

// The batch is not counted off, so it can be sent again. The flag goes down before ended(), which
// starts a waiting job only when nothing is busy.
void ContactDataSource::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
    busy_ = false;
    ns::logDebug("upload failure\n");
    ended(UploadEnd::Failed);
}

void ContactDataSource::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    busy_ = false;
    ended(UploadEnd::Cancelled);
}

// ---- files ----

std::string ContactDataSource::contactFilePath() { return FileUtil::documentPath("contact.txt"); }

std::string ContactDataSource::friendFilePath() { return FileUtil::documentPath("zelvaneFriend.txt"); }

namespace contact_data_detail {

bool writeArchive(const ns::Value& root, const std::string& path) {
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(root);
    return data && ns::FileManager::defaultManager()->writeData(*data, path, true);
}

// A missing file and one that cannot be decoded both give an empty value, in which the readers
// then find no list.
ns::Value readArchive(const std::string& path) {
    auto data = ns::FileManager::defaultManager()->readData(path);
    if (!data) return {};
    return ns::KeyedUnarchiver::unarchiveObjectWithData(*data).value_or(ns::Value());
}

}  // namespace contact_data_detail

bool ContactDataSource::writeContactFile(const std::vector<ContactStubPtr>& contacts, ns::Date time) {
    return contact_data_detail::writeArchive(
        ns::Value::dictionary({{"contactList", ContactStub::valueArray(contacts)}, {"time", ns::Value(time)}}),
        contactFilePath());
}

std::vector<ContactStubPtr> ContactDataSource::readContactFile() {
    return ContactStub::fromArray(contact_data_detail::readArchive(contactFilePath())["contactList"]);
}

bool ContactDataSource::writeFriendFile(const std::vector<S2cFriendsStubPtr>& friends) {
    return contact_data_detail::writeArchive(ns::Value::dictionary({{"friendList", S2cFriendsStub::valueArray(friends)}}),
                                             friendFilePath());
}

std::optional<std::vector<S2cFriendsStubPtr>> ContactDataSource::readFriendFile() {
    const ns::Value root = contact_data_detail::readArchive(friendFilePath());
    // No stored list and a stored empty list are different answers: the first gives nullopt, the
    // second an empty vector.
    if (!root["friendList"].isArray()) return std::nullopt;
    return S2cFriendsStub::fromArray(root["friendList"]);
}
