#include "imaging/ImageFile.h"

#include "model/RegularFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace tg {
namespace {

InputError Refused(const std::string& name, const std::string& why) {
    return Refusal(0, 0, name + ": " + why);
}

// Qt refuses to allocate more than its allocation limit for one image (128 MB by default, too
// little for a large photo). The pixel limit above is the real guard; this one is set just above
// it so that it only catches formats whose pixels are wider than 32 bits.
void RaiseAllocationLimit() {
    constexpr int limitMb = static_cast<int>(kMaxImagePixels * 4 / (1 << 20)) + 64;
    if (QImageReader::allocationLimit() < limitMb) QImageReader::setAllocationLimit(limitMb);
}

// Transparent parts become the white of the paper; every pixel ends up opaque.
QImage OnWhite(const QImage& decoded) {
    if (!decoded.hasAlphaChannel()) return decoded.convertToFormat(QImage::Format_RGB32);
    QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p)));
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Qt decodes a JPEG that ends early without complaint, filling the missing part with grey. Such
// a file has no end marker (FF D9) after its first scan (FF DA): inside a scan's data a byte FF is
// never followed by either, so the first FF D9 after it is the image's end. Data appended after
// the end (some cameras store a video there) is no concern.
bool JpegCutShort(std::string_view bytes) {
    const std::size_t scan = bytes.find("\xFF\xDA");
    return scan == std::string_view::npos || bytes.find("\xFF\xD9", scan + 2) == std::string_view::npos;
}

std::string SizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

} // namespace

Result<QImage> DecodeImage(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return Refused(name, "the file is empty");
    RaiseAllocationLimit();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return Refused(name, "not an image in a format that can be read (" +
                                 reader.errorString().toStdString() + ")");

    // The header's size, checked before a pixel is decoded. Some formats state none; the
    // allocation limit and the check after decoding cover them.
    const QSize stated = reader.size();
    if (stated.isValid()) {
        if (stated.isEmpty()) return Refused(name, "the image has no pixels (" + SizeText(stated) + ")");
        if (std::int64_t{stated.width()} * stated.height() > kMaxImagePixels)
            return Refused(name, "the image is " + SizeText(stated) + " pixels, more than the " +
                                     std::to_string(kMaxImagePixels / 1'000'000) +
                                     " million pixels that can be imported");
    }

    if (reader.format() == "jpeg" && JpegCutShort(bytes))
        return Refused(name, "the image data is cut short (the file ends before the image does)");

    const QImage decoded = reader.read();
    if (decoded.isNull())
        return Refused(name, "the image cannot be decoded (" + reader.errorString().toStdString() + ")");
    if (decoded.width() <= 0 || decoded.height() <= 0) return Refused(name, "the image has no pixels");
    if (std::int64_t{decoded.width()} * decoded.height() > kMaxImagePixels)
        return Refused(name,
                       "the image is " + SizeText(decoded.size()) + " pixels, more than can be imported");
    return OnWhite(decoded);
}

Result<QImage> LoadImageFile(const std::string& path) {
    // Qt would open the name itself and could wait on a pipe; the bytes go through our reader.
    const FileBytes file = ReadRegularFile(path, kMaxImageFileBytes);
    if (!file) return Refused(path, file.why);
    return DecodeImage(file.bytes, path);
}

} // namespace tg
