/*
 * Two constant tables name the window's fixed labels and toolbar images, and the names in them tie
 * everything together. Build creates one widget per row and files it in a map under its name;
 * ApplyCaptions later finds the widgets by the same names and gives them the texts of the chosen
 * language. Build therefore has to run first. The maps hold plain pointers, while the widgets
 * belong to their Qt parents.
 */
#include "eqwizard/app/fixedlabels.h"

#include <QLabel>

#include "eqwizard/design/designcontrols.h"
#include "eqwizard/shell/toolcontext.h"

namespace eqwizard {

namespace {

// One row per label. Name becomes both the object name and the map key, so it must be unique in
// the table: a second row with the same name would take over the map entry of the first.
struct DesignLabel {
    const char* Name;
    // Read as UTF-8 and shown until ApplyCaptions sets another text; a label it does not set keeps
    // this one.
    const char* Caption;
};

// The labels whose captions the load replaces, with the captions the layout gives them.
constexpr DesignLabel kDesignLabels[] = {
    {"LabelTitle", "Welcome to the EQ Wizard"},
    {"CaptionMode", "MODE"},
    {"CaptionGeometry", "GEOMETRY:"},
    {"LabelGeo(0)", "P.A. suspended loudspeaker"},
    {"LabelGeo(1)", "P.A. loudspeaker on ground"},
    {"LabelGeo(2)", "Ground monitor loudspeaker"},
    {"CaptionGeometryNote(0)", ""},
    {"CaptionGeometryNote(1)", ""},
    {"CaptionWelcomeNote", ""},
    {"CaptionIntroLine(0)", ""},
    {"CaptionIntroLine(1)", ""},
    {"CaptionIntroLine(2)", ""},
    {"CaptionIntroLine(3)", ""},
    {"CaptionIntroLine(4)", ""},
    {"CaptionIntroLine(5)", ""},
    {"CaptionIntroLine(6)", ""},
    {"CaptionIntroLine(7)", ""},
    {"CaptionIntroLine(8)", ""},
    {"CaptionIntroLine(9)", ""},
    {"CaptionIntroLine(10)", ""},
    {"CaptionIntroLine(11)", ""},
    {"CaptionIntroLine(12)", ""},
    {"CaptionToolbarSession", "SESSION"},
    {"CaptionMeasureAsioCard", "ASIO CARD"},
    {"CaptionMeasureMicInput", "MIC INPUT"},
    {"CaptionMeasureLineOutput", "LINE OUTPUT"},
    {"CaptionListenAsioCard", "ASIO CARD"},
    {"CaptionListenMicInput", "MIC INPUT"},
    {"CaptionListenLineOutput", "LINE OUTPUT"},
    {"CaptionSession", "SESSION"},
    {"CaptionFileInfo", "INFO AEQ"},
    {"CaptionVerify", "--------------------- VERIFY ---------------------"},
    {"LabelErr", "AEQ/Device mismatch"},
    {"LabelInfosFix(0)", "AEQ Type:"},
    {"LabelInfosFix(1)", "AEQ Mode:"},
    {"LabelInfosFix(2)", "FIR Taps:"},
    {"LabelInfosFix(3)", "IIR Nr. Filters"},
    {"LabelInfosFix(4)", "Date:"},
    {"LabelInfosFix(5)", "Link"},
    {"LabelInfosFix(6)", "Enable"},
    {"CaptionChannel", "Channel"},
    {"CaptionIirMax", "IIR"},
    {"CaptionFirMax", "FIR"},
    {"CaptionCutStart", "Cut Start [ms]"},
    {"CaptionCutStop", "Cut Stop [ms]"},
    {"CaptionWindowLength", "Length [ms]"},
    {"CaptionTaper", "Taper [%]"},
    {"CaptionAutoWindow", "Auto Win"},
    {"CaptionSmoothMagnitude", "MAGN"},
    {"CaptionSmoothPhase", "PHASE"},
    {"CaptionTargetLevel", "Level [dB]"},
    {"CaptionTargetSegments", "SEGMENTS"},
    {"CaptionTargetPreset", "PRESET"},
    {"CaptionTargetPeq", "PEQ"},
    {"LabelOptionCorr(0)", "MAGN"},
    {"LabelOptionCorr(1)", "PHASE"},
    {"CaptionMaxBoost", "Max Boost [dB]"},
    {"CaptionMagnitudeMinFreq", "Min Freq [Hz]"},
    {"CaptionMagnitudeMaxFreq", "Max Freq [Hz]"},
    {"CaptionMagnitudeAutoRange", "Auto Range"},
    {"CaptionPhaseMinFreq", "Min Freq [Hz]"},
    {"CaptionPhaseMaxFreq", "Max Freq [Hz]"},
    {"CaptionPhaseAutoRange", "Auto Range"},
    {"CaptionFirTaps", "Taps"},
    {"LabelCheckMinPhase", "Minimum Phase"},
    {"LabelCheckLinearPhase", "Linear Phase"},
    {"CaptionFirLatency", "Latency [ms]"},
    {"CaptionAutoLatency", "Auto Latency"},
    {"LabelCheckMinLatency", "Minimize Latency"},
    {"LabelCheckMinError", "Minimize Error"},
    {"LabelIirHeading", "------------------------ IIR ------------------------"},
    {"CaptionIirFilterCount", "Nr. Filters"},
    {"LabelOptionIIR", "Reset unused filters"},
    {"CaptionIirNoHelp", ""},
    {"CaptionPostEqPreset", "PRESET"},
    {"CaptionPostEqPeq", "PEQ"},
    {"LabelImportExportIR", ""},
};

// The labels the design page reacts to: created clickable, used by the page as they are.
bool Clickable(const char* name) {
    // Built on the first call and kept for the later ones. A label that has to react to clicks
    // must be listed here, since Build settles its class when it creates it.
    static const QStringList kNames = {
        "LabelGeo(0)", "LabelGeo(1)", "LabelGeo(2)", "LabelOptionCorr(0)", "LabelOptionCorr(1)",
        "LabelCheckMinPhase", "LabelCheckLinearPhase", "LabelCheckMinLatency",
        "LabelCheckMinError", "LabelOptionIIR"};
    // The whole name has to match, index and case included: "LabelGeo(1)" is found, "LabelGeo" is
    // not.
    return kNames.contains(QLatin1String(name));
}

// Toolbar images with their English and Chinese tooltips; an empty pair takes a built text.
struct ImageTip {
    const char* Name;
    // Null marks a row whose tooltip comes from the context's texts; ApplyCaptions skips such a
    // row in its loop and sets the tooltip after it.
    const char* English;
    // Needed wherever English is given, because the loop tests English alone before it picks one
    // of the two.
    const char* Chinese;
};
constexpr ImageTip kImageTips[] = {
    {"ToolbarSaveProject", "Save AEQ Project", "保存 AEQ 工程"},
    {"ToolbarLoadProject", nullptr, nullptr},
    {"ToolbarSettings", nullptr, nullptr},
    {"ToolbarNewSession", nullptr, nullptr},
    {"ToolbarSaveInSession", "Save AEQ in session", "在会话中保存 AEQ"},
    {"ToolbarUpload", "Upload AEQ", "上传 AEQ"},
    {"ImagePlotView(0)", "View 1 Plot", "看法 1 绘图"},
    {"ImagePlotView(1)", "View 2 Plot", "看法 2 绘图"},
    {"ImagePlotView(2)", "View 3 Plot", "看法 3 绘图"},
    {"ImageImportIr", "Import IR", "导入 IR"},
    {"ImageExportIr", "Export IR", "导出 IR"},
};

}  // namespace

// Meant to run once: a second call would create every widget again and point the maps at the new
// ones, with the old ones still children of their parents.
void FixedLabels::Build(QWidget* labelParent, QWidget* toolbar) {
    for (const DesignLabel& d : kDesignLabels) {
        const QString caption = QString::fromUtf8(d.Caption);
        // Both kinds are kept as QLabel pointers, so Label returns a clickable label as a plain
        // QLabel too.
        QLabel* l = Clickable(d.Name) ? new ClickLabel(caption, labelParent)
                                      : new QLabel(caption, labelParent);
        l->setObjectName(QString::fromLatin1(d.Name));
        // Stays out of sight until it is placed; otherwise it would appear in the parent's top
        // left corner along with the parent. PlaceFixedSidePanels, for one, shows each label it
        // moves into a panel.
        l->hide();
        m_labels.insert(QString::fromLatin1(d.Name), l);
    }
    for (const ImageTip& t : kImageTips) {
        // Gets neither picture nor text here, and unlike the labels it is not hidden.
        auto* image = new QLabel(toolbar);
        image->setObjectName(QString::fromLatin1(t.Name));
        m_images.insert(QString::fromLatin1(t.Name), image);
    }
}

// Replaces texts only and creates nothing, so it can run again after the language has changed.
void FixedLabels::ApplyCaptions(const ToolContext& context) {
    const LanguageTexts& S = context.Texts;
    const auto set = [this](const QString& name, const QString& text) {
        // A name missing from the map is passed over silently, so a misspelt name shows up only as
        // a caption that never changes.
        if (QLabel* l = Label(name)) l->setText(text);
    };
    // Each label in names takes the next text of texts, from first on.
    const auto list = [&set](std::initializer_list<const char*> names, const QStringList& texts,
                             int first = 0) {
        int i = first;
        // QStringList::value gives an empty string past the end of the list, so a list that is too
        // short blanks the remaining labels instead of failing.
        for (const char* name : names) set(QString::fromLatin1(name), texts.value(i++));
    };
    set(QStringLiteral("LabelTitle"), S.InfoPageTexts.value(0));
    // InfoPageTexts is shared out by position: 0 went to the title, 1 and 2 go to these two
    // captions.
    list({"CaptionMode", "CaptionGeometry"}, S.InfoPageTexts, 1);
    // Texts 3, 4 and 5 go to LabelGeo(0), (1) and (2).
    list({"LabelGeo(0)", "LabelGeo(1)", "LabelGeo(2)"}, S.InfoPageTexts, 3);
    // The notes are deliberately listed as 1 before 0: text 6 goes to CaptionGeometryNote(1), 7 to
    // CaptionGeometryNote(0) and 8 to CaptionWelcomeNote. Sorting the names would swap the two
    // notes.
    list({"CaptionGeometryNote(1)", "CaptionGeometryNote(0)", "CaptionWelcomeNote"},
         S.InfoPageTexts, 6);
    for (int i = 0; i < 10; ++i)
        set(QStringLiteral("CaptionIntroLine(%1)").arg(i), S.InfoPageLabelTexts.value(i));
    set(QStringLiteral("CaptionToolbarSession"), S.MainBtn2Text);
    list({"CaptionMeasureAsioCard", "CaptionMeasureMicInput", "CaptionMeasureLineOutput"},
         S.AsioFrameTexts);
    // The listen page takes the same three texts as the measure page, so the captions of both
    // pages stay alike.
    list({"CaptionListenAsioCard", "CaptionListenMicInput", "CaptionListenLineOutput"},
         S.AsioFrameTexts);
    set(QStringLiteral("CaptionSession"), S.MainBtn2Text);
    set(QStringLiteral("CaptionFileInfo"), S.MainBtn9Text);
    set(QStringLiteral("LabelErr"), S.MessageTexts.value(2));
    for (int i = 0; i < 7; ++i)
        set(QStringLiteral("LabelInfosFix(%1)").arg(i), S.InfoFieldTexts.value(i));
    list({"CaptionChannel", "CaptionIirMax", "CaptionFirMax"}, S.DeviceInfoTexts);
    // The texts are used as they are, so a unit such as [ms] has to be part of them; the boost,
    // frequency and latency captions further down get theirs appended.
    list({"CaptionCutStart", "CaptionCutStop", "CaptionWindowLength", "CaptionTaper",
          "CaptionAutoWindow"},
         S.IrWindowTexts);
    set(QStringLiteral("CaptionSmoothMagnitude"), S.MagnUpperText);
    set(QStringLiteral("CaptionSmoothPhase"), S.PhaseUpperText);
    list({"CaptionTargetLevel", "CaptionTargetSegments", "CaptionTargetPreset", "CaptionTargetPeq"},
         S.TargetTexts);
    set(QStringLiteral("LabelOptionCorr(0)"), S.MagnUpperText);
    set(QStringLiteral("LabelOptionCorr(1)"), S.PhaseUpperText);
    set(QStringLiteral("CaptionMaxBoost"),
        S.MagnCorrectionTexts.value(0) + QStringLiteral(" [dB]"));
    set(QStringLiteral("CaptionMagnitudeMinFreq"),
        S.MagnCorrectionTexts.value(1) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("CaptionMagnitudeMaxFreq"),
        S.MagnCorrectionTexts.value(2) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("CaptionMagnitudeAutoRange"), S.MagnCorrectionTexts.value(3));
    set(QStringLiteral("CaptionPhaseMinFreq"),
        S.MagnCorrectionTexts.value(1) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("CaptionPhaseMaxFreq"),
        S.MagnCorrectionTexts.value(2) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("CaptionPhaseAutoRange"), S.MagnCorrectionTexts.value(3));
    set(QStringLiteral("CaptionFirTaps"), S.FirOptionTexts.value(0));
    set(QStringLiteral("LabelCheckMinPhase"), S.FirOptionTexts.value(1));
    set(QStringLiteral("LabelCheckLinearPhase"), S.FirOptionTexts.value(2));
    set(QStringLiteral("CaptionFirLatency"), S.FirOptionTexts.value(3) + QStringLiteral(" [ms]"));
    set(QStringLiteral("CaptionAutoLatency"), S.FirOptionTexts.value(4));
    set(QStringLiteral("LabelCheckMinLatency"), S.FirOptionTexts.value(5));
    set(QStringLiteral("LabelCheckMinError"), S.FirOptionTexts.value(6));
    set(QStringLiteral("CaptionIirFilterCount"), S.IirOptionTexts.value(0));
    set(QStringLiteral("LabelOptionIIR"), S.IirOptionTexts.value(1));
    set(QStringLiteral("CaptionIirNoHelp"),
        context.Language.GetLangText(QStringLiteral("StrIirNoHelpDesign")));
    list({"CaptionPostEqPreset", "CaptionPostEqPeq"}, S.PresetTexts);

    // There are just two sets of tooltips: every language other than Chinese gets the English one.
    const bool chinese = context.Language.Chinese();
    for (const ImageTip& t : kImageTips) {
        if (!t.English) continue;
        // Used without a null check, which holds because Build made an image for every row of this
        // same table.
        Image(QString::fromLatin1(t.Name))
            ->setToolTip(QString::fromUtf8(chinese ? t.Chinese : t.English));
    }
    // The three rows without a text pair get their tooltips here, from lists that are already in
    // the chosen language.
    Image(QStringLiteral("ToolbarLoadProject"))->setToolTip(S.MessageTexts.value(8));
    Image(QStringLiteral("ToolbarSettings"))->setToolTip(S.SettingsText);
    Image(QStringLiteral("ToolbarNewSession"))->setToolTip(S.SaveDialogTexts.value(14));
}

}  // namespace eqwizard
