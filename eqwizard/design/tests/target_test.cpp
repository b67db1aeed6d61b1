// Target segments and level, the PEQ band grids, the preset menus and preset files on the page.
#include <QDir>
#include <QFile>

#include "designfixture.h"
#include "eqwizard/widgets/gridtab.h"

namespace eqwizard {

namespace {
// Creates the parent folder as needed. A failed ASSERT in here returns from this helper and not
// from the calling test, which goes on with the failure recorded.
void WriteFile(const QString& path, const char* text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

// The engine gets the numbers as typed, while the grid cells show them rounded: 1000.4 is sent and
// 1000 is shown.
TEST_F(DesignTest, SegmentsReachTheEngineUnrounded) {
    emit d->Target.GridTargetSeg->CurveChanged(0, QStringLiteral("1000.4"), QStringLiteral("2000"), QStringLiteral("-3.25"));
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{1000.4});
    EXPECT_EQ(In().target.SegSlopes(), std::vector<double>{-3.25});
    EXPECT_EQ(d->Target.GridTargetSeg->CellText(0, 1), QStringLiteral("1000"));
    EXPECT_EQ(d->Target.GridTargetSeg->CellText(0, 3), QStringLiteral("-3.2"));  // half to even
    EXPECT_TRUE(d->Presets.TargetModified);
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("FLAT *"));

    // REMOVE with nothing selected, answered Yes: the placeholder segment.
    d->Target.TargetSeg_LostFocus();
    const quint64 before = Gen();
    // The answer has to be queued before the signal is emitted, because the question is asked and
    // answered while the signal is being handled.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    emit d->Target.GridTargetSeg->SendRemoveRow();
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text, QStringLiteral("StrMsgBox_4"));
    // With no segment left, the engine gets one row with start -1, stop 0 and slope 0 instead of
    // an empty list. The preset reader accepts the same row.
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{-1});
    EXPECT_EQ(In().target.SegStops(), std::vector<double>{0});
    EXPECT_EQ(In().target.SegSlopes(), std::vector<double>{0});
    // The whole removal reaches the engine as one hand-over, not one for each list that changed.
    EXPECT_EQ(Gen(), before + 1);
    // The grid keeps at most its empty first row.
    EXPECT_LE(d->Target.GridTargetSeg->RowsInUse(), 1);
    EXPECT_EQ(d->Target.GridTargetSeg->Row(0).RowEnabled, 0);
}

TEST_F(DesignTest, TypedLevelsSnapToHalfDecibels) {
    struct Case {
        const char* typed;
        const char* shown;
        double level;
    };
    // A level is rounded to the nearest half decibel, ties going to the even step, and kept within
    // -50 to 50. 7.25 is 14.5 steps, which goes to 14 and gives 7; -19.75 is -39.5 steps, which
    // goes to -40 and gives -20.
    const Case kCases[] = {{"50.3", "50", 50}, {"-60", "-50", -50}, {"7.3", "7.5", 7.5},
                           {"7.25", "7", 7},   {"-19.75", "-20", -20}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        const quint64 before = Gen();
        Type(d->Target.TextTargetLevel, QString::fromLatin1(c.typed));
        EXPECT_EQ(d->Target.TextTargetLevel->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(In().target.Level, c.level);
        // The up-down control counts half decibels from the lower limit: -50 is 0, 7.5 is 115 and
        // 50 is 200.
        EXPECT_EQ(host.UpDownTargetLevel->Value(), qint16(c.level * 2 + 100));
        EXPECT_EQ(Gen(), before + 1);
    }
    // The level is not part of a preset, so changing it leaves the preset unmodified.
    EXPECT_FALSE(d->Presets.TargetModified);
    const quint64 before = Gen();
    // A lone minus sign is not a number. The box goes back to -20, the last level in force, and
    // nothing is sent. The newest message is the one checked, since limited entries in the loop
    // leave messages too.
    Type(d->Target.TextTargetLevel, QStringLiteral("-"));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Title, QStringLiteral("StrTargetLevel"));
    EXPECT_EQ(d->Target.TextTargetLevel->text(), QStringLiteral("-20"));
    EXPECT_EQ(Gen(), before);
}

