// The image tuner as its window drives it: opening, size and proportion, the brightness and
// colour-depth sliders, moving colours between the lists, the hover preview and Apply.
#include "ImageFixture.h"

#include "imaging/ImageColours.h"
#include "imaging/ImageTuner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tg {
namespace {

// An image of w x h pixels whose pixel (x, y) has colour f(x, y).
template <class F> QImage Painted(int width, int height, F colour) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

std::vector<std::string> ResultRows(const ImageTuner& tuner) {
    std::vector<std::string> rows;
    for (int r = 0; r < tuner.Height(); ++r) {
        std::string row;
        for (int c = 0; c < tuner.Width(); ++c)
            row += tuner.IsBlack(r, c) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::set<QRgb> ColoursIn(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Four vertical stripes: black, dark grey, light grey, white.
const QRgb kStripes[] = {0xFF000000, 0xFF404040, 0xFFC0C0C0, 0xFFFFFFFF};
QImage Stripes(int width, int height) {
    return Painted(width, height, [&](int x, int) { return kStripes[x * 4 / width]; });
}

TEST(ImageTuner, OpeningSizesTheResultAfterTheImage) {
    struct Case {
        int width, height;
        bool applyEnabled;
    };
    for (const Case c : std::vector<Case>{{30, 20, true}, {200, 100, false}, {120, 120, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ImageTuner tuner;
        tuner.OpenImage(Stripes(c.width, c.height), "/p/stripes.png");
        EXPECT_EQ(tuner.Width(), c.width);
        EXPECT_EQ(tuner.Height(), c.height);
        EXPECT_EQ(tuner.ApplyEnabled(), c.applyEnabled);
        EXPECT_EQ(tuner.Apply() != nullptr, c.applyEnabled);
        EXPECT_EQ(tuner.Selection(), (PixelRegion{0, 0, c.width, c.height}));
        EXPECT_EQ(tuner.ReferenceColours(), 4);
        EXPECT_EQ(tuner.Brightness(), 0);
    }
}

TEST(ImageTuner, TypedWidthKeepsTheProportionAndEnablesApply) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(200, 100), "/p/stripes.png");
    ASSERT_TRUE(tuner.TypeWidth("60"));
    EXPECT_EQ(tuner.Height(), 30);
    EXPECT_TRUE(tuner.ApplyEnabled());
    EXPECT_EQ(ResultRows(tuner)[0], std::string(30, '#') + std::string(30, '.'));
    EXPECT_FALSE(tuner.TypeHeight("tall"));
    EXPECT_EQ(tuner.Height(), 30);

    // A smaller region keeps the typed size in fixed mode, and copy mode follows it again.
    tuner.Select({150, 0, 50, 25});
    EXPECT_EQ(tuner.Width(), 60);
    EXPECT_EQ(ResultRows(tuner)[0], std::string(60, '.'));
    tuner.CopySelection();
    EXPECT_EQ(tuner.Width(), 50);
    EXPECT_EQ(tuner.Height(), 25);
    // A region past the edge is moved back inside.
    tuner.Select({180, 90, 40, 20});
    EXPECT_EQ(tuner.Selection(), (PixelRegion{160, 80, 40, 20}));
}

TEST(ImageTuner, BrightnessExtremes) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(8, 5), "/p/stripes.png");
    struct Case {
        int brightness;
        std::string row;
    };
    // Threshold 0: everything brighter than black is white; 254: everything but white is black.
    for (const Case& c : std::vector<Case>{{-127, "##......"}, {0, "####...."}, {127, "######.."}}) {
        tuner.SetBrightness(c.brightness, true);
        EXPECT_EQ(ResultRows(tuner)[0], c.row) << c.brightness;
    }
}

TEST(ImageTuner, SliderDragRedrawsOnlyTheResultUntilReleased) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(8, 5), "/p/stripes.png");
    const std::vector<QRgb> black = tuner.BlackColours();
    ASSERT_EQ(black.size(), 2u);

    tuner.SetBrightness(127, true); // dragging
    EXPECT_EQ(ResultRows(tuner)[0], "######..");
    EXPECT_EQ(tuner.BlackColours(), black); // the lists wait for the release
    tuner.ReleaseSlider();
    EXPECT_EQ(tuner.BlackColours().size(), 3u);

    tuner.SetBrightness(-127, false); // a key press: taken, shown at the next recompute
    EXPECT_EQ(ResultRows(tuner)[0], "######..");
    tuner.ReleaseSlider();
    EXPECT_EQ(ResultRows(tuner)[0], "##......");
}

