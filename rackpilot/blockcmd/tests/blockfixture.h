// rackpilot/blockcmd/tests/blockfixture.h — one connected device slot on the simulator, a
// recording edit window, tile and plot editor, and the frame texts the tests compare.
#pragma once
#include <gtest/gtest.h>

#include <QMap>
#include <QPair>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "tools/ampsim/simulator.h"

// Logs every call as "Control(element).member args" and keeps what a few controls show.
class RecordingEditViews : public BlockCommands::EditViews {
public:
    using EditButton = BlockCommands::EditButton;
    using EditCombo = BlockCommands::EditCombo;
    using EditElement = BlockCommands::EditElement;

    const LanguageTexts& Texts() const override { return texts; }
    // Read through the pointer at each call, so a test that changes EditChannel in the slot state
    // changes the shown page at once. Without a slot state the answer is 9, the same value SetUp
    // stores for the device.
    qint16 ShownChannel(qint16 d) const override {
        return slotState ? slotState->EditChannel[d] : 9;
    }
    qint16 SelectedChannel(qint16 d) const override {
        return slotState ? slotState->SelChannel[d] : 0;
    }
    void ButtonStatus(EditButton b, int i, qint16 state, const QString& caption) override {
        // Indexed by the enum's value with no range check, so the names must stay in the order of
        // EditButton and a new button needs its name here.
        static const char* names[] = {"BtnMute",      "BtnPolarity",
                                      "BtnOutPEQByp", "BtnOutTargetPEQByp",
                                      "BtnFirByp",    "BtnLatency"};
        Add(QStringLiteral("%1(%2).eStatus %3 %4")
                .arg(names[int(b)])
                .arg(i)
                .arg(state)
                .arg(caption));
    }
    void ComboCaption(EditCombo c, int i, const QString& text) override {
        // The map keeps only the latest caption of each control and index, while Log keeps the
        // whole sequence; tests can check the end state or the order of calls.
        Captions[{int(c), i}] = text;
        Add(QStringLiteral("%1(%2).cCaption %3").arg(ComboName(c)).arg(i).arg(text));
    }
    void ComboEnabled(EditCombo c, int i, bool on) override {
        Enabled[{int(c), i}] = on;
        Add(QStringLiteral("%1(%2).eEnabled %3").arg(ComboName(c)).arg(i).arg(on));
    }
    void UpDownValue(BlockCommands::EditUpDown u, qint16 value) override {
        // Any value other than UpDownDlyA is logged as UpDownDlyF, so a third control would need
        // its own name here.
        Add(QStringLiteral("%1.SetValues %2")
                .arg(u == BlockCommands::EditUpDown::UpDownDlyA ? "UpDownDlyA" : "UpDownDlyF")
                .arg(value));
    }
    void SetVisible(EditElement e, int i, bool on) override {
        Visible[{int(e), i}] = on;
        Add(QStringLiteral("%1(%2).Visible %3").arg(ElementName(e)).arg(i).arg(on));
    }
    void BringToFront(EditElement e, int i) override {
        Add(QStringLiteral("%1(%2).ZOrder").arg(ElementName(e)).arg(i));
    }
    void SourceLabelCaption(int i, const QString& text) override {
        Labels[i] = text;
        Add(QStringLiteral("RoutingNames(%1).Caption %2").arg(i).arg(text));
    }
    void DelayText(const QString& text) override { Add("TextDly " + text); }
    // The entry kind is dropped from the log line; only the index and the text can be compared.
    void EntryText(BlockCommands::EditEntry, int i, const QString& text) override {
        Add(QString("TextHpLp(%1) %2").arg(i).arg(text));
    }
    // Follows which load shape is lit per output. Blue records the shape; another colour removes
    // the record only if that same shape was the lit one. So when shape 1 is lit and shapes 2 to 4
    // are then greyed, Lit still holds 1. If two shapes are painted blue, the later one is kept.
    void ShapeColor(BlockCommands::SpeakerShape s, int i, const QColor& c) override {
        if (c == QColor(0, 0, 255))
            Lit[i] = int(s);
        else if (Lit.value(i, -1) == int(s))
            Lit.remove(i);
        // Goes to Shapes and not to Log, because one speaker drive update paints ten shapes and
        // would crowd out the other entries. Blue on shape 1 of output 2 reads "1(2) #0000ff".
        Shapes << QStringLiteral("%1(%2) %3").arg(int(s)).arg(i).arg(c.name());
    }
    void StandbyPicture(int element) override {
        Add(QStringLiteral("ImageStandby %1").arg(element));
    }
    void BlockInputCaption(int i, qint16 state, const QString& caption) override {
        Add(QStringLiteral("BlockInp(%1).cCaption %2 %3").arg(i).arg(state).arg(caption));
    }
    void BlockOutputCaption(int i, qint16 state, const QString& caption) override {
        Add(QStringLiteral("BlockOut(%1).cCaption %2 %3").arg(i).arg(state).arg(caption));
    }
    void BlockOutputSpeakerDrive(int i, const QString& text) override {
        Add(QStringLiteral("BlockOut(%1).SpeakerDrive %2").arg(i).arg(text));
    }
    void NoiseGeneratorUpload(quint8 enable, quint8 level, quint8 type) override {
        Add(QStringLiteral("SignalGenerator.Upload %1 %2 %3").arg(enable).arg(level).arg(type));
    }
    void LatencyShow(int i, const QString& text, qint16 linked) override {
        Add(QStringLiteral("LatencyInfo.SetLatency %1 %2 %3").arg(i).arg(text).arg(linked));
    }
    void GainUpload(int i, quint8 high, quint8 low) override {
        Add(QStringLiteral("GainFaders(%1).Upload %2 %3").arg(i).arg(high).arg(low));
    }
    void GainGroupText(int i, quint8 value) override {
        Add(QStringLiteral("GainFaders(%1).SetStringGroupGain %2").arg(i).arg(value));
    }
    void GateUpload(quint8 t, quint8 r, quint8 a, quint8 g) override {
        Add(QStringLiteral("InpGate.Upload %1 %2 %3 %4").arg(t).arg(r).arg(a).arg(g));
    }
    void DlfUpload(quint8 l, quint8 h, quint8 s) override {
        Add(QStringLiteral("InpDLF.Upload %1 %2 %3").arg(l).arg(h).arg(s));
    }
    void RmsCmpUpload(qint16 d, qint16 ch, quint8 t, quint8 ra, quint8 k, quint8 re, quint8 a,
                      quint8 m, quint8 au) override {
        Add(QStringLiteral("OutRmsCmp.Upload %1 %2 %3 %4 %5 %6 %7 %8 %9")
                .arg(d)
                .arg(ch)
                .arg(t)
                .arg(ra)
                .arg(k)
                .arg(re)
                .arg(a)
                .arg(m)
                .arg(au));
    }
    void PeakLimiterUpload(qint16 d, qint16 ch, quint8 t, quint8 r, quint8 a) override {
        Add(QStringLiteral("OutPeakLimiter.Upload %1 %2 %3 %4 %5")
                .arg(d)
                .arg(ch)
                .arg(t)
                .arg(r)
                .arg(a));
    }
    void InpPeqUploadEQByp(qint16 bit) override {
        Add(QStringLiteral("InpPeq.UploadEQByp %1").arg(bit));
    }
    void InpPeqUploadSingleFilter(int band, const BlockCommands::PeqBandBytes& b) override {
        Add(QStringLiteral("InpPeq.UploadSingleFilter %1 %2").arg(band).arg(ToHex(b)));
    }
    void InpPeqMarkOut(qint16 band, bool mark) override {
        Add(QStringLiteral("InpPeq.PEQMarkOut %1 %2").arg(band).arg(mark));
    }
    void OutPeqUpload(qint16 mode, qint16 byp, qint16 tbyp,
                      const BlockCommands::OutputPeqBytes& bands) override {
        // The log line leaves out the band bytes, so a test that needs them reads OutPeqBands,
        // which holds the last upload only.
        OutPeqBands = bands;
        Add(QStringLiteral("OutPeq.Upload %1 %2 %3").arg(mode).arg(byp).arg(tbyp));
    }
    void OutPeqUploadEQByp(qint16 bit) override {
        Add(QStringLiteral("OutPeq.UploadEQByp %1").arg(bit));
    }
    void OutPeqUploadEQTargetByp(qint16 bit) override {
        Add(QStringLiteral("OutPeq.UploadEQTargetByp %1").arg(bit));
    }
    void OutPeqUploadSingleFilter(int band, const BlockCommands::PeqBandBytes& b) override {
        Add(QStringLiteral("OutPeq.UploadSingleFilter %1 %2").arg(band).arg(ToHex(b)));
    }
    void OutPeqMarkOut(qint16 handle, bool mark) override {
        Add(QStringLiteral("OutPeq.PEQMarkOut %1 %2").arg(handle).arg(mark));
    }

