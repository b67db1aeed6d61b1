// IR window: the Tukey curve, typed and dragged edges, the taper, one SetIrCut per change.
#include "designfixture.h"

namespace eqwizard {

TEST_F(DesignTest, TypedEdgesAreLimitedAndEachSendsOneCut) {
    struct Case {
        int box;
        const char* typed;
        double first, last;  // the impulse response's time axis, s
        const char* shown;
    };
    // Box 0 is the start edge: it lies at -2 ms or earlier, but not before -100 ms or the start of
    // the response, so -150 gives -100, or -50 when the response begins at -0.05 s. Box 1 is the
    // stop edge: at least 2 ms, at most 500 ms or the end of the response, so 800 gives 500, or
    // 300 with a 0.3 s end. Values are rounded to three decimals.
    const Case kCases[] = {
        {0, "-1", -0.2, 1.0, "-2"},       {0, "-150", -0.2, 1.0, "-100"},
        {0, "-150", -0.05, 1.0, "-50"},   {1, "1", -0.2, 1.0, "2"},
        {1, "800", -0.2, 1.0, "500"},     {1, "800", -0.2, 0.3, "300"},
        {0, "-12.3456", -0.2, 1.0, "-12.346"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.typed) + " in box " + std::to_string(c.box));
        views.IrFirstTime = c.first;
        views.IrLastTime = c.last;
        const quint64 before = Gen();
        Type(d->IrCut.TextIrCutWin[std::size_t(c.box)], QString::fromLatin1(c.typed));
        EXPECT_EQ(d->IrCut.TextIrCutWin[std::size_t(c.box)]->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Gen(), before + 1);
        // The boxes show milliseconds, while the engine takes seconds.
        const double v = QString::fromLatin1(c.shown).toDouble() * 0.001;
        // The edges reach the engine in single precision.
        EXPECT_FLOAT_EQ(float(c.box == 0 ? In().irCut.Start0 : In().irCut.Stop0), float(v));
        EXPECT_FALSE(In().irCut.AutoWindow);
    }
    EXPECT_DOUBLE_EQ(In().irCut.Start1, -0.005);  // mode 1's pair is untouched
}

