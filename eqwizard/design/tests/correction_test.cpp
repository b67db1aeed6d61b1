// Smoothing, correction type and options, ranges, band grids, FIR and IIR options, and the
// engine's result after a change.
#include "common/device/programimage.h"
#include "designfixture.h"
#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/widgets/gridtab.h"

namespace eqwizard {

// The grid's signals are emitted by hand, so the smoothing panel gets exact row texts without cell
// editing, and In() then shows what the engine was given.
TEST_F(DesignTest, SmoothingListsToTheEngine) {
    // An only row without its stop: the grid gets the default row and the engine one band.
    emit d->Smoothing.GridSmoothMagn->CurveChanged(0, QStringLiteral("100"), QString(), QStringLiteral("1/3"));
    EXPECT_EQ(In().smoothMagn.BandStart(), std::vector<double>{0});
    EXPECT_EQ(In().smoothMagn.BandStop(), std::vector<double>{24000});
    // The typed 1/3 is dropped along with the incomplete row: the single band is 0 to 24000 Hz
    // with octave 0.
    EXPECT_EQ(In().smoothMagn.BandOctave(), std::vector<double>{0});
    EXPECT_EQ(d->Smoothing.GridSmoothMagn->CellText(0, 2), QStringLiteral("24000"));

    emit d->Smoothing.GridSmoothMagn->CurveChanged(0, QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("1/3"));
    emit d->Smoothing.GridSmoothMagn->CurveChanged(1, QStringLiteral("500"), QStringLiteral("5000"), QStringLiteral("1/6"));
    // The comparison is exact, so the fractions must arrive as the three-decimal values 0.333 and
    // 0.166; a computed 1.0 / 3 would not match, nor would 1/6 rounded up to 0.167.
    EXPECT_EQ(In().smoothMagn.BandOctave(), (std::vector<double>{0.333, 0.166}));
    EXPECT_EQ(In().smoothPhase.BandStart(), std::vector<double>{0});  // phase untouched

    // A drag changes the current row once; a drag inside the same whole hertz sends nothing.
    emit d->Smoothing.GridSmoothMagn->SendItemSelect(1);
    // The edges are rounded to whole hertz before they are compared and stored. Here 1000.5 and
    // 2000.5 become 1000 and 2000; in the second drag 1000.4 and 1999.6 give the same pair, so
    // nothing is sent. Cutting the decimals would turn 1999.6 into 1999 and count as a change.
    d->Smoothing.Smooth_Dragged(false, 1000.5, 2000.5);
    EXPECT_EQ(In().smoothMagn.BandStart(), (std::vector<double>{100, 1000}));
    EXPECT_EQ(In().smoothMagn.BandStop(), (std::vector<double>{1000, 2000}));
    const quint64 before = Gen();
    d->Smoothing.Smooth_Dragged(false, 1000.4, 1999.6);
    EXPECT_EQ(Gen(), before);

    // Losing focus drops the selected row, so the remove button now concerns the whole list: it
    // asks first, and on Yes the list falls back to the single default band. The answer has to be
    // queued before the signal, because the question is asked while the signal is being handled.
    d->Smoothing.Smooth_LostFocus(false);
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    emit d->Smoothing.GridSmoothMagn->SendRemoveRow();
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text, QStringLiteral("StrMsgBox_4"));
    EXPECT_EQ(In().smoothMagn.BandStart(), std::vector<double>{0});
    EXPECT_EQ(In().smoothMagn.BandStop(), std::vector<double>{24000});
    EXPECT_EQ(In().smoothMagn.BandOctave(), std::vector<double>{0});
}

