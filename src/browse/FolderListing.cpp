#include "browse/FolderListing.h"

#include "browse/ItemOrder.h"
#include "browse/SymbolsText.h"
#include "formats/PuzzleFormats.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace tg {

namespace fs = std::filesystem;

std::string FirstCommentLine(const std::string& comment) {
    const std::size_t end = comment.find_first_of("\r\n");
    return end == std::string::npos ? comment : comment.substr(0, end);
}

bool HasPuzzleExtension(std::string_view name) {
    return FormatOfPath(std::string(name)).has_value();
}

namespace {

// The program's own files are listed without their extension; another program's keep theirs,
// so that "house.non" and "house.tsz" side by side are told apart.
std::string ListedName(const std::string& name) {
    if (FormatOfPath(name) == PuzzleFormat::Tsz) return name.substr(0, name.size() - 4);
    return name;
}

} // namespace

Result<FolderListing> ListFolder(const std::string& folder, bool allFiles) {
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), fs::directory_options::none, error);
    if (error) return Refusal(0, 0, folder + ": " + error.message());
    FolderListing listing;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) return Refusal(0, 0, folder + ": " + error.message());
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code statError;
        const fs::file_status status = it->status(statError); // follows links
        if (statError || !fs::exists(status)) {
            // The reason comes from the first look: asking about the link itself clears it.
            std::string why = "a link to nothing";
            if (statError == std::errc::too_many_symbolic_link_levels)
                why = "a link in a loop";
            else if (statError && statError != std::errc::no_such_file_or_directory)
                why = statError.message();
            listing.skipped.push_back(name + ": " + why);
            continue;
        }
        FileItem item;
        item.path = path.string();
        item.name = name;
        if (fs::is_directory(status)) {
            item.summaryRead = true;
        } else {
            if (!allFiles && !HasPuzzleExtension(name)) continue;
            item.isFile = true;
            // Named for what it should be until ReadItemSummary finds what it is.
            if (HasPuzzleExtension(name)) item.name = ListedName(name);
        }
        listing.items.push_back(std::move(item));
    }
    return listing;
}

void ReadItemSummary(FileItem& item) {
    if (item.summaryRead) return;
    item.summaryRead = true;
    if (!item.isFile) return;
    const std::string fileName = fs::path(item.path).filename().string();
    if (!HasPuzzleExtension(fileName)) return;

    FileSummary summary;
    if (const Result<> read = ReadAnySummary(item.path, summary); !read) {
        // Not a puzzle after all: listed under its whole name, as any other file.
        item.name = fileName;
        item.problem = read.error().reason;
        return;
    }
    item.isPuzzle = true;
    item.name = ListedName(fileName);
    item.width = summary.width;
    item.height = summary.height;
    item.sizeText = summary.sizeText;
    item.kind = summary.kind;
    item.symbolic = summary.symbolCount;
    item.status = summary.runMark;
    item.hasPicture = summary.hasPicture;
    item.type = summary.type;
    item.comment = summary.commentPreview;

    // The clues, the picture and the comment lines come from the whole file. A file whose
    // summary reads but whose puzzle does not still shows what the summary knows.
    auto record = std::make_unique<PuzzleRecord>();
    if (const Result<> read = ReadAnyPuzzle(item.path, *record); !read) {
        item.problem = read.error().reason;
        return;
    }
    if (record->comment) item.comment = *record->comment;
    if (record->hasPicture) {
        item.picture.resize(static_cast<std::size_t>(item.width * item.height));
        for (int r = 0; r < item.height; ++r)
            for (int c = 0; c < item.width; ++c)
                item.picture[static_cast<std::size_t>(r * item.width + c)] =
                    record->SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0 ? 1 : 0;
    } else {
        item.hasPicture = false;
    }
    if (summary.symbolCount != 0) {
        const SymbolMaxima maxima = CountSymbolMaxima(*record);
        item.symbols = SymbolsText(maxima);
        item.status = BrowserStatus(summary, *record, maxima);
    }
}

Result<FolderListing> ListFolderWithSummaries(const std::string& folder, bool allFiles, int sortMode) {
    Result<FolderListing> listing = ListFolder(folder, allFiles);
    if (!listing) return listing;
    for (FileItem& item : listing.value().items)
        ReadItemSummary(item);
    SortItems(listing.value().items, sortMode);
    return listing;
}

} // namespace tg
