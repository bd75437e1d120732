#include "account/register_layout.h"
#include "platform/qt_contrast.h"
#include "program/program_settings.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace corvane;

TEST(Contrast, RatiosAsWcagComputesThem) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48}, // the classic grey just short of 4.5
        {QColor(48, 140, 198), Qt::white, 3.69},     // the style's selection under white text
        {QColor(0x70, 0x70, 0x70), QColor(0xd8, 0xd8, 0xe8), 3.52}, // the old quiet text
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

TEST(Contrast, TheProgramsOwnTextColoursReachFourAndAHalf) {
    EXPECT_GE(ContrastRatio(ReadableSelectionColour(), Qt::white), 4.5);
    // Notes stand on a dialog's window: white, or the light grey of the usual styles.
    for (const QColor& window :
         {QColor(Qt::white), QColor(0xef, 0xef, 0xef), QColor(0xe0, 0xe0, 0xe0)})
        EXPECT_GE(ContrastRatio(NoteTextColour(), window), 4.5) << window.name().toStdString();
}

TEST(Contrast, TheRegistersHeadingBandsCarryWhiteText) {
    for (HeadingColour colour : {HeadingColour::Blue, HeadingColour::Green, HeadingColour::Red}) {
        const Colour band = HeadingBandColour(colour);
        EXPECT_GE(ContrastRatio(QColor(band.r, band.g, band.b), Qt::white), 4.5)
            << static_cast<int>(colour);
    }
}
