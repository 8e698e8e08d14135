#include "imaging/SvgReferences.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace tg {
namespace {

// How a value is shown in a refusal: short, on one line.
std::string Shown(const QString& value) {
    QString text = value.simplified();
    if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
    return "\"" + text.toStdString() + "\"";
}

// A data: URI as Qt's renderer reads it: the text after the last "base64," decoded. Other data:
// URIs draw nothing and read nothing.
std::string DataUriProblem(const QString& uri, const std::function<std::string(std::string_view)>& embedded) {
    const qsizetype at = uri.lastIndexOf(QStringLiteral("base64,"));
    if (at < 0) return {};
    const QByteArray bytes = QByteArray::fromBase64(uri.mid(at + 7).toLatin1());
    const std::string why =
        embedded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return why.empty() ? std::string() : "a picture embedded in it is refused: " + why;
}

// Every url(...) of a style text or attribute value must name a fragment or a data: URI.
std::string UrlProblem(const QString& text, const std::function<std::string(std::string_view)>& embedded) {
    const QString lower = text.toLower();
    for (qsizetype at = lower.indexOf(QStringLiteral("url(")); at >= 0;
         at = lower.indexOf(QStringLiteral("url("), at + 4)) {
        qsizetype start = at + 4;
        while (start < text.size() && (text[start].isSpace() || text[start] == u'"' || text[start] == u'\''))
            ++start;
        const QString target = text.mid(start);
        if (target.startsWith(u'#')) continue;
        if (target.startsWith(QStringLiteral("data:"))) {
            qsizetype end = target.indexOf(u')');
            if (const std::string why = DataUriProblem(target.left(end < 0 ? target.size() : end), embedded);
                !why.empty())
                return why;
            continue;
        }
        return "it refers to " + Shown(text.mid(at, 60)) + " outside the drawing";
    }
    return {};
}

// An entity declaration in the document type that names a file or an address.
bool DeclaresExternalEntity(const QXmlStreamReader& xml) {
    for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations())
        if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) return true;
    // Parameter entities are not listed; the declarations' text is.
    const QString dtd = xml.text().toString();
    for (qsizetype at = dtd.indexOf(QStringLiteral("<!ENTITY")); at >= 0;
         at = dtd.indexOf(QStringLiteral("<!ENTITY"), at + 8)) {
        const QString declaration = dtd.mid(at, dtd.indexOf(u'>', at) - at);
        if (declaration.contains(QStringLiteral("SYSTEM")) || declaration.contains(QStringLiteral("PUBLIC")))
            return true;
    }
    return false;
}

QStringView LocalName(QStringView qualified) {
    const qsizetype colon = qualified.lastIndexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

} // namespace

std::string SvgOutsideReference(std::string_view drawing,
                                const std::function<std::string(std::string_view)>& embedded) {
    const QByteArray bytes = QByteArray::fromRawData(drawing.data(), static_cast<qsizetype>(drawing.size()));
    QXmlStreamReader xml(bytes);
    // As the renderer reads it: prefixes are part of the names.
    xml.setNamespaceProcessing(false);
    int styleDepth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (DeclaresExternalEntity(xml)) return "it declares an entity outside the drawing";
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                return "it links a style sheet outside the drawing";
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView element = LocalName(xml.qualifiedName());
            if (styleDepth > 0 || element == QLatin1String("style")) ++styleDepth;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                if (LocalName(attribute.qualifiedName()) == QLatin1String("href")) {
                    // The renderer trims the name before it looks at it.
                    const QString target = value.trimmed();
                    if (target.startsWith(QStringLiteral("data:"))) {
                        if (const std::string why = DataUriProblem(target, embedded); !why.empty())
                            return why;
                    } else if (element == QLatin1String("a")) {
                        // A link is followed by a reader who clicks it, never opened to draw.
                    } else if (element == QLatin1String("image")) {
                        return "its <image> refers to " + Shown(value) +
                               " instead of holding the picture (a data: URI)";
                    } else if (!target.startsWith(u'#')) {
                        return "it refers to " + Shown(value) + " outside the drawing";
                    }
                }
                if (const std::string why = UrlProblem(value, embedded); !why.empty()) return why;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (styleDepth > 0) --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0) {
                const QString text = xml.text().toString();
                if (text.contains(QStringLiteral("@import"), Qt::CaseInsensitive))
                    return "its style imports a style sheet outside the drawing";
                if (const std::string why = UrlProblem(text, embedded); !why.empty()) return why;
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return "the drawing is not well-formed XML (line " + std::to_string(xml.lineNumber()) + ": " +
               xml.errorString().toStdString() + ")";
    return {};
}

} // namespace tg
