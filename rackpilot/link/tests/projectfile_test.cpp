#include "rackpilot/link/projectfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/simdevicefixture.h"

namespace {

constexpr qint16 kSlot = 5;

int ModeBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class ProjectFileTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ModGraph::InitGraphArrays();
        // The curve store as the main window wires it to the plot code.
        auto& store = ModDevice::CurveStore;
        store.ResetDeviceCurves = [](qint16 s) {
            ModGraph::SizeDeviceCurves(s, ModVar::DeviceTable[s].Listed != 0);
        };
        store.IrCurves = [](qint16 s) {
            ModDevice::IrCurveCells cells;
            for (int c = 0; c < 8; ++c) {
                cells[2 * c] = ModGraph::IrCurveArrays[s + 33 * c].Magnitude;
                cells[2 * c + 1] = ModGraph::IrCurveArrays[s + 33 * c].Phase;
            }
            return cells;
        };
        store.SetIrCurves = [](qint16 s, const ModDevice::IrCurveCells& cells) {
            for (int c = 0; c < 8; ++c) {
                ModGraph::IrCurveArrays[s + 33 * c].Magnitude = cells[2 * c];
                ModGraph::IrCurveArrays[s + 33 * c].Phase = cells[2 * c + 1];
            }
        };
    }
    QString ProjectPath(const QString& name) const { return home.path() + "/Project/" + name; }

    // Slot kSlot listed with a state worth carrying, and group 2 holding its input 0.
    void ListedState() {
        ListLan(kSlot, 2);
        ModDevice::ResetDeviceCurves(kSlot);
        ModDevice::InitNewDevice(kSlot);
        auto& image = ModVar::ProgramImages[kSlot];
        for (int i = 0; i < ModVar::kProgramBlockSize; ++i) image[i] = quint8(i * 31 + 7);
        ModVar::DeviceSettings[kSlot][60] = 1;
        ModVar::DeviceSettings[kSlot][ModVar::SettingsField::kSessionState] = 1;
        ModVar::ProgramLists[kSlot].AdminState = 1;
        for (int o = 0; o < 4; ++o)
            for (int t = 0; t < 512; ++t)
                ModVar::FirTaps[ModVar::FirTapIndex(kSlot, o)].Taps[t] = (o * 512 + t) * 4099 % 16777216;
        ModVar::ChannelIrRecords[kSlot].Loaded[1] = 1;
        ModVar::ChannelIrRecords[kSlot].Shown[1] = 1;
        ModVar::ChannelIrRecords[kSlot].Names[1] = "hall.txt";
        ModGraph::IrCurveArrays[kSlot + 33].Magnitude[100] = -6.5f;
        ModVar::ViewEntries[kSlot][0] = 3;
        GroupRecord& g = ModGroup::GroupTable[2];
        g.Name = "FRONT";
        g.InUse = -1;
        g.WindowState = 5;
        g.WindowHandle = 77;
        g.Members[kSlot * 4] = -1;
        ModGroup::WindowTop[2] = 1500;
        ModGroup::WindowLeft[2] = 3000;
    }
    bool Save(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return ModDevice::SaveProject();
    }
    qint16 Load(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return ModDevice::LoadProject();
    }
};

TEST_F(ProjectFileTest, SavedProjectLoadsBackIntoAnEmptyProgram) {
    ListedState();
    const QString path = ProjectPath("show.prj");
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(ModeBits(path), 0600);
    const auto bytes = Platform::ReadWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(ToHex(std::span(*bytes).first(2)), "82 00");
    const auto parsed = ModDevice::DecodeProjectFile(*bytes);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Slots[kSlot - 1].Entry.Listed, -1);
    EXPECT_EQ(parsed->Groups[2].Name, "FRONT");
    EXPECT_EQ(parsed->Tops[2], 1500);

    const auto settings = ModVar::DeviceSettings[kSlot];
    const auto image = ModVar::ProgramImages[kSlot];
    const auto taps = ModVar::FirTaps;
    const auto ir = ModVar::ChannelIrRecords[kSlot];
    ModDevice::NewProject();
    ASSERT_EQ(ModVar::DeviceTable[kSlot].Listed, 0);
    ASSERT_EQ(ModGroup::GroupTable[2].InUse, 0);

    EXPECT_EQ(Load(path), -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Listed, -1);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, 0);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1152, ModVar::ProgramImages[kSlot].begin()));
    for (int o = 0; o < 4; ++o)
        EXPECT_EQ(ModVar::FirTaps[ModVar::FirTapIndex(kSlot, o)].Taps,
                  taps[ModVar::FirTapIndex(kSlot, o)].Taps);
    EXPECT_EQ(ModVar::ChannelIrRecords[kSlot], ir);
    EXPECT_EQ(ModGraph::IrCurveArrays[kSlot + 33].Magnitude[100], -6.5f);
    EXPECT_EQ(ModGraph::IrCurveArrays[kSlot + 33].Phase.size(), 8193u);
    // Logged out, view selections cleared, everything else as saved.
    auto expected = settings;
    expected[ModVar::SettingsField::kSessionState] = 0;
    EXPECT_EQ(ModVar::DeviceSettings[kSlot], expected);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 0);
    EXPECT_EQ(ModVar::ViewEntries[kSlot][0], 0);
    const GroupRecord& g = ModGroup::GroupTable[2];
    EXPECT_EQ(g.Name, "FRONT");
    EXPECT_EQ(g.Members[kSlot * 4], -1);
    EXPECT_EQ(g.WindowState, 0);
    EXPECT_EQ(g.WindowHandle, 255);
    EXPECT_EQ(ModGroup::WindowLeft[2], 3000);
}

