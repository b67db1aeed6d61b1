// Uploads from the tool through rackpilot as it runs (its composition root, bridge server and
// edit window) to the simulated amplifier: the taps and bands on the wire at the simulator, the
// lock and ready stops, and a simulator that stops answering half-way. The tool's side runs on
// a thread of its own, as it runs in its own process; rackpilot keeps the GUI thread.
#include <QDir>
#include <QThread>
#include <atomic>
#include <limits>

#include "common/bridge/bridgetoken.h"
#include "common/device/tapcode.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/aequpload.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/handover.h"

namespace {

namespace EW = eqwizard;
using CorrectionUpload::UploadResult;

std::string Hex(std::span<const quint8> b) {
    std::string s;
    char buf[4];
    for (quint8 v : b) {
        std::snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", v);
        s += buf;
    }
    return s;
}

constexpr int kOutput = 2;  // the third output
constexpr qint16 kChannel = 4 + kOutput;

// The output's FIR fields as the amplifier's memory holds them, and as rackpilot's image and tap
// record hold them, in one form: name, tap count, type, latency, the 512 taps.
struct FirFields {
    std::vector<quint8> Name;
    int Count = 0, Type = 0, Latency = 0;
    std::vector<qint32> Taps;
    bool operator==(const FirFields&) const = default;
};

FirFields AtDevice(const AmpSim::Simulator& sim) {
    const auto at = [&](int address) { return int(sim.Memory(std::size_t(address), 1)[0]); };
    FirFields f;
    f.Name = sim.Memory(std::size_t(616 + 16 * kOutput), 16);
    f.Count = at(608 + kOutput) * 256 + at(612 + kOutput);
    f.Type = at(688 + kOutput);
    f.Latency = at(680 + kOutput) * 256 + at(684 + kOutput);
    const auto taps = sim.Memory(std::size_t(2048 + 1536 * kOutput), 1536);
    for (int i = 0; i < 512; ++i)
        f.Taps.push_back(
            qint32(TapCode::FromBytes({taps[3 * i], taps[3 * i + 1], taps[3 * i + 2]})));
    return f;
}

FirFields InRackpilot(qint16 slot) {
    namespace PF = DeviceTables::ProgramField;
    const DeviceTables::ProgramImage& img = DeviceTables::ProgramImages[slot];
    FirFields f;
    for (int k = 0; k < 16; ++k) f.Name.push_back(img[PF::kFirNames + kOutput + 4 * k]);
    f.Count = img[PF::kFirTapCountHigh + kOutput] * 256 + img[PF::kFirTapCountLow + kOutput];
    f.Type = img[PF::kFirType + kOutput];
    f.Latency = img[PF::kFirLatencyHigh + kOutput] * 256 + img[PF::kFirLatencyLow + kOutput];
    const auto& rec = DeviceTables::FirTaps[DeviceTables::FirTapIndex(slot, kOutput)];
    f.Taps.assign(rec.Taps.begin(), rec.Taps.end());
    return f;
}

// A correction as the engine designs it (taps as values); Upload codes the taps as the window
// does before they go out.
struct DesignedCorrection {
    std::vector<double> FirTaps;
    std::vector<qint32> IirFreq, IirGainCode, IirQCode;
};

class UploadTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Every band of every output a valid bell, so "reset unused" resends acceptable bands.
        for (int o = 0; o < 4; ++o)
            for (int b = 0; b < 22; ++b) {
                const quint8 band[5] = {0, 0x03, 0xE8, 20, quint8(30 + b % 5)};
                const int tables[5] = {527, 615, 703, 791, 879};
                for (int t = 0; t < 5; ++t)
                    sim.SetMemory(192 + tables[t] + o + 4 * b, std::span(band + t, 1));
            }
        // The meter poll goes on beside the uploads: its reads are left out of where a fault
        // lands and out of the frames compared.
        sim.SetUncountedCommand(DeviceLink::CmdReadMeters);
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        DeviceEditWindow& w = app->EditWindow().Window();
        ASSERT_TRUE(UserDriver::Click(w.BlockOut[kOutput]->LabelBlockTitle(0)));
        ASSERT_EQ(Main().Slots().SelChannel[kSlot], kChannel);
        // What the AEQ button does before it starts the tool: the slot's launch token.
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        Main().Tool.Server->AuthorizeTool(kSlot, token);