    // Entries that start with prefix.
    QStringList With(const QString& prefix) const {
        // Searches Log alone, in call order. The match is plain text: "BlockOut(1)" finds both the
        // caption and the speaker drive entries of output 1, and "BlockOut(1).S" only the latter.
        QStringList out;
        for (const QString& s : Log)
            if (s.startsWith(prefix)) out << s;
        return out;
    }

    LanguageTexts texts =
        BuildLanguageTexts(InstalledLanguageTable());  // the captions it shows in, as made
    // Not owned; what it points to must stay alive while the window is asked for its pages.
    const DeviceSlots::SlotState* slotState = nullptr;  // the pages shown; none without it
    QStringList Log;
    QStringList Shapes;
    QMap<QPair<int, int>, QString> Captions;
    QMap<QPair<int, int>, bool> Enabled;
    QMap<QPair<int, int>, bool> Visible;
    QMap<int, QString> Labels;
    QMap<int, int> Lit;  // output -> load shape drawn lit
    // All zero until the first OutPeqUpload, so zeros alone do not prove that an upload took
    // place.
    BlockCommands::OutputPeqBytes OutPeqBands{};

private:
    void Add(const QString& s) { Log << s; }
    // The array follows the order of EditCombo, as the index is the enum's value.
    static QString ComboName(EditCombo c) {
        static const char* names[] = {"ComboInpSrc", "ComboSrc", "ComboEqMode", "ComboXpLp"};
        return names[int(c)];
    }
    // The same rule as for ComboName: the order of EditElement decides which name is logged.
    static QString ElementName(EditElement e) {
        static const char* names[] = {"LineSource",   "LineRout", "FramePar",
                                      "FrameBtnIcon", "PageBar",  "FramePage"};
        return names[int(e)];
    }
};

