// Feeds arbitrary bytes to the language file readers. Besides crashes and sanitizer reports it
// checks that the limits of a language file only ever refuse, never change what a file says, and
// that a file within them holds no caption or name beyond them.

#include "model/MessageTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "language_file fuzz: %s\n", what);
        std::abort();
    }
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tg::MessageList list = tg::MessageList::Parse(bytes);
    const tg::Result<tg::MessageList> limited = tg::MessageList::ParseWithinLimits(bytes);
    if (limited) {
        const tg::MessageList& within = limited.value();
        Require(within.Size() == list.Size() && within.MainMenuName() == list.MainMenuName() &&
                    within.HelpFileName() == list.HelpFileName(),
                "the limits changed what a file says");
        Require(Characters(within.MainMenuName()) <= tg::kMaxCaptionLength,
                "a language name beyond the limit");
        for (int number = 0; number < 1000; ++number) {
            Require(within.Raw(number) == list.Raw(number), "the limits changed a text");
            if (tg::IsCaptionNumber(number))
                Require(Characters(within.Raw(number)) <= tg::kMaxCaptionLength,
                        "a caption beyond the limit");
        }
    }

    // The name readers: a stored "Language" and a name typed by the user are both text from outside.
    const std::vector<tg::LanguageFile> files = {{"a.txt", list.MainMenuName(), list.HelpFileName()}};
    const std::string_view half = bytes.substr(0, size / 2);
    if (!half.empty())
        Require(tg::StartLanguageName(half, bytes.substr(size / 2)) == half,
                "a stored language was not kept");
    const int byName = tg::FindLanguageByName(files, half);
    Require(byName == tg::kBuiltinLanguage || byName == tg::kNoLanguage || byName == 0,
            "a language index outside the list");
    tg::PickStartLanguage(half, bytes.substr(size / 2), files);
    return 0;
}
