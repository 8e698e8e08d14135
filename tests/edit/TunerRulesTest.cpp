// The image tuner's rules that need no pixels: sizes and their proportion, the sliders, the
// selection and the titles of applied pictures.
#include "edit/TunerRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tg {
namespace {

TEST(TunerRules, ApplyNeedsBothSidesInRange) {
    struct Case {
        int width, height;
        bool enabled, accepted;
    };
    const std::vector<Case> cases = {
        {30, 20, true, true},     // a small image opens ready to apply
        {200, 100, false, false}, // a large one waits for a smaller region or size
        {120, 120, true, true},   {121, 5, false, false}, {4, 20, true, false}, {5, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(TunerApplyEnabled(c.width, c.height), c.enabled);
        EXPECT_EQ(TunerApplyAccepts(c.width, c.height), c.accepted);
    }
}

TEST(TunerRules, TypedSidesKeepTheSelectionsProportion) {
    TunerSize size;
    size.FollowSelection(200, 100);
    EXPECT_EQ(size.width, 200); // copy mode: one cell per pixel
    EXPECT_EQ(size.height, 100);

    EXPECT_TRUE(size.TypeWidth("60"));
    EXPECT_EQ(size.height, 30);
    EXPECT_TRUE(size.fixed);
    EXPECT_TRUE(size.TypeWidth(" 61 "));
    EXPECT_EQ(size.height, 30); // cut, not rounded
    EXPECT_TRUE(size.TypeHeight("25"));
    EXPECT_EQ(size.width, 50);

    // Not a number: the previous value stays.
    EXPECT_FALSE(size.TypeWidth("6O"));
    EXPECT_FALSE(size.TypeHeight(""));
    EXPECT_EQ(size.width, 50);
    EXPECT_EQ(size.height, 25);

    // Fixed mode keeps its size when the selection changes; without proportion the other side
    // stays.
    size.FollowSelection(30, 90);
    EXPECT_EQ(size.width, 50);
    size.proportional = false;
    EXPECT_TRUE(size.TypeWidth("40"));
    EXPECT_EQ(size.height, 25);

    // A selection without height counts as square; an absurd typed side is clamped, not overflowed.
    TunerSize flat;
    flat.FollowSelection(10, 0);
    EXPECT_EQ(flat.ratio, 1.0);
    EXPECT_TRUE(flat.TypeHeight("2147483647"));
    EXPECT_FALSE(TunerApplyEnabled(flat.width, flat.height));
}

TEST(TunerRules, Sliders) {
    EXPECT_EQ(ThresholdOfBrightness(kMinBrightness), 0);
    EXPECT_EQ(ThresholdOfBrightness(0), 127);
    EXPECT_EQ(ThresholdOfBrightness(kMaxBrightness), 254);
    // Colour depth: position 3 (the start) shows every colour of the reference image.
    EXPECT_EQ(ColoursOfDepthSlider(50, 3), 50);
    EXPECT_EQ(ColoursOfDepthSlider(50, 50), 3);
    EXPECT_EQ(DepthSliderOfColours(50, ColoursOfDepthSlider(50, 17)), 17);

    // Dragging a slider redraws only the result; releasing it recomputes the lists too.
    EXPECT_EQ(RecomputeForSlider(SliderEvent::Changed, true), TunerRecompute::ResultPixels);
    EXPECT_EQ(RecomputeForSlider(SliderEvent::Changed, false), TunerRecompute::Nothing);
    EXPECT_EQ(RecomputeForSlider(SliderEvent::Released, false), TunerRecompute::Everything);

    EXPECT_TRUE(CaptionIsBlack(255, 255, 0));    // (510) / 3 = 170
    EXPECT_FALSE(CaptionIsBlack(128, 128, 128)); // exactly 128 is dark
}

TEST(TunerRules, SelectionStaysInsideTheImage) {
    struct Case {
        PixelRegion in, out;
    };
    const std::vector<Case> cases = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{90, 85, 20, 20}, {80, 60, 20, 20}}, // moved back by the overlap, size kept
        {{-5, -1, 20, 20}, {0, 0, 20, 20}},
        {{-5, 0, 150, 20}, {0, 0, 100, 20}}, // wider than the image: cut to it
        // x + width past the end of int must not wrap round and seem to fit.
        {{std::numeric_limits<int>::max(), 0, 2, 2}, {98, 0, 2, 2}},
        {{2147483000, std::numeric_limits<int>::max() - 5, 1000, 10}, {0, 70, 100, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepRegionInside(c.in, 100, 80), c.out) << c.in.x << "," << c.in.y;
}

TEST(TunerRules, InitialZoom) {
    EXPECT_EQ(InitialTunerZoom(400, 400, 100, 50), 300); // four times: capped at 300
    EXPECT_EQ(InitialTunerZoom(400, 400, 130, 130), 300);
    EXPECT_EQ(InitialTunerZoom(400, 400, 190, 100), 200);
    EXPECT_EQ(InitialTunerZoom(400, 400, 300, 10), 100);
}

TEST(TunerRules, TitlesOfRepeatedApplies) {
    EXPECT_EQ(ImageTitle("/home/u/pictures/photo.jpeg"), "photo");
    EXPECT_EQ(ImageTitle("C:\\pics\\cat.png"), "cat");
    EXPECT_EQ(ImageTitle("/a/archive.backup"), "archive.backup"); // ".backup" is too long for an extension
    EXPECT_EQ(ImageTitle("/a.b/plain"), "plain");

    AppliedTitles titles;
    EXPECT_EQ(titles.Next("/p/photo.png"), "photo");
    EXPECT_EQ(titles.Next("/p/photo.png"), "photo_1");
    EXPECT_EQ(titles.Next("/q/photo.bmp"), "photo_2"); // the same title from another file counts on
    EXPECT_EQ(titles.Next("/p/cat.png"), "cat");
    EXPECT_EQ(titles.Next("/p/photo.png"), "photo");
}

TEST(TunerRules, ImportedRecord) {
    const std::vector<std::uint8_t> black = {1, 0, 0, 0, 0, //
                                             0, 0, 0, 0, 0, //
                                             0, 0, 0, 0, 0, //
                                             0, 0, 0, 0, 0, //
                                             0, 0, 0, 0, 1};
    const auto record = ImportedRecord(5, 5, black, "photo_1");
    EXPECT_EQ(record->type, TypeImported);
    EXPECT_TRUE(record->hasPicture);
    EXPECT_EQ(record->name, "photo_1");
    EXPECT_EQ(record->recordWidth, 5);
    EXPECT_EQ(record->SolutionPicture[CellIndex(0, 0)], 2);
    EXPECT_EQ(record->SolutionPicture[CellIndex(4, 4)], 2);
    EXPECT_EQ(record->SolutionPicture[CellIndex(0, 1)], 0);
}

} // namespace
} // namespace tg