// Goes through each pair of availability and clicked type. Availability 1 accepts only type 1,
// availability 0 only type 0, and availability 2 accepts all three.
TEST_F(DesignTest, CorrectionTypeRefusals) {
    struct Case {
        qint32 availability;
        qint16 click;
        const char* refusedTitle;  // nullptr: accepted
        const char* text;
    };
    const Case kCases[] = {
        {1, 0, "FIR", "StrMsgBox_8"}, {1, 1, nullptr, nullptr}, {1, 2, "FIR", "StrMsgBox_10"},
        {0, 0, nullptr, nullptr},     {0, 1, "IIR", "StrMsgBox_9"}, {0, 2, "FIR", "StrMsgBox_10"},
        {2, 0, nullptr, nullptr},     {2, 1, nullptr, nullptr},     {2, 2, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.availability) + " click " + std::to_string(c.click));
        params.CorrType = c.click == 0 ? 1 : 0;  // a different type, so an accepted click changes it
        // Boxes from the previous case would otherwise be counted in the size check below.
        TestSupport::MessageBoxes().Clear();
        d->Availability = c.availability;
        QTest::mouseClick(d->CorrType.LabelSelCorr[std::size_t(c.click)], Qt::LeftButton);
        if (c.refusedTitle) {
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, QString::fromLatin1(c.refusedTitle));
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, QString::fromLatin1(c.text));
            // The starting type was chosen to differ from the clicked one, so this shows that a
            // refused click left the parameter alone.
            EXPECT_NE(params.CorrType, c.click);
        } else {
            EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
            EXPECT_EQ(params.CorrType, c.click);
            EXPECT_EQ(In().corrType, c.click);
            EXPECT_EQ(d->CorrType.ShapeSelCorr[std::size_t(c.click)]->FillColor(), kColorChosen);
        }
    }
}

// Outputs 1..4 run crossover modes 0, 1, 2 and 3.
TEST_F(DesignTest, ChannelAvailabilityFromTheDevice) {
    // The block is all zeros except for the crossover mode bytes, one per output in consecutive
    // positions, so the mode alone makes outputs 1 to 4 differ.
    std::vector<quint8> block(DeviceTables::kProgramBytes, 0);
    for (int o = 0; o < 4; ++o)
        block[std::size_t(::DeviceTables::ProgramField::kXoverMode + o)] = quint8(o);
    device.ProgramImage = DeviceTables::UnpackProgram(block);
    struct Case {
        qint16 channel;
        qint32 availability;
    };
    // Outputs 1 to 4 are channels 4 to 7. Mode 0 on channel 4 gives 2, modes 1 and 2 on channels 5
    // and 6 give 1, and mode 3 on channel 7 gives 0. Channels 0 and 3 lie below the outputs and
    // give 1; channel 8, after the four outputs set here, gives 0.
    const Case kCases[] = {{0, 1}, {3, 1}, {4, 2}, {5, 1}, {6, 1}, {7, 0}, {8, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.channel);
        device.AeqChannel = c.channel;
        // The qualified call bypasses virtual dispatch. A plain d->GetCorrAvailability() would run
        // the fixture's override and return its fixed value instead of the device rule.
        EXPECT_EQ(d->DesignPage::GetCorrAvailability(), c.availability);
    }
}

