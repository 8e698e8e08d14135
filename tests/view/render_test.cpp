/*
 * Qt test suite for the puzzle view's drawing. Each slot builds a puzzle document with the
 * fixture's Puzzle helper, draws it through Drawn with a theme, and then checks the resulting
 * images pixel by pixel. The main grid, row-clue and column-clue areas are compared with their
 * separately kept background images (mainBack, rowsBack, columnsBack), so any pixel that differs
 * from the background counts as ink. Positions come from GridMetrics through CellStart,
 * LinePosition and ClueCellStart, and clue placement from LayoutClueLine, so the tests follow the
 * renderer's own layout instead of fixed offsets. Further slots cover cell-image building, theme
 * picture loading, incremental and piecewise redraws, token glyphs and game-mode clue marks.
 */
#include "ViewFixture.h"

#include "view/Backgrounds.h"
#include "view/CellImages.h"
#include "view/PictureFile.h"
#include "view/ThemeColour.h"
#include "view/ThemeFont.h"
#include "view/TokenGlyph.h"

#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <sys/stat.h>

using namespace tg;
using namespace tg::test;

namespace {

// Colours in the form QImage::pixel returns them, with a full alpha byte, so QCOMPARE against
// pixel() matches them exactly.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlue = 0xFF0000FF;

// How many pixels of the rectangle are mostly green (symbol colour) or mostly blue (numbers).
struct InkColours {
    // These are counts of pixels. No pixel is counted in both fields, because each test needs its
    // own channel to exceed both of the others by more than 40.
    int green = 0;
    int blue = 0;
};
// Scans the rectangle inclusively, row by row. The 40-level margin keeps white, greys and most
// antialiased edges out of both counts: (255,255,255) counts as neither, while (0,200,0) counts as
// green. Callers keep the rectangle inside the image.
InkColours CountInk(const QImage& image, const QRect& rect) {
    InkColours ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++ink.green;
            if (c.blue() > c.red() + 40 && c.blue() > c.green() + 40) ++ink.blue;
        }
    return ink;
}

// A theme whose clue areas are white with no lines at all, so that every other pixel is ink.
ThemeRecord InkOnlyTheme() {
    // Starts from the fixture's plain theme and clears the four line colours, so only clue texts,
    // symbols, frames and marks can differ from the background image.
    ThemeRecord t = PlainTheme();
    t.horline = t.horsep = t.verline = t.versep = kNoColour;
    return t;
}

} // namespace

// Each private slot is one test case. QTest runs the slots in declaration order, and each slot
// builds its own documents and images, so no state passes between them.
class RenderTest : public QObject {
    Q_OBJECT