        toolLanguage = EW::LoadLanguageFile(QStringLiteral(EQWIZARD_DATA_DIR));
        toolAddress = {kSlot, Main().Tool.BridgePort};
        toolDevice.AeqChannel = kChannel;
        // The hand-over gives the tool the amplifier's identity; its AEQ folder keeps what it
        // uploaded.
        toolDevice.DeviceInfo = DeviceTables::DeviceTable[kSlot];
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ"));
        toolAeqFolder = home.filePath("AEQ");
        SyncToolImage();
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        qunsetenv(Platform::kBridgeTokenEnv);
        TestSupport::MessageBoxes().Clear();
        ProgramTest::TearDown();
    }

    // The tool's copy of the program, as the hand-over file gives it (in device order).
    void SyncToolImage() {
        const auto block = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        toolDevice.ProgramImage = EW::DeviceTables::UnpackProgram(
            std::vector<quint8>(block.begin(), block.begin() + EW::DeviceTables::kProgramBytes));
    }
    void SetProgramByte(int at, quint8 v) {
        DeviceTables::ProgramImages[kSlot][at] = v;
        SyncToolImage();
    }

    // Runs the tool's side on its own thread while this thread serves rackpilot.
    template <class F>
    void AsTool(F&& f) {
        std::atomic<bool> done = false;
        std::unique_ptr<QThread> tool(QThread::create([&] {
            EW::ToolLink link(toolAddress);
            link.SetReplyTimeout(toolReplyMs);
            if (link.ConnectToServer())
                f(link);
            else
                ADD_FAILURE() << "the tool could not sign in";
            link.Disconnect();
            done = true;
        }));
        tool->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 60000));
        tool->wait();
        EXPECT_TRUE(QTest::qWaitFor([this] { return Main().Tool.AeqConnected == 0; }, 2000));
    }

    CorrectionUpload::UploadOutcome Upload(qint32 kind, const DesignedCorrection& design,
                                           bool resetUnused, bool answerYes = true) {
        const CorrectionUpload::UploadData data{CorrectionUpload::UploadTapCodes(design.FirTaps),
                                                design.IirFreq, design.IirGainCode,
                                                design.IirQCode};
        CorrectionUpload::UploadOutcome out;
        asked = 0;
        AsTool([&](EW::ToolLink& link) {
            out = CorrectionUpload::UploadFromToolbar(
                link, toolDevice, toolAeqFolder, kChannel, kind, data, resetUnused, false,
                designInDevice,
                [&] {
                    ++asked;
                    return answerYes;
                },
                toolLanguage);
        });
        return out;
    }

    std::vector<std::vector<quint8>> PeqFrames() const { return FramesOf(DeviceLink::CmdPeqBand); }
    QStringList Texts() const {
        QStringList t;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) t << b.Text;
        return t;
    }
    // The gain byte of band b of the output as the amplifier holds it (device order).
    quint8 GainAtAmp(int b) const {
        return sim.Memory(std::size_t(192 + 879 + 22 * kOutput + b), 1)[0];
    }
    // A band's gain changed at the amplifier by hand: the amplifier, rackpilot's copy (memory
    // order) and the tool's copy (as rackpilot's change notice hands it over) hold it.
    void SetBandGainByHand(int b, quint8 gain) {
        sim.SetMemory(192 + 879 + 22 * kOutput + b, std::span(&gain, 1));
        SetProgramByte(879 + kOutput + 4 * b, gain);
    }
    static DesignedCorrection Sections(int n) {
        DesignedCorrection d;
        for (int i = 0; i < n; ++i) {
            d.IirFreq.push_back(100 + 50 * i);
            d.IirQCode.push_back(10 + i);
            d.IirGainCode.push_back(20 + i);
        }
        return d;
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    int asked = 0;
    bool designInDevice = false;  // the tool's mark that its design went into the device
    int toolReplyMs = 5000;  // how long the tool waits for each of rackpilot's answers
    EW::DeviceState toolDevice;  // the tool's copy of the device, as its window would own it
    EW::BridgeAddress toolAddress;  // the tool's slot and rackpilot's bridge port
    QString toolAeqFolder;          // the tool's AEQ folder: the record of the uploaded bands
    EW::LanguageTable toolLanguage;  // the tool's language table (English)
};