TEST_F(DesignTest, PhaseOptionWithIirAndFirExclusivity) {
    params.PhaseCorr->Enabled = true;
    // Starts from a value other than 0, so the check below proves that choosing type 1 resets it.
    views.ShowCorrPoints[1] = -1;
    d->CorrType.LabelSelCorr_Click(1);
    EXPECT_EQ(views.ShowCorrPoints[1], 0);
    EXPECT_EQ(d->CorrType.ImgOptionCorr[1]->Picture(), 0);
    EXPECT_EQ(d->CorrType.LabelOptionCorr[1]->ForeColor(), kColorUnavailable);
    EXPECT_FALSE(d->CorrType.ImgOptionCorr[1]->isEnabled());
    // Type 1 only greys the phase option out and shows it unticked. The stored choice stays on,
    // which is why going back to type 0 brings the ticked picture back without another click.
    EXPECT_TRUE(params.PhaseCorr->Enabled);
    d->CorrType.LabelSelCorr_Click(0);
    EXPECT_EQ(d->CorrType.ImgOptionCorr[1]->Picture(), 1);
    EXPECT_EQ(d->CorrType.LabelOptionCorr[1]->ForeColor(), kColorChosen);

    // Both flags are set directly, so that switching phase off has to settle them: minimum phase
    // stays, linear phase is cleared. The whole adjustment must reach the engine as one change,
    // hence before + 1.
    params.Fir->MinimumPhase = params.Fir->LinearPhase = true;
    const quint64 before = Gen();
    QTest::mouseClick(d->CorrType.LabelOptionCorr[1], Qt::LeftButton);  // phase off
    EXPECT_FALSE(In().phaseCorr.Enabled);
    EXPECT_EQ(Gen(), before + 1);
    EXPECT_TRUE(params.Fir->MinimumPhase);
    EXPECT_FALSE(params.Fir->LinearPhase);
    EXPECT_FALSE(params.Fir->AutoLatency);

    // Minimize criteria: only with Auto Latency, and one always stays set.
    QTest::mouseClick(d->Fir.LabelCheckMinLatency, Qt::LeftButton);
    EXPECT_TRUE(In().fir.MinimizeLatency);
    QTest::mouseClick(d->Fir.LabelAutoLatency, Qt::LeftButton);
    EXPECT_TRUE(In().fir.AutoLatency);
    EXPECT_FALSE(In().fir.MinimumPhase);
    // Leaves latency as the only criterion still set. Clicking it off must then switch the error
    // criterion on, because the two may not both be off.
    params.Fir->MinimizeError = false;
    QTest::mouseClick(d->Fir.LabelCheckMinLatency, Qt::LeftButton);
    EXPECT_FALSE(In().fir.MinimizeLatency);
    EXPECT_TRUE(In().fir.MinimizeError);
}

TEST_F(DesignTest, RangesTypedAndDragged) {
    struct Case {
        int box;
        const char* typed;
        const char* low;
        const char* high;
    };
    // The cases build on each other, since each one starts from the limits the previous one left.
    // Typing 9000 as the lower limit while the upper is 8000 gives 8000 for both, so an
    // empty-width range is allowed. After the lower limit becomes 300, typing 100 as the upper one
    // stops at 300. Reordering the rows changes the expected values.
    const Case kCases[] = {{0, "10", "20", "8000"}, {1, "30000", "20", "20000"}, {1, "8000", "20", "8000"},
                           {0, "9000", "8000", "8000"}, {0, "300", "300", "8000"}, {1, "100", "300", "300"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.typed) + " in box " + std::to_string(c.box));
        Type(d->Ranges.TextFreqMinMax[std::size_t(c.box)], QString::fromLatin1(c.typed));
        EXPECT_EQ(d->Ranges.TextFreqMinMax[0]->text(), QString::fromLatin1(c.low));
        EXPECT_EQ(d->Ranges.TextFreqMinMax[1]->text(), QString::fromLatin1(c.high));
        EXPECT_EQ(In().magnCorr.MinFreq, QString::fromLatin1(c.low).toDouble());
        EXPECT_EQ(In().magnCorr.MaxFreq, QString::fromLatin1(c.high).toDouble());
        EXPECT_FALSE(In().magnCorr.AutoRange);
    }
    // Typing magnitude limits switches off only the magnitude range's automatic mode.
    EXPECT_TRUE(In().phaseCorr.AutoRange);
    // The first argument picks the phase range, whose limits are shown in boxes 2 and 3. Unlike
    // the automatic limits below, a dragged limit keeps its decimals, 315.5.
    d->Ranges.CorrRange_Dragged(true, 1, 315.5, 4000);
    EXPECT_EQ(In().phaseCorr.MinFreq, 315.5);
    EXPECT_EQ(d->Ranges.TextFreqMinMax[2]->text(), QStringLiteral("315.5"));
    // The automatic limits are kept apart from the manual ones and shown as whole hertz: 123.4 as
    // 123 and 9876.5 as 9876.
    params.PhaseCorr->AutoMinFreq = 123.4;
    params.PhaseCorr->AutoMaxFreq = 9876.5;
    QTest::mouseClick(host.LabelAutoFreq[1], Qt::LeftButton);
    EXPECT_EQ(d->Ranges.TextFreqMinMax[2]->text(), QStringLiteral("123"));
    EXPECT_EQ(d->Ranges.TextFreqMinMax[3]->text(), QStringLiteral("9876"));
    // The second click returns to manual mode, and the dragged 315.5 has to come back, so
    // automatic mode must not overwrite the manual limits.
    QTest::mouseClick(host.LabelAutoFreq[1], Qt::LeftButton);
    EXPECT_EQ(d->Ranges.TextFreqMinMax[2]->text(), QStringLiteral("315.5"));
}

