// SettingsDialog: the dialog's controls, placed in twips, with their captions in the current
// language, and the handlers they call.
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/widgets/uilayout.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"

namespace {

// The page frames stand to the right of the menu, whose entries end at 120 + 1725 = 1845.
constexpr double kPageLeft = 2000, kPageTop = 120, kPageWidth = 6000, kPageHeight = 9000;

QLabel* Title(QWidget* page, const QString& text) {
    QLabel* l = EditDesign::MakeLabel(page, text, 120, 60, 5700, 300, UiLayout::kLit);
    l->setFont(UiLayout::DesignFont(10, true));
    return l;
}

QLabel* Caption(QWidget* page, const QString& text, double left, double top, double width = 2400) {
    return EditDesign::MakeLabel(page, text, left, top, width, 255);
}

// A box of the pages. Disabled (a value shown, not for typing), it keeps its text dark on a
// grey face: the style's own disabled text would be light grey on white.
QLineEdit* Box(QWidget* parent, double left, double top, double width, int maxLength) {
    auto* b = new QLineEdit(parent);
    b->setMaxLength(maxLength);
    b->setFont(UiLayout::DesignFont(8, false));
    QPalette p = b->palette();
    // Only the Disabled colour group is replaced, so a box that accepts typing keeps the style's
    // normal colours.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(48, 48, 48));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(200, 200, 200));
    b->setPalette(p);
    UiLayout::Place(b, left, top, width, 285);
    return b;
}
}  // namespace

void SettingsDialog::BuildFrame() {
    const LanguageTable::TextOf S{m_texts.Table};
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    // The position is the page index. Entry 6 has no page and entry 8 takes its caption from
    // m_texts, so both hold nullptr and must never reach S().
    const std::array<const char*, kPages> keys = {"StrLAN",  "StrLABELS",     "StrRECALLMODE",
                                                  "StrUSER", "StrADMIN",      "StrAMPGAIN",
                                                  nullptr,   "StrGROUPRESET", nullptr};
    for (int i = 0; i <= kExitEntry; ++i) {
        // Indexes 6 and 9..21 get no controls and their pointers stay null, which is why ShowPage
        // tests ShapeSetup before marking an entry.
        if (i == 6 || (i > 8 && i != kExitEntry)) continue;
        QString caption;
        if (i == kExitEntry)
            caption = S("StrEXIT");
        else if (i == 8)
            caption = m_texts.PowerSave;
        else
            caption = S(keys[std::size_t(i)]);
        // The tops of entries 0..8 are provisional: ArrangeSetupMenu stacks them again in screen
        // order once the device's variant is known. Only the 8370 of the exit entry is final.
        const double top = i == kExitEntry ? 8370 : 540 + 540 * i;
        ShapeSetup[i] = EditDesign::MakeShape(this, 120, top, 1725, 435, UiLayout::kDarkFill,
                                              UiLayout::kDarkBorder);
        LblSetupFix[i] =
            EditDesign::MakeLabel(this, caption, 120, top + 90, 1725, 255, UiLayout::kCaption);
        LblSetupFix[i]->setAlignment(Qt::AlignCenter);
        // The empty ClickLabel is created after the shape and the caption, so it lies on top of
        // both and takes clicks over the entry's whole area.
        LblSetup[i] = new ClickLabel(QString(), this);
        UiLayout::Place(LblSetup[i], 120, top, 1725, 435);
        connect(LblSetup[i], &ClickLabel::Click, this, [this, i] { LblSetup_Click(qint16(i)); });
    }
    QLabel* heading =
        EditDesign::MakeLabel(this, S("StrSETTINGS"), 120, 120, 1725, 300, UiLayout::kLit);
    heading->setFont(UiLayout::DesignFont(10, true));
    for (int i = 0; i < kPages; ++i) {
        if (i == 6) continue;
        FramePage[i] = EditDesign::MakeFrame(this, kPageLeft, kPageTop, kPageWidth, kPageHeight);
        // Every frame starts hidden; ShowPage later makes exactly one of them visible.
        FramePage[i]->hide();
    }
}

