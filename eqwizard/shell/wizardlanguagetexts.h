// eqwizard/shell/wizardlanguagetexts.h — eqwizard::LanguageTexts: the tool's shared vocabulary,
// built once from the language table at start-up. Later changes of the language index do not
// rebuild it.
#pragma once
#include <QString>
#include <QStringList>

#include "eqwizard/shell/wizardlanguagetable.h"

namespace eqwizard {

struct LanguageTexts {
    // Text lists, indexed from 0.
    QStringList InfoPageTexts, CorrectionModeTexts, InfoPageLabelTexts, PanelTitleTexts,
        IrButtonTexts, AsioFrameTexts, IrToolTipTexts, AsioMessageTexts, MainButtonTexts,
        InfoFieldTexts, DeviceInfoTexts, IrWindowTexts, PlotKindTexts, TargetTexts,
        MagnCorrectionTexts, FirOptionTexts, IirOptionTexts, PresetTexts, MessageTexts,
        SaveDialogTexts, SettingsDialogTexts, MeasureDialogTexts, MicTestDialogTexts;
    // Start-up lists (the measure buttons from texts above; off and on).
    QStringList MeasureButtonTexts, OffOnTexts;

    // Single texts.
    QString MainBtn2Text, MainBtn3Text, MainBtn4Text, EnableText, SaveText, MainBtn5Text,
        MainBtn6Text, MainBtn7Text, MainBtn8Text, StoreText, EditText, MainBtn9Text,
        EnableDisableText, MagnUpperText, MagnLowerText, PhaseUpperText, PhaseLowerText, RemoveText,
        IrCutWinText, EditLowerText, DeleteText, AreYouSureText, ContinueQuestionText,
        FrequencyText, FrequencyHzText, FreqUpperText, GainUpperText, GainText, EqFrequencyHzText,
        EqGainDbText, StartUpperText, StartText, StopUpperText, StopText, StartFrequencyHzText,
        StopFrequencyHzText, SlopeText, SlopeDbOctText, SmoothingText, SmoothingOctText,
        BandwidthText, BandwidthOctText, CorrectionText, CorrectionPercentText, FilterText,
        FilterFrequencyHzText, FilterGainDbText, DeviceText, IrWinUpperText, SmoothUpperText,
        ImportIrUpperText, AddSessionText, NotAvailableText, TargetLevelText, NumberFiltersText,
        NameText, AddButtonText, SettingsText;
};

// Builds every list and single text above, in the documented order, from table at its language
// index.
LanguageTexts BuildLanguageTexts(const LanguageTable& table);

}  // namespace eqwizard
