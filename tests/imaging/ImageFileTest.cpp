// Decoding image files: every format the import offers reads back, and damaged, foreign, empty
// and oversized images are refused with the file's name and the reason, without decoding a pixel
// of what they claim; an SVG drawing is refused when it refers to anything outside itself.
#include "ImageFixture.h"

#include "imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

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

// The formats Qt cannot write, made by hand, and TGA, which only its name tells apart.
TEST(ImageFile, HandMadeGifAndTgaDecode) {
    const QImage drawn = BlockImage(kArrow, 4);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"arrow.gif", test::Gif(drawn)},
             {"arrow.tga", test::Tga(drawn, true)},
             // Without the footer of TGA 2.0 and without a signature: the name decides.
             {"arrow.TGA", test::Tga(drawn, false)},
         }) {
        SCOPED_TRACE(name);
        const Result<QImage> decoded = DecodeImage(bytes, name);
        ASSERT_TRUE(decoded) << decoded.error().reason;
        EXPECT_EQ(decoded.value().convertToFormat(QImage::Format_RGB32),
                  drawn.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(ImageFile, BadImagesAreRefusedWithNameAndReason) {
    const QImage arrow = BlockImage(kArrow, 8);
    const std::string png = Encoded(arrow, "png");
    const std::string jpeg = Encoded(arrow, "jpeg");
    const std::string gif = test::Gif(arrow), bmp = Encoded(arrow, "bmp"), tga = test::Tga(arrow, false);
    const std::string photo = test::WithThumbnail(jpeg, Encoded(BlockImage(kArrow, 1), "jpeg"));
    const std::string hugeChunk =
        png.substr(0, 33) + test::BigEndian(0x7FFFFFFF) + "tEXtComment" + std::string(1, '\0') + "x";
    // An icon holding that PNG: Qt hands it to libpng all the same.
    const std::string icon = std::string("\0\0\1\0\1\0\x0A\x0A\0\0\1\0\x20\0", 14) +
                             test::LittleEndian16(static_cast<int>(hugeChunk.size())) + std::string(2, '\0') +
                             test::LittleEndian16(22) + std::string(2, '\0') + hugeChunk;
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(200);
    struct Case {
        std::string what, bytes, reason;
    };
    const std::vector<Case> cases = {
        {"truncated.png", png.substr(0, png.size() / 2), "cut short"},
        {"no end.png", png.substr(0, png.size() - 12), "before its IEND"},
        // libpng would allocate and clear the 2 GB a text chunk claims before finding the file ends.
        {"huge chunk.png", hugeChunk, "tEXt chunk states 2147483647 bytes"},
        {"huge chunk.ico", icon, "tEXt chunk states 2147483647 bytes"},
        // Qt would show the missing part grey, or black, and say nothing.
        {"truncated.jpg", jpeg.substr(0, jpeg.size() - 40), "cut short"},
        // The thumbnail's end marker must not pass for the photo's.
        {"camera.jpg", photo.substr(0, photo.size() - 40), "cut short"},
        // A few hundred bytes cannot hold the data of a 7000 x 7000 photo; Qt would paint it one colour.
        {"claims.jpg", test::JpegClaiming(Encoded(grey, "jpeg"), 7000, 7000), "7000 x 7000 pixels need"},
        {"third.gif", gif.substr(0, gif.size() / 3), "cut short"},
        {"third.bmp", bmp.substr(0, bmp.size() / 3), "cut short"},
        {"third.tga", tga.substr(0, tga.size() / 3), "cut short"},
        {"text", "This is a letter, not a picture.\n", "not an image"},
        {"empty", "", "empty"},
        // A few dozen bytes that claim ten billion pixels: refused from the header alone.
        {"bomb", test::PngClaiming(100000, 100000), "100000 x 100000 pixels"},
        {"just over", test::PngClaiming(10000, 5001), "10000 x 5001"},
        {"svg bomb", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'/>",
         "100000 x 100000"},
        {"zero size", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>", "no pixels"},
        {"zero size bitmap", "P1\n0 0\n", "cannot be decoded"},
        {"packed.svgz", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "xxxxxxxx",
         "compressed SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "/pictures/" + c.what;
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

    // A folder is never opened as an image, nor a pipe, which would wait for a writer for ever.
    const std::string self = folder / ".";
    EXPECT_NE(LoadImageFile(self).error().reason.find("not a regular file"), std::string::npos);
    const std::string pipe = folder / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_NE(LoadImageFile(pipe).error().reason.find("not a regular file"), std::string::npos);

    const std::string good = folder.Write("arrow.png", Encoded(BlockImage(kArrow, 2), "png"));
    const Result<QImage> read = LoadImageFile(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value().size(), QSize(10, 10));
}

// Qt's renderer would open whatever a drawing names: a pipe blocks it for good, a private picture
// ends up in the puzzle. Only what the drawing carries in itself is drawn.
TEST(ImageFile, SvgDrawingsThatReachOutsideAreRefused) {
    test::TempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string secret = folder.Write("secret.png", Encoded(BlockImage(kArrow, 2), "png"));
    auto svg = [](const std::string& inside, const std::string& before = {}) {
        return before +
               "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='20' height='20'>" +
               inside + "</svg>";
    };
    const std::string png = Encoded(BlockImage(kArrow, 2), "png");
    const std::string embedded =
        "data:image/png;base64," + QByteArray::fromStdString(png).toBase64().toStdString();
    const std::string nested =
        "data:image/svg+xml;base64," +
        QByteArray::fromStdString(svg("<image xlink:href='" + pipe + "' width='5' height='5'/>"))
            .toBase64()
            .toStdString();

    struct Case {
        std::string what, drawing, reason;
    };
    const std::vector<Case> refused = {
        {"pipe", svg("<image xlink:href='" + pipe + "' width='5' height='5'/>"), "refers to \"" + pipe},
        {"local picture", svg("<image href=' file://" + secret + "' width='5' height='5'/>"), "secret.png"},
        // Qt takes a fragment of an <image> for a file name too.
        {"image fragment", svg("<image xlink:href='#a' width='5' height='5'/>"), "data: URI"},
        {"use of a file", svg("<use xlink:href='" + secret + "#a'/>"), "outside the drawing"},
        {"fill from a file", svg("<rect width='5' height='5' fill='url(" + secret + "#g)'/>"), "outside"},
        {"style url", svg("<style>rect { fill: URL( \"other.svg#g\") }</style>"), "outside"},
        {"style import", svg("<style>@import 'other.css';</style>"), "imports a style sheet"},
        {"style sheet", svg("", "<?xml-stylesheet type='text/css' href='" + secret + "'?>"), "style sheet"},
        {"external entity", svg("<text>&x;</text>", "<!DOCTYPE svg [<!ENTITY x SYSTEM '" + secret + "'>]>"),
         "entity"},
        {"nested drawing", svg("<image xlink:href='" + nested + "' width='5' height='5'/>"), "embedded"},
        {"not well-formed", svg("<rect width='5'>"), "not well-formed"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const Result<QImage> decoded = DecodeImage(c.drawing, "/pictures/drawing.svg");
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().reason.rfind("/pictures/drawing.svg: ", 0), 0u) << decoded.error().reason;
        EXPECT_NE(decoded.error().reason.find(c.reason), std::string::npos) << decoded.error().reason;
    }

    // Pictures carried inside, references to the drawing's own parts and links are drawn.
    const Result<QImage> whole = DecodeImage(
        svg("<defs><linearGradient id='g'><stop offset='0' stop-color='black'/></linearGradient>"
            "<rect id='r' width='10' height='10'/></defs>"
            "<a href='https://example.org/'><use xlink:href='#r' fill='url(#g)'/></a><image xlink:href='" +
                embedded + "' x='10' y='10' width='10' height='10'/>",
            "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
            "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [<!ENTITY black 'black'>]>"),
        "drawing.svg");
    ASSERT_TRUE(whole) << whole.error().reason;
    EXPECT_EQ(whole.value().size(), QSize(20, 20));
    EXPECT_EQ(whole.value().pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(whole.value().pixel(12, 19), 0xFFFFFFFFu); // white paper of the embedded arrow
}

} // namespace
} // namespace tg
