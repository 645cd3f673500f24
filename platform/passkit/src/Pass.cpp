/*
 * Turns untrusted bytes into a Pass through a chain of checks: size, unzipping into memory, the
 * two JSON files, the digests, then the required fields. The first check that fails decides the
 * error, and only a digest mismatch reports kInvalidSignature. The Pass is created after the
 * digests match and returned only once its fields are filled.
 */
#include "pk/Pass.h"

#include <unzip.h>

#include <map>

#include "ns/Crypto.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Sandbox.h"
#include "ns/UUID.h"

ZEL_DEFINE_CLASS_NAMED(pk::Pass, "PKPass")

namespace pk {
namespace pass_detail {

// Archives bigger than this are refused before reading (Wallet's own bound).
constexpr std::size_t kMaxArchive = 16u << 20;
// Once 64 files are held, any further entry refuses the whole archive.
constexpr std::size_t kMaxFiles = 64;

// The archive's files by name; nullopt when it does not read as a zip.
std::optional<std::map<std::string, ns::Data>> unzipAll(const ns::Data& data) {
    // minizip reads files: the bytes go to a private temporary file first.
    const std::string path =
        ns::pathByAppending(ns::temporaryDirectory(), "pass-" + ns::UUID::create().UUIDString() + ".zip");
    auto fm = ns::FileManager::defaultManager();
    fm->createDirectoryAtPath(ns::temporaryDirectory(), true);
    if (!fm->writeData(data, path, true)) return std::nullopt;
    std::optional<std::map<std::string, ns::Data>> files;
    if (unzFile zip = unzOpen(path.c_str())) {
        files.emplace();
        std::size_t total = 0;
        for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
            unz_file_info info{};
            char name[512] = {};
            // The order counts: the entry's info must be read before its declared size can be
            // added to the total. The sum is checked before the buffer below is allocated, so a
            // small archive declaring 17 MiB of content is refused without taking that memory.
            if (files->size() >= kMaxFiles ||
                unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
                (total += info.uncompressed_size) > kMaxArchive || unzOpenCurrentFile(zip) != UNZ_OK) {
                files.reset();
                break;
            }
            ns::Data bytes(info.uncompressed_size);
            const int read =
                bytes.empty() ? 0 : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
            // minizip reports a CRC mismatch when the entry is closed, so a full read alone does
            // not prove the bytes. After a short read the close is skipped here, and unzClose
            // below releases the entry.
            const bool ok = read == static_cast<int>(bytes.size()) && unzCloseCurrentFile(zip) == UNZ_OK;
            if (!ok) {
                files.reset();
                break;
            }
            (*files)[name] = std::move(bytes);
        }
        unzClose(zip);
    }
    // Refused archives come through here as well, since the loop breaks instead of returning; the
    // temporary file goes either way.
    fm->removeItemAtPath(path);
    if (files && files->empty()) files.reset();
    return files;
}

// Leaves out untouched unless the key holds a non-empty string.
bool text(const ns::Value& json, const char* key, std::string& out) {
    if (!json[key].isString() || json[key].stringValue().empty()) return false;
    out = json[key].stringValue();
    return true;
}

}  // namespace pass_detail

std::shared_ptr<Pass> Pass::createWithData(const ns::Data& data, ns::ErrorPtr* error) {
    using namespace pass_detail;
    auto fail = [error](long code, const char* why) -> std::shared_ptr<Pass> {
        if (error) *error = std::make_shared<ns::Error>(kPassKitErrorDomain, code, why);
        return nullptr;
    };
    if (data.empty() || data.size() > kMaxArchive) return fail(kInvalidDataError, "the pass is empty or too big");
    auto files = unzipAll(data);
    if (!files) return fail(kInvalidDataError, "the pass is no readable archive");
    auto passFile = files->find("pass.json");
    auto manifestFile = files->find("manifest.json");
    if (passFile == files->end() || manifestFile == files->end())
        return fail(kInvalidDataError, "the pass lacks pass.json or manifest.json");
    auto json = ns::json::parse(passFile->second);
    auto manifest = ns::json::parse(manifestFile->second);
    if (!json || !json->isDictionary() || !manifest || !manifest->isDictionary())
        return fail(kInvalidDataError, "pass.json or manifest.json is no object");
    for (const auto& [name, bytes] : *files) {
        // A manifest cannot contain its own digest, and the signature is made from the finished
        // manifest, so neither can be listed in it.
        if (name == "manifest.json" || name == "signature") continue;
        // A file the manifest does not list yields no string here and is refused like a changed
        // one.
        const ns::Value& digest = (*manifest)[name];
        if (!digest.isString() || digest.stringValue() != ns::crypto::hexString(ns::crypto::sha1(bytes)))
            return fail(kInvalidSignature, "a file of the pass does not match its manifest");
    }
    auto pass = create();
    std::string team;
    // The fields are written straight into the new pass; if a later one is missing, the
    // half-filled object is dropped with the return. The team identifier is required but not kept.
    if ((*json)["formatVersion"].intValue() != 1 || !text(*json, "passTypeIdentifier", pass->passTypeIdentifier_) ||
        !text(*json, "serialNumber", pass->serialNumber_) || !text(*json, "teamIdentifier", team) ||
        !text(*json, "organizationName", pass->organizationName_) || !text(*json, "description", pass->description_))
        return fail(kInvalidDataError, "pass.json lacks a required field");
    // Moved only now, because the field checks above still read from it.
    pass->json_ = std::move(*json);
    pass->data_ = data;
    return pass;
}

}  // namespace pk
