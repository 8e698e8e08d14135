// teselgrid-cli print, read back by a real PDF reader (poppler's pdftotext, pdfinfo, pdftoppm):
// the printed clues, the pages and the ink where the layout puts the grid and the picture.
#include "layout/PrintLayout.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "view/PrintSheet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tg::test {
namespace {

// Folder of example puzzles, fixed at build time; tests join a file name to it with '/'.
const QString kExamples = QStringLiteral(TG_EXAMPLES_DIR);

// Result of one external run. exit stays -1 when the process did not end normally (a crash), so a
// check against 0, 1 or 2 then fails; out and err are decoded as UTF-8.
struct Outcome {
    int exit = -1;
    QString out, err;
};

// Runs a program to completion and captures its output. The wait is capped at 120000 ms so a hung
// program cannot stall the suite; the output is read only after the wait.
Outcome RunProgram(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs the command-line program named by TG_CLI with the print subcommand put before the given
// arguments.
Outcome Cli(const QStringList& args) {
    return RunProgram(QStringLiteral(TG_CLI), QStringList{QStringLiteral("print")} + args);
}

// All three poppler tools must be found on the search path, because the PDF tests use each of
// them.
bool HavePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Put first in a test: GTEST_SKIP returns from the test body, so nothing after it runs when a tool
// is absent.
#define NEED_POPPLER()                                                                                       \
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed"

// Builds a document as the program would: the summary is read first, and the puzzle file only when
// that read succeeded. A failed read is reported without stopping the test, and the document is
// still created from whatever the record then holds.
std::unique_ptr<PuzzleDocument> Load(const QString& path) {
    auto record = std::make_unique<PuzzleRecord>();
    FileSummary summary;
    Result<> read = ReadFileSummary(path.toStdString(), summary);
    if (read) read = ReadPuzzleFile(summary, *record);
    EXPECT_TRUE(read) << path.toStdString();
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    LoadRecord(*doc, *record);
    return doc;
}

// A box in PDF points; the code treats y as growing downward, like the sheet layout, when it maps
// a word onto the clue areas.
struct Word {
    double x0, y0, x1, y1;
    QString text;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// The words of page `page` with their boxes in points.
std::vector<Word> Words(const QString& pdf, int page = 1) {
    // -f and -l with the same number limit the output to one page, -bbox adds a box to each word,
    // and "-" sends it to standard output.
    const Outcome run = RunProgram(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    // Compiled once. The text capture stops at the next '<', which is the closing tag, because
    // pdftotext escapes the word's own markup characters.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(run.out); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // &amp; is undone last, so a printed "&lt;" (written as "&amp;lt;") comes back as "&lt;"
        // and not as "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), text});
    }
    return words;
}

// Returns pdfinfo's text report; tests search it for the "Pages:" and "Page size:" lines.
QString PdfInfo(const QString& pdf) {
    const Outcome run = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    return run.out;
}

// The clue texts of every line as the file holds them.
std::vector<QStringList> ExpectedClues(const PuzzleDocument& doc, bool rows) {
    std::vector<QStringList> lines;
    // Rows give height lines from the row table, columns give width lines from the column table.
    const int count = rows ? doc.height : doc.width;
    const ClueTable& table = rows ? doc.RowClues : doc.ColumnClues;
    for (int line = 0; line < count; ++line) {
        QStringList texts;
        for (const ClueToken token : table[static_cast<std::size_t>(line)]) {
            // A token of zero or less ends the line's clues.
            if (token <= 0) break;
            TokenInfo info;
            // A token that does not decode is left out rather than failing the comparison.
            if (DecodeToken(info, token)) texts << QString::fromStdString(FormatToken(info, rows, true));
        }
        lines.push_back(texts);
    }
    return lines;
}

// Preview pixels (96 per inch) to PDF points (72 per inch).
constexpr double kPoints = 72.0 / 96.0;

// The words printed in each line's band of a clue area, in reading order along the line.
std::vector<QStringList> PrintedClues(const std::vector<Word>& words, const SheetRect& block,
                                      const ViewLayout& l, bool rows) {
    // Each word's centre is turned from points into preview pixels and then made relative to the
    // block and to the clue area.
    const PixelRect& area = rows ? l.rowClues : l.columnClues;
    const int count = rows ? l.height : l.width;
    std::vector<std::vector<const Word*>> bands(static_cast<std::size_t>(count));
    for (const Word& w : words) {
        // Example: a centre at x = 75 pt is 100 preview pixels; with the block at 20 and the area
        // at 30, x is 50.
        const double x = w.cx() / kPoints - block.left - area.x, y = w.cy() / kPoints - block.top - area.y;
        // Words outside the area, such as the title, the grid or the other clue area, are dropped.
        if (x < 0 || y < 0 || x >= area.width || y >= area.height) continue;
        // Rows are told apart by y and columns by x; an index outside 0..count-1 is discarded.
        const int line = GridIndexAt(l.metrics, static_cast<int>(rows ? y : x), count);
        if (line >= 0 && line < count) bands[static_cast<std::size_t>(line)].push_back(&w);
    }
    std::vector<QStringList> lines;
    for (auto& band : bands) {
        // Sorting by left edge for a row, and by top edge for a column, gives the order in which
        // the clues are read along the line.
        std::sort(band.begin(), band.end(),
                  [rows](const Word* a, const Word* b) { return rows ? a->x0 < b->x0 : a->y0 < b->y0; });
        QStringList texts;
        for (const Word* w : band)
            texts << w->text;
        lines.push_back(texts);
    }
    return lines;
}

// Parsing with exceptions off gives a discarded value on bad output instead of throwing; the
// large-puzzle test checks is_object for that case.
nlohmann::json Json(const Outcome& run) {
    return nlohmann::json::parse(run.out.toStdString(), nullptr, false);
}

// Every test gets its own temporary folder, removed with the fixture; Out names a file inside it,
// so a test can check that nothing at all was written.
class PrintCli : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Out(const QString& name) const { return dir.filePath(name); }
};

// Each example is printed to PDF, and each line's words are read back from its band and compared
// with the clues the file holds.
TEST_F(PrintCli, PdfHoldsEveryClueOfEveryLineInOrder) {
    NEED_POPPLER();
    for (const QString& name :
         {QStringLiteral("02-sailboat.tsz"), QStringLiteral("06-cup-x-star.tsz"),
          QStringLiteral("07-arrow-ranges-groups.tsz"), QStringLiteral("01-house.tsz")}) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = Out(name + QStringLiteral(".pdf"));
        const QString file = kExamples + QLatin1Char('/') + name;
        // --json makes the program describe its sheets on standard output; the first two numbers
        // of puzzleBlock are used as the block's left and top.
        const Outcome run = Cli({file, QStringLiteral("-o"), pdf, QStringLiteral("--json")});
        ASSERT_EQ(run.exit, 0) << run.err.toStdString();
        const nlohmann::json json = Json(run);
        const auto& b = json["sheets"][0]["puzzleBlock"];
        const SheetRect block{b[0], b[1], b[2], b[3]};
        const auto doc = Load(file);
        ViewLayout layout;
        // The layout is rebuilt from the document and the cell size the program reports, so the
        // bands match what was printed.
        ASSERT_TRUE(LayoutBlock(ShapeOf(*doc, 5), json["sheets"][0]["cell"], layout));
        const std::vector<Word> words = Words(pdf);
        for (const bool rows : {true, false}) {
            const auto expected = ExpectedClues(*doc, rows);
            const auto printed = PrintedClues(words, block, layout, rows);
            // The joined texts are compared, so a failure shows the whole line together with its
            // number.
            ASSERT_EQ(printed.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(printed[i].join(' ').toStdString(), expected[i].join(' ').toStdString())
                    << (rows ? "row " : "column ") << i + 1;
        }
    }
}

// The page count follows the copies and the files given: two puzzles with two copies each expect
// four pages.
TEST_F(PrintCli, PagesAndPaperAsAsked) {
    NEED_POPPLER();
    const QString house = kExamples + QStringLiteral("/01-house.tsz");
    const QString boat = kExamples + QStringLiteral("/02-sailboat.tsz");
    struct Case {
        QStringList args;
        int pages;
        bool landscape;
    };
    const std::vector<Case> cases = {
        {{house}, 1, false},
        {{house, QStringLiteral("--landscape")}, 1, true},
        {{house, QStringLiteral("--copies"), QStringLiteral("3")}, 3, false},
        {{house, boat, QStringLiteral("--copies"), QStringLiteral("2"), QStringLiteral("--solution")},
         4,
         false},
    };
    // Requiring "(A4)" also checks the paper's name; the two numbers are width by height in
    // points.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // One output path is reused, so each case overwrites the previous PDF.
        const QString pdf = Out(QStringLiteral("pages.pdf"));
        const Outcome run = Cli(c.args + QStringList{QStringLiteral("-o"), pdf});
        ASSERT_EQ(run.exit, 0) << run.err.toStdString();
        const QString info = PdfInfo(pdf);
        // The newline after the count keeps "Pages: 3" from matching "Pages: 30".
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))))
            << info.toStdString();
        const auto m = size.match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
        // A4 is 595.3 by 841.9 points; landscape swaps which of the two is the width.
        EXPECT_NEAR(c.landscape ? h : w, 595.3, 0.5);
        EXPECT_NEAR(c.landscape ? w : h, 841.9, 0.5);
    }
}