// A tile that also records its master-mute and standby buttons.
class ButtonTile : public FakeTile {
public:
    // Keeps a reference to the caller's list, which therefore must outlive the tile; the base
    // class gets the same list.
    explicit ButtonTile(QStringList& log) : FakeTile(log), m_log(log) {}
    void SetMasterMuteStatus(qint16 s, const QString& c) override {
        m_log << QStringLiteral("tile.mastermute %1 %2").arg(s).arg(c);
    }
    void SetStandbyStatus(qint16 s, const QString& c) override {
        m_log << QStringLiteral("tile.standby %1 %2").arg(s).arg(c);
    }

private:
    QStringList& m_log;
};
// Makes the slot code build ButtonTile objects that write into this object's own Log, so the
// creation of a tile and its later button changes stand in one sequence.
class ButtonTileViews : public FakeViews {
public:
    std::unique_ptr<DeviceSlots::DeviceTile> CreateTile(qint16 slot) override {
        Log << QStringLiteral("create %1").arg(slot);
        return std::make_unique<ButtonTile>(Log);
    }
};

// Joins the code under test to a simulated amplifier over a local TCP connection. Tests change the
// global image or settings of kDevice, call a block routine, then compare the frames in Sent()
// with Cmd() or Write(), and the display calls in views.Log or tileViews.Log. The device tables
// are global, so SetUp and TearDown both reset them.
class BlockTest : public SlotTableTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    // The block routines' hooks, as the composition root hands them on; empty unless a test
    // fills one.
    BlockCommands::ServiceHooks services;
    static constexpr qint16 kDevice = 1;

    // The order matters: the simulator must run before its port is known, and the link is
    // initialised before it connects. A failed ASSERT leaves SetUp at once, and GoogleTest then
    // skips the test body but still runs TearDown.
    void SetUp() override {
        SlotTableTest::SetUp();  // DeviceTables and DeviceSlots
        DeviceLink::ResetState();
        ResetSharedState();
        views.texts =
            BuildLanguageTexts(InstalledLanguageTable());  // English captions of the shared lists
        ASSERT_TRUE(sim.Start());
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kDevice, "127.0.0.1", sim.Port(), 2000), 0);
        // Replaces the whole entry, so EditOpen and BusId are set after it; set earlier, they
        // would be overwritten.
        DeviceTables::DeviceTable[kDevice] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kDevice].EditOpen = -1;
        DeviceTables::DeviceTable[kDevice].BusId = 1;
        // The slot code now reaches its tiles through a member of this fixture, so the pointer is
        // good only while the test object lives.
        DeviceSlots::Views = &tileViews;
        tileViews.Slots().EditChannel[kDevice] = 9;
        views.slotState = &tileViews.Slots();  // the main window's, as the edit window reads it
        curves.Reset();
        curves.SizeDeviceCurves(kDevice, true);
        curves.ClearPeqCurveCache(kDevice);
        // Records each redraw request as "device channel", for example "1 5", in place of drawing
        // anything.
        curves.Services.RefreshPlotEditor = [this](qint16 d, qint16 ch) {
            plotRedraws << QStringLiteral("%1 %2").arg(d).arg(ch);
        };
        // Comes last, so that Sent() starts with the test's own frames and not with any left from
        // connecting.
        sim.ClearLog();
    }
    // Runs before the members are destroyed, so the link state is reset while the simulator still
    // exists. The base class goes last, the reverse of SetUp.
    void TearDown() override {
        DeviceLink::ResetState();
        ResetSharedState();
        curves.Reset();
        SlotTableTest::TearDown();
    }

    // Returns the live global image, so a write through it is what the senders read next. Copy it
    // to keep a snapshot for a later comparison.
    static DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kDevice]; }
    static DeviceTables::SettingsBlock& Settings() { return DeviceTables::DeviceSettings[kDevice]; }
    static void SetLinkModes(std::initializer_list<qint16> modes, int first) {
        int ch = first;
        // Fills consecutive channels: modes {1, 2} with first 4 set channel 4 to 1 and channel 5
        // to 2. There is no bounds check, so the caller keeps the run inside the list.
        for (qint16 m : modes) DeviceTables::ProgramLists[kDevice].LinkMode[ch++] = m;
    }

    // The full frame of a command: "03 02 00 01" -> "F0 46 01 03 02 00 01 00 00 00 00 00 F7".
    static std::string Cmd(const QString& cmdAndParams) {
        std::vector<quint8> bytes = FromHex(cmdAndParams);
        // One command byte and eight parameters make nine; missing ones become zero and anything
        // beyond nine is cut off. This has to precede the header, which would otherwise count
        // towards the nine. With three bytes in front and one behind, the frame is 13 bytes long.
        bytes.resize(9, 0);
        bytes.insert(bytes.begin(), {0xF0, 0x46, 0x01});
        bytes.push_back(0xF7);
        return AmpSim::Hex(bytes);
    }
    // A block write: address and length (5 bytes), then the payload.
    static std::string Write(const QString& addressAndLength, const QString& payload) {
        // Joins the texts unchanged, without padding or parsing, so both arguments must already
        // have the spacing and letter case of the frame log. An empty payload would leave two
        // spaces before F7.
        return "F0 46 01 15 " + addressAndLength.toStdString() + " " + payload.toStdString() +
               " F7";
    }
    std::vector<std::string> Sent() const { return sim.FrameLog(); }

    // Curve of band slot of the device (input x: 12x + b; output o: 48 + 22o + b).
    const PlotCurves::Curve& BandCurve(qint16 channel, qint16 band) {
        // Inputs take slots 0 to 47 and outputs 48 to 135: input 2 band 3 is 27, and channel 7
        // band 21 is 48 + 66 + 21 = 135. Neither argument is checked, and band 12 of input 0 would
        // read the first band of input 1.
        const int slot = channel < 4 ? channel * 12 + band : 48 + (channel - 4) * 22 + band;
        return curves.Band(kDevice, slot).Magnitude;
    }

    // Message boxes are captured by the shared test support, so an empty list shows that the code
    // under test reported no error to the user.
    static const auto& Boxes() { return TestSupport::MessageBoxes().Shown(); }

    AmpSim::Simulator sim;
    RecordingEditViews views;
    ButtonTileViews tileViews;
    // One entry per RefreshPlotEditor call, in call order, with repeats kept, so a test can also
    // notice a redraw made twice.
    QStringList plotRedraws;
};
