#include "eqwizard/shell/wizardlanguagetexts.h"

#include "eqwizard/shell/wizardlanguagetable.h"
#include "platform/qttexts.h"

namespace eqwizard::LanguageTexts {

QStringList InfoPageTexts, CorrectionModeTexts, InfoPageLabelTexts, PanelTitleTexts, IrButtonTexts,
    AsioFrameTexts, IrToolTipTexts, AsioMessageTexts, MainButtonTexts, InfoFieldTexts,
    DeviceInfoTexts, IrWindowTexts, PlotKindTexts, TargetTexts, MagnCorrectionTexts, FirOptionTexts,
    IirOptionTexts, PresetTexts, MessageTexts, SaveDialogTexts, SettingsDialogTexts,
    MeasureDialogTexts, MicTestDialogTexts;
QStringList MeasureButtonTexts, OffOnTexts;

QString MainBtn2Text, MainBtn3Text, MainBtn4Text, EnableText, SaveText, MainBtn5Text, MainBtn6Text,
    MainBtn7Text, MainBtn8Text, StoreText, EditText, MainBtn9Text, EnableDisableText, MagnUpperText,
    MagnLowerText, PhaseUpperText, PhaseLowerText, RemoveText, IrCutWinText, EditLowerText,
    DeleteText, AreYouSureText, ContinueQuestionText, FrequencyText, FrequencyHzText, FreqUpperText,
    GainUpperText, GainText, EqFrequencyHzText, EqGainDbText, StartUpperText, StartText,
    StopUpperText, StopText, StartFrequencyHzText, StopFrequencyHzText, SlopeText, SlopeDbOctText,
    SmoothingText, SmoothingOctText, BandwidthText, BandwidthOctText, CorrectionText,
    CorrectionPercentText, FilterText, FilterFrequencyHzText, FilterGainDbText, DeviceText,
    IrWinUpperText, SmoothUpperText, ImportIrUpperText, AddSessionText, NotAvailableText,
    TargetLevelText, NumberFiltersText, NameText, AddButtonText, SettingsText;

namespace {

QString T(const char* key) { return LanguageTable::GetLangText(QString::fromLatin1(key)); }
QString T(const QString& key) { return LanguageTable::GetLangText(key); }

// Texts of prefix + first .. prefix + last.
QStringList Range(const char* prefix, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i) out << T(QString::fromLatin1(prefix) + QString::number(i));
    return out;
}

QStringList Keys(std::initializer_list<const char*> keys) {
    QStringList out;
    for (const char* k : keys) out << T(k);
    return out;
}

bool Chinese() { return LanguageTable::LanguageIndex == 1; }

}  // namespace

void ResetState() {
    for (QStringList* l :
         {&InfoPageTexts,       &CorrectionModeTexts, &InfoPageLabelTexts,  &PanelTitleTexts,
          &IrButtonTexts,       &AsioFrameTexts,      &IrToolTipTexts,      &AsioMessageTexts,
          &MainButtonTexts,     &InfoFieldTexts,      &DeviceInfoTexts,     &IrWindowTexts,
          &PlotKindTexts,       &TargetTexts,         &MagnCorrectionTexts, &FirOptionTexts,
          &IirOptionTexts,      &PresetTexts,         &MessageTexts,        &SaveDialogTexts,
          &SettingsDialogTexts, &MeasureDialogTexts,  &MicTestDialogTexts,  &MeasureButtonTexts,
          &OffOnTexts})
        l->clear();
    for (QString* s : {&MainBtn2Text,
                       &MainBtn3Text,
                       &MainBtn4Text,
                       &EnableText,
                       &SaveText,
                       &MainBtn5Text,
                       &MainBtn6Text,
                       &MainBtn7Text,
                       &MainBtn8Text,
                       &StoreText,
                       &EditText,
                       &MainBtn9Text,
                       &EnableDisableText,
                       &MagnUpperText,
                       &MagnLowerText,
                       &PhaseUpperText,
                       &PhaseLowerText,
                       &RemoveText,
                       &IrCutWinText,
                       &EditLowerText,
                       &DeleteText,
                       &AreYouSureText,
                       &ContinueQuestionText,
                       &FrequencyText,
                       &FrequencyHzText,
                       &FreqUpperText,
                       &GainUpperText,
                       &GainText,
                       &EqFrequencyHzText,
                       &EqGainDbText,
                       &StartUpperText,
                       &StartText,
                       &StopUpperText,
                       &StopText,
                       &StartFrequencyHzText,
                       &StopFrequencyHzText,
                       &SlopeText,
                       &SlopeDbOctText,
                       &SmoothingText,
                       &SmoothingOctText,
                       &BandwidthText,
                       &BandwidthOctText,
                       &CorrectionText,
                       &CorrectionPercentText,
                       &FilterText,
                       &FilterFrequencyHzText,
                       &FilterGainDbText,
                       &DeviceText,
                       &IrWinUpperText,
                       &SmoothUpperText,
                       &ImportIrUpperText,
                       &AddSessionText,
                       &NotAvailableText,
                       &TargetLevelText,
                       &NumberFiltersText,
                       &NameText,
                       &AddButtonText,
                       &SettingsText})
        s->clear();
}

