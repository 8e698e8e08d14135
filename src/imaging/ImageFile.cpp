#include "imaging/ImageFile.h"

#include "imaging/ImageDamage.h"
#include "imaging/SvgReferences.h"
#include "model/RegularFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <filesystem>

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

std::string SizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Pictures inside pictures (an SVG drawing may embed any image) are checked to this depth.
constexpr int kMaxNesting = 4;

// Why bytes that Qt's reader takes for `format` must not reach its decoder, or an empty text:
// damaged framing, or a drawing that refers to something outside itself.
std::string Unsafe(std::string_view bytes, const QByteArray& format, int depth) {
    if (format == "svgz")
        return "a compressed SVG drawing cannot be checked for what it refers to; unpack it (gunzip) and "
               "import the .svg";
    if (format != "svg") return ImageDamage(bytes, format.toStdString());
    return SvgOutsideReference(bytes, [depth](std::string_view inner) -> std::string {
        if (depth + 1 >= kMaxNesting) return "pictures are nested too deep";
        QByteArray data = QByteArray::fromRawData(inner.data(), static_cast<qsizetype>(inner.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // What no reader takes is drawn as nothing.
        if (!reader.canRead()) return {};
        if (std::string why = Unsafe(inner, reader.format(), depth + 1); !why.empty()) return why;
        const QSize stated = reader.size();
        if (stated.isValid() && std::int64_t{stated.width()} * stated.height() > kMaxImagePixels)
            return "it is " + SizeText(stated) + " pixels";
        return {};
    });
}

// Names that TGA files go by.
bool NamedTga(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".tga" || ext == ".icb" || ext == ".vda" || ext == ".vst";
}

} // namespace

Result<QImage> DecodeImage(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return Refused(name, "the file is empty");
    RaiseAllocationLimit();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // TGA has no signature, and another reader takes a TGA header for its own: a name that says
    // TGA and a header that agrees decide it. Qt's reader also insists on the footer of TGA 2.0,
    // which older writers leave out.
    const bool tga = NamedTga(name) && LooksLikeTga(bytes);
    if (tga && !HasTgaFooter(bytes)) data = QByteArray(data).append(kTgaFooter.data(), kTgaFooter.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (tga) reader.setFormat("tga");
    if (!reader.canRead())
        return Refused(name, "not an image in a format that can be read (" +
                                 reader.errorString().toStdString() + ")");

    // The framing before the header's size: reading the size already allocates what a PNG chunk
    // claims, and an SVG drawing is parsed whole (its references opened) to find its size.
    if (const std::string why = Unsafe(
            std::string_view(data.constData(), static_cast<std::size_t>(data.size())), reader.format(), 0);
        !why.empty())
        return Refused(name, why);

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

    const QImage decoded = reader.read();
    if (decoded.isNull())
        return Refused(name, "the image cannot be decoded (" + reader.errorString().toStdString() + ")");
    if (decoded.width() <= 0 || decoded.height() <= 0) return Refused(name, "the image has no pixels");
    if (std::int64_t{decoded.width()} * decoded.height() > kMaxImagePixels)
        return Refused(name,
                       "the image is " + SizeText(decoded.size()) + " pixels, more than can be imported");
    return OnWhite(decoded);
}

std::string UnsafeImage(std::string_view bytes, const QByteArray& format) {
    return Unsafe(bytes, format, 0);
}

Result<QImage> LoadImageFile(const std::string& path) {
    // Qt would open the name itself and could wait on a pipe; the bytes go through our reader.
    const FileBytes file = ReadRegularFile(path, kMaxImageFileBytes);
    if (!file) return Refused(path, file.why);
    return DecodeImage(file.bytes, path);
}

} // namespace tg
