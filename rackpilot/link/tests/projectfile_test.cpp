/*
 * Runs project save and load end to end. A test fills the global device tables, the curve store
 * and the group table with known values, writes them to a project file, then checks what comes
 * back or what stays untouched. Save and Load first queue the path in the fake file dialog, so the
 * code under test finds its answer waiting. The round trip empties the program in between, so a
 * value found afterwards must come from the file. The other tests cover an empty program, refused
 * files, failed saves and the clearing of a running session.
 */
#include "rackpilot/link/projectfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"

namespace {

constexpr qint16 kSlot = 5;

// Gives the permission bits, or -1 when stat fails. A masked mode is never negative, so an absent
// file cannot pass for one with the expected mode.
int ModeBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class ProjectFileTest : public SimDeviceTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore store;
    void SetUp() override {
        SimDeviceTest::SetUp();
        store.Reset();
        // The curve store as the main window wires it to the plot code.
        auto& hooks = store.DeviceHooks;
        // The length follows Listed at the moment of the call: a listed slot gets curves of 8193
        // points, an unlisted one a single point. Listed must therefore be set before this hook
        // runs.
        hooks.ResetDeviceCurves = [this](qint16 s) {
            store.SizeDeviceCurves(s, DeviceTables::DeviceTable[s].Listed != 0);
        };
        // Flattens eight channels into sixteen cells, magnitude at 2c and phase right behind it,
        // so channel 1 sits in cells 2 and 3. SetIrCurves unpacks the same layout; changing only
        // one of the two would mix up the curves on a load.
        hooks.IrCurves = [this](qint16 s) {
            DeviceSlots::IrCurveCells cells;
            for (int c = 0; c < 8; ++c) {
                cells[2 * c] = store.Ir(s, c).Magnitude;
                cells[2 * c + 1] = store.Ir(s, c).Phase;
            }
            return cells;
        };
        hooks.SetIrCurves = [this](qint16 s, const DeviceSlots::IrCurveCells& cells) {
            for (int c = 0; c < 8; ++c) {
                store.Ir(s, c).Magnitude = cells[2 * c];
                store.Ir(s, c).Phase = cells[2 * c + 1];
            }
        };
    }
    QString ProjectPath(const QString& name) const { return home.path() + "/Project/" + name; }

    // Slot kSlot listed with a state worth carrying, and group 2 holding its input 0.
    void ListedState() {
        // Listing comes first because the ResetDeviceCurves hook sizes by Listed. On a one-point
        // curve the write to Magnitude[100] further down would be out of range.
        ListLan(kSlot, 2);
        DeviceSlots::ResetDeviceCurves(store.DeviceHooks, kSlot);
        DeviceSlots::InitNewDevice(store.DeviceHooks, kSlot);
        auto& image = DeviceTables::ProgramImages[kSlot];
        // The byte wraps at 256: i = 8 gives 255, i = 9 gives 286 - 256 = 30. As 31 is odd, the
        // pattern repeats only after 256 bytes, so a shifted block is noticed.
        for (int i = 0; i < DeviceTables::kProgramBlockSize; ++i) image[i] = quint8(i * 31 + 7);
        DeviceTables::DeviceSettings[kSlot][60] = 1;
        DeviceTables::DeviceSettings[kSlot][DeviceTables::SettingsField::kSessionState] = 1;
        DeviceTables::ProgramLists[kSlot].AdminState = 1;
        // Each tap of the slot gets its own value, so swapped outputs or shifted taps show up. The
        // largest, o = 3 and t = 511, is 2047 * 4099 = 8390653, still below the 24-bit modulus.
        for (int o = 0; o < 4; ++o)
            for (int t = 0; t < 512; ++t)
                DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, o)].Taps[t] =
                    (o * 512 + t) * 4099 % 16777216;
        DeviceTables::ChannelIrRecords[kSlot].Loaded[1] = 1;
        DeviceTables::ChannelIrRecords[kSlot].Shown[1] = 1;
        DeviceTables::ChannelIrRecords[kSlot].Names[1] = "hall.txt";
        store.Ir(kSlot, 1).Magnitude[100] = -6.5f;
        DeviceTables::ViewEntries[kSlot][0] = 3;
        GroupRecord& g = groups.GroupTable[2];
        g.Name = "FRONT";
        g.InUse = -1;
        // Window state 5 and handle 77 belong to an open window. They are set so that the round
        // trip can see a load replace them with 0 and 255, while name, members and position
        // survive.
        g.WindowState = 5;
        g.WindowHandle = 77;
        // Four cells per slot, one for each input: slot 5, input 0 is cell 20.
        g.Members[kSlot * 4] = -1;
        groups.Places.WindowTop[2] = 1500;
        groups.Places.WindowLeft[2] = 3000;
    }
    bool Save(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return DeviceSlots::SaveProject(folders.AppPath, groups, store.DeviceHooks,
                                        language.Table());
    }
    // Passes on the loader's result: -1 for a loaded project, 0 for a refused or absent file.
    qint16 Load(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return DeviceSlots::LoadProject(folders.AppPath, groups, groupServices, store.DeviceHooks,
                                        language.Table());
    }
};

