#include "view/PictureFile.h"

#include "imaging/ImageFile.h"
#include "model/RegularFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace tg {

Result<QImage> ReadPictureFile(const std::string& path, std::size_t maxBytes) {
    // Qt would open the name itself and wait on a pipe; the bytes go through our own reader.
    const FileBytes file = ReadRegularFile(path, maxBytes);
    if (!file) return Refusal(0, 0, file.why);
    QByteArray bytes = QByteArray::fromRawData(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // A drawing could still name a pipe for Qt to open, and a PNG chunk claim gigabytes.
    if (reader.canRead()) {
        if (std::string unsafe = UnsafeImage(file.bytes, reader.format()); !unsafe.empty())
            return Refusal(0, 0, std::move(unsafe));
    }
    QImage image = reader.read();
    if (image.isNull()) return Refusal(0, 0, reader.errorString().toStdString());
    return image;
}

} // namespace tg