// Makes the Apply and Cancel pair for index k and stores both buttons and both shapes under it. k
// is the Apply index, not always the page: the user page calls this with 20 and with 3. The 1400
// offset leaves a gap of 200 between the 1200 wide buttons.
void SettingsDialog::AddApplyCancel(int k, QWidget* page, double top, double left) {
    const LanguageTable::TextOf S{m_texts.Table};
    LabelApply[k] =
        SettingsParts::MakeButton(page, S("StrAPPLY"), left, top, 1200, 375, &ShapeApply[k]);
    LabelCancel[k] = SettingsParts::MakeButton(page, S("StrCANCEL"), left + 1400, top, 1200, 375,
                                               &ShapeCancel[k]);
    connect(LabelApply[k], &ClickLabel::Click, this, [this, k] { LabelApply_Click(qint16(k)); });
    connect(LabelCancel[k], &ClickLabel::Click, this, [this, k] { LabelCancel_Click(qint16(k)); });
}

void SettingsDialog::BuildLanPage() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* page = Page(0);
    Title(page, S("StrLAN"));
    const std::array<QString, 3> rows = {S("StrIPAddress") + QStringLiteral(":"),
                                         S("StrSubnetMask") + QStringLiteral(":"),
                                         S("StrGateway") + QStringLiteral(":")};
    // Pointers to the three member arrays let one loop fill them all: r picks address, mask or
    // gateway, and k the box within that row.
    const std::array<std::array<QLineEdit*, 8>*, 3> boxes = {&TextLANIP, &TextLANNet,
                                                             &TextLANGateway};
    // Current settings (display only), then the new settings.
    FrameSubSetup[0] = EditDesign::MakeFrame(page, 120, 480, 5700, 1800);
    Caption(FrameSubSetup[0], S("StrCurrentIPsettings"), 0, 0, 5000);
    FrameSubSetup[3] = EditDesign::MakeFrame(page, 120, 2500, 5700, 3300);
    Caption(FrameSubSetup[3], S("StrNewIPsettings"), 0, 0, 5000);
    for (int r = 0; r < 3; ++r) {
        Caption(FrameSubSetup[0], rows[r], 0, 400 + 450 * r, 1800);
        Caption(FrameSubSetup[3], rows[r], 0, 400 + 450 * r, 1800);
        for (int k = 0; k < 8; ++k) {
            // Boxes 0..3 go to the new settings and 4..7 to the current ones. k % 4 gives both
            // sets the same columns, so boxes 1 and 5 both stand at 1900 + 700 = 2600 in their own
            // frames.
            QWidget* parent = k < 4 ? FrameSubSetup[3] : FrameSubSetup[0];
            QLineEdit* b = Box(parent, 1900 + 700 * (k % 4), 400 + 450 * r, 600, 3);
            b->setAlignment(Qt::AlignCenter);
            (*boxes[r])[k] = b;
            const auto row = SettingsRules::LanRow(r);
            // Only what the user types or pastes is brought into range: the amplifier's own
            // values (a 0.0.0.0 gateway) show as they are and are sent back unchanged.
            connect(b, &QLineEdit::textEdited, this, [b, row, k](const QString& text) {
                // setText() does not raise textEdited, so the correction cannot call this handler
                // again. It is skipped when nothing changed because setText() would move the
                // cursor to the end while the user types in the middle.
                const QString shown = SettingsRules::LanBoxText(row, k, text);
                if (shown != text) b->setText(shown);
            });
        }
    }
    Caption(FrameSubSetup[3], S("StrMODE"), 0, 1850, 1800);
    const std::array<QString, 2> modes = {S("StrSTATICIP"), S("StrDHCP")};
    for (int i = 0; i < 2; ++i) {
        // The button's position is the mode index handed to LabelLANMode_Click: 0 for static IP, 1
        // for DHCP.
        LabelLANMode[i] = SettingsParts::MakeButton(FrameSubSetup[3], modes[i], 1900 + 1500 * i,
                                                    1800, 1300, 375, &ShapeLANMode[i]);
        connect(LabelLANMode[i], &ClickLabel::Click, this,
                [this, i] { LabelLANMode_Click(qint16(i)); });
    }
    LanNotice =
        Caption(FrameSubSetup[3],
                m_texts.Table.Language == 0 ? QStringLiteral("Available in USB or RS-485 mode")
                                            : QStringLiteral("在USB模式有效"),
                0, 2500, 5000);
    AddApplyCancel(0, page, 6200);
}

