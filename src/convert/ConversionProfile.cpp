/*
 * Reads, parses and writes conversion profiles as Key=value text. kConversionFields is the one
 * list of keys and fields used in both directions. Reading starts from ProfileDefaults so any
 * failure leaves them in place; parsing rejects binary or keyless text, and writing goes through
 * WriteFileAtomically.
 */
#include "convert/ConversionProfile.h"

#include "convert/ConversionFields.h"
#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/RegularFile.h"
#include "model/Settings.h"

#include <optional>

namespace tg {

// Only the X limits and the total limit are raised; every other field keeps the record's defaults.
ConversionRecord ProfileDefaults() {
    ConversionRecord record;
    record.TotalDefined = 3;
    record.Defined = 3;
    record.TotalLimit = kAnyNumber;
    return record;
}

// The name "user" gives convertDir/user.tsc.
std::filesystem::path ProfilePath(const std::filesystem::path& convertDir, std::string_view name) {
    return convertDir / (std::string(name) + std::string(kProfileExtension));
}

// Each field starts at -1, so a missing key forbids that kind. A present value outside
// 0..kAnyNumber becomes 0: Defined=9 reads 0, while Defined=x stays -1 yet still marks the text as
// a profile.
Result<ConversionRecord> ParseConversionProfile(std::string_view text) {
    // A text file never holds NUL; a picture or a UTF-16 file nearly always does.
    if (text.find('\0') != std::string_view::npos) return Refusal(msg::kUnreadableFile, 0, "not a text file");
    const KeyValueFile file = KeyValueFile::Parse(text);
    ConversionRecord record;
    bool anyKey = false;
    for (const ConversionField& f : kConversionFields) {
        record.*f.field = -1;
        // A value that is no number still shows the file is meant as a profile.
        anyKey = anyKey || file.Get(f.key).has_value();
        const std::optional<int> value = file.GetInt(f.key);
        if (!value) continue;
        record.*f.field = static_cast<std::int16_t>(*value >= 0 && *value <= kAnyNumber ? *value : 0);
    }
    if (!anyKey) return Refusal(msg::kUnreadableFile, 0, "no conversion setting in it");
    return record;
}

Result<> ReadConversionProfile(const std::string& path, ConversionRecord& record) {
    // Defaults are stored first so every failure returns with them in place; only a successful
    // parse replaces them.
    record = ProfileDefaults();
    const FileBytes bytes = ReadRegularFile(path, kMaxProfileBytes);
    if (!bytes) {
        // An oversized file is reported as unreadable; any other read failure as not openable.
        const int message = bytes.status == FileRead::TooLarge ? msg::kUnreadableFile : msg::kCannotOpenFile;
        return Refusal(message, 0, path + ": " + bytes.why);
    }
    Result<ConversionRecord> parsed = ParseConversionProfile(bytes.bytes);
    if (!parsed) {
        InputError error = parsed.error();
        // The parse failure keeps its message and gains the path in front of its reason.
        error.reason = path + ": " + error.reason;
        return error;
    }
    record = parsed.value();
    return {};
}

Result<> ReadConversionProfile(const std::filesystem::path& convertDir, std::string_view name,
                               ConversionRecord& record) {
    return ReadConversionProfile(ProfilePath(convertDir, name).string(), record);
}

std::string ConversionProfileText(const ConversionRecord& record) {
    std::string text;
    for (const ConversionField& f : kConversionFields) {
        text += f.key;
        text += '=';
        text += std::to_string(record.*f.field);
        text += '\n';
    }
    return text;
}

Result<> WriteConversionProfile(const std::string& path, const ConversionRecord& record) {
    // An empty string means success; any other text is the reason, passed on with message 0.
    if (std::string error = WriteFileAtomically(path, ConversionProfileText(record)); !error.empty())
        return Refusal(0, 0, path + ": " + error);
    return {};
}

Result<> WriteConversionProfile(const std::filesystem::path& convertDir, std::string_view name,
                                const ConversionRecord& record) {
    return WriteConversionProfile(ProfilePath(convertDir, name).string(), record);
}

} // namespace tg
