/*
 * Paints theme backgrounds into images: a flat colour, a gradient drawn one line at a time, or a
 * picture placed centred, stretched, proportionally or tiled, optionally over a colour or gradient
 * with one picture colour keyed out. LoadThemePicture reads a picture and, for a non-zero word,
 * passes it through AdjustPicture. PaintBackground takes a BackgroundSpec whose style word picks
 * the case, and WindowBackground fills that spec from a theme record after loading the picture.
 * Painting is clipped to a part, and gradient lines take their colour from absolute coordinates,
 * so a partial repaint matches a full one.
 */
#include "view/Backgrounds.h"

#include "layout/Colour.h"
#include "layout/Geometry.h"
#include "view/PictureFile.h"
#include "view/ThemeColour.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tg {
namespace {

// The picture with every pixel of the key colour made transparent.
QImage KeyedPicture(const QImage& picture, QRgb key) {
    // Converting to ARGB32 gives every pixel an alpha byte that can be zeroed; the input image
    // itself is left as it was.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is forced on for both the key and each pixel, so only the red, green and blue
    // channels decide a match.
    key |= 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return keyed;
}

// Draws the picture onto a w by h area by placement; CentredPicture and ProportionalPicture supply
// the destination rectangle for those two cases.
void DrawPlaced(QPainter& p, const QImage& picture, int placement, int w, int h) {
    const int pw = picture.width(), ph = picture.height();
    switch (placement) {
    case PlaceCentre: {
        const PixelRect r = CentredPicture(w, h, pw, ph);
        p.drawImage(r.x, r.y, picture);
        break;
    }
    case PlaceStretch:
        p.drawImage(QRect(0, 0, w, h), picture);
        break;
    case PlaceProportional: {
        const PixelRect r = ProportionalPicture(w, h, pw, ph);
        p.drawImage(QRect(r.x, r.y, r.width, r.height), picture);
        break;
    }
    default: // tile, also for a placement byte no dialog writes
        // Tiling starts at the top left and draws h / ph + 1 rows and w / pw + 1 columns so the
        // last partial tile is covered: w = 100 and pw = 30 put columns at 0, 30, 60 and 90, and
        // the painter's clip trims the overhang.
        for (int i = 0; i <= h / ph; ++i)
            for (int j = 0; j <= w / pw; ++j)
                p.drawImage(j * pw, i * ph, picture);
        break;
    }
}

} // namespace

QImage AdjustPicture(const QImage& image, std::int32_t word) {
    const Adjustment a = Adjustment::Unpack(word);
    // Figure pictures carry a mask that the adjustment must keep.
    QImage out =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The per-pixel HSV pass is skipped when all three shifts are zero, so a rotation alone costs
    // only the transform.
    if (a.value != 0 || a.saturation != 0 || a.hue != 0) {
        const int hueShift = static_cast<int>(std::lround(a.HueDegrees()));
        // Saturation and value come as percentages and are scaled to Qt's 0-255 range: 40 becomes
        // 40 * 255 / 100 = 102.
        const int satShift = a.saturation * 255 / 100;
        const int valShift = a.value * 255 / 100;
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                int h, s, v;
                QColor(line[x]).getHsv(&h, &s, &v);
                // Qt reports a hue of -1 for achromatic colours. For other colours the double
                // modulo keeps negative shifts in range: h = 10 with a shift of -30 gives (-20 %
                // 360 + 360) % 360 = 340.
                if (h < 0)
                    h = 0; // grey has no hue; a hue change leaves it grey
                else
                    h = ((h + hueShift) % 360 + 360) % 360;
                s = std::clamp(s + satShift, 0, 255);
                v = std::clamp(v + valShift, 0, 255);
                // The pixel's own alpha is passed back in, so a figure picture's mask survives the
                // colour change.
                line[x] = QColor::fromHsv(h, s, v, qAlpha(line[x])).rgba();
            }
        }
    }
    // Normalises the turn count into 0-3 even for a negative packed value: -1 becomes 3, a single
    // 270-degree rotation.
    const int turns = ((a.quarterTurns % 4) + 4) % 4;
    if (turns != 0) out = out.transformed(QTransform().rotate(90.0 * turns));
    return out;
}

// Returns false for an empty path, a failed read (capped at kMaxThemePictureBytes) or a zero-sized
// picture, and `image` is not touched in any of these cases.
bool LoadThemePicture(QImage& image, const std::string& path, std::int32_t adjustment) {
    if (path.empty()) return false;
    Result<QImage> read = ReadPictureFile(path, kMaxThemePictureBytes);
    if (!read || read.value().width() == 0 || read.value().height() == 0) return false;
    QImage loaded = std::move(read.value());
    // Pictures are made opaque RGB32 before any adjustment, so the file's own alpha is dropped
    // here.
    loaded = loaded.convertToFormat(QImage::Format_RGB32);
    image = adjustment != 0 ? AdjustPicture(loaded, adjustment) : loaded;
    return true;
}