TEST_F(DesignTest, CorrectionBands) {
    for (int i = 0; i < 3; ++i)
        emit d->CorrBands.GridAEQMagn->CurveChanged(qint16(i), QString::number(1000 * (i + 1)), QStringLiteral("1/3"), QStringLiteral("100"));
    emit d->CorrBands.GridAEQMagn->SendAddRow();
    // The engine's list holds ten bands although only four rows were given; code that walks
    // Bands() cannot take its size as the number of rows.
    ASSERT_EQ(In().magnCorr.Bands().size(), 10u);
    EXPECT_EQ(In().magnCorr.Bands()[3]->Amount, 1.0);
    // The grid gives the amount in percent and the engine takes a fraction, so 50 becomes 0.5. The
    // bandwidth 1/6 becomes 0.166, as in the smoothing lists.
    emit d->CorrBands.GridAEQMagn->CurveChanged(3, QStringLiteral("2000"), QStringLiteral("1/6"), QStringLiteral("50"));
    EXPECT_EQ(In().magnCorr.Bands()[3]->Frequency, 2000);
    EXPECT_EQ(In().magnCorr.Bands()[3]->Bandwidth, 0.166);
    EXPECT_EQ(In().magnCorr.Bands()[3]->Amount, 0.5);
    const quint64 before = Gen();
    d->CorrBands.CorrBand_PointDragged(false, 0, 3, 2000, 50);  // where it already is
    EXPECT_EQ(Gen(), before);

    // Three parallel lists of frequencies, bandwidths and amounts, so this is two automatic bands:
    // 500 Hz and 700 Hz.
    d->CorrBands.AutoBandsMagn = {{500, 700}, {0.4, 0.6}, {0.5, 1}};
    emit d->CorrBands.GridAEQMagn->SendAutoCorr();
    EXPECT_TRUE(In().magnCorr.AutoBands);
    EXPECT_EQ(d->CorrBands.GridAEQMagn->CellText(1, 1), QStringLiteral("700"));
    // Editing one automatic row turns the automatic bands into manual ones. Row 1 takes the typed
    // 800, while row 0 keeps the automatic 500 rather than going back to the 1000 typed at the
    // start. Band 2 lies past the two automatic bands and has the amount 1.
    emit d->CorrBands.GridAEQMagn->CurveChanged(1, QStringLiteral("800"), QStringLiteral("1"), QStringLiteral("60"));
    EXPECT_FALSE(In().magnCorr.AutoBands);
    EXPECT_EQ(In().magnCorr.Bands()[0]->Frequency, 500);
    EXPECT_EQ(In().magnCorr.Bands()[1]->Frequency, 800);
    EXPECT_EQ(In().magnCorr.Bands()[2]->Amount, 1.0);

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    // With no row selected, removal clears the whole list after a Yes. All the engine's bands then
    // have the amount 1, and the grid keeps one default row at 1000 Hz; LastRow is an index, so 0
    // means one row.
    d->CorrBands.CorrBand_LostFocus(false);
    emit d->CorrBands.GridAEQMagn->SendRemoveRow();
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text, QStringLiteral("StrMsgBox_4"));
    for (const auto& b : In().magnCorr.Bands()) EXPECT_EQ(b->Amount, 1.0);
    EXPECT_EQ(d->Rows.MagnCorrRows.LastRow, 0);
    EXPECT_EQ(d->Rows.MagnCorrRows.Rows[0].Col1, QStringLiteral("1000"));
}

