// rackpilot/link/languagetexts.h — LanguageTexts: the captions and caption lists the windows
// share, built in one language by BuildLanguageTexts, with the language table they come from. The
// main window owns the one instance and hands it by const reference to the windows and parts that
// show it.
#pragma once
#include <QString>
#include <array>

#include "rackpilot/link/languagetable.h"

// Captions of the main window that follow the language.
struct MainWindowCaptions {
    QString LanguageButton;  // "English" or "中文"
    QString Title;
    QString AutoUpdate;
    // Tool tips: load, save, new project, search, add, connect all, disconnect all, add group,
    // all devices on, all devices standby.
    std::array<QString, 10> ToolTips;
};

struct LanguageTexts {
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
    std::array<QString, 23> SlopeNames;  // by crossover slope code
    std::array<QString, 5> FirTypeNames;
    std::array<QString, 11> FirWindowNames;
    std::array<QString, 2> EqModeNames;
    std::array<QString, 3> XoverModeNames;
    std::array<QString, 2> OnlineNames;  // 0 off-line, 1 on-line
    QString AreYouSure;
    std::array<QString, 2> OffOnNames;
    QString ExternalIrOnOff;
    std::array<QString, 2> NoiseNames;
    std::array<QString, 3> SpeedNames;
    std::array<QString, 3> AutoNames;
    QString KeepLinkedOffset, MsgMaxTaps;
    QString GroupMsg5, GroupMsg6, GroupMsg7, GroupMsg8;
    std::array<QString, 4> GroupMsgList;

    MainWindowCaptions Main;  // the main window's own captions

    LanguageTable::Table Table;  // the table of the captions above: any other text by key
};

// Every caption above from table in its language; Table a copy of table.
LanguageTexts BuildLanguageTexts(const LanguageTable::Table& table);
