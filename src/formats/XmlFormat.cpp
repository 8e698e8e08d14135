#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

#include "model/MessageNumbers.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace tg::formats {
namespace {

// The license has no field here, so per PropertyFields it stays in the free text that becomes the
// description.
const FormatHolds kXml{.name = "webpbn XML",
                       .blotted = true,
                       .picture = true,
                       .saved = true,
                       .comment = true,
                       .fields = {.title = true, .author = true, .copyright = true}};

// The colour names the puzzle's cells are drawn in and the one-character marks its images use for
// them; the defaults hold when the file declares nothing else.
struct Colours {
    std::string background = "white", filled = "black";
    char backgroundChar = '.', filledChar = 'X';
};

// The text of a child element, or an empty one.
std::string ChildText(const pugi::xml_node& node, const char* name) {
    return node.child(name).text().as_string();
}

// The cells of an <image>: rows between "|" marks, one character a cell; blanks and the marks are
// layout. `saved` allows "?" for an undecided cell.
Result<> ReadImage(const pugi::xml_node& image, const Colours& colours, int cells, bool saved,
                   std::vector<std::uint8_t>& grid) {
    grid.clear();
    for (const char c : std::string_view(image.text().as_string())) {
        if (c == '|' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        std::uint8_t cell = 0;
        if (c == colours.backgroundChar)
            cell = saved ? WorkEmpty : 0;
        else if (c == colours.filledChar)
            cell = saved ? WorkFilled : 1;
        else if (c == '?' && saved)
            cell = WorkUnknown;
        else
            return Unreadable(0,
                              std::string("the image has a cell \"") + c + "\" of no colour of the puzzle");
        // The overflow test comes before the push, so reading stops at the first extra cell. For a
        // 2 by 2 grid, "|X.|" and "|.X|" give 1, 0, 0, 1 as a goal, or the filled and empty work
        // codes in a saved game.
        if (grid.size() == static_cast<std::size_t>(cells))
            return Unreadable(0, "the image has more cells than the grid");
        grid.push_back(cell);
    }
    if (grid.size() != static_cast<std::size_t>(cells))
        return Unreadable(0, "the image has " + std::to_string(grid.size()) + " of " + std::to_string(cells) +
                                 " cells");
    return {};
}

Result<> ReadColours(const pugi::xml_node& puzzle, Colours& colours) {
    // A <color> named like either colour with a one-character char sets that mark, and one with a
    // longer char is ignored. Any other name is refused, and so are more than two <color> elements
    // even when all carry the two names.
    colours.background = puzzle.attribute("backgroundcolor").as_string("white");
    colours.filled = puzzle.attribute("defaultcolor").as_string("black");
    int count = 0;
    for (const pugi::xml_node& colour : puzzle.children("color")) {
        ++count;
        const std::string name = colour.attribute("name").as_string();
        const std::string mark = colour.attribute("char").as_string();
        if (name == colours.background && mark.size() == 1)
            colours.backgroundChar = mark[0];
        else if (name == colours.filled && mark.size() == 1)
            colours.filledChar = mark[0];
        else if (name != colours.background && name != colours.filled)
            return Unreadable(0, "a colour puzzle (colour \"" + name + "\"): only black and white are read");
    }
    if (count > 2) return Unreadable(0, "a colour puzzle of " + std::to_string(count) + " colours");
    return {};
}

Result<> ReadClues(const pugi::xml_node& clues, const Colours& colours,
                   std::vector<std::vector<ClueToken>>& out) {
    // Appends to `out` without clearing it, so the caller must make sure each direction is read
    // only once. A count with no color attribute takes the filled colour.
    for (const pugi::xml_node& line : clues.children("line")) {
        out.emplace_back();
        for (const pugi::xml_node& count : line.children("count")) {
            const std::string colour = count.attribute("color").as_string(colours.filled.c_str());
            if (colour != colours.filled)
                return Unreadable(0, "a colour puzzle (a clue of colour \"" + colour +
                                         "\"): only black and white are read");
            const std::string text = count.text().as_string();
            // The minus sign is tested before ParseCount so that a negative number gets its own
            // message rather than the not-a-number one.
            if (TrimBlanks(text).starts_with('-')) return Unreadable(0, "negative number " + text);
            int value = 0;
            if (!ParseCount(text, value))
                return Unreadable(0, "a count that is not a number: " + text.substr(0, 20));
            if (out.back().size() > static_cast<std::size_t>(kMaxLineTokens))
                return Unreadable(0, "more than " + std::to_string(kMaxLineTokens) + " clues on a line");
            // A blotted clue: its length is not told, which is what "X" means here.
            out.back().push_back(value == 0 ? TokenX : value);
        }
        if (out.size() > static_cast<std::size_t>(kMaxWidth))
            return Unreadable(0, "more than " + std::to_string(kMaxWidth) + " lines of clues");
    }
    return {};
}

// Collects pugixml's output in a string so that FormatXml can return the text without a file.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void AddText(pugi::xml_node& parent, const char* name, const std::string& text) {
    // An empty value adds no element, so an absent field and an empty one are written alike.
    if (!text.empty()) parent.append_child(name).text().set(text.c_str());
}

void AddImage(pugi::xml_node& puzzle, const char* type, const PlainPuzzle& plain,
              const std::vector<std::uint8_t>& grid, bool saved) {
    // Writes the layout ReadImage reads: a leading newline, then each row between "|" marks on a
    // line of its own. In a saved game, any code other than filled or empty is written as "?".
    pugi::xml_node solution = puzzle.append_child("solution");
    solution.append_attribute("type") = type;
    std::string image = "\n";
    for (int r = 0; r < plain.height; ++r) {
        image += '|';
        for (int c = 0; c < plain.width; ++c) {
            const std::uint8_t cell = grid[static_cast<std::size_t>(r * plain.width + c)];
            image += saved ? (cell == WorkFilled ? 'X' : cell == WorkEmpty ? '.' : '?') : (cell ? 'X' : '.');
        }
        image += "|\n";
    }
    solution.append_child("image").text().set(image.c_str());
}

} // namespace