TEST_F(PrintCli, RenderedPageShowsGridAndPictureWhereTheLayoutSays) {
    NEED_POPPLER();
    const QString file = kExamples + QStringLiteral("/01-house.tsz");
    const QString pdf = Out(QStringLiteral("boat.pdf"));
    // --solution adds the picture block; --cell 5 fixes the cell size used to rebuild the layout.
    const Outcome run = Cli({file, QStringLiteral("-o"), pdf, QStringLiteral("--solution"),
                             QStringLiteral("--cell"), QStringLiteral("5"), QStringLiteral("--json")});
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    const nlohmann::json sheet = Json(run)["sheets"][0];
    ASSERT_TRUE(sheet.contains("pictureBlock")) << run.out.toStdString();
    // -singlefile names the image after the given prefix with no page suffix, so it is read back
    // as boat.png.
    const Outcome ppm = RunProgram(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, Out(QStringLiteral("boat"))});
    ASSERT_EQ(ppm.exit, 0) << ppm.err.toStdString();
    const QImage page(Out(QStringLiteral("boat.png")));
    // A4 at 150 dpi (the PDF's page is a whole number of points high: a pixel more may come out).
    ASSERT_EQ(page.width(), 1240);
    ASSERT_NEAR(page.height(), 1754, 1);
    const auto doc = Load(file);
    ViewLayout l;
    ASSERT_TRUE(LayoutBlock(ShapeOf(*doc, 5), sheet["cell"], l));
    const double k = 150.0 / 96.0; // page pixels per preview pixel
    // A point in preview pixels is scaled to page pixels and truncated; for example preview x =
    // 100 reads page pixel 156. Gray below 128 counts as ink.
    auto dark = [&](double x, double y) { return qGray(page.pixel(int(x * k), int(y * k))) < 128; };
    for (const char* which : {"puzzleBlock", "pictureBlock"}) {
        SCOPED_TRACE(which);
        const bool picture = std::string(which) == "pictureBlock";
        // The grid's origin in preview pixels is the block's origin plus the grid's offset inside
        // the block.
        const double left = double(sheet[which][0]) + l.grid.x, top = double(sheet[which][1]) + l.grid.y;
        const GridMetrics& m = l.metrics;
        // A separator line (two preview pixels, three page pixels) down the grid's left edge and
        // across its top, in the middle of a row or column.
        for (int i = 0; i < l.height; ++i)
            EXPECT_TRUE(dark(left + 1, top + CellStart(m, i) + m.cell / 2.0)) << "left edge, row " << i;
        for (int j = 0; j < l.width; ++j)
            EXPECT_TRUE(dark(left + CellStart(m, j) + m.cell / 2.0, top + 1)) << "top edge, column " << j;
        // Cell centres: filled where the picture has a cell (picture block only), white elsewhere.
        int filled = 0;
        for (int r = 0; r < l.height; ++r)
            for (int c = 0; c < l.width; ++c) {
                // A cell should be dark only in the picture block and only where the solution
                // picture is set; the puzzle block must be white at every centre.
                const bool on =
                    picture && doc->record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0;
                filled += on;
                EXPECT_EQ(dark(left + CellStart(m, c) + m.cell / 2.0, top + CellStart(m, r) + m.cell / 2.0),
                          on)
                    << "row " << r << " column " << c;
            }
        // Without a filled cell the white checks above would pass even on a blank picture.
        if (picture) {
            EXPECT_GT(filled, 0);
        }
    }
}

