#pragma once

// Images drawn by the tests: pictures of '#' (black) and '.' (white) cells blown up into blocks
// of pixels, files in a temporary folder, and PNG headers that claim any size.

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
