#pragma once

// Builders that let drawing tests read like the puzzle: clue lines as typed text, the WorkGrid as
// rows of display codes ("0120"), and a theme of plain, easily told apart colours.

#include "model/ClueText.h"
#include "model/DocumentOps.h"
#include "model/ThemeRecord.h"
#include "view/Renderer.h"

#include <QImage>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace tg::test {

// A clue row of a case that does not parse fails the test: it would draw some other clue.
inline void SetClueLine(ClueLine& line, const std::string& typed) {
    line.fill(0);
    const Result<int> read = ParseClueTokens(typed, line);
    if (!read) {
        QTest::qFail(("clue \"" + typed + "\" does not parse: " + read.error().reason).c_str(), __FILE__,
                     __LINE__);
        return;
    }
    if (static_cast<std::size_t>(read.value()) < line.size()) line[read.value()] = EndOfLine;
}

// Documents are a few hundred kilobytes; keep them off the stack.
inline std::unique_ptr<PuzzleDocument> Puzzle(const std::vector<std::string>& rows,
                                              const std::vector<std::string>& columns,
                                              const std::vector<std::string>& work = {}, int cell = 16) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(columns.size());
    doc->height = static_cast<std::int16_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        SetClueLine(doc->RowClues[i], rows[i]);
    for (std::size_t i = 0; i < columns.size(); ++i)
        SetClueLine(doc->ColumnClues[i], columns[i]);
    Recount(*doc);
    doc->mode = ModeTable;
    doc->cellSize = static_cast<std::int16_t>(cell);
    for (std::size_t r = 0; r < work.size(); ++r)
        for (std::size_t c = 0; c < work[r].size(); ++c)
            doc->WorkGrid[static_cast<std::size_t>(CellIndex(static_cast<int>(r), static_cast<int>(c)))] =
                static_cast<std::uint8_t>(work[r][c] - '0');
    return doc;
}

// White areas, grey lines, blue separators; blue numbers, green symbols; black and red figures.
inline ThemeRecord PlainTheme() {
    ThemeRecord t = DefaultTheme();
    t.taskstyle = t.horstyle = t.verstyle = 1;
    t.taskcolor = t.horcolor = t.vercolor = 0xFFFFFF;
    t.taskline = t.horline = t.verline = 0x808080;
    t.tasksep = t.horsep = t.versep = 0xFF0000;
    t.fonthor = t.fontver = "DejaVu Sans";
    t.fonthorcolor = t.fontvercolor = 0xFF0000;
    t.symhorcolor = t.symvercolor = 0x00C000;
    t.busyin = 0;
    t.busyline = 0x0000FF;
    t.emptyin = 0x0000FF;
    t.emptyline = 0;
    return t;
}

// A document and a theme drawn completely.
struct Drawn {
    std::unique_ptr<PuzzleDocument> doc;
    ThemeRecord theme;
    DrawContext ctx;

    Drawn(std::unique_ptr<PuzzleDocument> d, const ThemeRecord& t) : doc(std::move(d)), theme(t) {
        ctx.theme = &theme;
        ctx.doc = doc.get();
        if (!LayoutAreas(ctx)) qFatal("the test puzzle cannot be laid out");
        LoadAreaPictures(ctx);
        DrawAll(ctx);
    }
    const GridMetrics& m() const { return ctx.layout.metrics; }
};

inline bool SameColour(QRgb a, QRgb b) {
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

// The pixels of `image` inside `rect` that differ from `background`.
inline QRect InkBounds(const QImage& image, const QImage& background, const QRect& rect) {
    QRect bounds;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            if (!SameColour(image.pixel(x, y), background.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace tg::test