TEST_F(DesignTest, WrongEdgeTextRestoresAndSendsNothing) {
    const quint64 before = Gen();
    // Empty text is no number: one message appears, the box returns to the previous 100 ms and the
    // engine is not called.
    Type(d->IrCut.TextIrCutWin[1], QString());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, QStringLiteral("StrWrongValue"));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, QStringLiteral("StrIRCutWin"));
    EXPECT_EQ(d->IrCut.TextIrCutWin[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(Gen(), before);
}

TEST_F(DesignTest, TaperTypedAndStepped) {
    quint64 before = Gen();
    // The taper moves in steps of 5, so 37 falls to position 7 of the stepper, which is 35. The
    // box, the stepper and the engine must all agree on the stepped value.
    Type(d->IrCut.TextTaper, QStringLiteral("37"));
    EXPECT_EQ(params.IrCut->Taper, 35);
    EXPECT_EQ(host.UpDownTaper->Value(), 7);
    EXPECT_EQ(d->IrCut.TextTaper->text(), QStringLiteral("35"));
    EXPECT_EQ(In().irCut.Taper, 35);
    EXPECT_EQ(Gen(), before + 1);

    Type(d->IrCut.TextTaper, QStringLiteral("120"));
    EXPECT_EQ(In().irCut.Taper, 100);
    // The box takes no minus: "-5" reads as 5.
    Type(d->IrCut.TextTaper, QStringLiteral("-5"));
    EXPECT_EQ(In().irCut.Taper, 5);

    before = Gen();
    // The handler uses the position carried by the signal: 7 times 5 gives 35.
    emit host.UpDownTaper->UpDownClick(1, 7);
    EXPECT_EQ(In().irCut.Taper, 35);
    EXPECT_EQ(Gen(), before + 1);
}

TEST_F(DesignTest, TaperWhileAutomaticKeepsTheShownEdges) {
    ASSERT_TRUE(params.IrCut->AutoWindow);
    // Stands in for an automatic window of -4 ms to 50 ms that the engine would have found.
    d->IrCut.AutoCut.MagnStart = -0.004;
    d->IrCut.AutoCut.MagnStop = 0.05;
    d->IrCut.RefreshIrCutWindow();
    EXPECT_EQ(d->IrCut.TextIrCutWin[0]->text(), QStringLiteral("-4"));
    // Changing the taper leaves automatic mode, and the edges on show become the manual ones.
    // Otherwise the window would jump back to older manual edges as a side effect of a taper
    // change.
    emit host.UpDownTaper->UpDownClick(1, 4);
    EXPECT_FALSE(In().irCut.AutoWindow);
    EXPECT_DOUBLE_EQ(In().irCut.Start0, -0.004);
    EXPECT_DOUBLE_EQ(In().irCut.Stop0, 0.05);
    EXPECT_EQ(host.LabelAutoIrCutWin->Status(), 0);
}

TEST_F(DesignTest, DraggedEdgesAndAutoSwitch) {
    // A start of +1 ms breaks the -2 ms limit, so it is held at -0.002 just like a typed one; the
    // stop passes unchanged.
    d->IrCut.UpdateIrCutWindow(0, 0.001f, 0.040f);
    EXPECT_FLOAT_EQ(float(In().irCut.Start0), -0.002f);
    EXPECT_FLOAT_EQ(float(In().irCut.Stop0), 0.040f);
    EXPECT_TRUE(d->IrCut.IrWindowDragged);
    quint64 before = Gen();
    // These are the edges as limited, not as first dragged, so the comparison must be made with
    // the stored values.
    d->IrCut.UpdateIrCutWindow(0, -0.002f, 0.040f);  // the same edges: nothing sent
    EXPECT_EQ(Gen(), before);

    QTest::mouseClick(host.LabelAutoIrCutWin, Qt::LeftButton);
    EXPECT_TRUE(In().irCut.AutoWindow);
    EXPECT_EQ(Gen(), before + 1);
    // Automatic mode leaves the manual edges stored, so the dragged 40 ms returns on the second
    // click.
    QTest::mouseClick(host.LabelAutoIrCutWin, Qt::LeftButton);
    EXPECT_FALSE(In().irCut.AutoWindow);
    EXPECT_EQ(d->IrCut.TextIrCutWin[1]->text(), QStringLiteral("40"));  // manual edges back
}

TEST_F(DesignTest, ModeSwitchShowsTheOtherPairWithoutACut) {
    // In manual mode the boxes show the stored pair of the current mode, which lets the switch be
    // seen in the text.
    params.IrCut->AutoWindow = false;
    views.IrLastTime = 1.0;
    d->IrCut.RefreshIrCutWindow();
    const quint64 before = Gen();
    qint16 one = 1;
    d->Mode.AEQModeItemSelected(one);
    EXPECT_EQ(In().aeqMode, 1);
    EXPECT_EQ(Gen(), before + 1);  // the mode itself, no SetIrCut
    // Mode 1 has its own pair of edges, and its start of -0.005 s is shown as -5.
    EXPECT_EQ(d->IrCut.TextIrCutWin[0]->text(), QStringLiteral("-5"));
    EXPECT_TRUE(d->Mode.LabelGeo[0]->isVisible());
    qint16 again = 1;
    // Choosing the mode already in use sends nothing.
    d->Mode.AEQModeItemSelected(again);
    EXPECT_EQ(Gen(), before + 1);
    // The typed edge goes to the current mode's pair only: Stop1 becomes 8 ms and mode 0 keeps its
    // 100 ms.
    Type(d->IrCut.TextIrCutWin[1], QStringLiteral("8"));
    EXPECT_FLOAT_EQ(float(In().irCut.Stop1), 0.008f);
    EXPECT_DOUBLE_EQ(In().irCut.Stop0, 0.100);
}

}  // namespace eqwizard