TEST_F(UploadTest, FirTapsReachTheOutputAfterTheWarning) {
    ASSERT_EQ(DeviceTables::ProgramImages[kSlot][378 + kOutput], 0);  // a FIR crossover
    DesignedCorrection d;
    d.FirTaps.assign(300, 0.0);
    d.FirTaps[0] = 0.5;
    d.FirTaps[1] = -0.5;
    d.FirTaps[2] = 0.25;
    sim.ClearLog();
    auto out = Upload(0, d, false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(designInDevice);
    EXPECT_EQ(toolDevice.ProgramImage.ByteAt(1048), 1);
    EXPECT_EQ(Texts(), QStringList{toolLanguage.GetLangText("StrMsgBox_24")});

    const auto taps = sim.Memory(2048 + 1536 * kOutput, 1536);
    EXPECT_EQ(Hex(std::span(taps).first(9)), "10 00 00 F0 00 00 08 00 00");
    EXPECT_TRUE(std::all_of(taps.begin() + 9, taps.end(), [](quint8 b) { return b == 0; }));
    const auto loads = FramesOf(DeviceLink::CmdFirLoad);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back()[4], kOutput);

    // A peak scaled to +4.0 stores the top code, not the code of -4.0.
    d.FirTaps[0] = 8.0;
    designInDevice = false;
    out = Upload(0, d, false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    EXPECT_EQ(Hex(sim.Memory(2048 + 1536 * kOutput, 6)), "7F FF FF F8 00 00");
}

TEST_F(UploadTest, SectionsAreCutToTheOutputsBandsOrResetTheUnusedOnes) {
    SetProgramByte(524, quint8(1 << kOutput));  // 15 + 7 EQ mode
    sim.ClearLog();
    auto out = Upload(1, Sections(20), false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    EXPECT_EQ(asked, 0);
    auto frames = PeqFrames();
    ASSERT_EQ(frames.size(), 15u);  // 75 bytes on the bridge
    EXPECT_EQ(Hex(std::span(frames[14]).subspan(4, 8)), "01 02 0E 00 03 20 18 22");

    SetProgramByte(524, 0);
    sim.ClearLog();
    out = Upload(1, Sections(8), true);
    EXPECT_EQ(out.Result, UploadResult::Done);
    frames = PeqFrames();
    ASSERT_EQ(frames.size(), 22u);  // 110 bytes on the bridge
    for (std::size_t b = 0; b < 22; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(frames[b][6], b);
        EXPECT_EQ((frames[b][11] & 0x80) != 0, b >= 8);
    }
    EXPECT_EQ(toolDevice.ProgramImage.ByteAt(879 + 22 * kOutput + 21) & 0x80, 0x80);
}

// Without "Reset unused filters" a new correction switches off the bands this tool wrote before
// and leaves those set by hand, saying which; a design that cannot help sends no band.
TEST_F(UploadTest, ANewCorrectionSwitchesOffTheEarlierOnesBandsAndKeepsHandSetOnes) {
    const auto text = [this](const char* key) { return toolLanguage.GetLangText(key); };
    // Every band holds a hand-set bell (the fixture's); those not at 0 dB play.
    std::vector<int> handSet;
    for (int b = 6; b < 22; ++b)
        if (GainAtAmp(b) != 30) handSet.push_back(b);
    ASSERT_FALSE(handSet.empty());
    ASSERT_EQ(Upload(1, Sections(6), false).Result, UploadResult::Done);
    for (int b = 0; b < 6; ++b) ASSERT_EQ(GainAtAmp(b), 20 + b) << b;
    // Band 4 of that correction changed by hand on the amplifier since.
    SetBandGainByHand(4, 44);
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    auto out = Upload(1, Sections(2), false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    auto frames = PeqFrames();
    ASSERT_EQ(frames.size(), 6u);  // bands 0..5: two designed, 2, 3, 5 off, 4 as it is
    for (int b = 2; b < 6; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(frames[std::size_t(b)][6], b);
        EXPECT_EQ(GainAtAmp(b), b == 4 ? 44 : (20 + b) | 0x80);
    }
    EXPECT_EQ(out.Iir.EarlierOff, (std::vector<int>{2, 3, 5}));
    std::vector<int> kept{4};
    kept.insert(kept.end(), handSet.begin(), handSet.end());
    EXPECT_EQ(out.Iir.KeptActive, kept);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].startsWith(text("StrMsgBox_24")));
    EXPECT_TRUE(Texts()[0].contains(text("StrEarlierBandsOff") + " 3, 4, 6"));
    EXPECT_TRUE(
        Texts()[0].contains(text("StrBandsKeptActive") + " 5, " + QString::number(handSet[0] + 1)));
    EXPECT_TRUE(designInDevice);

    // A design that finds nothing to correct (one 0 dB section): no band of its own; the two
    // bands of the correction before are switched off, and the user is told.
    designInDevice = false;
    DesignedCorrection none = Sections(1);
    none.IirGainCode = {30};
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    out = Upload(1, none, false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    EXPECT_TRUE(out.Iir.NoHelp);
    frames = PeqFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(GainAtAmp(0), 20 | 0x80);
    EXPECT_EQ(GainAtAmp(1), 21 | 0x80);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].startsWith(text("StrIirNoHelpNothingSent")));
    EXPECT_TRUE(Texts()[0].contains(text("StrEarlierBandsOff") + " 1, 2"));
    EXPECT_FALSE(Texts()[0].contains(text("StrMsgBox_24")));
    EXPECT_FALSE(designInDevice);

    // Again: nothing of this tool's is left, nothing is sent.
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    out = Upload(1, none, false);
    EXPECT_TRUE(PeqFrames().empty());
    EXPECT_TRUE(out.Iir.EarlierOff.empty());
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].startsWith(text("StrIirNoHelpNothingSent")));
}