// A dark theme's light clues and cells come out black on the white page, and in its own colours
// only with --theme-colours.
TEST_F(PrintCli, DarkThemePrintsInBlackInkUnlessItsColoursAreAsked) {
    const QString file = kExamples + QStringLiteral("/01-house.tsz");
    // The theme file lies in a styles folder next to the examples folder.
    const QString dark = kExamples + QStringLiteral("/../styles/dark.tsm");
    const auto doc = Load(file);
    // The darkest gray seen in each region. It starts at white, so a failed render or layout
    // returns 255 and fails the black-ink checks.
    struct Ink {
        int clues = 255, cells = 255;
    };
    // Prints the solved puzzle with the dark theme to a PNG, plus any extra options, and measures
    // its darkest clue ink and cell ink.
    auto printed = [&](const QStringList& extra) {
        const QString png = Out(QStringLiteral("dark.png"));
        const Outcome run = Cli(QStringList{file, QStringLiteral("-o"), png, QStringLiteral("--theme"), dark,
                                            QStringLiteral("--solution"), QStringLiteral("--json")} +
                                extra);
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        const nlohmann::json sheet = Json(run)["sheets"][0];
        const QImage page(png);
        ViewLayout l;
        Ink ink;
        if (page.isNull() || !LayoutBlock(ShapeOf(*doc, 5), sheet["cell"], l)) return ink;
        const double k = 150.0 / 96.0; // page pixels per preview pixel
        auto gray = [&](double x, double y) { return qGray(page.pixel(int(x * k), int(y * k))); };
        const GridMetrics& m = l.metrics;
        const double left = sheet["puzzleBlock"][0], top = sheet["puzzleBlock"][1];
        // Every row clue cell is scanned at half-pixel steps, two pixels in from its edges so that
        // the cell's borders are not sampled.
        for (int r = 0; r < l.height; ++r)
            for (int c = 0; c < l.rowDepth; ++c)
                for (double y = CellStart(m, r) + 2; y < CellStart(m, r) + m.cell - 2; y += 0.5)
                    for (double x = ClueCellStart(m, c) + 2; x < ClueCellStart(m, c) + m.cell - 2; x += 0.5)
                        ink.clues =
                            std::min(ink.clues, gray(left + l.rowClues.x + x, top + l.rowClues.y + y));
        const double pl = sheet["pictureBlock"][0], pt = sheet["pictureBlock"][1];
        // Cells are sampled at their centres, and only where the solution is filled.
        for (int r = 0; r < l.height; ++r)
            for (int c = 0; c < l.width; ++c)
                if (doc->record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0)
                    ink.cells = std::min(ink.cells, gray(pl + l.grid.x + CellStart(m, c) + m.cell / 2.0,
                                                         pt + l.grid.y + CellStart(m, r) + m.cell / 2.0));
        return ink;
    };
    const Ink black = printed({});
    // Without --theme-colours the theme's light colours must come out near black.
    EXPECT_LT(black.clues, 80);
    EXPECT_LT(black.cells, 40);
    const Ink theme = printed({QStringLiteral("--theme-colours")});
    // With --theme-colours the light ink is kept, so the darkest samples stay light.
    EXPECT_GT(theme.clues, 150);
    EXPECT_GT(theme.cells, 200);
}

