// Import in one step, through the function and through `teselgrid-cli import`: images whose
// answer is known come out exactly as drawn, and bad images are refused with the file's name.
#include "ImageFixture.h"

#include "imaging/ImageImport.h"
#include "model/PuzzleFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace tg {
namespace {

using test::BlockImage;
using test::Encoded;
using test::Rows;

// A 15 x 10 picture with shapes that touch the edges and single cells.
const Rows kPicture = {
    "###............", "#.#....####....", "###....#..#...#", ".......####....", "..#............",
    ".###.......#...", "#####......##..", "..........#####", "#.#.#.#.#......", "###############",
};

ImportChoice SizeOnly(int width, int height) {
    ImportChoice choice;
    choice.width = width;
    choice.height = height;
    return choice;
}

Rows PictureRows(const PuzzleRecord& record) {
    Rows rows;
    for (int r = 0; r < record.recordHeight; ++r) {
        std::string row;
        for (int c = 0; c < record.recordWidth; ++c)
            row += record.SolutionPicture[CellIndex(r, c)] != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(ImageImport, DrawnPicturesComeBackExactly) {
    test::TempFolder folder;
    struct Case {
        std::string name;
        int scale;
        const char* format;
    };
    for (const Case& c : std::vector<Case>{{"one pixel per cell", 1, "png"},
                                           {"blocks of 4", 4, "png"},
                                           {"blocks of 7", 7, "bmp"},
                                           {"blocks of 8, JPEG", 8, "jpeg"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("picture." + std::string(c.format),
                                              Encoded(BlockImage(kPicture, c.scale), c.format));
        const auto imported = ImportPicture(path, SizeOnly(15, 10));
        ASSERT_TRUE(imported) << imported.error().reason;
        EXPECT_EQ(PictureRows(*imported.value()), kPicture);
        EXPECT_EQ(imported.value()->name, "picture");
    }
}

TEST(ImageImport, RegionColoursAndThreshold) {
    test::TempFolder folder;
    // The picture in dark blue on pale yellow, framed by a red margin of 10 pixels at 3 per cell.
    const QImage inner = BlockImage(kPicture, 3, 0xFF202080, 0xFFF0F0A0);
    QImage framed(inner.width() + 20, inner.height() + 20, QImage::Format_RGB32);
    framed.fill(0xFFFF0000);
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < inner.width(); ++x)
            framed.setPixel(x + 10, y + 10, inner.pixel(x, y));
    const std::string path = folder.Write("framed.png", Encoded(framed, "png"));

    ImportChoice choice = SizeOnly(15, 10);
    choice.region = PixelRegion{10, 10, inner.width(), inner.height()};
    choice.colours = 3;
    const auto imported = ImportPicture(path, choice);
    ASSERT_TRUE(imported) << imported.error().reason;
    EXPECT_EQ(PictureRows(*imported.value()), kPicture);

    // Threshold 0: only pure black is black, so the dark blue turns white.
    choice.threshold = 0;
    EXPECT_EQ(PictureRows(*ImportPicture(path, choice).value()), Rows(10, std::string(15, '.')));

    choice.region = PixelRegion{10, 10, inner.width() + 11, inner.height()};
    const auto outside = ImportPicture(path, choice);
    ASSERT_FALSE(outside);
    EXPECT_NE(outside.error().reason.find("does not lie inside the image of 65 x 50 pixels"),
              std::string::npos);
}

#ifdef TG_CLI_PATH
struct CliRun {
    int status = -1;
    std::string output; // standard output and standard error
};

CliRun RunCli(const std::string& arguments) {
    CliRun run;
    std::string command = TG_CLI_PATH;
    command.append(" ").append(arguments).append(" 2>&1");
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ImageImport, CommandLine) {
    test::TempFolder folder;
    const std::string image = folder.Write("drawn.png", Encoded(BlockImage(kPicture, 5), "png"));
    const std::string out = folder / "drawn.tsz";

    const CliRun run = RunCli("import '" + image + "' -o '" + out + "' --size 15x10 --json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"width\": 15"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"" + kPicture[1] + "\""), std::string::npos) << run.output;
    // Row 9 is one run of 15; column 0 runs 3, 1, 1 and 1.
    EXPECT_NE(run.output.find("[\n      15\n    ]"), std::string::npos) << run.output;

    // The written puzzle is a picture-mode puzzle of that picture.
    FileSummary summary;
    ASSERT_TRUE(ReadFileSummary(out, summary));
    auto record = std::make_unique<PuzzleRecord>();
    ASSERT_TRUE(ReadPuzzleFile(summary, *record));
    EXPECT_EQ(record->type, ModePicture);
    EXPECT_EQ(PictureRows(*record), kPicture);

    struct Bad {
        std::string arguments;
        int status;
        std::string says;
    };
    const std::string text = folder.Write("letter.png", "Dear reader,\n");
    const std::string bomb = folder.Write("bomb.png", test::PngClaiming(100000, 100000));
    const std::string never = folder / "never.tsz";
    const std::string pipe = folder / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Both would wait for a writer for ever: the drawing's image is a pipe, and so is the file.
    const std::string reaching = folder.Write(
        "reaching.svg", "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "width='50' height='50'><image xlink:href='" +
                            pipe + "' width='50' height='50'/></svg>");
    for (const Bad& bad : std::vector<Bad>{
             {"import '" + text + "' -o '" + never + "' --size 15x10", 2, text + ": not an image"},
             {"import '" + bomb + "' -o '" + never + "' --size 15x10", 2, "100000 x 100000 pixels"},
             // A size outside 5..120 is a wrong command line (2, as every usage error).
             {"import '" + image + "' -o '" + never + "' --size 15x130", 2, "5..120"},
             {"import '" + image + "' -o '" + never + "' --size 15x10 --region 1,2,3", 2, "X,Y,W,H"},
             {"import '" + image + "' -o '" + never + "' --size 15x10 --region 0,0,80,60", 2,
              "does not lie inside"},
             // Near the end of int: x + width must not wrap round into a region that seems to fit.
             {"import '" + image + "' -o '" + never + "' --size 15x10 --region 2147483647,0,2,2", 2,
              "region 2147483647,0,2,2 does not lie inside the image of 75 x 50"},
             {"import '" + image + "' -o '" + never + "' --size 15x10 --region 2147483000,0,1000,10", 2,
              "does not lie inside"},
             {"import '" + image + "' -o '" + never + "' --size 15x10 --region 0,0,99999999999,10", 2,
              "X,Y,W,H"},
             {"import '" + reaching + "' -o '" + never + "' --size 15x10", 2,
              reaching + ": its <image> refers to"},
             {"import '" + pipe + "' -o '" + never + "' --size 15x10", 2, pipe + ": not a regular file"},
         }) {
        SCOPED_TRACE(bad.arguments);
        const CliRun refused = RunCli(bad.arguments);
        EXPECT_EQ(refused.status, bad.status) << refused.output;
        EXPECT_NE(refused.output.find(bad.says), std::string::npos) << refused.output;
    }
    EXPECT_FALSE(std::filesystem::exists(never));

    // Text in a drawing needs the fonts of a graphical application, even off screen.
    const std::string lettered = folder.Write(
        "lettered.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'>"
                        "<rect width='60' height='40' fill='white'/><rect width='30' height='40'/>"
                        "<text x='35' y='30' font-size='20'>A</text></svg>");
    const CliRun drawn = RunCli("import '" + lettered + "' -o '" + folder / "lettered.tsz" + "' --size 6x5");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_NE(drawn.output.find("###..."), std::string::npos) << drawn.output;
}
#endif

} // namespace
} // namespace tg
