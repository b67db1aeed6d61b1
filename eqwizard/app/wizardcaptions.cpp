// eqwizard/app/wizardcaptions.cpp — WizardWindow's fixed labels with their design captions, the
// tool's vocabulary and the captions and tooltips written from it at load.
#include <QLabel>

#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"

namespace eqwizard {

namespace {

// One row for each label that BuildFixedLabels creates.
struct DesignLabel {
    // Object name and key in m_labels. The number in brackets is part of the string, and
    // ApplyCaptions rebuilds the same spelling to find the label.
    const char* Name;
    // UTF-8 text shown until ApplyCaptions writes another; an empty one leaves the label blank
    // until then.
    const char* Caption;
};

// The labels whose captions the load replaces, with the captions the layout gives them.
constexpr DesignLabel kDesignLabels[] = {
    {"LabelTitle", "Welcome to the EQ Wizard"},
    {"LabelPage0(0)", "MODE"},
    {"LabelPage0(1)", "GEOMETRY:"},
    {"LabelGeo(0)", "P.A. suspended loudspeaker"},
    {"LabelGeo(1)", "P.A. loudspeaker on ground"},
    {"LabelGeo(2)", "Ground monitor loudspeaker"},
    {"Label2(1)", ""}, {"Label2(2)", ""}, {"Label2(3)", ""},
    {"Label9(0)", ""}, {"Label9(1)", ""}, {"Label9(2)", ""}, {"Label9(3)", ""},
    {"Label9(4)", ""}, {"Label9(5)", ""}, {"Label9(6)", ""}, {"Label9(7)", ""},
    {"Label9(8)", ""}, {"Label9(9)", ""}, {"Label9(10)", ""}, {"Label9(11)", ""},
    {"Label9(12)", ""},
    {"Label4", "SESSION"},
    {"Label5(7)", "ASIO CARD"}, {"Label5(10)", "MIC INPUT"}, {"Label5(5)", "LINE OUTPUT"},
    {"Label5(13)", "ASIO CARD"}, {"Label5(18)", "MIC INPUT"}, {"Label5(11)", "LINE OUTPUT"},
    {"Label5(8)", "SESSION"},
    {"Label8(3)", "INFO AEQ"},
    {"Label6(19)", "--------------------- VERIFY ---------------------"},
    {"LabelErr", "AEQ/Device mismatch"},
    {"LabelInfosFix(0)", "AEQ Type:"}, {"LabelInfosFix(1)", "AEQ Mode:"},
    {"LabelInfosFix(2)", "FIR Taps:"}, {"LabelInfosFix(3)", "IIR Nr. Filters"},
    {"LabelInfosFix(4)", "Date:"}, {"LabelInfosFix(5)", "Link"}, {"LabelInfosFix(6)", "Enable"},
    {"Label5(6)", "Channel"}, {"Label5(4)", "IIR"}, {"Label5(9)", "FIR"},
    {"Label5(17)", "Cut Start [ms]"}, {"Label5(16)", "Cut Stop [ms]"},
    {"Label5(15)", "Length [ms]"}, {"Label5(14)", "Taper [%]"}, {"Label5(12)", "Auto Win"},
    {"Label1", "MAGN"},
    {"Label3", "PHASE"},
    {"Label6(1)", "Level [dB]"}, {"Label6(12)", "SEGMENTS"}, {"Label6(14)", "PRESET"},
    {"Label6(13)", "PEQ"},
    {"LabelOptionCorr(0)", "MAGN"}, {"LabelOptionCorr(1)", "PHASE"},
    {"Label6(6)", "Max Boost [dB]"}, {"Label6(4)", "Min Freq [Hz]"},
    {"Label6(5)", "Max Freq [Hz]"}, {"Label6(7)", "Auto Range"},
    {"Label6(11)", "Min Freq [Hz]"}, {"Label6(10)", "Max Freq [Hz]"},
    {"Label6(9)", "Auto Range"},
    {"Label6(0)", "Taps"},
    {"LabelCheckMinPhase", "Minimum Phase"}, {"LabelCheckLinearPhase", "Linear Phase"},
    {"Label6(2)", "Latency [ms]"}, {"Label6(3)", "Auto Latency"},
    {"LabelCheckMinLatency", "Minimize Latency"}, {"LabelCheckMinError", "Minimize Error"},
    {"LabelIirHeading", "------------------------ IIR ------------------------"},
    {"Label6(8)", "Nr. Filters"},
    {"LabelOptionIIR", "Reset unused filters"},
    {"Label6(17)", "PRESET"}, {"Label6(18)", "PEQ"},
    {"LabelImportExportIR", ""},
};

// The labels the design page reacts to: created clickable, used by the page as they are.
bool Clickable(const char* name) {
    // Built once, at the first call. A name listed here has an effect only if kDesignLabels has it
    // too, spelled the same.
    static const QStringList kNames = {
        "LabelGeo(0)", "LabelGeo(1)", "LabelGeo(2)", "LabelOptionCorr(0)", "LabelOptionCorr(1)",
        "LabelCheckMinPhase", "LabelCheckLinearPhase", "LabelCheckMinLatency",
        "LabelCheckMinError", "LabelOptionIIR"};
    return kNames.contains(QLatin1String(name));
}

// Toolbar images with their English and Chinese tooltips; an empty pair takes a built text.
struct ImageTip {
    // Object name and key in m_images.
    const char* Name;
    // Null marks a row whose tooltip ApplyCaptions takes from the vocabulary; the row is still
    // needed, because it creates the image.
    const char* English;
    // Has to be filled wherever English is, since only English is tested before either is used.
    const char* Chinese;
};
constexpr ImageTip kImageTips[] = {
    {"ImageBtn(6)", "Save AEQ Project", "保存 AEQ 工程"},
    {"ImageBtn(7)", nullptr, nullptr},
    {"ImageBtn(4)", nullptr, nullptr},
    {"ImageBtn(3)", nullptr, nullptr},
    {"ImageBtn(1)", "Save AEQ in session", "在会话中保存 AEQ"},
    {"ImageBtn(2)", "Upload AEQ", "上传 AEQ"},
    {"ImagePlotView(0)", "View 1 Plot", "看法 1 绘图"},
    {"ImagePlotView(1)", "View 2 Plot", "看法 2 绘图"},
    {"ImagePlotView(2)", "View 3 Plot", "看法 3 绘图"},
    {"ImageBtnIr(0)", "Import IR", "导入 IR"},
    {"ImageBtnIr(1)", "Export IR", "导出 IR"},
};

}  // namespace

// Creates the labels and toolbar images and enters them in the maps by name. It has to run before
// ApplyCaptions, which looks them up there. The first page is just the initial parent of the
// labels; placing code moves a label to its own page, as PlaceLabel does for the welcome page.
void WizardWindow::BuildFixedLabels() {
    for (const DesignLabel& d : kDesignLabels) {
        const QString caption = QString::fromUtf8(d.Caption);
        // The kind is settled at creation, because a plain QLabel cannot be made clickable in the
        // ClickLabel way later.
        QLabel* l = Clickable(d.Name) ? new ClickLabel(caption, FramePages[0])
                                      : new QLabel(caption, FramePages[0]);
        l->setObjectName(QString::fromLatin1(d.Name));
        // Hidden until a page places and shows it; otherwise an unplaced label would appear in the
        // corner of the first page.
        l->hide();
        m_labels.insert(QString::fromLatin1(d.Name), l);
    }
    for (const ImageTip& t : kImageTips) {
        auto* image = new QLabel(FrameToolBar);
        image->setObjectName(QString::fromLatin1(t.Name));
        m_images.insert(QString::fromLatin1(t.Name), image);
    }
}

// Fills the lists ApplyCaptions reads. Run later than that, the captions would come from lists not
// yet filled for the language.
void WizardWindow::BuildLanguageTexts() { LanguageTexts::BuildLanguageTexts(); }

// Writes the vocabulary into labels and tooltips by position, so the order of each text list is
// tied to the indexes here. Units such as [dB] and [Hz] are appended here and are not part of the
// vocabulary. The two frequency ranges, Label6(4), (5), (7) and Label6(11), (10), (9), share texts
// 1 to 3 of the same list. Labels not named here, such as Label6(19) and LabelIirHeading, keep
// their design captions.
void WizardWindow::ApplyCaptions() {
    namespace S = LanguageTexts;
    // A name without a label is passed over.
    const auto set = [this](const QString& name, const QString& text) {
        if (QLabel* l = Label(name)) l->setText(text);
    };
    // Gives consecutive texts, from first on, to the labels in the order their indexes are listed.
    // A position past the end of the texts yields an empty string, so a short list blanks the
    // label.
    const auto list = [&set](const char* prefix, std::initializer_list<int> indexes,
                             const QStringList& texts, int first = 0) {
        int i = first;
        for (int index : indexes)
            set(QStringLiteral("%1(%2)").arg(QLatin1String(prefix)).arg(index), texts.value(i++));
    };
    set(QStringLiteral("LabelTitle"), S::InfoPageTexts.value(0));
    // InfoPageTexts is shared out in runs: 0 is the title, 1 and 2 go here, 3 to 5 to the geometry
    // names and 6 to 8 to Label2.
    list("LabelPage0", {0, 1}, S::InfoPageTexts, 1);
    list("LabelGeo", {0, 1, 2}, S::InfoPageTexts, 3);
    // The order is deliberate: text 6 goes to Label2(2), 7 to Label2(1) and 8 to Label2(3).
    // Sorting the indexes would swap the first two.
    list("Label2", {2, 1, 3}, S::InfoPageTexts, 6);
    // Label9(10) to Label9(12) are left out and keep their empty captions.
    list("Label9", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, S::InfoPageLabelTexts);
    set(QStringLiteral("Label4"), S::MainBtn2Text);
    // The same three texts serve two groups of labels, so both lists have to keep the order card,
    // microphone, line output.
    list("Label5", {7, 10, 5}, S::AsioFrameTexts);
    list("Label5", {13, 18, 11}, S::AsioFrameTexts);
    set(QStringLiteral("Label5(8)"), S::MainBtn2Text);
    set(QStringLiteral("Label8(3)"), S::MainBtn9Text);
    set(QStringLiteral("LabelErr"), S::MessageTexts.value(2));
    list("LabelInfosFix", {0, 1, 2, 3, 4, 5, 6}, S::InfoFieldTexts);
    // The indexes follow the texts, not their own size: Label5(6) takes text 0, Label5(4) text 1
    // and Label5(9) text 2.
    list("Label5", {6, 4, 9}, S::DeviceInfoTexts);
    // Runs downwards: Label5(17) takes text 0, the cut start, and Label5(12) text 4, the automatic
    // window.
    list("Label5", {17, 16, 15, 14, 12}, S::IrWindowTexts);
    set(QStringLiteral("Label1"), S::MagnUpperText);
    set(QStringLiteral("Label3"), S::PhaseUpperText);
    // The last two are crossed: Label6(14) takes text 2 and Label6(13) text 3.
    list("Label6", {1, 12, 14, 13}, S::TargetTexts);
    set(QStringLiteral("LabelOptionCorr(0)"), S::MagnUpperText);
    set(QStringLiteral("LabelOptionCorr(1)"), S::PhaseUpperText);
    set(QStringLiteral("Label6(6)"), S::MagnCorrectionTexts.value(0) + QStringLiteral(" [dB]"));
    set(QStringLiteral("Label6(4)"), S::MagnCorrectionTexts.value(1) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("Label6(5)"), S::MagnCorrectionTexts.value(2) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("Label6(7)"), S::MagnCorrectionTexts.value(3));
    set(QStringLiteral("Label6(11)"), S::MagnCorrectionTexts.value(1) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("Label6(10)"), S::MagnCorrectionTexts.value(2) + QStringLiteral(" [Hz]"));
    set(QStringLiteral("Label6(9)"), S::MagnCorrectionTexts.value(3));
    set(QStringLiteral("Label6(0)"), S::FirOptionTexts.value(0));
    set(QStringLiteral("LabelCheckMinPhase"), S::FirOptionTexts.value(1));
    set(QStringLiteral("LabelCheckLinearPhase"), S::FirOptionTexts.value(2));
    set(QStringLiteral("Label6(2)"), S::FirOptionTexts.value(3) + QStringLiteral(" [ms]"));
    set(QStringLiteral("Label6(3)"), S::FirOptionTexts.value(4));
    set(QStringLiteral("LabelCheckMinLatency"), S::FirOptionTexts.value(5));
    set(QStringLiteral("LabelCheckMinError"), S::FirOptionTexts.value(6));
    set(QStringLiteral("Label6(8)"), S::IirOptionTexts.value(0));
    set(QStringLiteral("LabelOptionIIR"), S::IirOptionTexts.value(1));
    // Starts again at text 0 of its own list, for Label6(17).
    list("Label6", {17, 18}, S::PresetTexts);

    // Index 1 selects Chinese; any other index gets the English tooltips.
    const bool chinese = LanguageTable::LanguageIndex == 1;
    for (const ImageTip& t : kImageTips) {
        // Rows without a pair get their tooltips after the loop.
        if (!t.English) continue;
        // The result is used without a null check, so the image must already be in the map; the
        // names come from the same table that filled it.
        Image(QString::fromLatin1(t.Name))
            ->setToolTip(QString::fromUtf8(chinese ? t.Chinese : t.English));
    }
    // These three come from the vocabulary, which is already in the current language, so no choice
    // between two texts is needed.
    Image(QStringLiteral("ImageBtn(7)"))->setToolTip(S::MessageTexts.value(8));
    Image(QStringLiteral("ImageBtn(4)"))->setToolTip(S::SettingsText);
    Image(QStringLiteral("ImageBtn(3)"))->setToolTip(S::SaveDialogTexts.value(14));
}

}  // namespace eqwizard
