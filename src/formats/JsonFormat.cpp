#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

#include <nlohmann/json.hpp>

namespace tg::formats {
namespace {

const FormatHolds kJson{.name = "JSON", .comment = true, .fields = {}};

using Json = nlohmann::json;

// What a value is, for a message: a scalar as it was written (cut short), anything else by its
// kind, so that a hostile file's nesting never reaches the message.
std::string Describe(const Json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    if (value.is_string()) return "the text \"" + value.get_ref<const std::string&>().substr(0, 20) + "\"";
    return value.dump().substr(0, 20);
}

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
                return Unreadable(0, std::string("\"") + key + "\" holds " + Describe(number) +
                                         ", which is not a clue number");
            // Unsigned first: 2^64 - 1 read as a signed number would pass for -1.
            if (number.is_number_unsigned() ? number.get<std::uint64_t>() > MaxBlockLength
                                            : number.get<std::int64_t>() > MaxBlockLength)
                return Unreadable(0, "clue " + Describe(number) + " is longer than any line");
            const auto clue = number.get<std::int64_t>();
            if (clue < 0) return Unreadable(0, "negative number " + std::to_string(clue));
            if (clue > 0) out.back().push_back(static_cast<ClueToken>(clue));
        }
        if (out.size() > static_cast<std::size_t>(kMaxWidth))
            return Unreadable(0, std::string("more than ") + std::to_string(kMaxWidth) + " lines in \"" +
                                     key + "\"");
    }
    return {};
}

// A puzzle needs no more than an object of lists of lists of numbers; anything deeper is refused
// while it is read, before it can cost stack or memory in whatever walks the tree. Values under
// keys the program does not read are skipped, not kept, and may nest a little more.
constexpr int kMaxPuzzleDepth = 3;
constexpr int kMaxSkippedDepth = 64;

struct TooDeep {};

bool IsPuzzleKey(const Json& key) {
    const auto& name = key.get_ref<const std::string&>();
    return name == "rows" || name == "row" || name == "columns" || name == "column" || name == "comment";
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
    // Keys the program does not read are skipped while parsing, so a large unused object costs
    // nothing; a structure nested deeper than a puzzle's is refused as it opens.
    bool puzzleKey = false;
    const Json::parser_callback_t keep = [&puzzleKey](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) {
            puzzleKey = IsPuzzleKey(parsed);
            return puzzleKey;
        }
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= (puzzleKey ? kMaxPuzzleDepth : kMaxSkippedDepth))
            throw TooDeep{};
        return true;
    };
    try {
        root = Json::parse(bytes.begin(), bytes.end(), keep);
    } catch (const Json::parse_error& error) {
        return Unreadable(0, "not valid JSON (at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range&) {
        return Unreadable(0, "a JSON number too large for any puzzle");
    } catch (const Json::exception&) {
        return Unreadable(0, "not valid JSON");
    } catch (const TooDeep&) {
        return Unreadable(0, "lists nested deeper than a puzzle's clues");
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
