// Passes from archive bytes (what is refused and why) and the add-pass
// screen keeping an added pass in the wallet folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <zip.h>

#include <map>

#include "ns/Crypto.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "pk/AddPassesViewController.h"
#include "ui/AlertView.h"
#include "ui/UIKitClasses.h"

namespace passkit_test {

// The slash in the serial number is there for the wallet test, which expects it to become '_' in
// the file name.
const std::string kPassJson =
    R"({"formatVersion":1,"passTypeIdentifier":"pass.com.zelvane.boarding","serialNumber":"HU7601/880",)"
    R"("teamIdentifier":"ZEL","organizationName":"云翼行记","description":"HU7601 登机牌"})";

// A zip of the files, written through minizip into the sandbox and read back.
ns::Data zipOf(const std::map<std::string, std::string>& files) {
    // Each call reuses this one path: APPEND_STATUS_CREATE starts the archive afresh, and the
    // bytes are read back before the next call can overwrite them.
    const std::string path = ns::temporaryDirectory() + "/made.pkpass";
    ns::FileManager::defaultManager()->createDirectoryAtPath(ns::temporaryDirectory(), true);
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, content] : files) {
        zipOpenNewFileInZip(z, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(z, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(z);
    }
    // Closing writes the zip's central directory; read any earlier, the file would not open as an
    // archive.
    zipClose(z, nullptr);
    return *ns::FileManager::defaultManager()->readData(path);
}

std::string manifestOf(const std::map<std::string, std::string>& files) {
    std::string m = "{";
    // The size is 1 while only the brace is there, so the first entry gets no comma. Names go in
    // unescaped, which suits plain ones such as "icon.png".
    for (const auto& [name, content] : files)
        m += (m.size() > 1 ? "," : "") +
             ("\"" + name + "\":\"" + ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(content))) + "\"");
    return m + "}";
}

ns::Data passBytes(const std::string& json = kPassJson, bool spoil = false) {
    std::map<std::string, std::string> files{{"pass.json", json}, {"icon.png", "not really a picture"}};
    // Taken before manifest.json joins the map, so the manifest does not list itself, and before
    // the spoiling, so its digest for icon.png is that of the old content.
    const std::string manifest = manifestOf(files);
    if (spoil) files["icon.png"] = "changed after signing";
    files["manifest.json"] = manifest;
    return zipOf(files);
}

TEST(Pass, ReadsAValidArchive) {
    ns::ErrorPtr error;
    auto pass = pk::Pass::createWithData(passBytes(), &error);
    // The error is read only if the assertion fails; on success createWithData leaves it null.
    ASSERT_TRUE(pass) << error->localizedDescription();
    EXPECT_EQ(pass->serialNumber(), "HU7601/880");
    EXPECT_EQ(pass->organizationName(), "云翼行记");
    EXPECT_EQ(pass->localizedDescription(), "HU7601 登机牌");
}

TEST(Pass, RefusesWhatIsNoPass) {
    // Each case gets past the checks before the one it aims at. The archive without a serial
    // carries a matching manifest, so the digests pass and the field check refuses it; "[1,2]"
    // parses as JSON but is an array, so the dictionary check does.
    const struct {
        const char* what;
        ns::Data bytes;
        long code;
    } cases[] = {
        {"empty", {}, pk::kInvalidDataError},
        {"not a zip", ns::dataFromString("PK but nothing else"), pk::kInvalidDataError},
        {"no manifest", zipOf({{"pass.json", kPassJson}}), pk::kInvalidDataError},
        {"file changed", passBytes(kPassJson, true), pk::kInvalidSignature},
        {"no serial",
         passBytes(R"({"formatVersion":1,"passTypeIdentifier":"p","teamIdentifier":"t",)"
                   R"("organizationName":"o","description":"d"})"),
         pk::kInvalidDataError},
        {"pass.json no object", passBytes("[1,2]"), pk::kInvalidDataError},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that an error left by the previous one cannot satisfy the
        // assertion below.
        ns::ErrorPtr error;
        EXPECT_FALSE(pk::Pass::createWithData(c.bytes, &error)) << c.what;
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->code(), c.code) << c.what;
    }
}

// Counts the calls and does not dismiss the screen, so one controller can go through cancel and
// two adds.
struct Recorder : pk::AddPassesViewControllerDelegate {
    int finished = 0;
    void addPassesViewControllerDidFinish(pk::AddPassesViewController&) override { ++finished; }
};

TEST(AddPasses, AddKeepsThePassUnderASafeNameAndCancelKeepsNothing) {
    ui::registerClasses();
    auto pass = pk::Pass::createWithData(passBytes());
    ASSERT_TRUE(pass);
    // The controller holds its delegate weakly; this local pointer keeps the recorder alive for
    // the whole test.
    auto recorder = std::make_shared<Recorder>();
    auto screen = pk::AddPassesViewController::createWithPass(pass);
    screen->setDelegate(recorder);
    screen->view();
    screen->cancel();
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_FALSE(pk::AddPassesViewController::containsPass(*pass));

    EXPECT_TRUE(screen->add());
    // A running total: one from cancel, one from this add. The failed add further down must leave
    // it at 2.
    EXPECT_EQ(recorder->finished, 2);
    const std::string path = pk::AddPassesViewController::pathForPass(*pass);
    EXPECT_EQ(path, pk::AddPassesViewController::walletDirectory() + "/pass.com.zelvane.boarding-HU7601_880.pkpass");
    EXPECT_EQ(*ns::FileManager::defaultManager()->readData(path), pass->data());

    // Wallet cannot keep it (its folder is a file here, as a full disk would
    // refuse the write): the sheet says so and stays.
    std::filesystem::remove_all(pk::AddPassesViewController::walletDirectory());
    // With a plain file at the folder's path the directory cannot be created, so add() fails
    // before it tries to write the pass. The earlier add made a real folder there, hence the
    // removal first.
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("x", pk::AddPassesViewController::walletDirectory()));
    EXPECT_FALSE(screen->add());
    EXPECT_EQ(recorder->finished, 2);
    auto shown = ui::AlertView::visibleAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), pk::AddPassesViewController::kCannotAddTitle);
    // The visible alerts are not tied to this screen, so one left open could upset the count in a
    // later test.
    shown[0]->dismissWithClickedButtonIndex(0, false);
}

}  // namespace passkit_test
