/*
 * Builds the full set of shared captions for one language in a single pass. Most come from the
 * table by key; others are literals, either the same in both languages or chosen by the en flag.
 * Later captions reuse earlier ones, such as Xover, Polarity and OffOnNames, so those must be
 * assigned first. An unknown key yields an empty caption and no error.
 */
#include "rackpilot/link/languagetexts.h"

#include "rackpilot/link/languagetable.h"

namespace {
QString Dashes(int n) { return QString(n, QLatin1Char('-')); }
// Decodes the bytes as UTF-8, so the Chinese literals must reach the program in that encoding.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

LanguageTexts BuildLanguageTexts(const LanguageTable::Table& table) {
    LanguageTexts t;
    t.Table = table;
    // Refers to the copy in t, so the captions and the table returned with them always agree.
    const LanguageTable::TextOf S{t.Table};
    // Language should be 0 or 1: another value would take the Chinese literals here but English
    // texts from the table.
    const bool en = table.Language == 0;
    MainWindowCaptions& main = t.Main;
    main.LanguageButton = en ? QStringLiteral("English") : U("中文");

    if (en) {
        // The dash counts fit the caption lengths: 35 + 19 + 37 gives 91 characters for the inputs
        // and 34 + 20 + 35 gives 89 for the outputs.
        t.InputsMeterLegend = Dashes(35) + " Inputs Meter [BG] " + Dashes(37);
        t.OutputsMeterLegend = Dashes(34) + " Outputs Meter [AP] " + Dashes(35);
    } else {
        // The captions are shorter here, 12 characters each, so the totals are 87 and 85; the
        // outputs line again stays two shorter.
        t.InputsMeterLegend = Dashes(37) + U(" 输入 电平 [BG] ") + Dashes(38);
        t.OutputsMeterLegend = Dashes(36) + U(" 输出 电平 [AP] ") + Dashes(37);
    }

    t.Mute = S("StrMUTE");
    t.Mode = S("StrMODE");
    t.Xover = S("StrXOVER");
    t.BridgeMode = S("StrBRIDGEMODE");
    t.Bridge = S("StrBRIDGE");
    t.Polarity = S("StrPOLARITY");
    t.Inv = S("StrINV");
    t.PowerSave = S("StrPOWERSAVE");
    t.AutoSleepMode = S("StrAUTOSLEEPMODE");
    t.AutoStandbyMode = S("StrAUTOSTANDBYMODE");
    t.Enabled = S("StrENABLED");
    t.Edit = S("StrEDIT");
    t.MasterMute = S("StrMASTERMUTE");

    t.Status = en ? QStringLiteral("STATUS") : U("状态");
    // In English this and the next two captions are fixed here, so editing the file's English
    // section does not change them; the Chinese ones do come from the file.
    t.Protection = en ? QStringLiteral("AMP PROTECTION") : S("StrCHANNELPROTECTION");
    t.SpeakerDrive = en ? QStringLiteral("SPEAKER DRIVER") : S("StrSPEAKERDRIVE");
    t.SpeakerDriveLc = en ? QStringLiteral("Speaker Driver") : S("StrSpeakerDriveLC");
    // Only the word is looked up; if its key is missing, the unit suffix still shows.
    t.Temperature = S("StrTEMPERATURE") + QStringLiteral(" ['C ]");

    t.InputBlockNames = {S("StrGATE"), S("StrGAIN"), QStringLiteral("DLF"), t.Polarity,
                         QStringLiteral("EQ")};
    // The lists are fixed-size arrays filled by position. Too many entries stop the build, but too
    // few compile and leave empty strings at the end, so dropping one shifts its successors
    // unnoticed.
    t.OutputBlockNames = {
        t.Xover,      QStringLiteral("EQ"), S("StrDELAY"), t.Polarity,    S("StrRMSCOMPRESSOR"),
        S("StrGAIN"), S("StrPEAKLIMITER"),  S("StrHLIM"),  S("StrMAKEUP")};
    t.InputSourceNames = {QStringLiteral("ANALOG"), QStringLiteral("DANTE")};

    t.ChannelSource = S("StrCHANNELSOURCE");
    // Two groups of four with the same pattern: first input, second input, sum, half the sum.
    // Adding 4 to an index gives the same choice for the other pair, so 3 is (IN-A + IN-B) / 2 and
    // 7 is (IN-C + IN-D) / 2.
    t.SourceNames = {QStringLiteral("IN-A"),        QStringLiteral("IN-B"),
                     QStringLiteral("IN-A + IN-B"), QStringLiteral("(IN-A + IN-B) / 2"),
                     QStringLiteral("IN-C"),        QStringLiteral("IN-D"),
                     QStringLiteral("IN-C + IN-D"), QStringLiteral("(IN-C + IN-D) / 2")};

    t.Routing = S("StrROUTING");
    t.Mixing = S("StrMIXING") + QStringLiteral(" [dB]");
    t.Standby = S("StrSTANDBY");
    t.StandbyLc = S("StrStandbyLC");
    t.Aeq = S("StrAEQ");

    t.OpenCloseNames = {S("StrOPEN"), S("StrCLOSE")};
    t.Equalizer = S("StrEQUALIZER");
    t.ImportFir = en ? QStringLiteral("Import FIR") : U("导入 FIR");
    t.TapsLc = S("StrTapslc");
    t.LatencyLc = S("StrLatencylc");
    t.NameLc = S("StrNamelc");
    t.Frequency = en ? QStringLiteral("Freq") : S("StrFrequencylc");
    t.LowLatency = S("StrLOWLATENCY");
    // Joined as latency, then link, in both languages.
    t.LinkLatency = S("StrLATENCY") + QLatin1Char(' ') + S("StrLINK");

    t.PlotKindNames = {S("StrMAGNITUDE"), S("StrPHASE")};

    // The index is the slope code, so the order must not change. The two blanks hold codes 13 and
    // 14 and keep the NXF entries at 15 and up. From 15 to 21 the figure rises by 5 dB a step:
    // code 18 is 40 + 3 * 5 = 55 dB.
    t.SlopeNames = {S("StrBypass"),
                    QStringLiteral("- 6 dB/oct BW"),
                    QStringLiteral("-12dB/oct BW"),
                    QStringLiteral("-12dB/oct LR"),
                    QStringLiteral("-12dB/oct BS"),
                    QStringLiteral("-18dB/oct BW"),
                    QStringLiteral("-24dB/oct BW"),
                    QStringLiteral("-24dB/oct LR"),
                    QStringLiteral("-24dB/oct BS"),
                    QStringLiteral("-36dB/oct BW"),
                    QStringLiteral("-36dB/oct LR"),
                    QStringLiteral("-48dB/oct BW"),
                    QStringLiteral("-48dB/oct LR"),
                    QStringLiteral(" "),
                    QStringLiteral(" "),
                    QStringLiteral("-40dB NXF"),
                    QStringLiteral("-45dB NXF"),
                    QStringLiteral("-50dB NXF"),
                    QStringLiteral("-55dB NXF"),
                    QStringLiteral("-60dB NXF"),
                    QStringLiteral("-65dB NXF"),
                    QStringLiteral("-70dB NXF"),
                    QStringLiteral("<-75dB NXF")};

    t.FirTypeNames = {S("StrFIRType_0"), S("StrFIRType_1"), S("StrFIRType_2"), S("StrFIRType_3"),
                      S("StrFIRType_4")};
    t.FirWindowNames = {QStringLiteral("Rect"),
                        QStringLiteral("Kaiser"),
                        QStringLiteral("Sinc"),
                        QStringLiteral("Hanning"),
                        QStringLiteral("Hamming"),
                        QStringLiteral("Blackman"),
                        QStringLiteral("Blackman-Harris"),
                        QStringLiteral("Blackman-Nuttal"),
                        QStringLiteral("Nuttal"),
                        QStringLiteral("Kaiser-Bessel"),
                        QStringLiteral("Sine")};
    // Both modes add up to the same 22 filters, the second split as 15 + 7.
    t.EqModeNames = {QStringLiteral("22 PEQ"), QStringLiteral("15 PEQ + 7 PEQ TARGET")};
    // Needs t.Xover, which is set near the top; moved above that, these names would begin with the
    // hyphen.
    t.XoverModeNames = {t.Xover + QStringLiteral("-IIR + FIR"),
                        t.Xover + QStringLiteral("-FIR + IIR"), t.Xover + QStringLiteral("-MIR")};

    // Position decides which tip belongs to which action, so the order here has to stay that of
    // the list beside the field's declaration.
    main.ToolTips = {S("StrLoadProject"),
                     S("StrSaveProject"),
                     S("StrNewProject"),
                     S("StrSearchNew"),
                     S("StrAddNew"),
                     S("StrConnectAll"),
                     S("StrDisconnectAll"),
                     S("StrAddGroup"),
                     S("StrSetalldeviceinPowerON"),
                     S("StrSetalldeviceinStandby")};
    main.AutoUpdate = S("StrAutoUpdate");

    t.OnlineNames = {S("StrOFFLINE"), S("StrONLINE")};
    // Keys are matched exactly, so this spelling has to be the one used in the language file.
    t.AreYouSure = S("StrAreyuoSure");
    t.OffOnNames = {S("StrOFF"), S("StrON")};
    // Index 1 comes before index 0, so the caption reads on/off although the array is stored off,
    // on.
    t.ExternalIrOnOff = S("StrExternalIR") + QLatin1Char(' ') + t.OffOnNames[1] + QLatin1Char('/') +
                        t.OffOnNames[0];

    t.NoiseNames = {S("StrWHITE"), S("StrPINK")};
    t.SpeedNames = {S("StrSLOW"), S("StrMID"), S("StrFAST")};
    t.AutoNames = {S("StrAUTOCMP"), S("StrAUTOKNEE"), S("StrAUTOMAKEUP")};

    main.Title = QStringLiteral("Valdor Rack Line");

    t.KeepLinkedOffset = S("StrKeeplinkedCHsleveloffset");
    // The 512 is plain text in both literals; a change to the tap limit has to be made in each of
    // them by hand.
    t.MsgMaxTaps = en ? QStringLiteral("Please load a file with 512 taps or less.")
                      : U("请加载 512 次或更少的文件.");

    t.GroupMsg5 = S("StrGroupMsg_5");
    t.GroupMsg6 = S("StrGroupMsg_6");
    t.GroupMsg7 = S("StrGroupMsg_7");
    t.GroupMsg8 = S("StrGroupMsg_8");
    // Entry i holds message number i + 9, so index 2 is StrGroupMsg_11.
    t.GroupMsgList = {S("StrGroupMsg_9"), S("StrGroupMsg_10"), S("StrGroupMsg_11"),
                      S("StrGroupMsg_12")};

    return t;
}
