/*
 * Runs the two save conversion commands and the file functions beneath them on real files in a
 * temporary folder. The commands report through a status and the streams passed in, so a test can
 * check the result, the message and what is left on disk. Much of the weight is on failures: an
 * existing save, a link or a special file at the target must still be there afterwards.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "nrbf_stream_builder.h"
#include "platform/core/files.h"
#include "state/save_tool.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, named after the process and the test so that tests running in
// parallel processes do not share one. The helpers take names relative to that folder.
class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("farm_save_tool_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, since process numbers are
        // used again and fileCount relies on an empty start. A folder that does not exist is no
        // error for remove_all.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void writeText(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::vector<std::uint8_t> readBytes(const std::string& name) const {
        std::ifstream file(path(name), std::ios::binary);
        // A file that cannot be opened gives an empty vector rather than an error, so compare the
        // result with contents that are not empty.
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::size_t fileCount() const {
        // Counts the direct entries of the folder, whatever their type, and does not look into
        // subfolders.
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

// Ends in a slash because the tests append file names by plain concatenation.
const std::string kFixtures = std::string(FARM_FIXTURES_DIR) + "/save/";

TEST_F(SaveTool, ToJsonPrintsTheFixtureJson) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(save::SaveToJsonCommand(kFixtures + "progress.Gd", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), test_nrbf::ReadFixtureText("progress.json"));
    EXPECT_EQ(err.str(), "");
}

TEST_F(SaveTool, FromJsonWritesTheFixtureFile) {
    std::ostringstream err;
    EXPECT_EQ(save::SaveFromJsonCommand(kFixtures + "default.json", path("GameState.Gd"), err), 0)
        << err.str();
    EXPECT_EQ(readBytes("GameState.Gd"), test_nrbf::ReadFixture("default.Gd"));
    EXPECT_EQ(fileCount(), 1u) << "a temporary file was left behind";
}

TEST_F(SaveTool, FailuresNameTheFileAndLeaveTheOldSaveAlone) {
    writeText("GameState.Gd", "old contents");
    writeText("bad.json", R"({"rateUS": "three"})");
    {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_NE(save::SaveToJsonCommand(path("missing.Gd"), out, err), 0);
        EXPECT_NE(err.str().find("missing.Gd"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    {
        std::ostringstream out;
        std::ostringstream err;
        // The old contents serve twice: they are the unreadable input here and the save that must
        // survive the failures below.
        EXPECT_NE(save::SaveToJsonCommand(path("GameState.Gd"), out, err), 0);
        EXPECT_NE(err.str().find("GameState.Gd is not a readable save file"), std::string::npos) << err.str();
    }
    {
        std::ostringstream err;
        // The target exists and could be written, so the bad JSON has to be found before the old
        // save is touched.
        EXPECT_NE(save::SaveFromJsonCommand(path("bad.json"), path("GameState.Gd"), err), 0);
        EXPECT_NE(err.str().find("bad.json: PlayerData.rateUS: must be an integer"), std::string::npos)
            << err.str();
    }
    {
        std::ostringstream err;
        EXPECT_NE(
            save::SaveFromJsonCommand(kFixtures + "nulls.json", path("no/such/folder/GameState.Gd"), err), 0);
        EXPECT_NE(err.str().find("no/such/folder"), std::string::npos) << err.str();
    }
    const std::vector<std::uint8_t> old = readBytes("GameState.Gd");
    EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
}

TEST_F(SaveTool, AtomicReplaceOverwritesAndReadsCheckTheSize) {
    const std::vector<std::uint8_t> first = {1, 2, 3};
    // Shorter than the first contents, so bytes left over from an overwrite in place would show in
    // the comparison.
    const std::vector<std::uint8_t> second = {9};
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(path("f"), first, &error)) << error;
    ASSERT_TRUE(engine::writeFileAtomically(path("f"), second, &error)) << error;
    auto bytes = engine::readFileBytes(path("f"), &error, 16);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, second);
    EXPECT_EQ(fileCount(), 1u);

    // 17 bytes are one more than the limit of 16 passed to the read.
    ASSERT_TRUE(engine::writeFileAtomically(path("big"), std::vector<std::uint8_t>(17, 0), &error)) << error;
    EXPECT_FALSE(engine::readFileBytes(path("big"), &error, 16));
    EXPECT_NE(error.find("more than the 16 allowed"), std::string::npos) << error;
    EXPECT_FALSE(engine::readFileBytes(folder_.string(), &error, 16));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// from-json replaces a regular file or writes a new one, and nothing else: what stands at the
// path is left as it is and the message says what it is.
TEST_F(SaveTool, FromJsonWritesOnlyARegularFileOrANewOne) {
    writeText("target.Gd", "the linked save");
    // A relative link target is resolved from the folder of the link, so this names the file
    // written above. The next link points to a name that is never created.
    fs::create_symlink("target.Gd", path("link.Gd"));
    fs::create_symlink("missing.Gd", path("dangling.Gd"));
    fs::create_directory(path("folder.Gd"));
    ASSERT_EQ(::mkfifo(path("fifo.Gd").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* message;
        fs::file_type type;
    };
    std::vector<Case> cases = {
        {"link.Gd", "it is a symbolic link, not a regular file (name the file it points to)",
         fs::file_type::symlink},
        {"dangling.Gd", "it is a symbolic link", fs::file_type::symlink},
        {"folder.Gd", "it is a folder, not a regular file", fs::file_type::directory},
        {"fifo.Gd", "it is a FIFO, not a regular file", fs::file_type::fifo},
    };
    // A device node needs the right to make one (root outside a container).
    if (::mknod(path("device.Gd").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
        cases.push_back({"device.Gd", "it is a device, not a regular file", fs::file_type::character});
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_NE(save::SaveFromJsonCommand(kFixtures + "default.json", path(c.name), err), 0) << c.name;
        EXPECT_NE(err.str().find(path(c.name) + ": " + c.message), std::string::npos) << err.str();
        // symlink_status looks at the link itself; status would follow it and could not tell an
        // intact link from a regular file put in its place.
        EXPECT_EQ(fs::symlink_status(path(c.name)).type(), c.type) << c.name << " was replaced";
    }
    const std::vector<std::uint8_t> linked = readBytes("target.Gd");
    // Writing through link.Gd would have changed this file, and writing through dangling.Gd would
    // have created missing.Gd, even with both links still in place.
    EXPECT_EQ(std::string(linked.begin(), linked.end()), "the linked save");
    EXPECT_FALSE(fs::exists(path("missing.Gd")));

    std::ostringstream err;
    // The same input is accepted when the path names the regular file directly, so the refusals
    // above came from what stood at the target.
    EXPECT_EQ(save::SaveFromJsonCommand(kFixtures + "default.json", path("target.Gd"), err), 0) << err.str();
    EXPECT_EQ(readBytes("target.Gd"), test_nrbf::ReadFixture("default.Gd"));
}

} // namespace