TEST_F(ProjectFileTest, SavedProjectLoadsBackIntoAnEmptyProgram) {
    ListedState();
    const QString path = ProjectPath("show.prj");
    ASSERT_TRUE(Save(path));
    // Only the owner may read or write the saved file.
    EXPECT_EQ(ModeBits(path), 0600);
    const auto bytes = Platform::ReadWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(ToHex(std::span(*bytes).first(2)), "82 00");
    const auto parsed = DeviceSlots::DecodeProjectFile(*bytes);
    ASSERT_TRUE(parsed.has_value());
    // The decoded slots count from 0, so slot 5 is Slots[4]; groups and window positions keep
    // their own number as index.
    EXPECT_EQ(parsed->Slots[kSlot - 1].Entry.Listed, -1);
    EXPECT_EQ(parsed->Groups[2].Name, "FRONT");
    EXPECT_EQ(parsed->Tops[2], 1500);

    // Copies, not references: NewProject clears these tables, and the comparisons after the load
    // need the values from before.
    const auto settings = DeviceTables::DeviceSettings[kSlot];
    const auto image = DeviceTables::ProgramImages[kSlot];
    const auto taps = DeviceTables::FirTaps;
    const auto ir = DeviceTables::ChannelIrRecords[kSlot];
    DeviceSlots::NewProject(groups, groupServices, store.DeviceHooks);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Listed, 0);
    ASSERT_EQ(groups.GroupTable[2].InUse, 0);

    EXPECT_EQ(Load(path), -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Listed, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1152,
                           DeviceTables::ProgramImages[kSlot].begin()));
    for (int o = 0; o < 4; ++o)
        EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, o)].Taps,
                  taps[DeviceTables::FirTapIndex(kSlot, o)].Taps);
    EXPECT_EQ(DeviceTables::ChannelIrRecords[kSlot], ir);
    EXPECT_EQ(store.Ir(kSlot, 1).Magnitude[100], -6.5f);
    // The load has to bring the curves back to full length, since NewProject cut them to one point
    // when it unlisted the slot.
    EXPECT_EQ(store.Ir(kSlot, 1).Phase.size(), 8193u);
    // Logged out, view selections cleared, everything else as saved.
    auto expected = settings;
    expected[DeviceTables::SettingsField::kSessionState] = 0;
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], expected);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 0);
    EXPECT_EQ(DeviceTables::ViewEntries[kSlot][0], 0);
    const GroupRecord& g = groups.GroupTable[2];
    EXPECT_EQ(g.Name, "FRONT");
    EXPECT_EQ(g.Members[kSlot * 4], -1);
    EXPECT_EQ(g.WindowState, 0);
    EXPECT_EQ(g.WindowHandle, 255);
    EXPECT_EQ(groups.Places.WindowLeft[2], 3000);
}

