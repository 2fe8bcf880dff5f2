/*
 * Checks two painted widgets and one scroll mapping by their visible results. Label tests draw the
 * content through a recording canvas and compare text positions, so they need no pixels. Panel
 * tests grab the widget, which forces a paint, and then read the cached gradient bitmap or single
 * pixels. Each test builds its own widgets, and within a test every step starts from the settings
 * left by the step before.
 */
#include "ControlsTestSupport.h"
#include "FarbPanel.h"
#include "FormatLabelQD.h"

#include <QAbstractSlider>
#include <QPainter>

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

namespace {

std::vector<TDrawn> DrawnBy(TFormatLabelQD& label)
{
    QImage scratch(label.size(), QImage::Format_RGB32);
    QPainter painter(&scratch);
    TRecordingCanvas canvas;
    label.DrawContent(painter, canvas);
    return canvas.Drawn;
}

} // namespace

TEST(FormatLabel, BevelsInsetTheText)
{
    TFormatLabelQD label;
    label.resize(100, 30);
    label.SetCaption(QStringLiteral("x"));
    EXPECT_EQ(DrawnBy(label)[0].X, 0);
    // Only the outer bevel is set, yet the text moves by twice the bevel width: 2 at width 1 and 4
    // at width 2.
    label.SetBevelOuter(bvRaised);
    EXPECT_EQ(label.BevelWidth(), 1); // a bevel needs a width
    EXPECT_EQ(DrawnBy(label)[0].X, 2);
    label.SetBevelWidth(2);
    EXPECT_EQ(DrawnBy(label)[0].X, 4);
    label.SetBevelWidth(5);
    EXPECT_EQ(label.BevelWidth(), 2);
}

TEST(FormatLabel, DisabledLabelIsEmbossed)
{
    TFormatLabelQD label;
    label.resize(100, 20);
    label.SetCaption(QStringLiteral("x"));
    label.setEnabled(false);
    const auto drawn = DrawnBy(label);
    // The caption is drawn twice. The copy drawn first lies one pixel right and down, and the
    // second is painted over it. The size is asserted because both entries are indexed below.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].X, drawn[1].X + 1);
    EXPECT_EQ(drawn[0].Y, drawn[1].Y + 1);
}

TEST(FormatLabel, AutoSizeKeepsTheRightEdgeOfARightAlignedLabel)
{
    QWidget parent;
    auto* label = new TFormatLabelQD(&parent);
    label->setGeometry(100, 10, 50, 20);
    label->SetAlignment(taRightJustify);
    label->SetCaption(QStringLiteral("a"));
    label->SetAutoSizeWidth(true);
    // The edge is taken after automatic width is on, so a resize caused by switching it on does
    // not count.
    const int right = label->geometry().right();
    label->SetCaption(QStringLiteral("a much longer caption"));
    EXPECT_EQ(label->geometry().right(), right);
    EXPECT_GT(label->width(), 50);
    label->SetAlignment(taCenter);
    // With centred alignment the left edge is the one that stays when the width changes.
    const int left = label->x();
    label->SetCaption(QStringLiteral("short"));
    EXPECT_EQ(label->x(), left);
    label->SetAutoSizeHeight(true);
    label->SetCaption(QString());
    EXPECT_EQ(label->height(), 4); // four border heights
    label->SetTextLinesCount(3); // repaints only
    EXPECT_EQ(label->height(), 4);
}

TEST(FarbPanel, GradientColours)
{
    TFarbPanel panel;
    panel.resize(60, 40);
    panel.SetFarbeAnfang(0x000000);
    panel.SetFarbeEnde(0x0064C8); // RGB(200, 100, 0)
    // Colours hold blue, green and red from the high byte down. Row 10 of 40 is a quarter of the
    // way, so red 200 gives 50 and green 100 gives 25.
    EXPECT_EQ(panel.GradientColorAt(0, 10), 0x001932u); // (50, 25, 0)
    // Painting builds the bitmap, one pixel wide with one row per panel row.
    panel.grab();
    EXPECT_FALSE(panel.GradientBitmap().isNull());
    EXPECT_EQ(panel.GradientBitmap().size(), QSize(1, 40));
    panel.SetFarbModus(false);
    EXPECT_TRUE(panel.GradientBitmap().isNull()); // dropped on every change
    panel.SetFarbeEnde(0x000000);
    panel.grab();
    EXPECT_TRUE(panel.GradientBitmap().isNull()); // equal colours keep no bitmap
    EXPECT_EQ(GradientColor(clBtnFace, clWhite, 0, 10), 0xF0F0F0u); // system colours resolved first
}

TEST(FarbPanel, FrameAndSeparatorLines)
{
    TFarbPanel panel;
    panel.resize(40, 20);
    panel.SetFarbeAnfang(clWhite);
    panel.SetFarbeEnde(clWhite);
    panel.SetBorderSingle(true);
    panel.SetFarbeRahmen(clRed);
    QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(0, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(39, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 255, 255));
    // The frame colour stays red, so the separator lines show up in rows 0 and 19.
    panel.SetBorderSingle(false);
    panel.SetTrennlinie(true);
    image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(20, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 19), qRgb(255, 0, 0));
}

TEST(ScrollBox, ScrollCodesOfTheBarActions)
{
    // The codes do not follow Qt's action numbers and leave out 4, so the mapping must be looked
    // up rather than computed by an offset.
    const std::pair<int, int> cases[] = {
        {QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderSingleStepAdd, 1},
        {QAbstractSlider::SliderPageStepSub, 2},   {QAbstractSlider::SliderPageStepAdd, 3},
        {QAbstractSlider::SliderMove, 5},          {QAbstractSlider::SliderToMinimum, 6},
        {QAbstractSlider::SliderToMaximum, 7},
    };
    for (const auto& [action, code] : cases)
        EXPECT_EQ(ScrollCode(action), code) << action;
}