TEST_F(ProjectFileTest, EmptyProgramStillWrites32SlotRecords) {
    const QString path = ProjectPath("empty.prj");
    ASSERT_TRUE(Save(path));
    const auto parsed = ModDevice::DecodeProjectFile(*Platform::ReadWholeFile(path));
    ASSERT_TRUE(parsed.has_value());
    for (const ProjectSlotRecord& rec : parsed->Slots) {
        EXPECT_EQ(rec.Entry.Listed, 0);
        for (const auto& c : rec.Curves) EXPECT_EQ(c.size(), 1u);
    }
}

TEST_F(ProjectFileTest, WrongOrDamagedFilesLeaveTheStateAsItWas) {
    ListedState();
    const QString good = ProjectPath("good.prj");
    ASSERT_TRUE(Save(good));
    const Bytes bytes = *Platform::ReadWholeFile(good);

    Bytes version131 = bytes;
    version131[0] = 0x83;
    struct Case {
        const char* Name;
        Bytes File;
    };
    const Case kCases[] = {
        {"program.prj", version131},
        {"cut.prj", Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2))},
        {"short.prj", Bytes(bytes.begin(), bytes.end() - 1)},
        {"zero.prj", Bytes{}},
        // larger than any project: its head is read and refused
        {"large.prj", Bytes(std::size_t(ModDevice::kMaxProjectFileBytes + 1), 0xFF)},
    };
    ModVar::DeviceTable[kSlot].Connected = -1;  // not touched by a refused load
    const auto table = ModVar::DeviceTable;
    const auto images = ModVar::ProgramImages;
    const auto settings = ModVar::DeviceSettings;
    const auto groups = ModGroup::GroupTable;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = ProjectPath(c.Name);
        ASSERT_TRUE(Platform::SaveWholeFile(path, c.File));
        TestSupport::MessageBoxes().Clear();
        EXPECT_EQ(Load(path), 0);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
                  ModLanguage::GetString("StrWrongFileFormat"));
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, ModLanguage::GetString("StrERROR"));
        EXPECT_TRUE(QFile::exists(path));  // a load never deletes what it reads
        EXPECT_EQ(ModVar::DeviceTable, table);
        EXPECT_EQ(ModVar::ProgramImages, images);
        EXPECT_EQ(ModVar::DeviceSettings, settings);
        EXPECT_EQ(ModGroup::GroupTable, groups);
    }

    TestSupport::MessageBoxes().Clear();
    EXPECT_EQ(Load(ProjectPath("none.prj")), 0);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, " File not found. Try again.");
    EXPECT_FALSE(QFile::exists(ProjectPath("none.prj")));
    EXPECT_EQ(ModVar::DeviceTable, table);

    // Bytes after the groups are ignored, even past the largest project.
    Bytes padded = bytes;
    padded.resize(std::size_t(ModDevice::kMaxProjectFileBytes + 1), 0xFF);
    ASSERT_TRUE(Platform::SaveWholeFile(ProjectPath("padded.prj"), padded));
    TestSupport::MessageBoxes().Clear();
    EXPECT_EQ(Load(ProjectPath("padded.prj")), -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(ModGroup::GroupTable[2].Name, "FRONT");
}

TEST_F(ProjectFileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const QString missingFolder = home.path() + "/gone/show.prj";
    EXPECT_FALSE(Save(missingFolder));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, ModLanguage::GetString("StrERROR"));
    EXPECT_FALSE(QFile::exists(missingFolder));

    TestSupport::MessageBoxes().Clear();
    EXPECT_FALSE(Save(ProjectPath("b\u00fchne.prj")));  // refused by the name check
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Can't save the file.");
    EXPECT_FALSE(QFile::exists(ProjectPath("b\u00fchne.prj")));
}

TEST_F(ProjectFileTest, NewProjectReleasesOpenLinksAndRemovesGroups) {
    ListedState();
    ConnectLan(kSlot);
    QStringList removed;
    ModGroup::GroupServices.RemoveGroup = [&removed](qint16 g) { removed << QString::number(g); };
    sim.ClearLog();
    ModDevice::NewProject();
    ASSERT_EQ(sim.FrameLog().size(), 1u);
    EXPECT_EQ(sim.FrameLog()[0], "F0 46 01 0F 00 00 00 00 00 00 00 00 F7");
    EXPECT_FALSE(ModRxTx::TcpLink.IsConnected(kSlot));
    EXPECT_EQ(removed, QStringList{"2"});
    EXPECT_EQ(ModGroup::GroupTable[2].InUse, 0);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Listed, 0);
    EXPECT_EQ(ModGraph::IrCurveArrays[kSlot + 33].Magnitude.size(), 1u);
}

}  // namespace
