// The window's side of a build: the texts it shows and the pending result it applies and settles.
#include "solver/Build.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"

namespace tg {

// Prefixes a space to the building message; the callers show it before the first progress report.
std::string BuildStartText(const MessageTable& messages) {
    return " " + messages.Message(msg::kBuilding);
}

// For a new game only the net count is shown, added minus removed; otherwise the empty-line count
// follows "R", then the added and removed counts. For example, 3 empty lines, 12 added and 4
// removed read ": R 3, +12, -4".
std::string BuildProgressText(const MessageTable& messages, const BuildCounters& counters, bool newGame) {
    if (newGame)
        return messages.Message(msg::kNewGameBuilding) + ": " +
               std::to_string(counters.added - counters.removed);
    return messages.Message(msg::kBuildProgress) + ": R " + std::to_string(counters.emptyLines) + ", +" +
           std::to_string(counters.added) + ", -" + std::to_string(counters.removed);
}

std::string BuildEndText(const MessageTable& messages, BuildResult result) {
    switch (result) {
    case BuildResult::Built:
        return messages.Message(msg::kBuilt);
    case BuildResult::AlreadyLogical:
        return messages.Message(msg::kAlreadyLogical);
    // Stopped and Impossible both end up here and read as interrupted.
    default:
        return " ..." + messages.Message(msg::kInterrupted);
    }
}

int ApplyBuildResult(PuzzleDocument& doc, const BuildOutcome& outcome) {
    // Only a built or stopped outcome is applied. An outcome of another size than the document
    // also leaves it untouched and returns 0.
    if (outcome.result != BuildResult::Built && outcome.result != BuildResult::Stopped) return 0;
    if (outcome.width != doc.width || outcome.height != doc.height) return 0;
    int pending = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            // A cell becomes pending only when the build filled it and the start picture had it
            // empty; cells that were filled from the start keep their codes.
            if (!outcome.picture[i] || outcome.start[i]) continue;
            doc.WorkGrid[i] = 4;
            doc.PictureGrid[i] = 4;
            ++pending;
        }
    CluesFromPicture(doc);
    Recount(doc);
    return pending;
}

void SettleBuild(PuzzleDocument& doc, bool keep) {
    for (std::size_t i = 0; i < doc.WorkGrid.size(); ++i) {
        std::uint8_t& cell = doc.WorkGrid[i];
        // Codes 1, 3 and 7 are cleared and 8 becomes filled; the pending codes 4 and 5 become
        // filled or empty depending on `keep`.
        switch (cell) {
        case 1:
        case 3:
        case 7:
            cell = 0;
            break;
        case 8:
            cell = WorkFilled;
            break;
        case 4:
        case 5:
            cell = keep ? WorkFilled : 0;
            break;
        default:
            break;
        }
        // Any code other than WorkFilled, including codes the switch left alone, is written as
        // empty to both pictures.
        const std::uint8_t picture = cell == WorkFilled ? WorkFilled : 0;
        doc.PictureGrid[i] = picture;
        doc.record.SolutionPicture[i] = picture;
    }
    CluesFromPicture(doc);
    Recount(doc);
}

} // namespace tg