TEST(ImageTuner, ClickingAColourTwiceRestoresTheResult) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(8, 5), "/p/stripes.png");
    const auto before = ResultRows(tuner);
    const QRgb lightGrey = kStripes[2];
    ASSERT_EQ(tuner.ClickColour(lightGrey), ImageTuner::ColourMove::Moved);
    EXPECT_EQ(ResultRows(tuner)[0], "######..");
    EXPECT_EQ(tuner.BlackColours().back(), lightGrey);
    // The second click, on a cell of that colour this time.
    ASSERT_EQ(tuner.ClickCell(0, 4), ImageTuner::ColourMove::Moved);
    EXPECT_EQ(ResultRows(tuner), before);
    EXPECT_EQ(tuner.WhiteColours().size(), 2u);
    EXPECT_EQ(tuner.ClickColour(0xFF123456), ImageTuner::ColourMove::NotShown);

    // Too large a result cannot be edited.
    ImageTuner large;
    large.OpenImage(Stripes(200, 100), "/p/large.png");
    EXPECT_EQ(large.ClickColour(kStripes[0]), ImageTuner::ColourMove::TooLarge);
}

TEST(ImageTuner, HoverPreview) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(8, 5), "/p/stripes.png");
    tuner.Hover(kStripes[2]); // white now: its cells would become black
    QImage shown = tuner.ResultImage();
    EXPECT_EQ(shown.pixel(4, 0), ImageTuner::kWouldBeBlack);
    EXPECT_EQ(shown.pixel(6, 0), 0xFFFFFFFFu);
    tuner.Hover(kStripes[1]); // black now: its cells would become white
    shown = tuner.ResultImage();
    EXPECT_EQ(shown.pixel(2, 0), ImageTuner::kWouldBeWhite);
    EXPECT_EQ(shown.pixel(0, 0), 0xFF000000u);
    tuner.Hover(std::nullopt);
    EXPECT_EQ(tuner.ResultImage().pixel(2, 0), 0xFF000000u);
}

TEST(ImageTuner, ApplyingTwiceNamesTheSecondPicture) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(30, 20), "/home/u/photo.jpg");
    const auto first = tuner.Apply();
    const auto second = tuner.Apply();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "photo");
    EXPECT_EQ(second->name, "photo_1");
    EXPECT_EQ(first->type, TypeImported);
    EXPECT_EQ(first->SolutionPicture[CellIndex(0, 0)], 2);
    EXPECT_EQ(first->SolutionPicture[CellIndex(0, 29)], 0);

    // A side below 5 is ignored.
    ASSERT_TRUE(tuner.TypeWidth("4"));
    EXPECT_TRUE(tuner.ApplyEnabled());
    EXPECT_EQ(tuner.Apply(), nullptr);
}

TEST(ImageTuner, ColourDepth) {
    // A smooth gradient: far more than 50 colours.
    const QImage gradient =
        Painted(256, 64, [](int x, int y) { return qRgb(x, (x + y * 4) & 255, 255 - x); });
    ASSERT_GT(CountColours(gradient, 1000), 1000);
    ImageTuner tuner;
    tuner.OpenImage(gradient, "/p/gradient.png");
    EXPECT_LE(tuner.ReferenceColours(), kReferenceColours);
    EXPECT_GE(tuner.ReferenceColours(), 10);
    EXPECT_EQ(tuner.Colours(), tuner.ReferenceColours());

    tuner.SetColours(3);
    EXPECT_EQ(tuner.Colours(), 3);
    const std::set<QRgb> working = ColoursIn(tuner.Working());
    EXPECT_LE(working.size(), 3u);
    // The colour view shows the working image's colours, so every list colour is one of them.
    for (const QRgb c : ColoursIn(tuner.ColourView()))
        EXPECT_TRUE(working.count(c)) << std::hex << c;
    EXPECT_LE(tuner.BlackColours().size() + tuner.WhiteColours().size(), 3u);

    tuner.SetColours(1000); // clamped to the reference's count
    EXPECT_EQ(tuner.Colours(), tuner.ReferenceColours());
    EXPECT_EQ(ColoursIn(tuner.Working()).size(), static_cast<std::size_t>(tuner.ReferenceColours()));

    // Reducing a palette gives at most that many colours, each old colour mapped to one of them.
    const std::vector<ColourCount> palette = {
        {0xFF000000, 5}, {0xFF101010, 1}, {0xFFF0F0F0, 3}, {0xFFFFFFFF, 9}};
    const std::vector<QRgb> two = ReducePalette(palette, 2);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0], two[1]);
    EXPECT_EQ(two[2], two[3]);
    EXPECT_NE(two[0], two[3]);
}

TEST(ImageTuner, Adjustment) {
    ImageTuner tuner;
    tuner.OpenImage(Stripes(8, 5), "/p/stripes.png");
    tuner.SetColours(3);
    tuner.Adjust({100, 0, 0}); // full brightness: everything white
    EXPECT_EQ(tuner.ReferenceColours(), 1);
    EXPECT_EQ(ResultRows(tuner)[0], "........");

    const QImage colour =
        Painted(4, 1, [](int x, int) { return x < 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200); });
    const QImage grey = AdjustImage(colour, {0, 0, -100});
    EXPECT_EQ(qRed(grey.pixel(0, 0)), qBlue(grey.pixel(0, 0)));
    const QImage flat = AdjustImage(colour, {0, -100, 0}); // no contrast left: middle grey
    EXPECT_EQ(ColoursIn(flat).size(), 1u);
    EXPECT_EQ(AdjustImage(colour, {}), colour);
}

} // namespace
} // namespace tg