void SettingsDialog::BuildLabelsPage() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* page = Page(1);
    Title(page, S("StrLABELS"));
    Caption(page, S("StrDEVICENAME"), 120, 540);
    TextNameDev = Box(page, 120, 840, 3000, 16);
    // The event filter sees typed keys only; text that is pasted in goes past it and is caught by
    // the textEdited handler connected below.
    TextNameDev->installEventFilter(this);
    Caption(page, S("StrINPUTSNAME"), 120, 1440);
    Caption(page, S("StrOUTPUTSNAME"), 3000, 1440);
    const std::array<const char*, 8> marks = {"A", "B", "C", "D", "1", "2", "3", "4"};
    for (int k = 0; k < 8; ++k) {
        // Boxes 0..3 form the input column and 4..7 the output column. Box 6, for example, is
        // output 3: left 3000, top 1800 + 450 * 2 = 2700.
        const double left = k < 4 ? 120 : 3000;
        const double top = 1800 + 450 * (k % 4);
        ChannelMarks[k] = Caption(page, QLatin1String(marks[k]), left, top, 300);
        TextInpName[k] = Box(page, left + 400, top, 1500, 6);
        TextInpName[k]->installEventFilter(this);
    }
    for (QLineEdit* b :
         {TextNameDev, TextInpName[0], TextInpName[1], TextInpName[2], TextInpName[3],
          TextInpName[4], TextInpName[5], TextInpName[6], TextInpName[7]}) {
        // Pasted text that begins with a character outside 0..127 is dropped whole. Only what
        // the user enters: a name the amplifier holds shows as it is (and is refused at Apply
        // when a shown box still holds it), and a hidden channel's name is written back intact.
        connect(b, &QLineEdit::textEdited, this, [b](const QString& text) {
            // Only the first character is tested, so a later one outside the range passes here and
            // is left to the check at Apply. clear() raises no textEdited, so the handler does not
            // run again.
            if (!text.isEmpty() && text[0].unicode() > 127) b->clear();
        });
    }
    AddApplyCancel(1, page, 4000);
}

// Runs for the name boxes, on which BuildLabelsPage installs it, and looks at key presses alone;
// every other event goes to QDialog unchanged.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        // The cast cannot give null here, because Qt delivers a KeyPress event as a QKeyEvent.
        const QString typed = dynamic_cast<QKeyEvent*>(event)->text();
        if (box && !SettingsRules::IsPlainAscii(typed)) {
            box->clear();
            // Returning true swallows the key; otherwise the refused character would be typed into
            // the box just emptied.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::BuildAmpGainPage() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* page = Page(5);
    Title(page, S("StrAMPGAIN"));
    Caption(page, S("StrMAXINPUT"), 120, 540);
    Caption(page, S("StrAMPGAIN"), 120, 1440);
    // The three empty captions are filled by Form_Load, which knows the device's model.
    const std::array<QString, 5> captions = {QStringLiteral("15dBu"), QStringLiteral("21dBu"),
                                             QString(), QString(), QString()};
    // Indexes do not run along the rows: 0 and 1 form the upper row for the maximum input, while
    // the lower row for the gain reads 4, 2, 3 from left to right. Form_Load relies on this order
    // when it sets the captions.
    const std::array<double, 5> left = {120, 1600, 1600, 3080, 120};
    const std::array<double, 5> top = {900, 900, 1800, 1800, 1800};
    for (int i = 0; i < 5; ++i) {
        LabelAmpGain[i] = SettingsParts::MakeButton(page, captions[i], left[i], top[i], 1300, 375,
                                                    &ShapeAmpGain[i]);
        connect(LabelAmpGain[i], &ClickLabel::Click, this,
                [this, i] { LabelAmpGain_Click(qint16(i)); });
    }
    AddApplyCancel(5, page, 2800);
}

