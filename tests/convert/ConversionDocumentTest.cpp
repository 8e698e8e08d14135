// The document side of a conversion: the start checks, the OPTIMIZE pass on typed lines, and the
// texts of the information bar.
#include "ConvertFixture.h"

#include "../model/DocumentFixture.h"
#include "convert/OptimizePass.h"
#include "model/MessageTable.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

ConversionRecord AllKinds() {
    ConversionRecord r;
    r.TotalDefined = r.Defined = r.PrefixPlace = r.PrefixSize = r.DigitPlace = r.Groupdef = r.TotalLimit = 7;
    r.PrefixSize_single = 1;
    return r;
}

TEST(ConversionStart, SizeRuleSwitchesOffNumberedSizeAndPositionSymbols) {
    for (auto [width, height, cut] : {std::tuple{20, 20, false}, {21, 20, true}, {20, 40, true}}) {
        auto doc = SolvedPuzzle(RandomPicture(1, width, height, 50));
        ConversionRecord record = AllKinds();
        EXPECT_EQ(PrepareConversionStart(*doc, record).refusal, 0);
        ConversionRecord expected = AllKinds();
        if (cut) expected.DigitPlace = expected.PrefixSize = expected.PrefixPlace = 0;
        EXPECT_EQ(record, expected) << width << " x " << height;
    }
}

TEST(ConversionStart, SymbolsNeedTheSolution) {
    const std::vector<std::string> picture = {"##.", ".##", "#.#"};
    // Clues that are the solution's: back to numbers; other symbols: refused, nothing changes.
    auto known = SolvedPuzzle(picture);
    known->RowClues[1][0] = TokenX;
    RecordSolution(*known);
    known->PictureGrid.fill(0); // the start takes the picture from the solution
    ConversionRecord record = AllKinds();
    const ConversionStart start = PrepareConversionStart(*known, record);
    EXPECT_EQ(start.refusal, 0);
    EXPECT_TRUE(start.translatedBack);
    EXPECT_EQ(TableText(known->RowClues, 3), (std::vector<std::string>{"2", "2", "1 1"}));
    EXPECT_EQ(known->record.symbolCount, 0);
    EXPECT_TRUE(known->solutionKnown());
    EXPECT_TRUE(SolutionMatches(*known));

    auto unknown = SolvedPuzzle(picture);
    unknown->RowClues[1][0] = TokenX; // typed after the solution was recorded
    const ClueTable rows = unknown->RowClues;
    EXPECT_EQ(PrepareConversionStart(*unknown, record).refusal, 267);
    EXPECT_FALSE(unknown->solutionKnown());
    EXPECT_EQ(unknown->RowClues, rows);

    // Plain clues that changed since the solution are converted from scratch.
    auto edited = SolvedPuzzle(picture);
    edited->RowClues[0][0] = 1;
    edited->RowClues[0][1] = 1;
    const ConversionStart plain = PrepareConversionStart(*edited, record);
    EXPECT_EQ(plain.refusal, 0);
    EXPECT_FALSE(plain.translatedBack);
    EXPECT_FALSE(edited->solutionKnown());
}

// One row whose clue is typed; the picture gives the numbers the symbols stand for.
std::string Optimized(const std::string& row, const std::string& typed, int* made = nullptr) {
    auto doc = SolvedPuzzle({row});
    ConversionElements elements;
    EXPECT_TRUE(elements.Build(*doc));
    ClueLine line{};
    const Result<int> read = ParseClueTokens(typed, line);
    EXPECT_TRUE(read);
    int k = 0;
    for (int e = elements.First(0); e != kNoElement; e = elements[e].next)
        elements[e].current = line[static_cast<std::size_t>(k++)];
    EXPECT_EQ(k, read.value());
    elements.WriteLine(*doc, 0);
    const int n = OptimizePass(elements, *doc);
    if (made) *made = n;
    return LineText(doc->RowClues[0]);
}

TEST(OptimizePass, SizeSymbolsPinnedByTheirNeighboursBecomeNumbers) {
    struct Case {
        const char* row;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"##.###.####", "2 +- 4", "2 3 4"},      // between 2 and 4
        {"##.#", "2 -.", "2 1"},                 // below 2
        {"#.#.####", "1 =. 4", "1 1 4"},         // equal to a number
        {"##.##.##", "2 =. =.", "2 2 2"},        // pinned in turn
        {"##.##.##", ".= .= 2", "2 2 2"},        // backwards too
        {"##.###.####", "2 .- 4", "2 .- 4"},     // only bounded
        {"##.###.####", "X +- 4", "X +- 4"},     // a neighbour without a number
        {"##.###.####", "2&5 +- 4", "2&5 +- 4"}, // nor groups
        {"##.###.####", "<2 +- 4", "<2 3 4"},    // a numbered position symbol has its length
    };
    for (const Case& c : cases)
        EXPECT_EQ(Optimized(c.row, c.typed), c.after) << c.typed;
}

TEST(ConversionTexts, InformationBar) {
    const MessageTable m;
    EXPECT_EQ(ConversionProgressText(m, 12), "Идет конвертация: 12 цифр...");
    struct Case {
        ConversionRunState state;
        int candidates, converted, added;
        const char* text;
    };
    const Case cases[] = {
        {ConversionRunState::Converted, 40, 12, 0, "Конвертировано: sm-12 ( 40 )"},
        {ConversionRunState::Converted, 40, 12, 2, "Конвертировано: sm-12 ( 42, +2 )"},
        {ConversionRunState::Interrupted, 40, 12, 2, "Прервано..."},
        {ConversionRunState::Error, 0, 0, 0, "Ошибка в условии"},
        {ConversionRunState::NotLogical, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ConversionOutcome o;
        o.runState = c.state;
        o.candidates = c.candidates;
        o.converted = c.converted;
        o.added = c.added;
        EXPECT_EQ(ConversionEndText(m, o), c.text);
    }
}

} // namespace
} // namespace tg::test