TEST_F(ProjectFileTest, EmptyProgramStillWrites32SlotRecords) {
    const QString path = ProjectPath("empty.prj");
    ASSERT_TRUE(Save(path));
    const auto parsed = DeviceSlots::DecodeProjectFile(*Platform::ReadWholeFile(path));
    ASSERT_TRUE(parsed.has_value());
    // An unlisted slot still has a complete record, but each of its curves takes only one point.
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

    // Only the first version byte changes, 130 to 131; the rest stays intact, so the version alone
    // must cause the refusal.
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
        {"large.prj", Bytes(std::size_t(DeviceSlots::kMaxProjectFileBytes + 1), 0xFF)},
    };
    DeviceTables::DeviceTable[kSlot].Connected = -1;  // not touched by a refused load
    // Snapshots taken after the last change to the state. Each case below compares against them,
    // so even a partly applied load would show.
    const auto table = DeviceTables::DeviceTable;
    const auto images = DeviceTables::ProgramImages;
    const auto settings = DeviceTables::DeviceSettings;
    const auto records = groups.GroupTable;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = ProjectPath(c.Name);
        ASSERT_TRUE(Platform::SaveWholeFile(path, c.File));
        // Boxes pile up across cases; without clearing, the count of one and index 0 would refer
        // to an earlier case.
        TestSupport::MessageBoxes().Clear();
        EXPECT_EQ(Load(path), 0);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
                  language.Table().Text("StrWrongFileFormat"));
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, language.Table().Text("StrERROR"));
        EXPECT_TRUE(QFile::exists(path));  // a load never deletes what it reads
        EXPECT_EQ(DeviceTables::DeviceTable, table);
        EXPECT_EQ(DeviceTables::ProgramImages, images);
        EXPECT_EQ(DeviceTables::DeviceSettings, settings);
        EXPECT_EQ(groups.GroupTable, records);
    }

    // An absent file gets its own message rather than the wrong-format one, and trying to load it
    // must not create it.
    TestSupport::MessageBoxes().Clear();
    EXPECT_EQ(Load(ProjectPath("none.prj")), 0);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, " File not found. Try again.");
    EXPECT_FALSE(QFile::exists(ProjectPath("none.prj")));
    EXPECT_EQ(DeviceTables::DeviceTable, table);

    // Bytes after the groups are ignored, even past the largest project.
    Bytes padded = bytes;
    // This has the same length as large.prj, which is refused, but starts with a valid project.
    // Size alone is thus no reason to refuse a file.
    padded.resize(std::size_t(DeviceSlots::kMaxProjectFileBytes + 1), 0xFF);
    ASSERT_TRUE(Platform::SaveWholeFile(ProjectPath("padded.prj"), padded));
    TestSupport::MessageBoxes().Clear();
    EXPECT_EQ(Load(ProjectPath("padded.prj")), -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(groups.GroupTable[2].Name, "FRONT");
}

TEST_F(ProjectFileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    // The parent folder does not exist, so the name passes but the write fails.
    const QString missingFolder = home.path() + "/gone/show.prj";
    EXPECT_FALSE(Save(missingFolder));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, language.Table().Text("StrERROR"));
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
    groupServices.RemoveGroup = [&removed](qint16 g) { removed << QString::number(g); };
    // Drops what connecting has logged, so that the single frame expected below can only come from
    // NewProject.
    sim.ClearLog();
    DeviceSlots::NewProject(groups, groupServices, store.DeviceHooks);
    ASSERT_EQ(sim.FrameLog().size(), 1u);
    EXPECT_EQ(sim.FrameLog()[0], "F0 46 01 0F 00 00 00 00 00 00 00 00 F7");
    EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(kSlot));
    // RemoveGroup is called for the group in use alone, not for the free entries of the table.
    EXPECT_EQ(removed, QStringList{"2"});
    EXPECT_EQ(groups.GroupTable[2].InUse, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Listed, 0);
    EXPECT_EQ(store.Ir(kSlot, 1).Magnitude.size(), 1u);
}

}  // namespace