void SettingsDialog::BuildPowerSavePage() {
    QWidget* page = Page(8);
    Title(page, m_texts.PowerSave);
    const std::array<const char*, 3> sleep = {"3 Min.", "5 Min.", "10 Min."};
    const std::array<const char*, 3> standby = {"15 Min.", "30 Min.", "60 Min."};
    Caption(page, m_texts.AutoSleepMode, 120, 540, 5000);
    LabelSleepModeEn = SettingsParts::MakeButton(page, QStringLiteral("ENABLE"), 120, 900, 1300,
                                                 375, &ShapeSleepModeEn);
    connect(LabelSleepModeEn, &ClickLabel::Click, this, &SettingsDialog::LabelSleepModeEn_Click);
    Caption(page, m_texts.AutoStandbyMode, 120, 1800, 5000);
    LabelStandByModeEn = SettingsParts::MakeButton(page, QStringLiteral("ENABLE"), 120, 2160, 1300,
                                                   375, &ShapeStandByModeEn);
    connect(LabelStandByModeEn, &ClickLabel::Click, this,
            &SettingsDialog::LabelStandByModeEn_Click);
    // Each pass makes one sleep and one standby button in the same column, at 1600, 2900 and 4200.
    // The handlers receive the position 0..2, not the minutes, so reordering the captions would
    // change what a click selects.
    for (int i = 0; i < 3; ++i) {
        LabelSleepModeTime[i] = SettingsParts::MakeButton(
            page, QLatin1String(sleep[i]), 1600 + 1300 * i, 900, 1150, 375, &ShapeSleepModeTime[i]);
        connect(LabelSleepModeTime[i], &ClickLabel::Click, this,
                [this, i] { LabelSleepModeTime_Click(qint16(i)); });
        LabelStandByModeTime[i] =
            SettingsParts::MakeButton(page, QLatin1String(standby[i]), 1600 + 1300 * i, 2160, 1150,
                                      375, &ShapeStandByModeTime[i]);
        connect(LabelStandByModeTime[i], &ClickLabel::Click, this,
                [this, i] { LabelStandByModeTime_Click(qint16(i)); });
    }
    AddApplyCancel(8, page, 3200);
}

