#pragma once

#include <string>

namespace tg {

// Why a save did not happen. ReadOnly and NoRename are the two a user may overrule (SaveConsent);
// the others stop the save whatever the user says.
enum class SaveProblem {
    None,
    NotRegular, // a pipe, a device, a socket or a folder: writing there would hang or destroy it
    ReadOnly,   // the file's mode has no write bit, or we may not write it
    NoRename,   // no new file can be made in the folder, so the file cannot be replaced safely
    Failed,     // anything else: no such folder, the disk is full, an I/O error
};

// What the user allowed after being asked.
struct SaveConsent {
    bool readOnly = false; // write a read-only file all the same (its mode is kept)
    bool inPlace = false;  // overwrite the file itself, accepting that a crash may damage it
};

// What is known about the file a save goes to, after its links were followed.
struct SaveTargetFacts {
    bool exists = false;
    bool regular = true;
    bool writable = true;          // a write bit in the mode, and we may write it
    bool severalLinks = false;     // other names share the file: a rename would split them
    bool ownerKeptByRename = true; // a new file can be given the old owner and group
    bool folderTakesNewFiles = true;
};

enum class SaveMethod {
    Replace,           // write a temporary beside the file, then rename it over the file
    InPlaceWithBackup, // keep a complete copy beside the file, overwrite the file, drop the copy
    InPlace,           // overwrite the file with no copy: only with the user's consent
    Refuse,
};

struct SavePlan {
    SaveMethod method = SaveMethod::Refuse;
    SaveProblem problem = SaveProblem::None; // set when method is Refuse
};

// The one place where a save's way is chosen; the file system calls around it only gather the
// facts and carry the plan out.
SavePlan PlanSave(const SaveTargetFacts& facts, SaveConsent consent);

} // namespace tg
