// Decoding image files: every format the import offers reads back, and damaged, foreign, empty
// and oversized images are refused with the file's name and the reason, without decoding a pixel
// of what they claim.
#include "ImageFixture.h"

#include "imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg {
namespace {

using test::BlockImage;
using test::Encoded;

const test::Rows kArrow = {"..#..", ".###.", "#####", "..#..", "..#.."};

TEST(ImageFile, EveryOfferedFormatDecodes) {
    const QImage drawn = BlockImage(kArrow, 4, 0xFF102030, 0xFFF0E0D0);
    // Formats Qt writes without loss, and JPEG, whose blocks stay close to their colour.
    const std::vector<const char*> formats = {"png", "bmp", "tiff", "webp", "ico", "ppm", "jpeg"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        const std::string bytes =
            format == std::string("webp") ? Encoded(drawn, format, 100) : Encoded(drawn, format);
        ASSERT_FALSE(bytes.empty()) << "Qt cannot write " << format
                                    << ": is qt6-image-formats-plugins installed?";
        const Result<QImage> decoded = DecodeImage(bytes, std::string("arrow.") + format);
        ASSERT_TRUE(decoded) << decoded.error().reason;
        EXPECT_EQ(decoded.value().format(), QImage::Format_RGB32);
        EXPECT_EQ(decoded.value().size(), drawn.size());
        const QRgb centre = decoded.value().pixel(2 * 4 + 2, 2 * 4 + 2);
        const int tolerance = format == std::string("jpeg") ? 12 : 0;
        EXPECT_NEAR(qRed(centre), 0x10, tolerance);
        EXPECT_NEAR(qBlue(centre), 0x30, tolerance);
    }
}

TEST(ImageFile, TransparencyBecomesWhitePaper) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));   // fully transparent black
    image.setPixel(1, 0, qRgba(0, 0, 0, 255)); // opaque black
    const Result<QImage> decoded = DecodeImage(Encoded(image, "png"), "mask.png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(decoded.value().pixel(1, 0), 0xFF000000u);
}

TEST(ImageFile, BadImagesAreRefusedWithNameAndReason) {
    const std::string png = Encoded(BlockImage(kArrow, 8), "png");
    const std::string jpeg = Encoded(BlockImage(kArrow, 8), "jpeg");
    struct Case {
        std::string what, bytes, reason;
    };
    const std::vector<Case> cases = {
        {"truncated", png.substr(0, png.size() / 2), "cannot be decoded"},
        // Qt would show the missing part grey and say nothing.
        {"truncated photo", jpeg.substr(0, jpeg.size() - 40), "cut short"},
        {"text", "This is a letter, not a picture.\n", "not an image"},
        {"empty", "", "empty"},
        // A few dozen bytes that claim ten billion pixels: refused from the header alone.
        {"bomb", test::PngClaiming(100000, 100000), "100000 x 100000 pixels"},
        {"just over", test::PngClaiming(10000, 5001), "10000 x 5001"},
        {"svg bomb", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'/>",
         "100000 x 100000"},
        {"zero size", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>", "no pixels"},
        {"zero size bitmap", "P1\n0 0\n", "cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "/pictures/" + c.what + ".png";
        const Result<QImage> decoded = DecodeImage(c.bytes, name);
        ASSERT_FALSE(decoded);
        const std::string& reason = decoded.error().reason;
        EXPECT_EQ(reason.rfind(name + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(ImageFile, FilesThatCannotBeRead) {
    test::TempFolder folder;
    const std::string missing = folder / "absent.png";
    const Result<QImage> absent = LoadImageFile(missing);
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().reason.rfind(missing + ": ", 0), 0u);

    // A folder is never opened as an image.
    const std::string self = folder / ".";
    EXPECT_NE(LoadImageFile(self).error().reason.find("not a regular file"), std::string::npos);

    const std::string good = folder.Write("arrow.png", Encoded(BlockImage(kArrow, 2), "png"));
    const Result<QImage> read = LoadImageFile(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value().size(), QSize(10, 10));
}

} // namespace
} // namespace tg