TEST_F(DesignTest, FirTapsLatencyAndBoost) {
    struct Case {
        QLineEdit* FirPanel::*box;
        const char* typed;
        const char* shown;
    };
    // The order matters, because the latency limit follows the taps. With 512 taps a latency of 12
    // is held at 9.7; after 256 taps the limit is 4.3. A latency of 0.5 rises to 1, 3.456 is
    // rounded to two decimals, and a boost of 45 stops at 30.
    const Case kCases[] = {
        {&FirPanel::TextTaps, "1000", "512"}, {&FirPanel::TextLatency, "12", "9.7"},
        {&FirPanel::TextTaps, "100", "256"},  {&FirPanel::TextLatency, "0.5", "1"},
        {&FirPanel::TextLatency, "3.456", "3.46"}, {&FirPanel::TextBoost, "45", "30"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        const quint64 before = Gen();
        Type(d->Fir.*c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ((d->Fir.*c.box)->text(), QString::fromLatin1(c.shown));
        // Each entry counts as one change, even the step down to 256 taps, which also lowers the
        // latency limit below the 9.7 in force.
        EXPECT_EQ(Gen(), before + 1);
    }
    EXPECT_EQ(In().fir.Taps, 256);
    EXPECT_EQ(d->Fir.LatencyLimit, 4.3);
    EXPECT_EQ(In().fir.Latency, 3.46);
    EXPECT_FALSE(In().fir.AutoLatency);
    EXPECT_EQ(In().maxBoostDb, 30);
    EXPECT_EQ(host.UpDownBoost->Value(), 30);
    // Manual latency above the new limit follows the taps.
    Type(d->Fir.TextTaps, QStringLiteral("512"));
    // 8.5 fits under the 9.7 limit of 512 taps but not under the 4.3 limit of 256.
    Type(d->Fir.TextLatency, QStringLiteral("8.5"));
    Type(d->Fir.TextTaps, QStringLiteral("256"));
    EXPECT_EQ(In().fir.Latency, 4.3);
    const quint64 before = Gen();
    // An empty box is refused with a message; the last valid count returns and the engine gets
    // nothing.
    Type(d->Fir.TextTaps, QString());
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Title, QStringLiteral("StrTapslc"));
    EXPECT_EQ(d->Fir.TextTaps->text(), QStringLiteral("256"));
    EXPECT_EQ(Gen(), before);
}

TEST_F(DesignTest, IirCountStopsAtTheChannelLimit) {
    // The stepper itself allows up to 50, so it can reach 23 although output channel 4 takes 22
    // filters. The click handler has to pull the stepper, the box and the engine's count back
    // together.
    host.UpDownIirCount->SetValues(23);
    emit host.UpDownIirCount->UpDownClick(1, 23);
    EXPECT_EQ(host.UpDownIirCount->Value(), 22);
    EXPECT_EQ(d->Iir.TextnFilterIIR->text(), QStringLiteral("22"));
    EXPECT_EQ(In().iir.FilterCount, 22);
    // Only the channel changes here, with no refresh call; the next typed count must already use
    // the input's limit of 12.
    device.AeqChannel = 0;
    Type(d->Iir.TextnFilterIIR, QStringLiteral("99"));
    EXPECT_EQ(d->Iir.TextnFilterIIR->text(), QStringLiteral("12"));
    EXPECT_EQ(In().iir.FilterCount, 12);
    EXPECT_EQ(d->Iir.IirFilterLimit, 12);
    Type(d->Iir.TextnFilterIIR, QStringLiteral("0"));
    EXPECT_EQ(In().iir.FilterCount, 1);

    QTest::mouseClick(d->Iir.LabelOptionIIR, Qt::LeftButton);
    QTest::mouseClick(d->Iir.ImgOptionIIR, Qt::LeftButton);
    EXPECT_EQ(d->Iir.IirResetUnused, 0);
}

TEST_F(DesignTest, IirGridClampsAndCaps) {
    device.AeqChannel = 4;
    // Three parallel lists: frequencies, gain codes and Q codes. The first section is out of range
    // in every list, the second is valid.
    AeqResults::IirSections s{{15, 1000}, {61, 30}, {120, 16}};
    // Clamps the caller's sections in place as well as filling the rows, so s itself changes: 15
    // Hz to 20, gain code 61 to 60 and Q code 120 to 100. The rows show values, not codes: gain 60
    // as 15 and 30 as 0, Q 100 as 128 and 16 as 1.
    d->Iir.ShowIirSections(s);
    EXPECT_EQ(s.Freq[0], 20);
    EXPECT_EQ(s.GainCode[0], 60);
    EXPECT_EQ(s.QCode[0], 100);
    EXPECT_EQ(d->Iir.IirRows.Rows[0].Col1, QStringLiteral("20"));
    EXPECT_EQ(d->Iir.IirRows.Rows[0].Col2, QStringLiteral("15"));
    EXPECT_EQ(d->Iir.IirRows.Rows[0].Col3, QStringLiteral("128"));
    EXPECT_EQ(d->Iir.IirRows.Rows[1].Col2, QStringLiteral("0"));
    EXPECT_EQ(d->Iir.IirRows.Rows[1].Col3, QStringLiteral("1"));
    // Never more rows than the channel takes (12 on an input).
    device.AeqChannel = 0;
    s = {std::vector<qint32>(60, 1000), std::vector<qint32>(60, 30), std::vector<qint32>(60, 16)};
    d->Iir.ShowIirSections(s);
    EXPECT_EQ(d->Iir.IirRows.LastRow, 11);
    EXPECT_EQ(d->Iir.GridIIRAeq->RowsInUse(), 12);
}

TEST_F(DesignTest, EngineResultArrivesAfterAChange) {
    std::vector<double> f(2001), m(2001, 0.0), p(2001, 0.0);
    // 2001 points 12 Hz apart cover 0 to 24000 Hz, with zero magnitude and phase throughout.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = double(i) * 12;
    ASSERT_EQ(engine.SetIrResponse(f, m, p), Platform::kAeqOk);
    QSignalSpy data(&engine, &Platform::AeqEngine::DataAvailable);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() >= 1 && !engine.Busy(); }, 20000));
    // The response has already produced a result. Without clearing the spy, the second wait could
    // end on that old signal before the new target level was worked out.
    data.clear();
    Type(d->Target.TextTargetLevel, QStringLiteral("6"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() >= 1 && !engine.Busy(); }, 20000));
    EXPECT_TRUE(engine.Results().TargetReady);
    EXPECT_EQ(engine.Results().TargetMagn.empty(), false);
}

}  // namespace eqwizard