Result<> ParseXml(std::string_view bytes, PuzzleRecord& record, int index) {
    pugi::xml_document document;
    // pugixml detects the buffer's encoding, which is how the UTF-16 text that SniffFormat sends
    // here is read.
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return Unreadable(0, std::string("not valid XML (") + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset) + ")");
    pugi::xml_node set = document.child("puzzleset");
    // Puzzles are looked for under <puzzleset> when there is one, else at the top of the document.
    const auto puzzles = set ? set.children("puzzle") : document.children("puzzle");
    const std::size_t count = static_cast<std::size_t>(std::distance(puzzles.begin(), puzzles.end()));
    if (count == 0) return Unreadable(0, "no <puzzle> in a <puzzleset>");
    if (index > static_cast<int>(count))
        return Unreadable(0,
                          "no puzzle " + std::to_string(index) + ": the file holds " + std::to_string(count));
    // An index of 0 or 1 opens the first puzzle; only 0 adds the note at the end when the file
    // holds several.
    const pugi::xml_node puzzle = *std::next(puzzles.begin(), std::max(index, 1) - 1);
    const std::string type = puzzle.attribute("type").as_string("grid");
    if (type != "grid") return Unreadable(0, "a puzzle of type \"" + type + "\": only grids are read");
    Colours colours;
    if (auto read = ReadColours(puzzle, colours); !read) return read;

    PlainPuzzle plain;
    for (const pugi::xml_node& clues : puzzle.children("clues")) {
        const std::string which = clues.attribute("type").as_string();
        if (which != "rows" && which != "columns") return Unreadable(0, "clues of type \"" + which + "\"");
        auto& out = which == "rows" ? plain.rows : plain.columns;
        // A direction met twice is refused; rows and columns must be both present or both absent,
        // and their counts give the height and width.
        if (!out.empty()) return Unreadable(0, "two sets of " + which);
        if (auto read = ReadClues(clues, colours, out); !read) return read;
    }
    if (plain.rows.empty() != plain.columns.empty()) return Unreadable(0, "clues for only one direction");
    plain.height = static_cast<int>(plain.rows.size());
    plain.width = static_cast<int>(plain.columns.size());

    for (const pugi::xml_node& solution : puzzle.children("solution")) {
        const std::string kind = solution.attribute("type").as_string("goal");
        const bool saved = kind == "saved";
        if (!saved && kind != "goal") continue; // another solver's answer: the goal says the same
        auto& grid = saved ? plain.saved : plain.picture;
        // Only the first goal and the first saved image are kept.
        if (!grid.empty()) continue;
        const pugi::xml_node image = solution.child("image");
        if (plain.rows.empty()) {
            // Only a picture: its size is its rows and their cells.
            std::istringstream lines(image.text().as_string());
            int rows = 0, width = 0;
            for (std::string line; std::getline(lines, line);) {
                // A row is a line with two "|" marks. Everything between the first and last mark
                // counts, blanks included, and the last such line sets the width: "|X.X|" gives 3.
                const std::size_t open = line.find('|'), close = line.rfind('|');
                if (open == std::string::npos || close <= open) continue;
                ++rows;
                width = static_cast<int>(close - open - 1);
            }
            plain.width = width;
            plain.height = rows;
            // An out-of-range size goes to ToRecord so that its size check gives the refusal.
            if (width < 1 || rows < 1 || width > kMaxWidth || rows > kMaxHeight)
                return ToRecord(plain, record);
        }
        // ReadImage then demands exactly width times height cells.
        if (auto read = ReadImage(image, colours, plain.width * plain.height, saved, grid); !read)
            return read;
    }
    PuzzleRecord* target = &record;
    CommentParts& comment = plain.comment;
    comment.title = ChildText(puzzle, "title");
    comment.author = ChildText(puzzle, "author");
    comment.copyright = ChildText(puzzle, "copyright");
    if (const std::string description = ChildText(puzzle, "description"); !description.empty())
        comment.text = SplitComment(description, {}).text;
    if (auto read = ToRecord(plain, *target); !read) return read;
    // The note is added only after ToRecord succeeds, and only when no index was asked for.
    if (count > 1 && index == 0)
        record.notes.push_back(
            Refusal(msg::kFirstOfPuzzles, 0,
                    "the file holds " + std::to_string(count) + " puzzles; the first was opened"));
    return {};
}