// A FIR correction after an IIR one: the IIR one's bands are switched off with it, bands set by
// hand are left alone and not listed.
TEST_F(UploadTest, AFirCorrectionSwitchesOffTheBandsOfAnEarlierIirOne) {
    const auto text = [this](const char* key) { return toolLanguage.GetLangText(key); };
    const quint8 handSet = GainAtAmp(3);
    ASSERT_EQ(Upload(1, Sections(3), false).Result, UploadResult::Done);
    DesignedCorrection fir;
    fir.FirTaps = {0.5, 0.25};
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    const auto out = Upload(0, fir, false);
    EXPECT_EQ(out.Result, UploadResult::Done);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(FramesOf(DeviceLink::CmdFirLoad).empty());
    ASSERT_EQ(PeqFrames().size(), 3u);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(GainAtAmp(b), (20 + b) | 0x80) << b;
    EXPECT_EQ(GainAtAmp(3), handSet);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].startsWith(text("StrMsgBox_24")));
    EXPECT_TRUE(Texts()[0].contains(text("StrEarlierBandsOff") + " 1, 2, 3"));
    EXPECT_FALSE(Texts()[0].contains(text("StrBandsKeptActive")));
}

TEST_F(UploadTest, RefusalsSendNothingAndSayWhy) {
    // Locked channel.
    DeviceTables::DeviceSettings[kSlot][47] = 0x80;
    sim.ClearLog();
    auto out = Upload(1, Sections(4), false);
    EXPECT_EQ(out.Result, UploadResult::Locked);
    EXPECT_TRUE(PeqFrames().empty());
    EXPECT_FALSE(designInDevice);
    EXPECT_EQ(Texts(), QStringList{toolLanguage.GetLangText("StrMsgBox_23")});
    DeviceTables::DeviceSettings[kSlot][47] = 0;

    // The warning answered No.
    DesignedCorrection fir;
    fir.FirTaps = {0.5};
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    out = Upload(2, [&] { auto d = Sections(2); d.FirTaps = fir.FirTaps; return d; }(), false,
                 false);
    EXPECT_EQ(out.Result, UploadResult::Declined);
    EXPECT_TRUE(PeqFrames().empty());
    EXPECT_TRUE(FramesOf(DeviceLink::CmdFirLoad).empty());
    EXPECT_TRUE(Texts().isEmpty());

    // No engine result yet: 512 zero taps, a 0 Hz band.
    DesignedCorrection none;
    none.FirTaps.assign(512, 0.0);
    none.IirFreq = {0};
    none.IirQCode = {0};
    none.IirGainCode = {0};
    for (qint32 kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        sim.ClearLog();
        out = Upload(kind, none, false);
        EXPECT_EQ(out.Result, UploadResult::Invalid);
        EXPECT_TRUE(PeqFrames().empty());
        EXPECT_TRUE(FramesOf(DeviceLink::CmdFirLoad).empty());
    }
    EXPECT_FALSE(designInDevice);
}