namespace eqwizard {

TEST_F(DesignTest, LeavingAGridClearsItsSelection) {
    // Qt gives keyboard focus only within the active window, so without this the focus changes
    // below would not reach the grid's cells.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    emit d->Smoothing.GridSmoothMagn->CurveChanged(0, QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("1/3"));
    d->Smoothing.GridSmoothMagn->Cell(0, 1)->setFocus();
    emit d->Smoothing.GridSmoothMagn->SendItemSelect(0);
    ASSERT_EQ(d->Rows.SmoothMagnRows.CurrentRow, 0);
    // An edge held on a plot: the selection stays.
    PlotLanguage lang;
    TracePointMapper mapper;
    DesignPlot plot(lang, mapper, views, &page);
    d->SetPlots({&plot, nullptr, nullptr});
    VerticalDragLine* edge = plot.LabelSmooth(0);
    emit edge->mMouseDown(1, 0, 0, 0);
    d->Fir.TextBoost->setFocus();
    EXPECT_EQ(d->Rows.SmoothMagnRows.CurrentRow, 0);
    emit edge->mMouseUp(1, 0, 0, 0);
    // Focus goes back into the grid first, so that the next move is a new departure, this time
    // with no edge held.
    d->Smoothing.GridSmoothMagn->Cell(0, 1)->setFocus();
    d->Fir.TextBoost->setFocus();
    EXPECT_EQ(d->Rows.SmoothMagnRows.CurrentRow, -1);
    // The plot is a local object and is destroyed when this test ends, while the design page lives
    // on until TearDown, so its pointer has to be dropped here.
    d->SetPlots({nullptr, nullptr, nullptr});
}

}  // namespace eqwizard