TEST_F(PrintCli, SvgAndPngAreWellFormed) {
    const QString file = kExamples + QStringLiteral("/06-cup-x-star.tsz");
    const QString svg = Out(QStringLiteral("cup.svg")), png = Out(QStringLiteral("cup.png"));
    // A non-Latin title checks that UTF-8 text reaches the SVG intact.
    ASSERT_EQ(Cli({file, QStringLiteral("-o"), svg, QStringLiteral("--title"), QStringLiteral("Чашка")}).exit,
              0);
    ASSERT_EQ(Cli({file, QStringLiteral("-o"), png, QStringLiteral("--landscape")}).exit, 0);
    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    int texts = 0;
    QString all;
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // Records whether any element of the document is an svg element.
            root = root || xml.name() == QStringLiteral("svg");
            if (xml.name() == QStringLiteral("text")) {
                ++texts;
                // Including child elements gathers text that is split across nested elements.
                all += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char(' ');
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(root);
    EXPECT_GT(texts, 10);
    EXPECT_TRUE(all.contains(QStringLiteral("Чашка")));
    EXPECT_TRUE(all.contains(QStringLiteral("X"))) << "symbolic clues print as their glyphs";
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1754, 1240)); // A4 landscape at 150 dpi
}

// 120 x 120 with 59 clues on every line (the most a line takes) is too large for A4 even at the smallest
// cell: the sheet is drawn smaller, wholly on the page, and never cut off.
TEST_F(PrintCli, PuzzleTooLargeForThePageIsDrawnSmaller) {
    // Each line is 59 ones, for example "1 1 … 1"; they need 59 filled cells and 58 gaps, 117 in
    // all, which fits in 120 cells. trimmed drops the last space.
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("1 ").repeated(59).trimmed();
    const QString puzzle = Out(QStringLiteral("large.tsz"));
    // The puzzle is made with the new subcommand; lines are separated by '/'.
    const Outcome made = RunProgram(QStringLiteral(TG_CLI),
                                    {QStringLiteral("new"), QStringLiteral("--width"), QStringLiteral("120"),
                                     QStringLiteral("--height"), QStringLiteral("120"),
                                     QStringLiteral("--rows"), lines.join(u'/'), QStringLiteral("--columns"),
                                     lines.join(u'/'), QStringLiteral("-o"), puzzle});
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();

    const QString png = Out(QStringLiteral("large.png"));
    const Outcome run = Cli({puzzle, QStringLiteral("-o"), png, QStringLiteral("--json")});
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    const nlohmann::json out = Json(run);
    ASSERT_TRUE(out.is_object()) << run.out.toStdString();
    const nlohmann::json& sheet = out["sheets"][0];
    // A scale below 1 at the smallest cell size shows the sheet was shrunk rather than cut off.
    EXPECT_LT(sheet["scale"].get<double>(), 1.0);
    EXPECT_EQ(sheet["cell"].get<int>(), kPrintMinCell);
    // The A4 page in preview pixels; the block's right and bottom edges must lie within it.
    const PageSize page = PagePixels(210, 297, kDefaultPixelsPerMm, false);
    const auto block = sheet["puzzleBlock"].get<std::vector<int>>();
    ASSERT_EQ(block.size(), 4u);
    EXPECT_LE(block[0] + block[2], page.width);
    EXPECT_LE(block[1] + block[3], page.height);

    // The grid's frame is drawn at the block's right and bottom edges, inside the picture.
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    const double dots = 150 / 96.0;
    // Looks for any dark pixel in a 7 by 7 square of page pixels around the point; pixels outside
    // the image are skipped.
    auto inkNear = [&](double x, double y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint p(static_cast<int>(x * dots) + dx, static_cast<int>(y * dots) + dy);
                if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) return true;
            }
        return false;
    };
    // One pixel in from the block's bottom-right corner, where the frame's corner lies.
    EXPECT_TRUE(inkNear(block[0] + block[2] - 1, block[1] + block[3] - 1));

    // A cell size asked for is kept: a sheet that does not fit at it is refused, nothing written.
    const QString never = Out(QStringLiteral("never.pdf"));
    // With an explicit --cell 7.9 the program must refuse with exit code 2 rather than shrink the
    // sheet.
    const Outcome refused =
        Cli({puzzle, QStringLiteral("--cell"), QStringLiteral("7.9"), QStringLiteral("-o"), never});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("does not fit on the page")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(never));
}