TEST_F(DesignTest, PeqEditDragAndRemove) {
    // The signal carries frequency, gain and Q in that order, whereas a preset file line holds
    // frequency, Q and gain. Swapping them here would still give plausible numbers.
    for (int i = 0; i < 4; ++i)
        emit d->Peq.GridEQTarget->CurveChanged(qint16(i), QString::number(100 * (i + 1)), QStringLiteral("3.14"), QStringLiteral("2"));
    // The engine gets ten bands although four rows are in use.
    ASSERT_EQ(In().target.Bands().size(), 10u);
    EXPECT_EQ(In().target.Bands()[3]->Frequency, 400);
    EXPECT_EQ(In().target.Bands()[0]->Gain, 3.14);
    // A drag sends the unrounded values and shows them rounded; a drag inside the rounding sends nothing.
    d->Peq.Peq_Dragged(false, 1, 2, 1234.56, -2.345);
    EXPECT_EQ(In().target.Bands()[2]->Frequency, 1234.56);
    EXPECT_EQ(d->Peq.GridEQTarget->CellText(2, 1), QStringLiteral("1235"));
    EXPECT_EQ(d->Peq.GridEQTarget->CellText(2, 2), QStringLiteral("-2.3"));
    quint64 before = Gen();
    // 1234.7 and -2.31 round to the 1235 and -2.3 already on show, so the drag counts as no
    // change. The engine keeps 1234.56, as the check after the removal confirms.
    d->Peq.Peq_Dragged(false, 1, 2, 1234.7, -2.31);
    EXPECT_EQ(Gen(), before);
    // Remove row 1: bands 2 and 3 move up; the last row is free for ADD.
    emit d->Peq.GridEQTarget->SendItemSelect(1);
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    emit d->Peq.GridEQTarget->SendRemoveRow();
    EXPECT_EQ(In().target.Bands()[1]->Frequency, 1234.56);
    EXPECT_EQ(In().target.Bands()[2]->Frequency, 400);
    // The row left free by the move goes back to a flat band instead of keeping a second copy of
    // the 400 Hz one.
    EXPECT_EQ(In().target.Bands()[3]->Gain, 0);
    // LastRow counts from zero: four rows gave 3, and one removal makes it 2.
    EXPECT_EQ(d->Rows.TargetPeqRows.LastRow, 2);
    // The post EQ never touches the target.
    before = Gen();
    emit d->Peq.GridEQpostTarget->CurveChanged(0, QStringLiteral("500"), QStringLiteral("-4"), QStringLiteral("1"));
    EXPECT_EQ(In().postEq.Bands()[0]->Gain, -4);
    EXPECT_EQ(In().target.Bands()[0]->Frequency, 100);
    EXPECT_EQ(Gen(), before + 1);
    EXPECT_EQ(host.LabelFileListPPeq->MyCaption, QStringLiteral("FLAT *"));
}