TEST_F(UploadTest, AnAmplifierThatStopsAnsweringMarksNothingAsStored) {
    // From the upload's first frame on nothing is answered.
    sim.SetFault(AmpSim::Fault::AnswerFromNthFrame, std::numeric_limits<int>::max());
    const auto out = Upload(1, Sections(6), false);
    EXPECT_EQ(out.Result, UploadResult::Failed);
    EXPECT_FALSE(designInDevice);
    EXPECT_EQ(toolDevice.ProgramImage.ByteAt(1048), 0);
    // Only the tool, which started the upload, says it failed: rackpilot adds no box.
    EXPECT_EQ(Texts(), QStringList{toolLanguage.GetLangText("StrUploadFailed")});
}

// The amplifier goes away part-way through a FIR upload (frames: name, counts, type, latencies,
// then 192-byte tap blocks): rackpilot's image, tap record and edit window keep what the
// amplifier took and take back the rest, nothing more is sent, and the tool says so.
TEST_F(UploadTest, AFirUploadLostPartWayLeavesRackpilotsCopyAsTheAmplifierHasIt) {
    DesignedCorrection d;
    d.FirTaps.assign(512, 0.0);
    for (int i = 0; i < 512; ++i) d.FirTaps[std::size_t(i)] = (i + 1) / 8192.0;
    struct Case {
        const char* name;
        int dropAt;
        int tapsTaken;
    };
    const Case kCases[] = {{"at the first write", 1, 0}, {"in the third tap block", 7, 128}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (DeviceTables::DeviceTable[kSlot].Connected != -1) {
            sim.SetFault(AmpSim::Fault::None);
            ConnectThroughToolbar();
            ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
            SyncToolImage();
        }
        DeviceEditWindow& w = app->EditWindow().Window();
        const FirFields before = InRackpilot(kSlot);
        ASSERT_EQ(before, AtDevice(sim));  // the connect read the amplifier's FIR
        const QString nameShown = w.LabelNameFIR->text(), tapsShown = w.LabelFirTaps->text();
        const quint8 aeqFlags = DeviceTables::ProgramImages[kSlot][1048];
        TestSupport::MessageBoxes().Clear();
        sim.ClearLog();
        sim.SetFault(AmpSim::Fault::DropAtNthFrame, c.dropAt);

        const auto out = Upload(0, d, false);
        EXPECT_EQ(out.Result, UploadResult::Failed);
        EXPECT_FALSE(designInDevice);
        EXPECT_EQ(toolDevice.ProgramImage.ByteAt(1048), 0);

        // Block writes up to the one the link went on; no FIR load, no AEQ mark after it: only
        // the amplifier found again and read back.
        const auto frames = DeviceFrames();
        ASSERT_GT(frames.size(), std::size_t(c.dropAt));
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i][3], i < std::size_t(c.dropAt)    ? DeviceLink::CmdWriteBlock
                                    : i == std::size_t(c.dropAt) ? DeviceLink::CmdIdentify
                                                                 : DeviceLink::CmdReadBlock)
                << i;
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);

        const FirFields now = InRackpilot(kSlot);
        EXPECT_EQ(now, AtDevice(sim));
        EXPECT_EQ(DeviceTables::ProgramImages[kSlot][1048], aeqFlags);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(now.Taps[std::size_t(i)],
                      i < c.tapsTaken ? (i + 1) * 256 : before.Taps[std::size_t(i)])
                << i;
        if (c.dropAt == 1) {
            EXPECT_EQ(now, before);
            EXPECT_EQ(w.LabelNameFIR->text(), nameShown);
            EXPECT_EQ(w.LabelFirTaps->text(), tapsShown);
        } else {
            EXPECT_TRUE(w.LabelNameFIR->text().endsWith("EQWIZARD OUT")) << w.LabelNameFIR->text().toStdString();
            EXPECT_TRUE(w.LabelFirTaps->text().endsWith("512")) << w.LabelFirTaps->text().toStdString();
        }
        // Only the tool, which started the upload, says it failed: rackpilot adds no box.
        EXPECT_EQ(Texts(), QStringList{toolLanguage.GetLangText("StrUploadFailed")});
    }
}