// Each bad argument must give its exit code and name itself on standard error, with no PDF
// written.
TEST_F(PrintCli, BadInputWritesNothing) {
    const QString house = kExamples + QStringLiteral("/01-house.tsz");
    const QString missing = Out(QStringLiteral("no-such.tsz"));
    struct Case {
        QStringList args;
        int exit;
        QString says;
    };
    const QString pdf = Out(QStringLiteral("never.pdf"));
    const std::vector<Case> cases = {
        {{house, missing}, 2, missing},
        {{house, QStringLiteral("--cell"), QStringLiteral("0.5")}, 2, QStringLiteral("--cell 0.5")},
        {{house, QStringLiteral("--cell"), QStringLiteral("40")}, 2, QStringLiteral("--cell 40")},
        {{house, QStringLiteral("--copies"), QStringLiteral("two")}, 2, QStringLiteral("--copies two")},
        {{house, QStringLiteral("--copies"), QStringLiteral("0")}, 1, QStringLiteral("not written")},
        {{house, QStringLiteral("--theme"), missing}, 2, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = Cli(c.args + QStringList{QStringLiteral("-o"), pdf});
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // An output name with an unknown extension is refused with code 2 and named in the message.
    const Outcome foreign = Cli({house, QStringLiteral("-o"), Out(QStringLiteral("sheet.txt"))});
    EXPECT_EQ(foreign.exit, 2);
    EXPECT_TRUE(foreign.err.contains(QStringLiteral("sheet.txt"))) << foreign.err.toStdString();
    // No case, the refused .txt included, may leave any file in the test's folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace tg::test