void BuildLanguageTexts() {
    InfoPageTexts = Range("StrInfoPage_", 0, 8);
    CorrectionModeTexts = Range("strCorrectionMode_", 0, 1);
    InfoPageLabelTexts = Range("StrInfoPageLbl_", 0, 9);
    PanelTitleTexts = Range("StrIRTitleFrame_", 0, 5);
    PanelTitleTexts << T("StrSMOOTHING") << T("StrTARGET") << T("StrAEQ") << T("StrIRTitleFrame_6");
    IrButtonTexts = {T("StrIRBtn_0"), T("StrIRBtn_1"), PanelTitleTexts[1]};
    AsioFrameTexts = Range("StrAsioFrame_", 0, 2);
    IrToolTipTexts = Range("StrIRToolTip_", 0, 5);
    AsioMessageTexts = Range("StrMsgIRASIO_", 0, 2);
    MainButtonTexts = {T("StrMainBtn_0"), QStringLiteral("IR"), PanelTitleTexts[8],
                       T("StrMainBtn_1")};
    MainBtn2Text = T("StrMainBtn_2");
    MainBtn3Text = T("StrMainBtn_3");
    MainBtn4Text = T("StrMainBtn_4") + QStringLiteral(" ...");
    EnableText = T("StrENABLE");
    SaveText = T("StrSAVE");
    MainBtn5Text = T("StrMainBtn_5");
    MainBtn6Text = T("StrMainBtn_6");
    MainBtn7Text = T("StrMainBtn_7");
    MainBtn8Text = T("StrMainBtn_8");
    StoreText = T("StrSTORE");
    EditText = T("StrEDIT");
    MainBtn9Text = T("StrMainBtn_9");
    InfoFieldTexts = Keys({"StrLabelInfosFix_0", "StrLabelInfosFix_1", "StrLabelInfosFix_2",
                           "StrLabelInfosFix_6", "StrLabelInfosFix_3", "StrLabelInfosFix_4",
                           "StrLabelInfosFix_5"});
    EnableDisableText = T("StrEnableDisable");
    DeviceInfoTexts = {T("StrLabelDevInfo_0"), QStringLiteral("IIR"), QStringLiteral("FIR")};
    IrWindowTexts = Range("StrLabelIRWin_", 0, 4);
    MagnUpperText = T("StrMAGNuc");
    MagnLowerText = T("StrMagnlc");
    PhaseUpperText = T("StrPHASE");
    PhaseLowerText = T("StrPhaselc");
    PlotKindTexts = {T("StrUcMenu_0"), T("StrMAGNITUDE"), PhaseUpperText};
    PlotKindTexts << Range("StrUcMenu_", 3, 5);
    TargetTexts = {T("StrLevellc") + QStringLiteral(" [dB]"), T("StrLabelTarget_0"), T("StrPRESET"),
                   QStringLiteral("PEQ")};
    MagnCorrectionTexts = {T("StrMaxBoostlc")};
    MagnCorrectionTexts << Range("StrLabelMagnAEQ_", 0, 2);
    FirOptionTexts = Keys({"StrTapslc", "StrLabelFIRAEQ_0", "StrLabelFIRAEQ_1", "StrLatencylc",
                           "StrLabelFIRAEQ_2", "StrLabelFIRAEQ_3", "StrLabelFIRAEQ_4"});
    IirOptionTexts = Keys({"StrLabelFIRAEQ_5", "StrLabelFIRAEQ_6"});
    PresetTexts = {TargetTexts[2], TargetTexts[3]};
    RemoveText = T("StrRemoveuc");
    IrCutWinText = T("StrIRCutWin");
    EditLowerText = T("StrEditlc");
    DeleteText = T("StrDeletelc");
    AreYouSureText = T("StrAreyuoSure");
    ContinueQuestionText = T("Strdoyouwanttocontinue");
    MessageTexts = {T("StrMsgBox_0"), T("StrCantstorefLC")};
    MessageTexts << Range("StrMsgBox_", 1, 18) << T("StrWrongFileFormat")
                 << Range("StrMsgBox_", 19, 28);
    FrequencyText = T("StrFrequencylc");
    FrequencyHzText = FrequencyText + QStringLiteral(" [Hz]");
    FreqUpperText = T("StrFREQuc");
    GainUpperText = T("StrGAIN");
    GainText = T("StrGainlc");
    EqFrequencyHzText = QStringLiteral("EQ ") + FrequencyHzText;
    EqGainDbText = QStringLiteral("EQ ") + GainText + QStringLiteral(" [dB]");
    StartUpperText = T("StrSTART");
    StartText = T("StrSTARTlc");
    StopUpperText = T("StrSTOPuc");
    StopText = T("StrSTOPlc");
    StartFrequencyHzText = StartText + FrequencyHzText;
    StopFrequencyHzText = StopText + FrequencyHzText;
    SlopeText = T("StrSlopelc");
    SlopeDbOctText = SlopeText + QStringLiteral(" [dB/Oct]");
    SmoothingText = T("StrSmoothinglc");
    SmoothingOctText = SmoothingText + QStringLiteral(" [Oct]");
    BandwidthText = T("StrBandwidthlc");
    BandwidthOctText = BandwidthText + QStringLiteral(" [Oct]");
    CorrectionText = T("StrCorrectionlc");
    CorrectionPercentText = CorrectionText + QStringLiteral(" [%]");
    FilterText = T("StrFilterlc");
    FilterFrequencyHzText = FilterText + QStringLiteral(" ") + FrequencyHzText;
    FilterGainDbText = FilterText + QStringLiteral(" ") + GainText + QStringLiteral(" [dB]");
    DeviceText = T("StrDEVICE");
    IrWinUpperText = T("StrIRWINuc");
    SmoothUpperText = T("StrSMOOTHuc");
    ImportIrUpperText = T("StrIMPORTIRuc");
    AddSessionText = T("StrAddSession");
    NotAvailableText = T("StrNotAvailable");
    TargetLevelText = T("StrTargetLevel");
    NumberFiltersText = T("StrNumberFilters");
    SaveDialogTexts = Range("StrCaptionSave_", 0, 4);
    SaveDialogTexts << MainBtn8Text << SaveText << MessageTexts[30]
                    << Keys({"StrCaptionSave_5", "StrCaptionSave_6", "StrCaptionSave_7",
                             "StrCaptionSave_11", "StrCaptionSave_12", "StrCaptionSave_8",
                             "StrCaptionSave_9", "StrCaptionSave_10"});
    NameText = T("StrNamelc");
    SettingsDialogTexts = Keys({"StrAeqSet_0", "StrPLOT", "StrAeqSet_1", "StrAeqSet_2",
                                "StrAeqSet_3", "StrCLOSE", "StrRESET", "StrAPPLY", "StrCANCEL",
                                "StrAeqSet_4", "StrAeqSet_5", "StrAeqSet_6", "StrAeqSet_7"});
    MeasureDialogTexts = Range("strMisWin_", 0, 9);
    MicTestDialogTexts = {T("strMicWin_0"),     T("strMicWin_1"),      MeasureDialogTexts[2],
                          T("strMicWin_2"),     MeasureDialogTexts[7], MeasureDialogTexts[8],
                          MeasureDialogTexts[9]};
    MicTestDialogTexts << Range("strMicWin_", 3, 6);
    AddButtonText = Chinese() ? QStringLiteral("添加") : QStringLiteral("ADD");
    SettingsText = Chinese() ? QStringLiteral("设置") : QStringLiteral("Settings");
}

void SetLanguageTexts() {
    Platform::UseQtDialogLanguage(Chinese());
    MeasureButtonTexts = {IrButtonTexts.value(2), IrButtonTexts.value(1), MainButtonTexts.value(3),
                          MainBtn5Text};
    OffOnTexts = {T("StrOFF"), T("StrON")};
}

}  // namespace eqwizard::LanguageTexts
