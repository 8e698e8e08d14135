#pragma once

// One reader and one writer per format, on a file's bytes. A reader fills `record` only when it
// succeeds; a writer refuses (message kFormatCannotHold) what its format cannot hold and then
// leaves `text` as it was. PuzzleFormats.h picks among them.

#include "model/PuzzleDocument.h"
#include "model/Result.h"

#include <string>
#include <string_view>

namespace tg::formats {

// webpbn XML: a <puzzleset> of <puzzle type="grid">, black and white; a blotted count is "X".
// `index` picks a puzzle of a set, from 1; 0 takes the first and notes that there are others.
Result<> ParseXml(std::string_view bytes, PuzzleRecord& record, int index = 0);
Result<> FormatXml(const PuzzleRecord& record, std::string& text);

// Simpson's keyword format with the "goal" and "saved" grids.
Result<> ParseNon(std::string_view bytes, PuzzleRecord& record);
Result<> FormatNon(const PuzzleRecord& record, std::string& text);

// Olšák's .g: optional "#" lines, then ": rows", a line per row, ": columns", a line per column.
Result<> ParseG(std::string_view bytes, PuzzleRecord& record);
Result<> FormatG(const PuzzleRecord& record, std::string& text);

// .mk: "height width", the rows, a line "#", the columns.
Result<> ParseMk(std::string_view bytes, PuzzleRecord& record);
Result<> FormatMk(const PuzzleRecord& record, std::string& text);

// .nin: "width height", the rows, the columns.
Result<> ParseNin(std::string_view bytes, PuzzleRecord& record);
Result<> FormatNin(const PuzzleRecord& record, std::string& text);

// .cwd: the height and the width on lines of their own, the rows, a blank line, the columns.
Result<> ParseCwd(std::string_view bytes, PuzzleRecord& record);
Result<> FormatCwd(const PuzzleRecord& record, std::string& text);

// netpbm bitmap, plain (P1) or raw (P4); the clues are computed from the picture. Writes P1.
Result<> ParsePbm(std::string_view bytes, PuzzleRecord& record);
Result<> FormatPbm(const PuzzleRecord& record, std::string& text);

// {"rows": [[..], ..], "columns": [[..], ..], "comment": ".."}; "row" and "column" are read too.
Result<> ParseJson(std::string_view bytes, PuzzleRecord& record);
Result<> FormatJson(const PuzzleRecord& record, std::string& text);

} // namespace tg::formats
