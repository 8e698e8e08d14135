// Feeds arbitrary bytes to the readers of the settings files (main.ini, filedir.ini, mru.ini,
// toolbar.ini). Besides crashes and sanitizer reports it checks that a file's lines come back the
// same after a write and a read, and that what each reader takes is written back so that it reads
// the same again.

#include "model/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings_file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tg::KeyValueFile file = tg::KeyValueFile::Parse(bytes);
    Require(tg::KeyValueFile::Parse(file.Text()).Lines() == file.Lines(),
            "the lines of a settings file do not survive a write and a read");

    // main.ini: writing what was read changes nothing more when it is read and written again.
    tg::KeyValueFile main = file;
    tg::WriteMainSettings(tg::ReadMainSettings(file), main);
    tg::KeyValueFile again = main;
    tg::WriteMainSettings(tg::ReadMainSettings(main), again);
    Require(again.Lines() == main.Lines(), "main settings read back differ from those written");

    // filedir.ini
    if (const auto folder = tg::ReadFileDir(file)) {
        tg::KeyValueFile written;
        tg::WriteFileDir(*folder, written);
        Require(tg::ReadFileDir(written) == folder, "the file folder does not read back");
    }

    // mru.ini
    const tg::RecentFiles recent = tg::RecentFiles::Read(file);
    Require(recent.Items().size() <= tg::RecentFiles::kMax, "more recent files than the list holds");
    Require(tg::RecentFiles::Read(recent.Write()).Items() == recent.Items(),
            "the recent files do not read back");

    // toolbar.ini
    if (const auto layout = tg::ReadToolbarLayout(file)) {
        const auto back = tg::ReadToolbarLayout(tg::WriteToolbarLayout(*layout));
        Require(back && back->version == layout->version && back->state == layout->state,
                "the toolbar layout does not read back");
    }
    return 0;
}