// The same for the bands: the link goes at the third band frame, the two bands the amplifier
// took stay in rackpilot's image, the others keep their old bytes, and the tool says so.
TEST_F(UploadTest, BandsLostPartWayLeaveRackpilotsCopyAsTheAmplifierHasIt) {
    const int tables[5] = {527, 615, 703, 791, 879};  // type, frequency high/low, Q, gain
    const auto inRackpilot = [&] {
        std::vector<std::vector<int>> bands;
        for (int b = 0; b < 22; ++b) {
            bands.emplace_back();
            for (int t : tables)
                bands.back().push_back(DeviceTables::ProgramImages[kSlot][t + kOutput + 4 * b]);
        }
        return bands;
    };
    const auto before = inRackpilot();
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 3);
    const auto out = Upload(1, Sections(6), false);
    EXPECT_EQ(out.Result, UploadResult::Failed);
    EXPECT_EQ(PeqFrames().size(), 3u);  // bands 0 and 1 taken, band 2 lost with the link
    const auto frames = DeviceFrames();  // then the amplifier found again and read back
    ASSERT_GT(frames.size(), 3u);
    EXPECT_EQ(frames[3][3], DeviceLink::CmdIdentify);
    for (std::size_t i = 4; i < frames.size(); ++i)
        EXPECT_EQ(frames[i][3], DeviceLink::CmdReadBlock);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    auto expected = before;
    expected[0] = {0, 0, 100, 10, 20};
    expected[1] = {0, 0, 150, 11, 21};
    EXPECT_EQ(inRackpilot(), expected);
    EXPECT_EQ(Texts(), QStringList{toolLanguage.GetLangText("StrUploadFailed")});
    EXPECT_FALSE(designInDevice);
}

