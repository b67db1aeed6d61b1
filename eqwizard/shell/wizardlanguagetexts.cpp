/*
 * Looks up the tool's texts in one language table and arranges them into lists and composed
 * strings. Lookup does the reading, and BuildLanguageTexts fills the fields from top to bottom.
 * The order matters, because later fields copy or extend earlier ones. An unknown key still adds
 * an empty entry, so list lengths and positions do not depend on the table, and the direct
 * indexing below stays in range.
 */
#include "eqwizard/shell/wizardlanguagetexts.h"

#include <initializer_list>

namespace eqwizard {

namespace {

// Lookups in one table.
class Lookup {
public:
    explicit Lookup(const LanguageTable& table) : m_table(table) {}
    QString operator()(const char* key) const { return (*this)(QString::fromLatin1(key)); }
    QString operator()(const QString& key) const { return m_table.GetLangText(key); }
    // Texts of prefix + first .. prefix + last.
    QStringList Range(const char* prefix, int first, int last) const {
        // The result has last - first + 1 entries, with "" where a key is unknown; a last below
        // first gives an empty list.
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << (*this)(QString::fromLatin1(prefix) + QString::number(i));
        return out;
    }
    // For keys whose numbers do not run in sequence; the order of the arguments sets the positions
    // in the list.
    QStringList Keys(std::initializer_list<const char*> keys) const {
        QStringList out;
        for (const char* k : keys) out << (*this)(k);
        return out;
    }

private:
    // Held by reference, so the table must outlive the Lookup.
    const LanguageTable& m_table;
};

}  // namespace

LanguageTexts BuildLanguageTexts(const LanguageTable& table) {
    const Lookup T(table);
    LanguageTexts x;
    x.InfoPageTexts = T.Range("StrInfoPage_", 0, 8);
    x.CorrectionModeTexts = T.Range("strCorrectionMode_", 0, 1);
    x.InfoPageLabelTexts = T.Range("StrInfoPageLbl_", 0, 9);
    x.PanelTitleTexts = T.Range("StrIRTitleFrame_", 0, 5);
    // These follow the six titles at 0..5: smoothing is 6, target 7, AEQ 8 and StrIRTitleFrame_6
    // lands at 9. Entries 1 and 8 are reused by the button lists below, so inserting a title would
    // change those buttons.
    x.PanelTitleTexts << T("StrSMOOTHING") << T("StrTARGET") << T("StrAEQ")
                      << T("StrIRTitleFrame_6");
    x.IrButtonTexts = {T("StrIRBtn_0"), T("StrIRBtn_1"), x.PanelTitleTexts[1]};
    x.AsioFrameTexts = T.Range("StrAsioFrame_", 0, 2);
    x.IrToolTipTexts = T.Range("StrIRToolTip_", 0, 5);
    x.AsioMessageTexts = T.Range("StrMsgIRASIO_", 0, 2);
    x.MainButtonTexts = {T("StrMainBtn_0"), QStringLiteral("IR"), x.PanelTitleTexts[8],
                         T("StrMainBtn_1")};
    x.MainBtn2Text = T("StrMainBtn_2");
    x.MainBtn3Text = T("StrMainBtn_3");
    x.MainBtn4Text = T("StrMainBtn_4") + QStringLiteral(" ...");
    x.EnableText = T("StrENABLE");
    x.SaveText = T("StrSAVE");
    x.MainBtn5Text = T("StrMainBtn_5");
    x.MainBtn6Text = T("StrMainBtn_6");
    x.MainBtn7Text = T("StrMainBtn_7");
    x.MainBtn8Text = T("StrMainBtn_8");
    x.StoreText = T("StrSTORE");
    x.EditText = T("StrEDIT");
    x.MainBtn9Text = T("StrMainBtn_9");
    // StrLabelInfosFix_6 sits at position 3, which moves suffixes 3, 4 and 5 to positions 4, 5 and
    // 6.
    x.InfoFieldTexts = T.Keys({"StrLabelInfosFix_0", "StrLabelInfosFix_1", "StrLabelInfosFix_2",
                               "StrLabelInfosFix_6", "StrLabelInfosFix_3", "StrLabelInfosFix_4",
                               "StrLabelInfosFix_5"});
    x.EnableDisableText = T("StrEnableDisable");
    x.DeviceInfoTexts = {T("StrLabelDevInfo_0"), QStringLiteral("IIR"), QStringLiteral("FIR")};
    x.IrWindowTexts = T.Range("StrLabelIRWin_", 0, 4);
    x.MagnUpperText = T("StrMAGNuc");
    x.MagnLowerText = T("StrMagnlc");
    x.PhaseUpperText = T("StrPHASE");
    x.PhaseLowerText = T("StrPhaselc");
    // Positions 1 and 2 take shared texts in place of numbered keys, so the range added next
    // starts at 3 and suffix and position agree again.
    x.PlotKindTexts = {T("StrUcMenu_0"), T("StrMAGNITUDE"), x.PhaseUpperText};
    x.PlotKindTexts << T.Range("StrUcMenu_", 3, 5);
    // Entries 2 and 3 are copied into PresetTexts below. The unit is appended here, so it remains
    // even when the level text is empty.
    x.TargetTexts = {T("StrLevellc") + QStringLiteral(" [dB]"), T("StrLabelTarget_0"),
                     T("StrPRESET"), QStringLiteral("PEQ")};
    x.MagnCorrectionTexts = {T("StrMaxBoostlc")};
    x.MagnCorrectionTexts << T.Range("StrLabelMagnAEQ_", 0, 2);
    // The numbered keys shift around the taps and latency texts: suffixes 0 and 1 are at positions
    // 1 and 2, and 2..4 at positions 4..6. Suffixes 5 and 6 go to IirOptionTexts.
    x.FirOptionTexts = T.Keys({"StrTapslc", "StrLabelFIRAEQ_0", "StrLabelFIRAEQ_1", "StrLatencylc",
                               "StrLabelFIRAEQ_2", "StrLabelFIRAEQ_3", "StrLabelFIRAEQ_4"});
    x.IirOptionTexts = T.Keys({"StrLabelFIRAEQ_5", "StrLabelFIRAEQ_6"});
    x.PresetTexts = {x.TargetTexts[2], x.TargetTexts[3]};
    x.RemoveText = T("StrRemoveuc");
    x.IrCutWinText = T("StrIRCutWin");
    x.EditLowerText = T("StrEditlc");
    x.DeleteText = T("StrDeletelc");
    x.AreYouSureText = T("StrAreyuoSure");
    x.ContinueQuestionText = T("Strdoyouwanttocontinue");
    // Two unnumbered keys shift the positions. StrMsgBox_0 is 0 and the store message is 1, so
    // suffixes 1..18 land at 2..19; the file format message is 20, so suffixes 19..28 land at
    // 21..30.
    x.MessageTexts = {T("StrMsgBox_0"), T("StrCantstorefLC")};
    x.MessageTexts << T.Range("StrMsgBox_", 1, 18) << T("StrWrongFileFormat")
                   << T.Range("StrMsgBox_", 19, 28);
    x.FrequencyText = T("StrFrequencylc");
    // Composed texts build on each other: "Frequency" becomes "Frequency [Hz]" here and "EQ
    // Frequency [Hz]" below, so the plain text must be set first.
    x.FrequencyHzText = x.FrequencyText + QStringLiteral(" [Hz]");
    x.FreqUpperText = T("StrFREQuc");
    x.GainUpperText = T("StrGAIN");
    x.GainText = T("StrGainlc");
    x.EqFrequencyHzText = QStringLiteral("EQ ") + x.FrequencyHzText;
    x.EqGainDbText = QStringLiteral("EQ ") + x.GainText + QStringLiteral(" [dB]");
    x.StartUpperText = T("StrSTART");
    x.StartText = T("StrSTARTlc");
    x.StopUpperText = T("StrSTOPuc");
    x.StopText = T("StrSTOPlc");
    x.StartFrequencyHzText = x.StartText + x.FrequencyHzText;
    x.StopFrequencyHzText = x.StopText + x.FrequencyHzText;
    x.SlopeText = T("StrSlopelc");
    x.SlopeDbOctText = x.SlopeText + QStringLiteral(" [dB/Oct]");
    x.SmoothingText = T("StrSmoothinglc");
    x.SmoothingOctText = x.SmoothingText + QStringLiteral(" [Oct]");
    x.BandwidthText = T("StrBandwidthlc");
    x.BandwidthOctText = x.BandwidthText + QStringLiteral(" [Oct]");
    x.CorrectionText = T("StrCorrectionlc");
    x.CorrectionPercentText = x.CorrectionText + QStringLiteral(" [%]");
    x.FilterText = T("StrFilterlc");
    x.FilterFrequencyHzText = x.FilterText + QStringLiteral(" ") + x.FrequencyHzText;
    x.FilterGainDbText = x.FilterText + QStringLiteral(" ") + x.GainText + QStringLiteral(" [dB]");
    x.DeviceText = T("StrDEVICE");
    x.IrWinUpperText = T("StrIRWINuc");
    x.SmoothUpperText = T("StrSMOOTHuc");
    x.ImportIrUpperText = T("StrIMPORTIRuc");
    x.AddSessionText = T("StrAddSession");
    x.NotAvailableText = T("StrNotAvailable");
    x.TargetLevelText = T("StrTargetLevel");
    x.NumberFiltersText = T("StrNumberFilters");
    x.SaveDialogTexts = T.Range("StrCaptionSave_", 0, 4);
    // Positions 5..7 reuse texts set above; MessageTexts[30] is StrMsgBox_28. Then suffixes 5..7
    // take 8..10, suffixes 11 and 12 take 11 and 12, and suffixes 8..10 take 13..15.
    x.SaveDialogTexts << x.MainBtn8Text << x.SaveText << x.MessageTexts[30]
                      << T.Keys({"StrCaptionSave_5", "StrCaptionSave_6", "StrCaptionSave_7",
                                 "StrCaptionSave_11", "StrCaptionSave_12", "StrCaptionSave_8",
                                 "StrCaptionSave_9", "StrCaptionSave_10"});
    x.NameText = T("StrNamelc");
    // Suffix 0 is at position 0, 1..3 at 2..4 and 4..7 at 9..12; the plot text is at 1 and the
    // four button texts at 5..8.
    x.SettingsDialogTexts = T.Keys({"StrAeqSet_0", "StrPLOT", "StrAeqSet_1", "StrAeqSet_2",
                                    "StrAeqSet_3", "StrCLOSE", "StrRESET", "StrAPPLY", "StrCANCEL",
                                    "StrAeqSet_4", "StrAeqSet_5", "StrAeqSet_6", "StrAeqSet_7"});
    x.MeasureDialogTexts = T.Range("strMisWin_", 0, 9);
    // Positions 2 and 4..6 share the measure dialog's entries 2 and 7..9, so that list must be
    // complete first. The strMicWin_ suffixes 0, 1 and 2 are at 0, 1 and 3, and 3..6 follow at
    // 7..10.
    x.MicTestDialogTexts = {
        T("strMicWin_0"),        T("strMicWin_1"),        x.MeasureDialogTexts[2], T("strMicWin_2"),
        x.MeasureDialogTexts[7], x.MeasureDialogTexts[8], x.MeasureDialogTexts[9]};
    x.MicTestDialogTexts << T.Range("strMicWin_", 3, 6);
    // This text and the next are fixed in the code, so they follow the language index but are
    // present even when the table file is missing.
    x.AddButtonText = table.Chinese() ? QStringLiteral("添加") : QStringLiteral("ADD");
    x.SettingsText = table.Chinese() ? QStringLiteral("设置") : QStringLiteral("Settings");
    // The sources resolve to StrIRTitleFrame_1, StrIRBtn_1, StrMainBtn_1 and StrMainBtn_5, in that
    // order.
    x.MeasureButtonTexts = {x.IrButtonTexts.value(2), x.IrButtonTexts.value(1),
                            x.MainButtonTexts.value(3), x.MainBtn5Text};
    // Off comes first, so index 0 is off and 1 is on.
    x.OffOnTexts = {T("StrOFF"), T("StrON")};
    return x;
}

}  // namespace eqwizard
