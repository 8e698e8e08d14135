// The inputs kept for the image fuzz target, replayed in every build: the fuzz build itself
// needs clang and the workbench, and an input that once crashed must keep passing everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(ImageFuzzInputs, Replay) {
    const std::filesystem::path folder = std::filesystem::path(TG_TEST_DATA) / "fuzz" / "image_import";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