// An upload whose answer the amplifier never sent: rackpilot finds it again and reads back what
// the write touched. When the amplifier then holds the whole upload (the last write was taken),
// the upload is finished as an answered one (the FIR loaded, the channel marked) and the tool is
// told it is stored; when it holds part of it, the tool says it was not stored.
TEST_F(UploadTest, AnUploadWhoseLastAnswerIsLostIsStoredWhenTheAmplifierHoldsItAll) {
    // Each case uploads what the amplifier does not hold yet.
    const auto upload = [](qint32 kind, int variant) {
        DesignedCorrection d;
        if (kind == 1) {
            d = Sections(6);
            for (auto& gain : d.IirGainCode) gain += variant;
            return d;
        }
        d.FirTaps.assign(512, 0.0);
        for (int i = 0; i < 512; ++i) d.FirTaps[std::size_t(i)] = (i + variant) / 8192.0;
        return d;
    };
    struct Case {
        const char* name;
        qint32 kind;  // 0 FIR taps, 1 PEQ bands
        int lostAt;   // the upload's frame whose answer is lost
        bool stored;
    };
    // FIR frames: name, counts, type, latencies, then eight tap blocks; PEQ: one per band.
    const Case kCases[] = {{"FIR, the last tap block", 0, 12, true},
                           {"FIR, the third tap block", 0, 7, false},
                           {"bands, the last band", 1, 6, true},
                           {"bands, the third band", 1, 3, false}};
    // A lost block write keeps rackpilot waiting for its answer for 10 s: the tool waits as long
    // as it does outside the tests.
    toolReplyMs = 30000;
    // The amplifier holds what rackpilot shows of it, so both copies can be compared whole.
    sim.SetMemory(192, DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        designInDevice = false;
        const int flags = 192 + DeviceTables::FieldOffsets().EqToolFlags;
        sim.SetMemory(flags, std::vector<quint8>{0});
        DeviceTables::ProgramImages[kSlot][1048] = 0;
        SyncToolImage();
        TestSupport::MessageBoxes().Clear();
        sim.ClearLog();
        sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, c.lostAt);
        const auto out = Upload(c.kind, upload(c.kind, c.lostAt), false);
        sim.SetFault(AmpSim::Fault::None);
        EXPECT_EQ(out.Result, c.stored ? UploadResult::Done : UploadResult::Failed);
        EXPECT_EQ(designInDevice, c.stored);
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        // One box, the tool's: its completion message (the channel's other bands may follow it
        // in the same box), or its upload failure.
        const QStringList texts = Texts();
        EXPECT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        if (texts.isEmpty()) continue;
        if (c.stored)
            EXPECT_TRUE(texts[0].startsWith(toolLanguage.GetLangText("StrMsgBox_24")))
                << texts[0].toStdString();
        else
            EXPECT_EQ(texts[0], toolLanguage.GetLangText("StrUploadFailed"));

        // The upload's frames, the amplifier found again and read back, then only for a stored
        // upload the FIR load and the tool mark.
        const auto frames = DeviceFrames();
        ASSERT_GT(frames.size(), std::size_t(c.lostAt + 1));
        EXPECT_EQ(frames[std::size_t(c.lostAt)][3], DeviceLink::CmdIdentify);
        std::vector<quint8> after;
        for (std::size_t i = std::size_t(c.lostAt) + 1; i < frames.size(); ++i)
            if (frames[i][3] != DeviceLink::CmdReadBlock) after.push_back(frames[i][3]);
        std::vector<quint8> finish;
        if (c.stored && c.kind == 0) finish.push_back(DeviceLink::CmdFirLoad);
        if (c.stored) finish.push_back(DeviceLink::CmdWriteBlock);
        EXPECT_EQ(after, finish);
        EXPECT_EQ(sim.Memory(flags, 1)[0], c.stored ? quint8(1 << kChannel) : 0);

        // rackpilot holds what the amplifier holds.
        EXPECT_EQ(InRackpilot(kSlot), AtDevice(sim));
        EXPECT_EQ(Hex(DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot])),
                  Hex(sim.Memory(192, 1152)));
    }
}

}  // namespace