Result<> FormatXml(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle plain;
    if (auto fits = FromRecord(record, kXml, plain); !fits) return fits;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    document.append_child(pugi::node_doctype).set_value("pbn SYSTEM \"https://webpbn.com/pbn-0.3.dtd\"");
    pugi::xml_node puzzle = document.append_child("puzzleset").append_child("puzzle");
    puzzle.append_attribute("type") = "grid";
    puzzle.append_attribute("defaultcolor") = "black";
    AddText(puzzle, "title", plain.comment.title);
    AddText(puzzle, "author", plain.comment.author);
    AddText(puzzle, "copyright", plain.comment.copyright);
    std::string description;
    for (std::size_t i = 0; i < plain.comment.text.size(); ++i)
        description += (i ? "\n" : "") + plain.comment.text[i];
    AddText(puzzle, "description", description);
    struct Colour {
        const char *name, *mark, *rgb;
    };
    // The marks "." and "X" are the ones AddImage writes, so the images read back with these
    // colours.
    for (const Colour& c : {Colour{"white", ".", "fff"}, Colour{"black", "X", "000"}}) {
        pugi::xml_node colour = puzzle.append_child("color");
        colour.append_attribute("name") = c.name;
        colour.append_attribute("char") = c.mark;
        colour.text().set(c.rgb);
    }
    // Columns are written before rows. A blotted clue is written as 0, which ReadClues reads back
    // as blotted.
    for (const auto& [type, lines] : {std::pair{"columns", &plain.columns}, std::pair{"rows", &plain.rows}}) {
        pugi::xml_node clues = puzzle.append_child("clues");
        clues.append_attribute("type") = type;
        for (const auto& line : *lines) {
            pugi::xml_node node = clues.append_child("line");
            for (const ClueToken token : line)
                node.append_child("count").text().set(token == TokenX ? 0 : token);
        }
    }
    if (!plain.picture.empty()) AddImage(puzzle, "goal", plain, plain.picture, false);
    if (!plain.saved.empty()) AddImage(puzzle, "saved", plain, plain.saved, true);
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    text = std::move(writer.text);
    return {};
}

} // namespace tg::formats
