// eqwizard/shell/wizardlanguagetexts.h — module eqwizard::LanguageTexts: the tool's shared
// vocabulary, built once from the language table when the wizard window loads. Later changes of
// the language index do not rebuild it.
#pragma once
#include <QString>
#include <QStringList>

namespace eqwizard::LanguageTexts {

// Text lists, indexed from 0.
extern QStringList InfoPageTexts, CorrectionModeTexts, InfoPageLabelTexts, PanelTitleTexts,
    IrButtonTexts, AsioFrameTexts, IrToolTipTexts, AsioMessageTexts, MainButtonTexts,
    InfoFieldTexts, DeviceInfoTexts, IrWindowTexts, PlotKindTexts, TargetTexts, MagnCorrectionTexts,
    FirOptionTexts, IirOptionTexts, PresetTexts, MessageTexts, SaveDialogTexts, SettingsDialogTexts,
    MeasureDialogTexts, MicTestDialogTexts;
// Start-up lists filled by SetLanguageTexts.
extern QStringList MeasureButtonTexts, OffOnTexts;

// Single texts.
extern QString MainBtn2Text, MainBtn3Text, MainBtn4Text, EnableText, SaveText, MainBtn5Text,
    MainBtn6Text, MainBtn7Text, MainBtn8Text, StoreText, EditText, MainBtn9Text, EnableDisableText,
    MagnUpperText, MagnLowerText, PhaseUpperText, PhaseLowerText, RemoveText, IrCutWinText,
    EditLowerText, DeleteText, AreYouSureText, ContinueQuestionText, FrequencyText, FrequencyHzText,
    FreqUpperText, GainUpperText, GainText, EqFrequencyHzText, EqGainDbText, StartUpperText,
    StartText, StopUpperText, StopText, StartFrequencyHzText, StopFrequencyHzText, SlopeText,
    SlopeDbOctText, SmoothingText, SmoothingOctText, BandwidthText, BandwidthOctText,
    CorrectionText, CorrectionPercentText, FilterText, FilterFrequencyHzText, FilterGainDbText,
    DeviceText, IrWinUpperText, SmoothUpperText, ImportIrUpperText, AddSessionText,
    NotAvailableText, TargetLevelText, NumberFiltersText, NameText, AddButtonText, SettingsText;

void ResetState();

// Builds every list and single text above except the start-up lists, in the documented order,
// from LanguageTable::GetLangText at the current language index.
void BuildLanguageTexts();

// Fills MeasureButtonTexts (from texts built before) and OffOnTexts ("StrOFF", "StrON").
void SetLanguageTexts();

}  // namespace eqwizard::LanguageTexts