TEST_F(DesignTest, PresetChoiceAndFailedReadChangesNothing) {
    const QString folder = tmp.path() + QStringLiteral("/Target");
    WriteFile(folder + QStringLiteral("/Good.txt"), "TC\r\n1\r\n100 1000 -3\r\n\r\nEQ\r\n1000 1.5 -3\r\n\r\n");
    // Wrong because its segment starts at 200 and stops at 100, after a valid mode line of 0. The
    // reader has thus passed a mode before it fails, and that mode must not stay behind.
    WriteFile(folder + QStringLiteral("/Bad.txt"), "TC\r\n0\r\n200 100 1\r\n");
    d->Presets.ListTargetFiles();
    const qint16 good = qint16(d->Presets.TargetPresetNames.indexOf(QStringLiteral("Good")));
    const qint16 bad = qint16(d->Presets.TargetPresetNames.indexOf(QStringLiteral("Bad")));
    // FLAT and AUTO hold places 0 and 1, so a listed file stands at 2 or later. A name that was
    // not found would give -1 and fail here too.
    ASSERT_GE(good, 2);
    ASSERT_GE(bad, 2);

    d->Presets.SetFileTarget(good);
    EXPECT_EQ(In().target.Mode, 1);
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{100});
    EXPECT_EQ(In().target.Bands()[0]->Q, 1.5);
    // The file has one band; the others are handed over flat.
    EXPECT_EQ(In().target.Bands()[1]->Gain, 0);
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("Good"));
    // Makes an unsaved edit, so that the failed read below has something to lose: the start must
    // stay 150 and not return to the 100 of the file.
    emit d->Target.GridTargetSeg->CurveChanged(0, QStringLiteral("150"), QStringLiteral("1000"), QStringLiteral("-3"));
    ASSERT_TRUE(d->Presets.TargetModified);

    const quint64 before = Gen();
    d->Presets.SetFileTarget(bad);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, QStringLiteral("StrWrongFile"));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, QStringLiteral("StrERROR"));
    // From here on, everything a failed choice could have disturbed is compared: the index, the
    // caption with its star, the modified flag, the file mode, the hand-over count and the
    // segments.
    EXPECT_EQ(d->Presets.TargetPresetIndex, good);
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("Good *"));
    EXPECT_TRUE(d->Presets.TargetModified);
    EXPECT_EQ(d->Presets.TargetFileMode, 1);
    EXPECT_EQ(Gen(), before);
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{150});

    // AUTO clears segments and bands and hands mode 1 with the placeholder.
    d->Presets.SetFileTarget(1);
    EXPECT_EQ(In().target.Mode, 1);
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{-1});
    EXPECT_EQ(In().target.Bands()[0]->Gain, 0);
    EXPECT_FALSE(d->Presets.TargetModified);
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("AUTO"));

    // A file without a mode line, chosen after AUTO, is handed over with mode 2.
    WriteFile(folder + QStringLiteral("/NoMode.txt"), "EQ\r\n1000 1 -3\r\n");
    d->Presets.ListTargetFiles();
    // The index is looked up by name after listing again, because a new file can shift the places
    // of the others.
    d->Presets.SetFileTarget(qint16(d->Presets.TargetPresetNames.indexOf(QStringLiteral("NoMode"))));
    EXPECT_EQ(In().target.Mode, 2);
    // The file has no TC section, so the segments fall back to the placeholder.
    EXPECT_EQ(In().target.SegStarts(), std::vector<double>{-1});
}

TEST_F(DesignTest, SavedPresetReadsBackEqual) {
    emit d->Target.GridTargetSeg->CurveChanged(0, QStringLiteral("100.5"), QStringLiteral("1000"), QStringLiteral("-3"));
    emit d->Peq.GridEQTarget->CurveChanged(0, QStringLiteral("1000"), QStringLiteral("2.5"), QStringLiteral("40"));
    // The name is refused because it contains a path separator.
    EXPECT_FALSE(d->Presets.SaveTargetPreset(QStringLiteral("../escape")));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/Target")));
    ASSERT_TRUE(d->Presets.SaveTargetPreset(QStringLiteral(" Mine ")));
    // The name is stored trimmed, and the saved preset becomes the current one with nothing left
    // to save.
    EXPECT_EQ(d->Presets.TargetPresetNames.value(d->Presets.TargetPresetIndex), QStringLiteral("Mine"));
    EXPECT_FALSE(d->Presets.TargetModified);
    // A copy, because the next two choices replace what the engine holds.
    const auto sent = In().target;
    // FLAT is chosen in between so that the values compared below must come from the file and
    // cannot simply still be in force.
    d->Presets.SetFileTarget(0);
    d->Presets.SetFileTarget(qint16(d->Presets.TargetPresetNames.indexOf(QStringLiteral("Mine"))));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(In().target.SegStarts(), sent.SegStarts());
    EXPECT_EQ(In().target.SegStops(), sent.SegStops());
    EXPECT_EQ(In().target.Bands()[0]->Q, 40);
    EXPECT_EQ(In().target.Bands()[0]->Gain, 2.5);
    // The mode was written to the file as well: without a mode line the read would have given 2.
    EXPECT_EQ(In().target.Mode, 0);
}

