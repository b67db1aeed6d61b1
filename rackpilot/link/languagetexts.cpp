#include "rackpilot/link/languagetexts.h"

#include "platform/qttexts.h"
#include "rackpilot/link/languagetable.h"

namespace LanguageTexts {

QString InputsMeterLegend, OutputsMeterLegend;
QString Mute, Mode, Xover, BridgeMode, Bridge, Polarity, Inv, PowerSave, AutoSleepMode,
    AutoStandbyMode, Enabled, Edit, MasterMute;
QString Status, Protection, SpeakerDrive, SpeakerDriveLc, Temperature;
std::array<QString, 5> InputBlockNames;
std::array<QString, 9> OutputBlockNames;
std::array<QString, 2> InputSourceNames;
QString ChannelSource;
std::array<QString, 8> SourceNames;
QString Routing, Mixing, Standby, StandbyLc, Aeq;
std::array<QString, 2> OpenCloseNames;
QString Equalizer, ImportFir, TapsLc, LatencyLc, NameLc, Frequency, LowLatency, LinkLatency;
std::array<QString, 2> PlotKindNames;
std::array<QString, 23> SlopeNames;
std::array<QString, 5> FirTypeNames;
std::array<QString, 11> FirWindowNames;
std::array<QString, 2> EqModeNames;
std::array<QString, 3> XoverModeNames;
std::array<QString, 2> OnlineNames;
QString AreYouSure;
std::array<QString, 2> OffOnNames;
QString ExternalIrOnOff;
std::array<QString, 2> NoiseNames;
std::array<QString, 3> SpeedNames;
std::array<QString, 3> AutoNames;
QString KeepLinkedOffset, MsgMaxTaps;
QString GroupMsg5, GroupMsg6, GroupMsg7, GroupMsg8;
std::array<QString, 4> GroupMsgList;
std::function<void(const MainWindowCaptions&)> ApplyMainWindowCaptions;

namespace {
QString S(const char* key) { return LanguageTable::GetString(QLatin1String(key)); }
QString Dashes(int n) { return QString(n, QLatin1Char('-')); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

void SetLanguageTexts() {
    const bool en = LanguageTable::Language == 0;
    Platform::UseQtDialogLanguage(!en);
    MainWindowCaptions main;
    main.LanguageButton = en ? QStringLiteral("English") : U("中文");

    if (en) {
        InputsMeterLegend = Dashes(35) + " Inputs Meter [BG] " + Dashes(37);
        OutputsMeterLegend = Dashes(34) + " Outputs Meter [AP] " + Dashes(35);
    } else {
        InputsMeterLegend = Dashes(37) + U(" 输入 电平 [BG] ") + Dashes(38);
        OutputsMeterLegend = Dashes(36) + U(" 输出 电平 [AP] ") + Dashes(37);
    }

    Mute = S("StrMUTE");
    Mode = S("StrMODE");
    Xover = S("StrXOVER");
    BridgeMode = S("StrBRIDGEMODE");
    Bridge = S("StrBRIDGE");
    Polarity = S("StrPOLARITY");
    Inv = S("StrINV");
    PowerSave = S("StrPOWERSAVE");
    AutoSleepMode = S("StrAUTOSLEEPMODE");
    AutoStandbyMode = S("StrAUTOSTANDBYMODE");
    Enabled = S("StrENABLED");
    Edit = S("StrEDIT");
    MasterMute = S("StrMASTERMUTE");

    Status = en ? QStringLiteral("STATUS") : U("状态");
    Protection = en ? QStringLiteral("AMP PROTECTION") : S("StrCHANNELPROTECTION");
    SpeakerDrive = en ? QStringLiteral("SPEAKER DRIVER") : S("StrSPEAKERDRIVE");
    SpeakerDriveLc = en ? QStringLiteral("Speaker Driver") : S("StrSpeakerDriveLC");
    Temperature = S("StrTEMPERATURE") + QStringLiteral(" ['C ]");

    InputBlockNames = {S("StrGATE"), S("StrGAIN"), QStringLiteral("DLF"), Polarity,
                       QStringLiteral("EQ")};
    OutputBlockNames = {
        Xover,        QStringLiteral("EQ"), S("StrDELAY"), Polarity,      S("StrRMSCOMPRESSOR"),
        S("StrGAIN"), S("StrPEAKLIMITER"),  S("StrHLIM"),  S("StrMAKEUP")};
    InputSourceNames = {QStringLiteral("ANALOG"), QStringLiteral("DANTE")};

    ChannelSource = S("StrCHANNELSOURCE");
    SourceNames = {QStringLiteral("IN-A"),        QStringLiteral("IN-B"),
                   QStringLiteral("IN-A + IN-B"), QStringLiteral("(IN-A + IN-B) / 2"),
                   QStringLiteral("IN-C"),        QStringLiteral("IN-D"),
                   QStringLiteral("IN-C + IN-D"), QStringLiteral("(IN-C + IN-D) / 2")};

    Routing = S("StrROUTING");
    Mixing = S("StrMIXING") + QStringLiteral(" [dB]");
    Standby = S("StrSTANDBY");
    StandbyLc = S("StrStandbyLC");
    Aeq = S("StrAEQ");

    OpenCloseNames = {S("StrOPEN"), S("StrCLOSE")};
    Equalizer = S("StrEQUALIZER");
    ImportFir = en ? QStringLiteral("Import FIR") : U("导入 FIR");
    TapsLc = S("StrTapslc");
    LatencyLc = S("StrLatencylc");
    NameLc = S("StrNamelc");
    Frequency = en ? QStringLiteral("Freq") : S("StrFrequencylc");
    LowLatency = S("StrLOWLATENCY");
    LinkLatency = S("StrLATENCY") + QLatin1Char(' ') + S("StrLINK");

    PlotKindNames = {S("StrMAGNITUDE"), S("StrPHASE")};

    SlopeNames = {S("StrBypass"),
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

    FirTypeNames = {S("StrFIRType_0"), S("StrFIRType_1"), S("StrFIRType_2"), S("StrFIRType_3"),
                    S("StrFIRType_4")};
    FirWindowNames = {QStringLiteral("Rect"),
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
    EqModeNames = {QStringLiteral("22 PEQ"), QStringLiteral("15 PEQ + 7 PEQ TARGET")};
    XoverModeNames = {Xover + QStringLiteral("-IIR + FIR"), Xover + QStringLiteral("-FIR + IIR"),
                      Xover + QStringLiteral("-MIR")};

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

    OnlineNames = {S("StrOFFLINE"), S("StrONLINE")};
    AreYouSure = S("StrAreyuoSure");
    OffOnNames = {S("StrOFF"), S("StrON")};
    ExternalIrOnOff =
        S("StrExternalIR") + QLatin1Char(' ') + OffOnNames[1] + QLatin1Char('/') + OffOnNames[0];

    NoiseNames = {S("StrWHITE"), S("StrPINK")};
    SpeedNames = {S("StrSLOW"), S("StrMID"), S("StrFAST")};
    AutoNames = {S("StrAUTOCMP"), S("StrAUTOKNEE"), S("StrAUTOMAKEUP")};

    main.Title = QStringLiteral("Valdor Rack Line");

    KeepLinkedOffset = S("StrKeeplinkedCHsleveloffset");
    MsgMaxTaps = en ? QStringLiteral("Please load a file with 512 taps or less.")
                    : U("请加载 512 次或更少的文件.");

    GroupMsg5 = S("StrGroupMsg_5");
    GroupMsg6 = S("StrGroupMsg_6");
    GroupMsg7 = S("StrGroupMsg_7");
    GroupMsg8 = S("StrGroupMsg_8");
    GroupMsgList = {S("StrGroupMsg_9"), S("StrGroupMsg_10"), S("StrGroupMsg_11"),
                    S("StrGroupMsg_12")};

    if (ApplyMainWindowCaptions) ApplyMainWindowCaptions(main);
}

}  // namespace LanguageTexts
