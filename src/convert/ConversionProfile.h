#pragma once

#include "convert/ConversionRecord.h"
#include "model/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tg {

// The two profiles the user edits on the settings pages: "user" steers the Conversion menu's
// user item, "game" the Play menu's. Each is a file "<name>.tsc" in the settings' convert folder.
inline constexpr std::string_view kUserProfile = "user";
inline constexpr std::string_view kGameProfile = "game";
inline constexpr std::string_view kProfileExtension = ".tsc";

// A profile is 13 short lines; anything much larger is not one.
inline constexpr std::size_t kMaxProfileBytes = 64 * 1024;

// What a profile that cannot be read leaves in the record: a few X in a line and nothing else.
ConversionRecord ProfileDefaults();

std::filesystem::path ProfilePath(const std::filesystem::path& convertDir, std::string_view name);

// The record a profile's text gives: every field -1 (a limit below every count, so that kind is
// forbidden), then each key of the table looked up with the settings files' rules (first line
// whose key matches without regard to case, an empty value or one that is no whole number counts
// as absent). A number outside 0..7 reads as 0. Fails for text that cannot be a profile: one
// holding NUL bytes (a binary file) or no key of the table with a value (an empty or foreign
// file, which would otherwise forbid every symbol without a word).
Result<ConversionRecord> ParseConversionProfile(std::string_view text);

// Reads the profile file at `path` into `record`. When the file cannot be read or is not a
// profile, `record` holds ProfileDefaults() and the failure names the file and the reason.
Result<> ReadConversionProfile(const std::string& path, ConversionRecord& record);
Result<> ReadConversionProfile(const std::filesystem::path& convertDir, std::string_view name,
                               ConversionRecord& record);

// The 13 lines of a profile in table order, each "Key=value" ended by a line feed.
std::string ConversionProfileText(const ConversionRecord& record);

// Writes the profile in one step: a failed write leaves the previous file as it was.
Result<> WriteConversionProfile(const std::string& path, const ConversionRecord& record);
Result<> WriteConversionProfile(const std::filesystem::path& convertDir, std::string_view name,
                                const ConversionRecord& record);

} // namespace tg