void FillGradient(QPainter& p, int width, int height, ThemeColour from, ThemeColour to, int direction, int x0,
                  int y0) {
    const int span = direction == 0 ? height : width;
    if (span <= 0) return;
    // A colour that cannot be resolved falls back to the button face at that end of the gradient.
    const Rgb a = ResolveColour(from).value_or(Rgb::Unpack(kButtonFaceRgb));
    const Rgb b = ResolveColour(to).value_or(Rgb::Unpack(kButtonFaceRgb));
    // Lines the painter's clip leaves out are not drawn at all: a part of a large area costs
    // only its own lines.
    const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect();
    if (direction == 0) {
        const int first = clip.isNull() ? y0 : std::max(y0, clip.top());
        // QRect's bottom() is inclusive, hence the + 1 that turns it into an exclusive end.
        const int last = clip.isNull() ? y0 + height : std::min(y0 + height, clip.bottom() + 1);
        for (int y = first; y < last; ++y)
            p.fillRect(x0, y, width, 1, ToQColor(GradientColourAt(a, b, span, y)));
    } else {
        const int first = clip.isNull() ? x0 : std::max(x0, clip.left());
        const int last = clip.isNull() ? x0 + width : std::min(x0 + width, clip.right() + 1);
        for (int x = first; x < last; ++x)
            p.fillRect(x, y0, 1, height, ToQColor(GradientColourAt(a, b, span, x)));
    }
}

// The style field of the style word picks one case; only the two picture styles leave the switch
// and reach the placement code after it.
void PaintBackground(QImage& target, const BackgroundSpec& spec, const QRect& part) {
    const StyleWord style = StyleWord::Unpack(spec.styleWord);
    const int w = target.width(), h = target.height();
    // A zero-sized target has no pixels to paint.
    if (w == 0 || h == 0) return;
    // A null part means the whole target; any other part is trimmed to the target, and an empty
    // result paints nothing.
    const QRect area = part.isNull() ? target.rect() : part & target.rect();
    if (area.isEmpty()) return;
    QPainter p(&target);
    p.setClipRect(area);
    // Flat fills replace what was there, as QImage::fill does.
    const auto flat = [&](const QColor& colour) {
        // Source mode writes the colour, alpha included, instead of blending it over the old
        // pixels; SourceOver is restored for whatever is painted next.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, colour);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    switch (style.style) {
    case StyleColour: {
        const std::optional<Rgb> rgb = ResolveColour(spec.colour);
        flat(rgb ? ToQColor(*rgb) : ButtonFace());
        return;
    }
    case StyleGradientAcross:
        // Gradients get the whole target's size so each line's colour matches a full painting; the
        // clip limits which lines are drawn.
        FillGradient(p, w, h, spec.from, spec.to, 1);
        return;
    case StyleGradientDown:
        FillGradient(p, w, h, spec.from, spec.to, 0);
        return;
    case StylePicture:
    case StyleCommonPicture:
        break;
    default:
        flat(ButtonFace());
        return;
    }
    if (!spec.picture || spec.picture->isNull() || spec.picture->width() == 0) {
        // A picture style whose picture could not be read: the plain face, not stale pixels.
        flat(ButtonFace());
        return;
    }
    const QImage& picture = *spec.picture;
    // With nothing behind the picture, the area is first filled with the colour of the picture's
    // bottom-left pixel, which shows wherever the placement leaves gaps.
    if (style.behind == BehindNothing) {
        p.fillRect(0, 0, w, h, picture.pixelColor(0, picture.height() - 1));
        DrawPlaced(p, picture, style.placement, w, h);
        return;
    }
    // The transparency word packs a picture point; clamping keeps it inside the picture, so the
    // key is always the colour of some pixel.
    const PicturePoint point = PicturePoint::Unpack(spec.transparency);
    const int kx = std::clamp(point.x, 0, picture.width() - 1);
    const int ky = std::clamp(point.y, 0, picture.height() - 1);
    // Every pixel whose RGB matches the sampled point becomes transparent, letting the colour or
    // gradient that the behind field chooses show through.
    const QImage keyed = KeyedPicture(picture, picture.pixel(kx, ky));
    if (style.behind == BehindGradientAcross)
        FillGradient(p, w, h, spec.from, spec.to, 1);
    else if (style.behind == BehindGradientDown)
        FillGradient(p, w, h, spec.from, spec.to, 0);
    else {
        const std::optional<Rgb> rgb = ResolveColour(spec.colour);
        p.fillRect(0, 0, w, h, rgb ? ToQColor(*rgb) : ButtonFace());
    }
    DrawPlaced(p, keyed, style.placement, w, h);
}

QImage WindowBackground(const ThemeRecord& theme, bool mainWindow, QSize size) {
    // expandedTo makes the image at least 1 by 1, so an empty size still yields a usable image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    BackgroundSpec spec;
    spec.styleWord = mainWindow ? theme.mainstyle : theme.childstyle;
    spec.colour = mainWindow ? theme.maincolor : theme.childcolor;
    spec.from = mainWindow ? theme.maincolfrom : theme.childcolfrom;
    spec.to = mainWindow ? theme.maincolto : theme.childcolto;
    QImage picture;
    // Only StylePicture loads a picture here; StyleCommonPicture gets none, so PaintBackground
    // gives it the button face.
    if (StyleWord::Unpack(spec.styleWord).style == StylePicture) {
        const std::string& path = mainWindow ? theme.picture : theme.childpicture;
        if (LoadThemePicture(picture, path, mainWindow ? theme.mainHSV : theme.childHSV))
            spec.picture = &picture;
        else
            spec.styleWord = StyleButtonFace;
    }
    // A window picture is opaque whatever byte 2 says: nothing of the window lies behind it.
    spec.styleWord &= 0xFFFF;
    PaintBackground(image, spec);
    return image;
}

} // namespace tg
