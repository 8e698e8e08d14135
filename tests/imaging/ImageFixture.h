#pragma once

// Images drawn by the tests: pictures of '#' (black) and '.' (white) cells blown up into blocks
// of pixels, files in a temporary folder, PNG headers that claim any size, and the formats Qt
// cannot write (GIF, TGA) made by hand.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tg::test {

using Rows = std::vector<std::string>;

// Each cell becomes a scale x scale block; `ink` and `paper` are the two colours.
inline QImage BlockImage(const Rows& rows, int scale, QRgb ink = 0xFF000000, QRgb paper = 0xFFFFFFFF) {
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y / scale][x / scale] == '#' ? ink : paper);
    return image;
}

inline std::string Encoded(const QImage& image, const char* format, int quality = -1) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return buffer.data().toStdString();
}

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(Crc32(body));
}

// A PNG that states width x height pixels (8-bit grey) in a well-formed header, followed by a
// few bytes of image data that decode to nothing: some fifty bytes that claim any size at all.
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5)) +
           PngChunk("IDAT", std::string("\x78\x01", 2)) + PngChunk("IEND", "");
}

inline std::string LittleEndian16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A GIF of the image in two colours (dark pixels black, the rest white) coded without
// compression: each pixel is a literal 3-bit code, and the code table is cleared after every
// second one so that the codes never grow wider.
inline std::string Gif(const QImage& image) {
    std::string codes;
    std::uint32_t bits = 0;
    int used = 0;
    auto put = [&](std::uint32_t code) {
        bits |= code << used;
        used += 3;
        while (used >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            used -= 8;
        }
    };
    constexpr std::uint32_t kClear = 4, kEnd = 5;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (count++ % 2 == 0) put(kClear);
            put(qGray(image.pixel(x, y)) < 128 ? 0 : 1);
        }
    put(kEnd);
    if (used > 0) codes += static_cast<char>(bits & 0xFF);

    std::string gif = "GIF89a" + LittleEndian16(image.width()) + LittleEndian16(image.height());
    gif += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9); // two colours: black, white
    gif += "\x2C" + LittleEndian16(0) + LittleEndian16(0) + LittleEndian16(image.width()) +
           LittleEndian16(image.height()) + std::string(1, '\0');
    gif += '\x02'; // the smallest code size
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size()) + block;
    }
    gif += std::string("\x00\x3B", 2);
    return gif;
}

// An uncompressed 24-bit TGA, rows from the top, with the TGA 2.0 footer or without it (as older
// writers leave it).
inline std::string Tga(const QImage& image, bool footer) {
    std::string tga(18, '\0');
    tga[2] = 2; // uncompressed true colour
    tga.replace(12, 4, LittleEndian16(image.width()) + LittleEndian16(image.height()));
    tga[16] = 24;
    tga[17] = 0x20; // the first row is the top one
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            tga += {static_cast<char>(qBlue(p)), static_cast<char>(qGreen(p)), static_cast<char>(qRed(p))};
        }
    if (footer) tga += std::string(8, '\0') + std::string("TRUEVISION-XFILE.\0", 18);
    return tga;
}

// The JPEG with an EXIF block holding a small JPEG of its own, as cameras store a thumbnail before
// the photo: the thumbnail's end marker comes before the photo's data.
inline std::string WithThumbnail(const std::string& jpeg, const std::string& thumbnail) {
    const std::string exif = std::string("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20) + thumbnail;
    const auto length = static_cast<int>(exif.size() + 2);
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + exif + jpeg.substr(2);
}

// The JPEG with its frame header changed to state width x height.
inline std::string JpegClaiming(std::string jpeg, int width, int height) {
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) return {};
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tg-imaging-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = (path_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace tg::test
