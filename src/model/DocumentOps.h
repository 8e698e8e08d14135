#pragma once

#include "model/PuzzleDocument.h"

namespace tg {

// Resets `doc` to a new puzzle: 20 x 20, empty tables, zero grids, depths 5, cell size 16, mode 0.
void CreateDocument(PuzzleDocument& doc);

// Recomputes symbolCount, the sums, the token counts and the clue depths (picture mode keeps a
// depth unless it is exceeded or more than 2 too large). True if a depth changed.
bool Recount(PuzzleDocument& doc);

// Replaces both clue tables by the runs of PictureGrid; in picture mode also records the solution
// snapshot.
void CluesFromPicture(PuzzleDocument& doc);

// The document side of "В цифры": with a known solution, the clues become the runs of the
// PictureGrid again (after Recount), the run result 2 and the solution is recorded anew. Without
// one nothing changes and the result is false (the window shows 269 when there are symbols).
bool SymbolsToNumbers(PuzzleDocument& doc);

// True if both tables equal the solution snapshot (and, unless skipSizeTest, the record size is
// the current size).
bool SolutionMatches(const PuzzleDocument& doc, bool skipSizeTest = false);

// Copies both tables into the solution snapshot, PictureGrid into SolutionPicture and the size
// into the record's, and sets solutionKnown (the bookkeeping after any accepted solution).
void RecordSolution(PuzzleDocument& doc);

// The size rule of symbolic puzzles: 0 allowed (small), 1 allowed by a matching certificate,
// 2 allowed (only X and *), 3 refused, 4 plain puzzle.
int SymbolSizeClass(const PuzzleDocument& doc, bool strict, bool conversionOrBuildRunning = false);

// Fills the document from a free-standing record (the data side of opening a puzzle); the window
// does the mode entry, the caption and the layout. `preferredCellSize` is the stored preference
// for the puzzle's area class, 0 for none.
void LoadRecord(PuzzleDocument& doc, const PuzzleRecord& record, int preferredCellSize = 0);

// Copies `source` into `copy` (the data side of copying a window); with `variant`, the copy's
// solution becomes the filled cells of its WorkGrid.
void CopyDocument(PuzzleDocument& copy, PuzzleDocument& source, bool variant);

// The document side of switching a window to table mode: mode and record type become table and
// the working grid is emptied. False (nothing changes) when the window is already in table mode
// or busy preparing a game.
bool ToTable(PuzzleDocument& doc);

// What entering picture mode asks first: 276 when the puzzle has clues its known picture was not
// made from (the drawing would start empty), 278 when its clues hold symbols (they become numbers),
// 0 when there is nothing to ask.
int PictureEntryQuestion(const PuzzleDocument& doc);

// Number of tokens of a clue line up to its end value (at most kMaxLineTokens).
int LineTokenCount(const ClueLine& line);

// Number of symbolic tokens (values outside 1..120) over the document's rows and columns: the
// figure Recount stores as the record's symbolCount, computed without changing the document.
int SymbolTokenCount(const PuzzleDocument& doc);

// The window caption a document's path stands for: the file name without folder and ".tsz".
std::string DocumentCaption(const std::string& filePath);

} // namespace tg