void SettingsDialog::BuildRecallPage() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* page = Page(2);
    Title(page, S("StrRECALLMODE"));
    QLabel* note = Caption(
        page,
        m_texts.Table.Language == 1
            ? QStringLiteral("以下选项将在调用设备程序、出厂程序或载入程序文件时应用")
            : QStringLiteral("The following options will be applied when recalling a device "
                             "program, a factory program or when loading a program file"),
        120, 420, 5700);
    note->setWordWrap(true);
    // Caption() makes a label one line high (255), so the wrapped note is placed again with a
    // height of 600 to show its further lines. It ends at 1020, above the first option at 1140.
    UiLayout::Place(note, 120, 420, 5700, 600);
    // Captions are indexed by option number, the same n that LabelRecallMode_Click receives; the
    // order of the rows on screen is set separately below.
    const std::array<QString, 7> captions = {S("StrKEEP_0"),
                                             QStringLiteral("KEEP ACTUAL SOURCE"),
                                             S("StrKEEP_1"),
                                             S("StrKEEP_2"),
                                             S("StrKEEP_3"),
                                             QStringLiteral("KEEP ACTUAL AMP GAIN"),
                                             QStringLiteral("KEEP ACTUAL SPEAKER DRIVE")};
    // Option 1, the source, is shown above option 0; the rest follow their numbers. Row 0
    // therefore connects its button to n = 1.
    const std::array<int, 7> order = {1, 0, 2, 3, 4, 5, 6};
    for (int row = 0; row < 7; ++row) {
        const int n = order[row];
        // Rows are 720 apart: the last starts at 1140 + 720 * 6 = 5460 and its button ends at 5460
        // + 270 + 375 = 6105, just above the Apply pair at 6300. One more row would run into it.
        const double top = 1140 + 720 * row;
        Caption(page, captions[n], 120, top, 5000);
        LabelRecallMode[n] = SettingsParts::MakeButton(page, S("StrENABLE"), 120, top + 270, 1300,
                                                       375, &ShapeLabelRecallMode[n]);
        connect(LabelRecallMode[n], &ClickLabel::Click, this,
                [this, n] { LabelRecallMode_Click(qint16(n)); });
    }
    AddApplyCancel(2, page, 6300);
}

// Builds the user page and the administrator page together, as both use the same password boxes.
// The user page carries two independent Apply pairs, 20 for the locked functions and 3 for the
// password.
void SettingsDialog::BuildUserPages() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* user = Page(3);
    Title(user, S("StrUSERSETTINGS"));
    Caption(user, S("StrUSERMODELOCKEDFUNCTIONS"), 120, 420, 5700);
    const QString output = S("StrOUTPUT");
    const QString sp = QStringLiteral(" ");
    // The position is the lock number n used by the control arrays and the click handler. Number
    // 14 has no caption and is in none of the lists below, so its control pointers stay null.
    std::array<QString, 16> captions = {S("StrOUTPUTPEAKLIMITER"),
                                        S("StrOUTPUTCOMPRESSOR"),
                                        output + sp + m_texts.SpeakerDrive,
                                        output + sp + m_texts.Xover + sp + m_texts.Mode,
                                        S("StrOUTPUTDELAY"),
                                        S("StrOUTPUTGAINPOLARITY"),
                                        S("StrOUTPUTROUTINGS"),
                                        output + sp + m_texts.Equalizer,
                                        S("StrStoreProgramUC"),
                                        S("StrFACTORYRECALL"),
                                        S("StrPLUGIN"),
                                        S("StrHIDELOCKEDPARAM"),
                                        S("StrEXPORTPROGRAM"),
                                        m_texts.Table.Language == 0
                                            ? QStringLiteral("OUTPUT CH PRESET")
                                            : output + S("StrCHANNEL") + S("StrPRESET"),
                                        QString(),
                                        S("StrHIDEALLOUTPUTS")};
    const std::array<int, 6> leftColumn = {7, 4, 6, 5, 9, 12};
    const std::array<int, 7> rightColumn = {2, 3, 1, 0, 11, 15, 8};
    // Builds the caption and button of lock n at a given place. The button is 345 high against the
    // caption's 255, so starting it 45 higher centres the two on each other.
    auto row = [&](int n, double left, double top) {
        LabelLockPar[n] = Caption(user, captions[n], left, top, 1900);
        UiLayout::FitTextFont(LabelLockPar[n], LabelLockPar[n]->font());
        // Numbers 11 and 15 hide something instead of locking it, so their buttons read
        // differently. In the left column a button ends at 120 + 1950 + 850 = 2920, short of the
        // right column at 3000.
        LabelLockMode[n] =
            SettingsParts::MakeButton(user, S(n == 11 || n == 15 ? "StrHIDE" : "StrLOCK"),
                                      left + 1950, top - 45, 850, 345, &ShapeLockMode[n]);
        // n is captured by value because the connection outlives this function, whereas the
        // enclosing lambda may take its captures by reference as it is only called here.
        connect(LabelLockMode[n], &ClickLabel::Click, this,
                [this, n] { LabelLockMode_Click(qint16(n)); });
    };
    for (int i = 0; i < 6; ++i) row(leftColumn[i], 120, 840 + 450 * i);
    for (int i = 0; i < 7; ++i) row(rightColumn[i], 3000, 840 + 450 * i);
    for (int n : {10, 13}) {  // kept outside the visible page
        // Locks 10 and 13 are still created, so their array entries hold real controls like those
        // of the visible rows. Caption, button and shape are separate widgets and each has to be
        // hidden.
        row(n, 120, 20000);
        LabelLockPar[n]->hide();
        LabelLockMode[n]->hide();
        ShapeLockMode[n]->hide();
    }
    AddApplyCancel(20, user, 4100);

    auto password = [](QLineEdit* b) {
        b->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, shown in place of each typed character instead
        // of the style's own password symbol.
        b->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    };
    Caption(user, S("StrCHANGEUSERPASSWORD"), 120, 4900, 5700);
    Caption(user, S("StrUSERPASSWORD"), 120, 5340);
    // TextUser takes the current password and TextUserNew the new one, each limited to six
    // characters. ChangeTimer_Timer disables only the first during the wait after a wrong
    // password.
    TextUser = Box(user, 2700, 5340, 1500, 6);
    Caption(user, S("StrNEWUSERPASSWORD"), 120, 5790);
    TextUserNew = Box(user, 2700, 5790, 1500, 6);
    password(TextUser);
    password(TextUserNew);
    AddApplyCancel(3, user, 6400);

    QWidget* admin = Page(4);
    Title(admin, S("StrADMINSETTINGS"));
    Caption(admin, S("StrCHANGEADMINPASSWORD"), 120, 540, 5700);
    Caption(admin, S("StrADMINPASSWORD"), 120, 980);
    // The administrator boxes mirror the user ones: same limit of six characters, same masking,
    // and textAdmin is the one disabled during the wait.
    textAdmin = Box(admin, 2700, 980, 1500, 6);
    Caption(admin, S("StrNEWADMINPASSWORD"), 120, 1430);
    textAdminNew = Box(admin, 2700, 1430, 1500, 6);
    password(textAdmin);
    password(textAdminNew);
    AddApplyCancel(4, admin, 2100);
}