// FLAT means two things at once for the post EQ: the engine gets ten enabled bands with gain 0 and
// Q 1, while the grid shows no row in use.
TEST_F(DesignTest, PostFlatResetsToDefaultBands) {
    emit d->Peq.GridEQpostTarget->CurveChanged(0, QStringLiteral("700"), QStringLiteral("-4"), QStringLiteral("3"));
    d->Presets.SetFileTargetPost(0);
    const double kFreqs[10] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int k = 0; k < 10; ++k) {
        const auto& b = *In().postEq.Bands()[std::size_t(k)];
        EXPECT_EQ(b.Frequency, kFreqs[k]);
        EXPECT_EQ(b.Q, 1);
        EXPECT_EQ(b.Gain, 0);
        EXPECT_TRUE(b.Enabled);
    }
    EXPECT_LE(d->Peq.GridEQpostTarget->RowsInUse(), 1);
    EXPECT_EQ(d->Peq.GridEQpostTarget->Row(0).RowEnabled, 0);
}

// A kept state takes its rows as far as the grid reaches; a preset that no longer stands at
// its index leaves the first preset current, changed by the kept rows.
TEST_F(DesignTest, KeptStateFitsTheGridsAndItsPreset) {
    DesignPageState s;
    s.TargetSegRows.Rows.assign(5, GridRow{QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("-3"), -1, -1, -1});
    s.TargetSegRows.LastRow = 7;  // past the kept rows
    // Twelve rows for a grid of ten: the surplus is dropped and LastRow ends at 9.
    s.TargetEqRows.Rows.assign(12, GridRow{QStringLiteral("500"), QStringLiteral("2"), QStringLiteral("1"), -1, -1, 0});
    s.TargetEqRows.LastRow = 11;  // past the grid
    s.TargetPresetIndex = 0;
    s.TargetPresetName = QStringLiteral("FLAT");
    s.TargetModified = true;
    s.IirResetUnused = -1;  // not a switch value
    d->TakeSavedState(s);
    d->ShowAll();
    // LastRow is held to the rows that were kept: five rows allow at most 4, although the state
    // said 7. The row list is filled up with empty rows to the 40 of the grid.
    EXPECT_EQ(d->Rows.TargetSegRows.LastRow, 4);
    EXPECT_EQ(d->Rows.TargetSegRows.Rows.size(), 40u);
    EXPECT_EQ(d->Rows.TargetSegRows.Rows[4].Col1, QStringLiteral("100"));
    EXPECT_EQ(d->Rows.TargetSegRows.Rows[4].RowSelected, 0);
    EXPECT_TRUE(d->Rows.TargetSegRows.Rows[5].Col1.isEmpty());
    EXPECT_EQ(d->Rows.TargetPeqRows.LastRow, 9);
    EXPECT_EQ(d->Rows.TargetPeqRows.Rows.size(), 10u);
    EXPECT_EQ(d->Target.GridTargetSeg->CellText(4, 1), QStringLiteral("100"));
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(d->Iir.IirResetUnused, 0);
    // Saving again gives the fitted value, not the 7 that was handed in.
    EXPECT_EQ(d->SavedState().TargetSegRows.LastRow, 4);

    s.TargetPresetIndex = 2;  // beyond the list: FLAT, AUTO
    s.TargetPresetName = QStringLiteral("Warm");
    s.TargetModified = false;
    d->TakeSavedState(s);
    EXPECT_EQ(d->Presets.TargetPresetIndex, 0);
    // The state said unmodified, but that was relative to a preset that is gone. Against FLAT the
    // kept rows are a change, so the flag must be set for the caption to show the star.
    EXPECT_TRUE(d->Presets.TargetModified);
    EXPECT_EQ(host.LabelFileList->MyCaption, QStringLiteral("FLAT *"));
    EXPECT_EQ(d->Rows.TargetSegRows.LastRow, 4);
    EXPECT_EQ(d->Rows.TargetPeqRows.LastRow, 9);
}

}  // namespace eqwizard
