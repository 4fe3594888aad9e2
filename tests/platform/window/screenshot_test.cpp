// Screenshots without a window: upright RGB from bottom-up frames, PNG files, and clear
// errors when there is nothing to capture or the file cannot be written.
#include <filesystem>

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/window/screenshot.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// A 2 x 3 frame whose rows, from the bottom, are red, green, blue.
class FakeFrame : public FrameSource {
public:
    // Set to false to act as a window that has not drawn a frame yet.
    bool drawn = true;
    // Without a frame the outputs are left untouched and the caller has to go by the result. The
    // bytes are RGBA with the bottom row first: 2 x 3 pixels of four bytes make 24.
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
        if (!drawn)
            return false;
        width = 2;
        height = 3;
        rgba = {255, 0,   0, 255, 255, 0, 0,   255, 0, 255, 0,   255,
                0,   255, 0, 255, 0,   0, 255, 255, 0, 0,   255, 255};
        return true;
    }
};

// The frame is not attached here, so a test can first see the service without a source and then
// call setSource itself.
class ScreenshotTest : public ::testing::Test {
protected:
    World world{enginetest::quietSettings()};
    Screenshot& screenshot = world.service<Screenshot>();
    FakeFrame frame;
};

} // namespace

TEST_F(ScreenshotTest, WithoutAWindowThereIsNothingToCapture) {
    EXPECT_FALSE(screenshot.capture().has_value());
    EXPECT_TRUE(world.log().contains("no frame to capture"));
    EXPECT_FALSE(screenshot.writePng((std::filesystem::temp_directory_path() / "farm_never.png").string()));
    EXPECT_TRUE(world.log().contains("farm_never.png\" not written"));

    // A source that has nothing to give is a different case from no source, and the log tells them
    // apart.
    screenshot.setSource(&frame);
    frame.drawn = false;
    EXPECT_FALSE(screenshot.capture().has_value());
    EXPECT_TRUE(world.log().contains("no frame drawn yet"));
}

TEST_F(ScreenshotTest, CapturesAreUprightRgb) {
    screenshot.setSource(&frame);
    const std::optional<ScreenImage> image = screenshot.capture();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    // Three bytes for each of the six pixels: the alpha is dropped.
    EXPECT_EQ(image->rgb.size(), 18u);
    // A pixel is packed with red in the high byte and blue in the low one, so 0x0000FF is blue,
    // the row that comes last in the frame.
    EXPECT_EQ(image->pixel(0, 0), 0x0000FFu) << "the top row is the last one read back";
    EXPECT_EQ(image->pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(image->pixel(1, 2), 0xFF0000u);
}

TEST_F(ScreenshotTest, WritesPngFilesAndReportsOnesItCannotWrite) {
    screenshot.setSource(&frame);
    const std::string path = (std::filesystem::temp_directory_path() / "farm_screenshot_test.png").string();
    ASSERT_TRUE(screenshot.writePng(path));
    int w = 0;
    int h = 0;
    int n = 0;
    // The last argument asks for three channels whatever the file holds, so pixels lie three bytes
    // apart. The memory belongs to the caller until stbi_image_free.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(pixels[2], 255) << "blue at the top left";
    // The sixth and last pixel starts at byte 15 with its red.
    EXPECT_EQ(pixels[5 * 3], 255) << "red at the bottom right";
    stbi_image_free(pixels);
    std::filesystem::remove(path);

    // Cleared so that the message found below can only come from the write that fails.
    world.log().clearLines();
    EXPECT_FALSE(screenshot.writePng("/nonexistent-folder/Varnel.png"));
    EXPECT_TRUE(world.log().contains("cannot write \"/nonexistent-folder/Varnel.png\""));
    // Two by two pixels need 12 bytes, and three are given.
    EXPECT_FALSE(writePngFile("/tmp/farm_bad.png", ScreenImage{2, 2, {1, 2, 3}}))
        << "pixels that do not fit the size";
}
