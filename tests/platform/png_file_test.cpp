/*
 * Writes frames and screens as PNG files and reads them back, partly through libpng's simplified
 * read API and partly through readPngRgb. Every test gets an empty directory of its own, because
 * the screenshot numbers and the check for leftover files depend on what is already there. The
 * frames hold palette indices, so the checks compare indices and palette entries as well as
 * colours.
 */
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct PngFile : ::testing::Test {
  fs::path directory;
  void SetUp() override {
    directory = fs::temp_directory_path() /
                ("png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run of the same test may have left, which would shift the screenshot
    // numbers.
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  void TearDown() override { fs::remove_all(directory); }
};

// Empty indices mean that the read failed; indexed and entries describe the file as stored, before
// any conversion.
struct ReadBack {
  bool indexed = false;
  unsigned entries = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> colourMap;
};

ReadBack readPng(const std::string& path) {
  ReadBack result;
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng refuses the image unless the version is set and the other fields are zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  // Must be taken before image.format is overwritten below with the wanted output format.
  result.indexed = image.format & PNG_FORMAT_FLAG_COLORMAP;
  result.entries = image.colormap_entries;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 350u);
  // The size macros depend on the format, so this precedes the resizes: one byte per pixel gives
  // 640 * 350 = 224000, and 16 entries of RGB give 48.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  result.indices.resize(PNG_IMAGE_SIZE(image));
  result.colourMap.resize(PNG_IMAGE_COLORMAP_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.indices.data(), 0, result.colourMap.data())) {
    result.indices.clear();
  }
  return result;
}

TEST_F(PngFile, FrameReadsBackAsIndexedPixelsWithThePalette) {
  auto frame = std::make_unique<Frame>();
  for (int y = 0; y < kScreenHeight; ++y) {
    // Runs of three equal pixels, shifted by 7 from row to row: x = 5, y = 2 gives (1 + 14) % 16 =
    // 15.
    for (int x = 0; x < kScreenWidth; ++x) frame->pixels[y][x] = (x / 3 + y * 7) % 16;
  }
  std::string path = (directory / "frame.png").string(), error;
  ASSERT_TRUE(writePng(path, *frame, error)) << error;
  ReadBack png = readPng(path);
  EXPECT_TRUE(png.indexed);
  // Stops the test before the loop would index a colour map that is too short.
  ASSERT_EQ(png.entries, 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(png.colourMap[3 * i], kPalette[i].red) << i;
    EXPECT_EQ(png.colourMap[3 * i + 1], kPalette[i].green) << i;
    EXPECT_EQ(png.colourMap[3 * i + 2], kPalette[i].blue) << i;
  }
  ASSERT_EQ(png.indices.size(), sizeof frame->pixels);
  EXPECT_EQ(std::memcmp(png.indices.data(), frame->pixels, sizeof frame->pixels), 0);
}

TEST_F(PngFile, ScreenshotsTakeTheFirstFreeNumber) {
  auto screen = std::make_unique<Screen>();
  writeText(*screen, "menu");
  std::string error;
  std::string dir = directory.string();
  EXPECT_EQ(saveScreenshot(dir, *screen, error), dir + "/screenshot-001.png");
  EXPECT_EQ(saveScreenshot(dir, *screen, error), dir + "/screenshot-002.png");
  // The gap is filled first; 002 still exists, so the call after that gets 003.
  fs::remove(directory / "screenshot-001.png");
  EXPECT_EQ(saveScreenshot(dir, *screen, error), dir + "/screenshot-001.png");
  EXPECT_EQ(saveScreenshot(dir, *screen, error), dir + "/screenshot-003.png");
  // The text screen is composed into the picture: the cell of 'm' has light grey.
  ReadBack png = readPng(dir + "/screenshot-003.png");
  ASSERT_FALSE(png.indices.empty());
  bool grey = false;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) grey |= png.indices[y * 640 + x] == 7;
  }
  EXPECT_TRUE(grey);
}

TEST_F(PngFile, FailuresAreReportedAndLeaveNoFile) {
  auto screen = std::make_unique<Screen>();
  std::string error;
  std::string missing = (directory / "no" / "such").string();
  EXPECT_EQ(saveScreenshot(missing, *screen, error), "");
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // Without this the message of the first failure would satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(saveScreenPng(missing + "/a.png", *screen, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(PngFile, RgbReadBackFindsTheFirstDifferentPixel) {
  auto frame = std::make_unique<Frame>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) frame->pixels[y][x] = (x + y) % 16;
  }
  const std::string path = (directory / "rgb.png").string();
  std::string error;
  ASSERT_TRUE(writePng(path, *frame, error)) << error;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(readPngRgb(path, rgb, error)) << error;
  int x = -1;
  int y = -1;
  EXPECT_FALSE(findDifferentPixel(rgb, *frame, x, y));
  // Changes the frame only, from (321 + 200) % 16 = 9 to 8, while the pixels read from the file
  // keep 9.
  frame->pixels[200][321] ^= 1;
  ASSERT_TRUE(findDifferentPixel(rgb, *frame, x, y));
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 200);
  EXPECT_FALSE(readPngRgb((directory / "missing.png").string(), rgb, error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

}  // namespace
}  // namespace platform
