#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

#include <nlohmann/json.hpp>

namespace tg::formats {
namespace {

const FormatHolds kJson{.name = "JSON", .comment = true, .fields = {}};

using Json = nlohmann::json;

Result<> ReadLines(const Json& value, const char* key, std::vector<std::vector<ClueToken>>& out) {
    if (!value.is_array()) return Unreadable(0, std::string("\"") + key + "\" is not a list of lines");
    for (const Json& line : value) {
        if (!line.is_array())
            return Unreadable(0, std::string("a line of \"") + key + "\" is not a list of numbers");
        if (line.size() > static_cast<std::size_t>(kMaxLineTokens) + 1)
            return Unreadable(0, "more than " + std::to_string(kMaxLineTokens) + " clues on a line");
        out.emplace_back();
        for (const Json& number : line) {
            if (!number.is_number_integer())
                return Unreadable(0, std::string("\"") + key + "\" holds " + number.dump().substr(0, 20) +
                                         ", which is not a clue number");
            const auto clue = number.get<std::int64_t>();
            if (clue < 0) return Unreadable(0, "negative number " + std::to_string(clue));
            if (clue > MaxBlockLength)
                return Unreadable(0, "clue " + std::to_string(clue) + " is longer than any line");
            if (clue > 0) out.back().push_back(static_cast<ClueToken>(clue));
        }
        if (out.size() > static_cast<std::size_t>(kMaxWidth))
            return Unreadable(0, std::string("more than ") + std::to_string(kMaxWidth) + " lines in \"" +
                                     key + "\"");
    }
    return {};
}

std::string LinesText(const std::vector<std::vector<ClueToken>>& lines) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += "    [";
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            out += (k ? ", " : "") + std::to_string(lines[i][k]);
        out += i + 1 < lines.size() ? "],\n" : "]\n";
    }
    return out + "  ]";
}

} // namespace

Result<> ParseJson(std::string_view bytes, PuzzleRecord& record) {
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        return Unreadable(0, "not valid JSON (at byte " + std::to_string(error.byte) + ")");
    }
    if (!root.is_object()) return Unreadable(0, "not a JSON object with \"rows\" and \"columns\"");
    PlainPuzzle puzzle;
    const auto rows = root.contains("rows") ? root.find("rows") : root.find("row");
    const auto columns = root.contains("columns") ? root.find("columns") : root.find("column");
    if (rows == root.end() || columns == root.end()) return Unreadable(0, "no \"rows\" and \"columns\"");
    if (auto read = ReadLines(*rows, "rows", puzzle.rows); !read) return read;
    if (auto read = ReadLines(*columns, "columns", puzzle.columns); !read) return read;
    if (const auto comment = root.find("comment"); comment != root.end()) {
        if (!comment->is_string()) return Unreadable(0, "the \"comment\" is not a text");
        puzzle.comment.text.push_back(comment->get<std::string>());
    }
    puzzle.height = static_cast<int>(puzzle.rows.size());
    puzzle.width = static_cast<int>(puzzle.columns.size());
    return ToRecord(puzzle, record);
}

Result<> FormatJson(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kJson, puzzle); !fits) return fits;
    std::string out =
        "{\n  \"rows\": " + LinesText(puzzle.rows) + ",\n  \"columns\": " + LinesText(puzzle.columns);
    if (record.comment && !record.comment->empty())
        out +=
            ",\n  \"comment\": " + Json(*record.comment).dump(-1, ' ', false, Json::error_handler_t::replace);
    text = out + "\n}\n";
    return {};
}

} // namespace tg::formats