  private slots:
    // Draws a 4×3 grid whose work codes are the digits 0..9 plus two zeros, at three cell sizes.
    // Every cell must equal its slice of the background with its code's cell image painted on top;
    // code 0 must leave the background alone.
    void eachCellCodeDrawsItsImageAtItsPosition() {
        ThemeRecord theme = PlainTheme();
        // Distinct line and separator widths, so any disagreement between CellStart and where the
        // renderer puts a cell shows up as a mismatch.
        theme.linewid = 1;
        theme.sepwid = 3;
        theme.sepstep = 2;
        theme.figempty = 1;
        for (int cell : {8, 13, 30}) {
            Drawn d(Puzzle({"1", "1", "1", "1"}, {"1", "1", "1"}, {"012", "345", "678", "900"}, cell), theme);
            const GridMetrics& m = d.m();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) {
                    // WorkGrid is flat and indexed through CellIndex(row, column). The test reads
                    // back the codes Puzzle parsed from the digit strings, not the strings
                    // themselves.
                    const int code = d.doc->WorkGrid[static_cast<std::size_t>(CellIndex(r, c))];
                    // x comes from the column c and y from the row r, both computed through the
                    // same CellStart.
                    const QRect rect(CellStart(m, c), CellStart(m, r), cell, cell);
                    // The expected image is composed in the same order the renderer is assumed to
                    // use: the background slice first, then the code's cell image drawn with alpha
                    // at the cell origin.
                    QImage expected = d.ctx.mainBack.copy(rect);
                    if (code != 0)
                        QPainter(&expected).drawImage(0, 0,
                                                      d.ctx.cells.images[static_cast<std::size_t>(code)]);
                    QVERIFY2(d.ctx.main.copy(rect) == expected,
                             qPrintable(QStringLiteral("cell %1,%2 code %3 at size %4")
                                            .arg(r)
                                            .arg(c)
                                            .arg(code)
                                            .arg(cell)));
                }
            // Every state has an image of its own (states 1-9 differ pairwise).
            for (int a = 1; a <= 9; ++a)
                for (int b = a + 1; b <= 9; ++b)
                    QVERIFY2(
                        d.ctx.cells.images[static_cast<std::size_t>(a)] !=
                            d.ctx.cells.images[static_cast<std::size_t>(b)],
                        qPrintable(QStringLiteral("states %1 and %2 at size %3").arg(a).arg(b).arg(cell)));
        }
    }

    // Checks layering where lines cross. With the plain theme, separators come out blue and
    // ordinary lines grey, and at a crossing the separator colour wins. Turning taskline off then
    // shows white background where the ordinary line was, without the image shrinking.
    void separatorsLieOverLinesAndNoColourKeepsTheBackground() {
        ThemeRecord theme = PlainTheme();
        Drawn d(Puzzle({"1", "1", "1", "1", "1", "1"}, {"1", "1", "1", "1", "1", "1", "1"}), theme);
        const GridMetrics& m = d.m();
        const QImage& main = d.ctx.main;
        // Vertical ordinary line 1 crossing the horizontal separator 5: the separator wins.
        const int x1 = LinePosition(m, 1, 7), y5 = LinePosition(m, 5, 6);
        // One pixel past the separator's start, still inside its width, the crossing shows the
        // separator's blue.
        QCOMPARE(main.pixel(x1, y5 + 1), kBlue);
        // Three pixels into row 2, away from any horizontal line, the same vertical line shows its
        // own grey.
        QCOMPARE(main.pixel(x1, CellStart(m, 2) + 3), kGrey);
        QCOMPARE(main.pixel(LinePosition(m, 7, 7), 3), kBlue); // the last line is a separator

        theme.taskline = kNoColour;
        Drawn gaps(Puzzle({"1", "1", "1", "1", "1", "1"}, {"1", "1", "1", "1", "1", "1", "1"}), theme);
        // A colourless line is not painted but keeps its width in the layout, so the metrics m of
        // the first drawing still apply to gaps.
        QCOMPARE(gaps.ctx.main.size(), main.size()); // the lines still take their pixels
        QCOMPARE(gaps.ctx.main.pixel(x1, CellStart(m, 2) + 3), kWhite);
        // Separators keep their colour, because only the ordinary line colour was cleared.
        QCOMPARE(gaps.ctx.main.pixel(LinePosition(m, 5, 7) + 1, 3), kBlue);
    }

    // For each cell size and each clue area, every laid-out token must put ink in its own cell,
    // with the ink's centroid in the middle three fifths. The line's whole band must also carry no
    // ink outside the union of its token cells.
    void clueTextsLandInsideTheirCells() {
        const std::vector<std::string> rows = {"12 3", "1", "X 2 *", "120"};
        const std::vector<std::string> columns = {"1 1", "+4", "3.5", "7 88"};
        for (int cell : {8, 16, 30}) {
            Drawn d(Puzzle(rows, columns, {}, cell), InkOnlyTheme());
            const GridMetrics& m = d.m();
            for (bool rowArea : {true, false}) {
                const QImage& area = rowArea ? d.ctx.rows : d.ctx.columns;
                const QImage& back = rowArea ? d.ctx.rowsBack : d.ctx.columnsBack;
                // LayoutClueLine places a line's tokens within this many clue cells and returns
                // how many it placed.
                const int depth = rowArea ? d.doc->rowClueDepth : d.doc->columnClueDepth;
                const auto& lines = rowArea ? rows : columns;
                for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
                    std::array<PlacedClue, kMaxLineTokens> placed;
                    const ClueLine& clues = rowArea ? d.doc->RowClues[static_cast<std::size_t>(line)]
                                                    : d.doc->ColumnClues[static_cast<std::size_t>(line)];
                    const int count = LayoutClueLine(clues, depth, placed);
                    // In the row area a line's clue cells run along x and the line itself sits at
                    // y. The column area swaps the two, hence the two QRect forms below.
                    const int across = CellStart(m, line);
                    QRegion cells;
                    for (int i = 0; i < count; ++i) {
                        const int along = ClueCellStart(m, placed[static_cast<std::size_t>(i)].firstCell);
                        const QRect cellRect =
                            rowArea ? QRect(along, across, cell, cell) : QRect(across, along, cell, cell);
                        // Each cell is widened by one pixel on every side, so ink touching the
                        // cell border counts as the token's own in the band check.
                        cells += cellRect.adjusted(-1, -1, 1, 1);
                        const QString where = QStringLiteral("%1 line %2 token %3 size %4")
                                                  .arg(rowArea ? "row" : "column")
                                                  .arg(line)
                                                  .arg(i)
                                                  .arg(cell);
                        // Its ink is centred on its own cell.
                        long sx = 0, sy = 0, n = 0;
                        for (int y = cellRect.top(); y <= cellRect.bottom(); ++y)
                            for (int x = cellRect.left(); x <= cellRect.right(); ++x)
                                if (!SameColour(area.pixel(x, y), back.pixel(x, y))) sx += x, sy += y, ++n;
                        QVERIFY2(n > 0, qPrintable(where + " drew nothing"));
                        // Integer centroid of the ink pixels. n was checked to be positive just
                        // before, so the division cannot be by zero.
                        const QPoint centre(static_cast<int>(sx / n), static_cast<int>(sy / n));
                        // The cell is shrunk by cell/5 on each side. For cell 30 that is 6, so the
                        // centroid must fall at offsets 6..23 of the cell in both x and y.
                        QVERIFY2(cellRect.adjusted(cell / 5, cell / 5, -cell / 5, -cell / 5).contains(centre),
                                 qPrintable(where + " is off centre"));
                    }
                    // Nothing of the line lies outside its tokens' cells.
                    const QRect band = rowArea ? QRect(0, across - 1, area.width(), cell + 2)
                                               : QRect(across - 1, 0, cell + 2, area.height());
                    for (int y = band.top(); y <= band.bottom(); ++y)
                        for (int x = band.left(); x <= band.right(); ++x)
                            if (!cells.contains(QPoint(x, y)) && area.valid(x, y) &&
                                !SameColour(area.pixel(x, y), back.pixel(x, y)))
                                QFAIL(qPrintable(
                                    QStringLiteral("ink at %1,%2 outside the cells of %3 line %4 size %5")
                                        .arg(x)
                                        .arg(y)
                                        .arg(rowArea ? "row" : "column")
                                        .arg(line)
                                        .arg(cell)));
                }
            }
        }
    }

    void numbersKeepAFreeColumnOnEachSideOfTheirCell() {
        // Every number of two and three digits, side by side in rows of clue cells: the line
        // between two cells and at least one column on each side of it stay background, so that
        // "10" next to "10" never reads as "1010".
        std::vector<std::string> rows(4);
        // Numbers 10..39 go to row 0, 40..69 to row 1, 70..99 to row 2 and 100..120 to row 3, each
        // followed by a space. Every value from 10 to 120 is therefore drawn once.
        for (int n = 10; n <= 120; ++n)
            rows[static_cast<std::size_t>(n < 40    ? 0
                                          : n < 70  ? 1
                                          : n < 100 ? 2
                                                    : 3)] += std::to_string(n) + " ";
        // Every cell size from kMinCellSize to kMaxCellSize inclusive is tried, with the font
        // reduction below zero, at zero, and at half the cell.
        for (int cell = kMinCellSize; cell <= kMaxCellSize; ++cell) {
            for (int reduction : {-1, 0, cell / 2}) {
                ThemeRecord theme = InkOnlyTheme();
                theme.dxfont = reduction;
                // A single one-cell column keeps the drawing small; only the row clue area is
                // inspected.
                Drawn d(Puzzle(rows, {"1"}, {}, cell), theme);
                const GridMetrics& m = d.m();
                for (int line = 0; line < static_cast<int>(rows.size()); ++line) {
                    std::array<PlacedClue, kMaxLineTokens> placed;
                    const int count = LayoutClueLine(d.doc->RowClues[static_cast<std::size_t>(line)],
                                                     d.doc->rowClueDepth, placed);
                    const int top = CellStart(m, line);
                    for (int i = 0; i < count; ++i) {
                        const int x0 = ClueCellStart(m, placed[static_cast<std::size_t>(i)].firstCell);
                        const QString where =
                            QStringLiteral("cell %1 reduction %2 token %3")
                                .arg(cell)
                                .arg(reduction)
                                .arg(FormatToken(placed[static_cast<std::size_t>(i)].info, true, true)
                                         .c_str());
                        // (The largest reduction may leave a tiny cell's number no size at all.)
                        QVERIFY2(
                            reduction == cell / 2 ||
                                !InkBounds(d.ctx.rows, d.ctx.rowsBack, QRect(x0, top, cell, cell)).isNull(),
                            qPrintable(where + " drew nothing"));
                        // The free columns at each side of the cell, and the line beyond them.
                        const int gap = ClueInkGap(cell);
                        // Each strip covers the pixel just outside the cell plus gap columns
                        // inside it, and is one pixel taller at top and bottom. With gap 1, the
                        // left strip is x0-1..x0 and the right strip x0+cell-1..x0+cell.
                        for (const QRect side : {QRect(x0 - 1, top - 1, gap + 1, cell + 2),
                                                 QRect(x0 + cell - gap, top - 1, gap + 1, cell + 2)})
                            QVERIFY2(
                                InkBounds(d.ctx.rows, d.ctx.rowsBack, side).isNull(),
                                qPrintable(where +
                                           QStringLiteral(" has ink at column %1")
                                               .arg(InkBounds(d.ctx.rows, d.ctx.rowsBack, side).x() - x0)));
                    }
                }
            }
        }
    }

    // Row clues put X and * in clue cell 0 and numbers in clue cell 1. With InkOnlyTheme, each
    // symbol must show green ink only and each number blue ink only.
    void symbolCluesUseTheSymbolColour() {
        Drawn d(Puzzle({"X 2", "* 3"}, {"<2 1", "4"}, {}, 20), InkOnlyTheme());
        const GridMetrics& m = d.m();
        // Clue cell p of row line row, at this test's fixed cell size of 20.
        auto rowCell = [&](int row, int p) { return QRect(ClueCellStart(m, p), CellStart(m, row), 20, 20); };
        for (int row : {0, 1}) {
            const InkColours symbol = CountInk(d.ctx.rows, rowCell(row, 0));
            const InkColours number = CountInk(d.ctx.rows, rowCell(row, 1));
            QVERIFY2(symbol.green > 5 && symbol.blue == 0, qPrintable(QString("row %1 symbol").arg(row)));
            QVERIFY2(number.blue > 5 && number.green == 0, qPrintable(QString("row %1 number").arg(row)));
        }
        // The position glyph of the column area too.
        const InkColours glyph = CountInk(d.ctx.columns, QRect(CellStart(m, 0), ClueCellStart(m, 0), 20, 20));
        QVERIFY(glyph.green > 3 && glyph.blue == 0);
    }

    // The row clue "1 3&7" must take four clue cells: the plain 1 in cell 0, and the group
    // spanning cells 1 to 3 under a symbol-coloured frame.
    void aGroupFrameSpansItsCellsAroundOneText() {
        Drawn d(Puzzle({"1 3&7", "1"}, {"1", "1"}, {}, 20), InkOnlyTheme());
        const GridMetrics& m = d.m();
        QCOMPARE(static_cast<int>(d.doc->rowClueDepth), 4);
        const int top = CellStart(m, 0);
        // The frame: symbol-coloured pixels from the group's first cell to its last.
        int left = 1000, right = -1;
        for (int x = 0; x < d.ctx.rows.width(); ++x) {
            // Scans the pixel row just above the first clue line. InkOnlyTheme draws no grid line
            // there, so any greenish pixel belongs to the frame.
            const QColor c = d.ctx.rows.pixelColor(x, top - 1);
            if (c.green() > c.red() + 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // Tolerances: the frame must start between 2 pixels before and 10 pixels after the group's
        // first cell, and end between 10 and 21 pixels into its last 20-pixel cell.
        QVERIFY2(left >= ClueCellStart(m, 1) - 2 && left <= ClueCellStart(m, 1) + 10,
                 qPrintable(QString::number(left)));
        QVERIFY2(right >= ClueCellStart(m, 3) + 10 && right <= ClueCellStart(m, 3) + 21,
                 qPrintable(QString::number(right)));
        // One text, "7", in the middle cell; the lone "1" before the group is a plain number.
        QVERIFY(CountInk(d.ctx.rows, QRect(ClueCellStart(m, 2) + 3, top + 2, 14, 16)).green > 5);
        QCOMPARE(CountInk(d.ctx.rows, QRect(ClueCellStart(m, 0) + 2, top + 2, 16, 16)).green, 0);
        QVERIFY(CountInk(d.ctx.rows, QRect(ClueCellStart(m, 0) + 2, top + 2, 16, 16)).blue > 5);
    }

    // Sets the row lines and row numbers to theme colour 16 and requires that no pixel of the row
    // area ends up as that RGB. Those elements must leave the background showing, while the symbol
    // keeps its own colour.
    void theOverlayKeyColourNeverShows() {
        ThemeRecord theme = PlainTheme();
        const ThemeColour key = 16; // red 16, green and blue 0
        theme.horline = theme.horsep = key;
        theme.fonthorcolor = key;
        Drawn d(Puzzle({"5", "3 1", "X"}, {"1", "1", "1", "1", "1"}, {}, 16), theme);
        const QImage& rows = d.ctx.rows;
        for (int y = 0; y < rows.height(); ++y)
            for (int x = 0; x < rows.width(); ++x)
                QVERIFY2(!SameColour(rows.pixel(x, y), qRgb(16, 0, 0)),
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
        // Lines and numbers in the key colour leave the background; the symbol still shows.
        QCOMPARE(rows.pixel(0, 5), kWhite);
        QCOMPARE(rows.pixel(3, LinePosition(d.m(), 0, 3)), kWhite);
        // p is the last clue cell. The row "3 1" makes the depth 2, so p is 1, and the single
        // tokens "5" and "X" are expected in that cell.
        const int p = d.doc->rowClueDepth - 1;
        QVERIFY(InkBounds(rows, d.ctx.rowsBack, QRect(ClueCellStart(d.m(), p), CellStart(d.m(), 0), 16, 16))
                    .isEmpty());
        QVERIFY(CountInk(rows, QRect(ClueCellStart(d.m(), p), CellStart(d.m(), 2), 16, 16)).green > 3);
    }

    // A near-black clue background with a black font colour must still give text at grey level 120
    // or more. The second drawing adds a plate over a gradient and only requires the row image to
    // differ from its background.
    void numbersOnADarkBackgroundAreLightenedAndCanSitOnAPlate() {
        ThemeRecord theme = InkOnlyTheme();
        theme.horcolor = 0x202020;
        theme.fonthorcolor = 0;
        Drawn d(Puzzle({"8"}, {"1", "1", "1", "1", "1", "1", "1", "1"}, {}, 24), theme);
        const QRect cell(ClueCellStart(d.m(), 0), CellStart(d.m(), 0), 24, 24);
        int brightest = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                brightest = std::max(brightest, qGray(d.ctx.rows.pixel(x, y)));
        QVERIFY2(brightest >= 120, qPrintable(QString::number(brightest))); // 32 + 96, less antialiasing

        theme.fonthordynamic = 10; // the plate: the sampled average behind the text
        // A black-to-white gradient under the clues, so the plate has a varying background to
        // sample.
        theme.horstyle = 2;
        theme.horcolfrom = 0x000000;
        theme.horcolto = 0xFFFFFF;
        Drawn plate(Puzzle({"8"}, {"1", "1", "1", "1", "1", "1", "1", "1"}, {}, 24), theme);
        QVERIFY(plate.ctx.rows != plate.ctx.rowsBack);
    }

    // Checks background styles. Style 0 paints the button face whatever taskcolor says. Style 3 on
    // the row area is a gradient stepped once per pixel row. FillGradient with a zero span leaves
    // the image untouched.
    void backgroundsByStyle() {
        ThemeRecord theme = PlainTheme();
        theme.taskstyle = 0;
        theme.taskcolor = 0x0000FF;
        theme.horstyle = 3; // top to bottom
        theme.horcolfrom = 0x000000;
        theme.horcolto = 0xC8C8C8;
        Drawn d(Puzzle({"1", "1", "1"}, {"1", "1"}, {}, 16), theme);
        const QImage& main = d.ctx.mainBack;
        QCOMPARE(main.pixelColor(5, 5), ButtonFace()); // style 0 ignores the colour keys
        const QImage& rows = d.ctx.rowsBack;
        const int h = rows.height();
        QCOMPARE(rows.pixel(0, 0), qRgb(0, 0, 0));
        // The gradient advances (200 - 0)/h per row from the start colour, so the last row gets
        // (h-1)*200/h, truncated. For h = 48 that is 195.83, so 195, one step below 200.
        const int last = static_cast<int>(0 + (h - 1) * (200.0 / h));
        QCOMPARE(rows.pixel(3, h - 1), qRgb(last, last, last)); // one step short of the end colour

        QImage flat(10, 10, QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QPainter none(&flat);
            // The final argument is the span; the call's other arguments do not matter once it is
            // 0.
            FillGradient(none, 10, 0, 0, 0x0000FF, 0); // a span of 0 draws nothing
        }
        QCOMPARE(flat.pixel(5, 0), kWhite);
    }

    // Saves a 40×40 picture whose left half is red and right half blue, and sets it as the common
    // picture for all areas. The row clues must read red at their left edge, while the far right
    // of the column and main areas reads blue.
    void oneCommonPictureSpansAllThreeAreas() {
        QTemporaryDir dir;
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(20, 0, 20, 40, Qt::blue);
        const QString path = dir.filePath("halves.png");
        QVERIFY(picture.save(path));
        ThemeRecord theme = PlainTheme();
        theme.taskstyle = 5 | (9 << 8); // the common picture, stretched
        theme.taskpic = path.toStdString();
        // The row area's own flat green style is ignored in favour of the common picture, as the
        // red pixel asserted below shows.
        theme.horstyle = 1;
        theme.horcolor = 0x00FF00;
        Drawn d(Puzzle({"1 1 1 1", "1"}, {"1", "1"}, {}, 16), theme);
        QCOMPARE(d.ctx.rowsBack.pixel(2, 2), qRgb(255, 0, 0)); // the row clues show the left half
        QCOMPARE(d.ctx.columnsBack.pixel(d.ctx.columnsBack.width() - 2, 2), qRgb(0, 0, 255));
        QCOMPARE(d.ctx.mainBack.pixel(d.ctx.mainBack.width() - 2, d.ctx.mainBack.height() - 2),
                 qRgb(0, 0, 255));
    }

    // Pictures are named by themes that anyone may write: a pipe or a device there must neither
    // hang the drawing nor be taken for a picture.
    void picturesAreReadOnlyFromRegularFiles() {
        QTemporaryDir dir;
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const std::string png = dir.filePath("green.png").toStdString();
        QVERIFY(picture.save(QString::fromStdString(png)));
        const std::string pipe = dir.filePath("pipe.png").toStdString();
        // A named pipe at a .png path; mkfifo returns 0 on success. Opening it to read with no
        // writer would block.
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        const std::string text = dir.filePath("text.png").toStdString();
        { std::ofstream(text) << "not a picture"; }
        // Qt's renderer would open the pipe a drawing names and wait on it for ever.
        const std::string drawing = dir.filePath("drawing.svg").toStdString();
        {
            // An SVG whose image element refers to the pipe, so a renderer that follows the
            // reference would open it.
            std::ofstream(drawing) << "<svg xmlns='http://www.w3.org/2000/svg' "
                                      "xmlns:xlink='http://www.w3.org/1999/xlink' width='6' height='4'>"
                                      "<image xlink:href='"
                                   << pipe << "' width='6' height='4'/></svg>";
        }

        // Pairs each path with whether LoadThemePicture must accept it. Only the real PNG is read;
        // the pipe, a character device, a text file, a missing file and the SVG must all fail
        // without blocking.
        const struct {
            std::string path;
            bool read;
        } cases[] = {{png, true},   {pipe, false},          {"/dev/zero", false},
                     {text, false}, {png + ".gone", false}, {drawing, false}};
        for (const auto& c : cases) {
            QImage image;
            QVERIFY2(LoadThemePicture(image, c.path, 0) == c.read, c.path.c_str());
            // A successful load keeps the picture's own 6×4 size.
            if (c.read) QCOMPARE(image.size(), QSize(6, 4));
        }
        // ReadPictureFile takes a byte limit. The PNG is larger than 10 bytes, so the Result holds
        // an error whose reason text states the limit.
        const Result<QImage> small = ReadPictureFile(png, 10);
        QVERIFY(!small);
        QCOMPARE(small.error().reason, std::string("larger than 10 bytes"));
    }

    // Builds cell images at size 16 three times. Without fill colours the filled states stay
    // transparent; unreadable figure pictures fall back to drawn shapes and clear the theme's
    // names; and an oversized frame value is limited for the step states.
    void cellImageColoursAndFallbacks() {
        ThemeRecord theme = PlainTheme();
        // With both the inside and the outline of the filled figure set to no colour, that figure
        // has nothing to paint.
        theme.busyin = theme.busyline = kNoColour;
        CellImageSet set;
        BuildCellImages(set, theme, 16);
        // Index 2 is the filled state; index 5 is checked below as its lightened form.
        const QImage& filled = set.images[2];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(qAlpha(filled.pixel(x, y)), 0); // no colour: background shows
        QCOMPARE(qAlpha(set.images[5].pixel(8, 8)), 0);  // and stays clear when lightened

        // Unreadable figure pictures: the name is cleared, filled becomes a square, empty a cross.
        theme = PlainTheme();
        // Figure code 4 selects a picture file, as the figure-code test below also treats it.
        theme.figbusy = theme.figempty = 4;
        theme.picfigbusy = "/no/such/figure.png";
        theme.picfigempty = "/no/such/other.png";
        BuildCellImages(set, theme, 16);
        // BuildCellImages writes back to the theme it is given, leaving empty names when the files
        // could not be read.
        QVERIFY(theme.picfigbusy.empty() && theme.picfigempty.empty());
        QCOMPARE(set.images[2].pixel(0, 8), qRgb(0, 0, 0));   // square: even its edge is filled
        QCOMPARE(set.images[1].pixel(8, 8), qRgb(255, 0, 0)); // cross: its middle in the inner colour
        QCOMPARE(qAlpha(set.images[1].pixel(0, 8)), 0);       // and clear beside it

        // The step states draw a frame of half a cell or more as half less 3.
        theme = PlainTheme();
        // 20 exceeds half of 16, so step state 4 gets 16/2 - 3 = 5 rings at columns 0 to 4, with
        // the marker colour at column 5. The filled state 2 rings up to column 7 instead.
        theme.figramka = 20;
        theme.busyline = 0x0000FF;
        theme.handbusyin = 0x00FF00;
        BuildCellImages(set, theme, 16);
        QCOMPARE(set.images[2].pixel(7, 8), qRgb(255, 0, 0)); // rings to the middle
        QCOMPARE(set.images[4].pixel(4, 8), qRgb(255, 0, 0)); // 5 rings: 0..4
        QCOMPARE(set.images[4].pixel(5, 8), qRgb(0, 255, 0));
    }

    // Draws the filled state at size 18 with each figure code except 4. Each image must have more
    // than 18 fully opaque pixels and differ from every earlier code's image.
    void everyFigureCodeDrawsAFigureOfItsOwn() {
        std::vector<QImage> figures;
        for (int code = 0; code < kFigureCount; ++code) {
            if (code == 4) continue; // a picture file; its fallbacks are tested below
            ThemeRecord theme = PlainTheme();
            theme.figbusy = code;
            theme.figramka = 2;
            CellImageSet set;
            BuildCellImages(set, theme, 18);
            const QImage& image = set.images[2];
            int opaque = 0;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    opaque += qAlpha(image.pixel(x, y)) == 255;
            QVERIFY2(opaque > 18, qPrintable(QString::number(code)));
            for (const QImage& other : figures)
                QVERIFY2(other != image, qPrintable(QString::number(code)));
            figures.push_back(image);
        }
    }

    // Stock figures for codes 5 and up must be 15×15 with an opaque centre. Then a 5×5 yellow
    // picture used as figure 4 in a 20-pixel cell must show inside a 2-ring frame, with state 4
    // drawing its marker over it.
    void stockFiguresAndPictureFiguresFillTheInside() {
        for (int code = 5; code < kFigureCount; ++code) {
            const QImage& figure = StockFigure(code);
            QCOMPARE(figure.size(), QSize(15, 15));
            QVERIFY2(qAlpha(figure.pixel(7, 7)) == 255, qPrintable(QString::number(code)));
        }
        QTemporaryDir dir;
        QImage picture(5, 5, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        const QString path = dir.filePath("figure.bmp");
        QVERIFY(picture.save(path));
        ThemeRecord theme = PlainTheme();
        theme.figbusy = 4;
        theme.picfigbusy = path.toStdString();
        theme.figramka = 2;
        theme.handbusyin = 0x00FF00;
        CellImageSet set;
        BuildCellImages(set, theme, 20);
        QCOMPARE(set.images[2].pixel(10, 3), qRgb(255, 255, 0));
        QCOMPARE(set.images[2].pixel(1, 10), qRgb(255, 0, 0));  // the frame rings
        QCOMPARE(set.images[4].pixel(10, 10), qRgb(0, 255, 0)); // the step marker over the picture
    }

    // Changes one cell of the work grid from 0 to 2 and passes the previous grid to
    // RedrawChangedCells. The returned region must be exactly that cell, no pixel outside it may
    // change, and a full DrawMainArea afterwards must produce the same image.
    void redrawingOneChangedCellTouchesOnlyThatCell() {
        Drawn d(Puzzle({"1", "1", "1"}, {"1", "1", "1", "1"}, {"1200", "0000", "0021"}, 14), PlainTheme());
        const QImage before = d.ctx.main.copy();
        // A copy taken before the change; RedrawChangedCells compares it with the document's
        // current WorkGrid.
        CellGrid previous = d.doc->WorkGrid;
        d.doc->WorkGrid[static_cast<std::size_t>(CellIndex(1, 2))] = 2;
        const QRegion changed = RedrawChangedCells(d.ctx, previous);
        const QRect cell(CellStart(d.m(), 2), CellStart(d.m(), 1), 14, 14);
        QCOMPARE(changed, QRegion(cell));
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (!cell.contains(x, y)) QCOMPARE(d.ctx.main.pixel(x, y), before.pixel(x, y));
        const QImage incremental = d.ctx.main.copy();
        DrawMainArea(d.ctx);
        QCOMPARE(d.ctx.main, incremental);
    }

    void stepFrameEnclosesTheLine() {
        auto doc = Puzzle({"1", "1 1", "1"}, {"1", "1", "1"}, {}, 16);
        Drawn d(std::move(doc), PlainTheme());
        d.ctx.step = {true, true, 1, 1, false};
        DrawMainArea(d.ctx);
        // StepFrame gives the frame's points in the grid and in the clue area for the same step.
        // The test samples the first grid point at x 10, and 3 pixels below the second clue point.
        const StepFrameLines f = StepFrame(d.ctx.layout, true, 1, 1);
        QCOMPARE(d.ctx.main.pixel(10, f.grid[0].y), qRgb(255, 0, 0)); // ramkabefore
        d.ctx.step.applied = true;
        DrawMainArea(d.ctx);
        QCOMPARE(d.ctx.main.pixel(10, f.grid[0].y), qRgb(0, 0, 128)); // ramkaafter
        QCOMPARE(d.ctx.rows.pixel(f.clues[1].x, f.clues[1].y + 3), qRgb(0, 0, 128));
    }

    void areasDrawnInPiecesEqualTheWholeDrawing() {
        // Groups, symbols, position glyphs, a step frame, gradients under the clues and a picture
        // of all display codes, drawn whole and then in odd-sized pieces (as a window shows them
        // while scrolling): every pixel must agree.
        const std::vector<std::string> rows = {"1 3&7 2", "X 1", "2&5", "10 11 12", "+4 3.5", "1"};
        const std::vector<std::string> columns = {"1 1", "<3 2", ">", "7 88", "3&7", "120", "1", "2 2"};
        const std::vector<std::string> work = {"01234567", "89012345", "67890123",
                                               "45678901", "23456789", "01201201"};
        ThemeRecord theme = PlainTheme();
        theme.horstyle = 2;
        theme.verstyle = 3;
        theme.horcolfrom = theme.vercolfrom = 0xFFFFFF;
        theme.horcolto = theme.vercolto = 0x404040;
        theme.fonthordynamic = 10;
        for (int cell : {7, 16, 31}) {
            for (int reduction : {-1, 0, 3}) {
                theme.dxfont = reduction;
                Drawn whole(Puzzle(rows, columns, work, cell), theme);
                whole.ctx.step = {true, true, 2, 2, false};
                DrawAll(whole.ctx);
                Drawn pieces(Puzzle(rows, columns, work, cell), theme);
                pieces.ctx.step = whole.ctx.step;
                // The backgrounds start magenta, so any part left unbuilt by BuildAreaBackground
                // would show in the comparison.
                for (QImage* back : {&pieces.ctx.mainBack, &pieces.ctx.rowsBack, &pieces.ctx.columnsBack})
                    back->fill(Qt::magenta); // nothing painted yet
                // The pieces drawing builds only the cell images up front; each background is
                // built per piece.
                BuildCellImages(pieces.ctx.cells, pieces.theme, cell);
                for (ViewArea area : {ViewArea::Main, ViewArea::Rows, ViewArea::Columns}) {
                    QImage& image = area == ViewArea::Main   ? pieces.ctx.main
                                    : area == ViewArea::Rows ? pieces.ctx.rows
                                                             : pieces.ctx.columns;
                    const QImage& expected = area == ViewArea::Main   ? whole.ctx.main
                                             : area == ViewArea::Rows ? whole.ctx.rows
                                                                      : whole.ctx.columns;
                    image.fill(Qt::magenta); // what an undrawn piece would show
                    // Pieces are 37×23, sizes that match none of the cell sizes, so piece edges
                    // cut through cells, lines and texts. Pieces at the right and bottom may reach
                    // past the image.
                    for (int y = 0; y < image.height(); y += 23)
                        for (int x = 0; x < image.width(); x += 37) {
                            const QRect part(x, y, 37, 23);
                            // BackgroundReadBy gives the background region that drawing this part
                            // reads, which may be larger than the part. That region is built
                            // before the part is drawn, so every piece sees a finished background.
                            BuildAreaBackground(pieces.ctx, area, BackgroundReadBy(pieces.ctx, area, part));
                            DrawAreaPart(pieces.ctx, area, part);
                        }
                    QVERIFY2(image == expected, qPrintable(QStringLiteral("area %1 cell %2 reduction %3")
                                                               .arg(static_cast<int>(area))
                                                               .arg(cell)
                                                               .arg(reduction)));
                }
            }
        }
    }

    // Draws single tokens into a transparent 30×30 image and compares the ink width of the glyph's
    // top and bottom thirds: "<" must widen downwards and ">" narrow downwards. "<3.5" and "%+-"
    // must be refused and leave the image transparent, while "+-" must be drawn.
    void positionGlyphsPointAlongTheColumn() {
        auto draw = [](const std::string& typed, bool& drawn) {
            ClueToken token = 0;
            TokenInfo info;
            // qFatal aborts the whole run, since every token used here is expected to parse and
            // decode.
            if (!ParseToken(typed, token) || !DecodeToken(info, token)) qFatal("bad token");
            QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setFont(ThemeFont("Tahoma", false, false, 24));
            p.setPen(Qt::black);
            // The return value reports whether a glyph was drawn; the image is returned either
            // way.
            drawn = DrawTokenGlyph(info, p, 0, 0, 30, false, false);
            return image;
        };
        // Ink width of the top and bottom thirds of the drawn glyph.
        auto widths = [](const QImage& image) {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 128) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            auto span = [&](int y0, int y1) {
                int l = 1000, r = -1;
                for (int y = y0; y <= y1; ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qAlpha(image.pixel(x, y)) > 128) {
                            l = std::min(l, x);
                            r = std::max(r, x);
                        }
                return r - l;
            };
            // third is a third of the ink height. span measures the ink width r - l over
            // top..top+third and over bottom-third..bottom; it is meaningful only when the glyph
            // left ink.
            const int third = (bottom - top) / 3;
            return std::pair{span(top, top + third), span(bottom - third, bottom)};
        };
        bool drawn = false;
        const auto up = widths(draw("<", drawn));
        QVERIFY(drawn);
        QVERIFY2(up.first < up.second, "< points up");
        const auto down = widths(draw(">", drawn));
        QVERIFY(drawn);
        QVERIFY2(down.first > down.second, "> points down");
        for (const char* text : {"<3.5", "%+-"}) {
            const QImage refused = draw(text, drawn);
            QVERIFY2(!drawn, text);
            // Compared with a freshly cleared image, so a refused token must not paint a single
            // pixel.
            QCOMPARE(refused, [] {
                QImage clear(30, 30, QImage::Format_ARGB32_Premultiplied);
                clear.fill(Qt::transparent);
                return clear;
            }());
        }
        draw("+-", drawn);
        QVERIFY(drawn);
    }

    // Game mode with a mark table. As word builds them, each entry holds the count in the low
    // byte, the state from bit 8, and the shown flag at bit 16.
    void gameClueMarks() {
        auto doc = Puzzle({"3 1", "X 1", "2&5"}, {"1", "1", "1", "1", "1"}, {}, 24);
        doc->mode = ModeGame;
        MarkTable marks{};
        auto word = [](int count, int state, bool shown) {
            return count | (state << 8) | ((shown ? 1 : 0) << 16);
        };
        marks[0][0] = word(3, 1, true); // established
        marks[0][1] = word(1, 2, true); // known length, incomplete
        marks[1][0] = word(4, 1, true); // the X, established as 4
        marks[2][0] = word(2, 3, true); // the group, replaced by its runs
        ReplacementList runs;
        runs.count = 2;
        runs.values = {0, 3};
        ThemeRecord theme = InkOnlyTheme();
        // The same puzzle drawn without marks, the reference for the cells that must change.
        Drawn plain(Puzzle({"3 1", "X 1", "2&5"}, {"1", "1", "1", "1", "1"}, {}, 24), theme);
        Drawn d(std::move(doc), theme);
        d.ctx.marks = {true, true, true, true, &marks, nullptr, [&](bool rows, int line, int slot) {
                           return rows && line == 2 && slot == 0 ? &runs : nullptr;
                       }};
        DrawRowClues(d.ctx);
        const GridMetrics& m = d.m();
        auto cell = [&](int row, int p) { return QRect(ClueCellStart(m, p), CellStart(m, row), 24, 24); };
        const int depth = d.doc->rowClueDepth; // 2
        // The green arc in the established clue's lower right, the red stroke under the other.
        int green = 0, red = 0;
        // The window runs from 14 pixels into the first clue cell to one pixel past it, the cell's
        // lower right corner, where the arc is expected.
        for (int y = cell(0, 0).top() + 14; y <= cell(0, 0).bottom() + 1; ++y)
            for (int x = cell(0, 0).left() + 14; x <= cell(0, 0).right() + 1; ++x) {
                const QColor c = d.ctx.rows.pixelColor(x, y);
                if (c.green() > 90 && c.red() < 80 && c.blue() < 80) ++green;
            }
        // The bottom seven pixel rows of the second clue cell, plus one row past it.
        for (int x = cell(0, 1).left(); x <= cell(0, 1).right(); ++x)
            for (int y = cell(0, 1).bottom() - 6; y <= cell(0, 1).bottom() + 1; ++y) {
                const QColor c = d.ctx.rows.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++red;
            }
        QVERIFY(green > 3);
        QVERIFY(red > 3);
        // The X shows the number it was established as, in the symbol colour.
        QVERIFY(d.ctx.rows.copy(cell(1, 0)) != plain.ctx.rows.copy(cell(1, 0)));
        QVERIFY(CountInk(d.ctx.rows, cell(1, 0)).green > 5);
        // The group is drawn as its runs, one per cell: "." and "3".
        QCOMPARE(depth, 2);
        // Inset by 3 pixels, so only the run text in cell 1 is counted and the cell border is not.
        QVERIFY(CountInk(d.ctx.rows, cell(2, 1).adjusted(3, 3, -3, -3)).green > 5);
        QVERIFY(d.ctx.rows.copy(cell(2, 0)) != plain.ctx.rows.copy(cell(2, 0)));
    }

    // ThemeFont must give each named family a font that covers both the Cyrillic letter and the
    // asterisk.
    void windowsFontsHaveCyrillicStandIns() {
        for (const char* family : {"Tahoma", "Courier New"}) {
            const QFont font = ThemeFont(family, false, false, 16);
            QVERIFY2(QFontMetrics(font).inFont(QChar(0x0416)), family); // Ж
            QVERIFY(QFontMetrics(font).inFont(QLatin1Char('*')));
        }
    }
};

// QTEST_MAIN creates the application object that the font and painting code needs and runs every
// private slot. The .moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(RenderTest)
#include "render_test.moc"