void SettingsDialog::BuildGroupResetPage() {
    const LanguageTable::TextOf S{m_texts.Table};
    QWidget* page = Page(7);
    Title(page, S("StrGROUPRESET"));
    const std::array<const char*, 4> keys = {
        "StrRESETCHANNELGROUPSETTINGS_A", "StrRESETCHANNELGROUPSETTINGS_B",
        "StrRESETCHANNELGROUPSETTINGS_C", "StrRESETCHANNELGROUPSETTINGS_D"};
    for (int ch = 0; ch < 4; ++ch) {
        // Each channel's row has a frame of its own, so Form_Load can remove the caption and
        // button of C and D on a two-input device with a single hide().
        FrameReset[ch] = EditDesign::MakeFrame(page, 120, 540 + 600 * ch, 5700, 480);
        Caption(FrameReset[ch], S(keys[ch]), 0, 90, 4000);
        // No shape pointer is kept (nullptr), as the class has no field for one. The page also
        // gets no Apply pair: each button calls LabelReset_Click directly with its channel, 0..3
        // for A..D.
        LabelReset[ch] =
            SettingsParts::MakeButton(FrameReset[ch], S("StrRESET"), 4200, 45, 1200, 375, nullptr);
        connect(LabelReset[ch], &ClickLabel::Click, this,
                [this, ch] { LabelReset_Click(qint16(ch)); });
    }
}
