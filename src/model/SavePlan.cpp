#include "model/SavePlan.h"

namespace tg {

SavePlan PlanSave(const SaveTargetFacts& facts, SaveConsent consent) {
    if (!facts.exists) {
        // Nothing to keep: a new file is made the safe way or not at all.
        if (facts.folderTakesNewFiles) return {SaveMethod::Replace};
        return {SaveMethod::Refuse, SaveProblem::Failed};
    }
    if (!facts.regular) return {SaveMethod::Refuse, SaveProblem::NotRegular};
    if (!facts.writable && !consent.readOnly) return {SaveMethod::Refuse, SaveProblem::ReadOnly};
    if (!facts.folderTakesNewFiles) {
        // Not even a backup copy can be made, so a crash half-way would leave a damaged file.
        if (consent.inPlace) return {SaveMethod::InPlace};
        return {SaveMethod::Refuse, SaveProblem::NoRename};
    }
    // A rename gives the name a new file: other hard links would keep the old text, and an owner
    // or group we cannot give away would change. Writing the same file keeps both.
    if (facts.severalLinks || !facts.ownerKeptByRename) return {SaveMethod::InPlaceWithBackup};
    return {SaveMethod::Replace};
}

} // namespace tg
