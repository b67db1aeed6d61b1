/*
 * Checks the six files that carry a session from one program run to the next. MakeSession fills
 * the global tables and the fixture's groups, last path and language; SaveSession writes them, a
 * test may then damage a file, and after the state is wiped LoadSession must restore exactly what
 * is still valid. SaveSession returns the names of the files it failed to write, so an empty list
 * means success. LoadSession returns -1 for a good or absent session and 0 when a file was
 * refused. Two further tests cover the encoding of single group and slot records.
 */
#include "rackpilot/link/sessionfiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/bytes.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/linktestutil.h"

namespace {

const char* const kSessionFiles[] = {"tmpPrj.prj",     "tmpNP.npr", "tmpPrj.grp",
                                     "tmpLangPrj.tmp", "View.tmp",  "LastPath.tmp"};

// Fixture with a fresh folder for each test. The device tables are global, so they are cleared
// before and after a test to keep one test's session out of the next.
class SessionFilesTest : public SlotTableTest {
protected:
    // No curve store: its hooks are empty, as they act before the program fills them.
    const DeviceSlots::CurveStoreHooks curves;
    void SetUp() override {
        SlotTableTest::SetUp();
        ClearState();
    }
    void TearDown() override {
        ClearState();
        SlotTableTest::TearDown();
    }
    // Clears the groups, window positions, view entries, channel records, taps, last path and
    // language. Tests that simulate a restart call it together with SlotTableTest::Reset, so what
    // is found after the load must have come from the files.
    void ClearState() {
        Grouping::ResetAllGroups(groups);
        groups.Places = {};
        DeviceTables::ViewEntries = {};
        DeviceTables::ChannelIrRecords = {};
        for (auto& t : DeviceTables::FirTaps) t = {};
        lastPath.clear();
        language.SetLanguage(0);
    }
    // Slot 5 listed and logged in with a group bit set, slot 9 free but with taps; group 2 in use.
    void MakeSession() {
        DeviceEntry& e = DeviceTables::DeviceTable[5];
        e.Listed = -1;
        e.Connected = -1;
        e.Address = "192.168.0.50";
        e.Link = 2;
        e.TileCell = 4;
        DeviceSlots::StoreDeviceName(5, "Left Array");
        auto& s = DeviceTables::DeviceSettings[5];
        // Session state and group bits are set so that a load can be seen to clear them; the
        // password byte next to them has to survive.
        s[DeviceTables::SettingsField::kSessionState] = 1;
        s[DeviceTables::SettingsField::kDeviceGroupBits] = 0x05;
        s[DeviceTables::SettingsField::kAdminPassword] = 'a';
        for (int i = 0; i < 1152; ++i) DeviceTables::ProgramImages[5][i] = quint8(i * 7);
        DeviceTables::ProgramLists[5].AdminState = 1;
        DeviceTables::ProgramLists[5].ProgramNames[0] = "SPEECH";
        // Exactly 16 characters, the full width of a name in the file, so there is no room for
        // padding or a terminator.
        DeviceTables::ProgramLists[5].ProgramNames[1] = "FULL 16 CHARS!!!";
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(5, 2)].Taps[10] = 0x123456;
        // Slot 9 stays unlisted, to show that taps are saved for free slots too.
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(9, 0)].Taps[0] = 0xFFFFFF;
        DeviceTables::ChannelIrRecords[5].Loaded[6] = 1;
        DeviceTables::ChannelIrRecords[5].Names[6] = "room.txt";
        groups.GroupTable[2].InUse = -1;
        groups.GroupTable[2].Name = "Fills";
        // Slot 5, input 2 is cell 5 * 4 + 2 = 22, which the round trip checks by that number.
        groups.GroupTable[2].Members[5 * 4 + 2] = -1;
        groups.GroupTable[2].WindowHandle = 77;
        groups.Places.WindowTop[2] = 1234;
        groups.Places.WindowLeft[2] = 5678;
        DeviceTables::ViewEntries[5][3] = -1;
        lastPath = dir.path() + "/FIR/";
        language.SetLanguage(1);
    }
    // An unreadable file gives empty bytes, which then fail the size or content checks of the
    // caller.
    QByteArray Read(const char* name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file; leaving the function closes it, so the bytes are on disk before the
    // next load. The ASSERT leaves only this helper, not the calling test.
    void Write(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Expects the defaults of a first start, not blank fields: a refused session still ends with
    // the factory names and the Preset folder. Slot numbers start at 1, so entry 0 is skipped.
    void ExpectNothingRestored() {
        for (int s = 1; s < DeviceTables::kSlotCount; ++s)
            EXPECT_EQ(DeviceTables::DeviceTable[s].Listed, 0) << s;
        EXPECT_EQ(DeviceTables::ProgramImages[5], DeviceTables::ProgramImage{});
        EXPECT_EQ(groups.GroupTable[2].InUse, 0);
        EXPECT_EQ(DeviceTables::ProgramLists[5].ProgramNames[0], "FACTORY PRESET");
        EXPECT_EQ(lastPath, dir.path() + "/Preset/");
    }
    QTemporaryDir dir;
    Grouping::GroupState groups;         // the main window holds it in the program
    QString lastPath;                    // and the last folder
};

// With no files at all the load counts as good, returning -1, fills in the defaults from the first
// to the last program name, and writes nothing itself.
TEST_F(SessionFilesTest, FirstStartGivesDefaults) {
    EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()), -1);
    EXPECT_EQ(DeviceTables::ProgramLists[1].ProgramNames[0], "FACTORY PRESET");
    EXPECT_EQ(DeviceTables::ProgramLists[32].ProgramNames[49], "FACTORY PRESET");
    EXPECT_EQ(lastPath, dir.path() + "/Preset/");
    EXPECT_EQ(DeviceSlots::ReadSessionLanguage(dir.path()), 0);
    for (const char* f : kSessionFiles) EXPECT_FALSE(QFile::exists(dir.filePath(f))) << f;
}

TEST_F(SessionFilesTest, SaveThenLoadRestoresTheSessionLoggedOutAndUngrouped) {
    MakeSession();
    // Set only here, so that the load can be seen to close it.
    DeviceTables::DeviceTable[5].EditOpen = -1;
    // Image and name are copied now because the reset below wipes their tables.
    const DeviceTables::ProgramImage image = DeviceTables::ProgramImages[5];
    const QString name = DeviceSlots::GetDeviceName(5);
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    for (const char* f : kSessionFiles) EXPECT_TRUE(QFile::exists(dir.filePath(f))) << f;

    SlotTableTest::Reset();
    ClearState();
    // The language is read by its own call, which needs nothing but the folder; LoadSession
    // receives a language table instead of restoring the number.
    EXPECT_EQ(DeviceSlots::ReadSessionLanguage(dir.path()), 1);
    EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()), -1);

    const DeviceEntry& e = DeviceTables::DeviceTable[5];
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);  // no link and no edit window survive the program
    EXPECT_EQ(e.EditOpen, 0);
    EXPECT_EQ(e.Address, "192.168.0.50");
    EXPECT_EQ(e.TileCell, 4);
    EXPECT_EQ(DeviceSlots::GetDeviceName(5), name);
    EXPECT_EQ(DeviceTables::ProgramImages[5], image);
    EXPECT_EQ(DeviceTables::DeviceSettings[5][DeviceTables::SettingsField::kAdminPassword], 'a');
    EXPECT_EQ(DeviceTables::DeviceSettings[5][DeviceTables::SettingsField::kSessionState], 0);
    // The device's own group bits are dropped, although the group table further down does come
    // back with its member.
    EXPECT_EQ(DeviceTables::DeviceSettings[5][DeviceTables::SettingsField::kDeviceGroupBits], 0);
    EXPECT_EQ(DeviceTables::ProgramLists[5].AdminState, 0);
    EXPECT_EQ(DeviceTables::ProgramLists[5].ProgramNames[0], "SPEECH");
    EXPECT_EQ(DeviceTables::ProgramLists[5].ProgramNames[1], "FULL 16 CHARS!!!");
    // An unused name was saved as 16 blanks and returns as an empty text, not as the factory
    // default, because the names file itself was accepted.
    EXPECT_EQ(DeviceTables::ProgramLists[5].ProgramNames[2], "");
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(5, 2)].Taps[10], 0x123456);
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(9, 0)].Taps[0],
              0xFFFFFF);  // unlisted slot too
    EXPECT_EQ(DeviceTables::ChannelIrRecords[5].Names[6], "room.txt");
    EXPECT_EQ(groups.GroupTable[2].Name, "Fills");
    EXPECT_EQ(groups.GroupTable[2].Members[22], -1);
    EXPECT_EQ(groups.GroupTable[2].WindowHandle, 255);
    EXPECT_EQ(groups.Places.WindowLeft[2], 5678);
    // Unlike a project load, which clears the view entries, a session brings them back.
    EXPECT_EQ(DeviceTables::ViewEntries[5][3], -1);
    EXPECT_EQ(lastPath, dir.path() + "/FIR/");
}

TEST_F(SessionFilesTest, FileFormsAreFixed) {
    MakeSession();
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    const QByteArray names = Read("tmpNP.npr");
    // 32 slots of 50 names of 16 bytes, 25600 in all, with no header. Slot 1 comes first, so slot
    // 5 starts at 4 * 800 = 3200.
    ASSERT_EQ(names.size(), 32 * 50 * 16);
    const qsizetype slot5 = 4 * 50 * 16;
    EXPECT_EQ(names.mid(slot5, 16), QByteArray("SPEECH          "));
    EXPECT_EQ(names.mid(0, 16), QByteArray(16, ' '));
    // Language 1 as two bytes, low byte first.
    EXPECT_EQ(Read("tmpLangPrj.tmp").toHex(), "0100");
    EXPECT_EQ(Read("View.tmp").size(), 33 * 32);
    EXPECT_EQ(Read("LastPath.tmp"), (dir.path() + "/FIR/\r\n").toUtf8());
    EXPECT_EQ(Read("tmpPrj.prj").left(2).toHex(), "8200");
    // Eight groups, each with a 2-byte name length, 1882 fixed bytes and 8 more, plus the five
    // letters of "Fills", the only name set: 8 * 1892 + 5 = 15141.
    EXPECT_EQ(Read("tmpPrj.grp").size(), 8 * (2 + 1882 + 8) + 5);
    // The project file carries the passwords: only its owner may read it.
    EXPECT_EQ(QFile::permissions(dir.filePath("tmpPrj.prj")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(SessionFilesTest, AForeignVersionRestoresNothing) {
    MakeSession();
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    QByteArray prj = Read("tmpPrj.prj");
    // 130 becomes 131 and all other bytes stay whole, so the version check alone has to refuse the
    // file.
    prj[0] = char(131);
    Write("tmpPrj.prj", prj);
    SlotTableTest::Reset();
    ClearState();
    EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()), 0);
    ExpectNothingRestored();
}

// Takes the bytes by value, so the caller's copy keeps its length while this one grows with zeros.
QByteArray Padded(QByteArray bytes, qint64 size) {
    bytes.resize(size, '\0');
    return bytes;
}

// A damaged project file leaves the program empty: no device is half restored. Any other damaged
// file leaves out only its own part; the devices, their images and the other parts come back.
TEST_F(SessionFilesTest, ADamagedFileLeavesOutOnlyWhatItCarries) {
    MakeSession();
    const DeviceTables::ProgramImage image = DeviceTables::ProgramImages[5];
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    const QByteArray prj = Read("tmpPrj.prj");
    const QByteArray grp = Read("tmpPrj.grp");
    const QByteArray npr = Read("tmpNP.npr");
    struct Case {
        const char* file;
        QByteArray bytes;
    };
    // One flipped bit leaves the length correct, so only a check of the content can notice the
    // damage.
    QByteArray flipped = prj;
    flipped[70] = char(flipped[70] ^ 0x40);  // inside slot 1's encoded block
    // Each entry replaces one file after a good save. The groups file loses 3 bytes and the names
    // file one whole name. The last path begins with a usable line, so reading it in spite of its
    // 4100 bytes would show as "/p/".
    const Case kCases[] = {{"tmpPrj.prj", prj.left(prj.size() / 2)},
                           {"tmpPrj.prj", prj.left(prj.size() - 1)},
                           {"tmpPrj.prj", flipped},
                           {"tmpPrj.grp", grp.left(grp.size() - 3)},
                           {"tmpNP.npr", npr.left(npr.size() - 16)},
                           {"View.tmp", QByteArray(10, 0)},
                           // larger than any file of its kind, the rest whole: refused unread
                           {"tmpPrj.prj", Padded(prj, DeviceSlots::kMaxSessionProjectBytes + 1)},
                           {"tmpPrj.grp", Padded(grp, DeviceSlots::kMaxSessionGroupsBytes + 1)},
                           {"tmpNP.npr", npr + ' '},
                           {"View.tmp", QByteArray(DeviceSlots::kMaxSessionViewBytes + 1, 0)},
                           {"LastPath.tmp", "/p/\r\n" + QByteArray(4095, 'x')}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.bytes.size());
        // Writes all six files anew, which removes the damage of the previous case, so each load
        // meets a single bad file.
        ASSERT_TRUE(DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath,
                                             language.Table().Language)
                        .isEmpty());
        Write(c.file, c.bytes);
        SlotTableTest::Reset();
        ClearState();
        // The result is 0 even when only a small part was refused and the devices came back.
        EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()),
                  0);
        const QString file = QString::fromLatin1(c.file);
        if (file == "tmpPrj.prj") {
            ExpectNothingRestored();
        } else {
            EXPECT_EQ(DeviceTables::DeviceTable[5].Listed, -1);
            EXPECT_EQ(DeviceTables::DeviceTable[5].Address, "192.168.0.50");
            EXPECT_EQ(DeviceTables::ProgramImages[5], image);
            // A part falls back to its default only in the case that damaged its own file. Cutting
            // the end of the groups file drops group 2 as well, although its record lies before
            // the cut.
            EXPECT_EQ(groups.GroupTable[2].InUse, file == "tmpPrj.grp" ? 0 : -1);
            EXPECT_EQ(DeviceTables::ProgramLists[5].ProgramNames[0],
                      file == "tmpNP.npr" ? "FACTORY PRESET" : "SPEECH");
            EXPECT_EQ(DeviceTables::ViewEntries[5][3], file == "View.tmp" ? 0 : -1);
            EXPECT_EQ(lastPath, dir.path() + (file == "LastPath.tmp" ? "/Preset/" : "/FIR/"));
        }
        // The state was wiped and partly reloaded; the next pass needs the full session again
        // before it saves.
        MakeSession();
    }
}

// The same checks as a project load: a model code other tables are indexed by, overlong texts.
TEST_F(SessionFilesTest, ASessionThatFailsTheProjectChecksRestoresNothing) {
    // Each entry spoils one value in memory. The save accepts it, so the refusal has to come from
    // the load. The third spoils the name of channel 1, whose Loaded flag is not set, so names are
    // checked regardless of that flag.
    const std::function<void()> kSpoilers[] = {
        [] { DeviceTables::DeviceTable[5].ModelCode = 99; },
        [] { DeviceTables::DeviceTable[5].Address = QString(300, 'a'); },
        [] { DeviceTables::ChannelIrRecords[5].Names[1] = QString(300, 'b'); }};
    for (std::size_t i = 0; i < std::size(kSpoilers); ++i) {
        SCOPED_TRACE(i);
        MakeSession();
        kSpoilers[i]();
        ASSERT_TRUE(DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath,
                                             language.Table().Language)
                        .isEmpty());
        SlotTableTest::Reset();
        ClearState();
        EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()),
                  0);
        ExpectNothingRestored();
    }
    // An overlong group name fails the groups file alone: the devices come back.
    MakeSession();
    // Kept out of the list above because the outcome differs: the load still reports 0, but only
    // the groups are lost.
    groups.GroupTable[2].Name = QString(300, 'c');
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    SlotTableTest::Reset();
    ClearState();
    EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()), 0);
    EXPECT_EQ(DeviceTables::DeviceTable[5].Listed, -1);
    EXPECT_EQ(groups.GroupTable[2].InUse, 0);
}

TEST_F(SessionFilesTest, GroupsAreReadOnlyWithTheProjectFile) {
    MakeSession();
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    // An absent project file means no session rather than a damaged one, hence -1 and not 0. The
    // groups file is still there and whole, yet it is not applied.
    ASSERT_TRUE(QFile::remove(dir.filePath("tmpPrj.prj")));
    ClearState();
    EXPECT_EQ(DeviceSlots::LoadSession(dir.path(), groups, curves, lastPath, language.Table()), -1);
    EXPECT_EQ(groups.GroupTable[2].InUse, 0);
}

TEST_F(SessionFilesTest, ASaveThatFailsKeepsTheOldFile) {
    MakeSession();
    ASSERT_TRUE(
        DeviceSlots::SaveSession(dir.path(), groups, curves, lastPath, language.Table().Language)
            .isEmpty());
    const QByteArray before = Read("tmpNP.npr");
    // All six names come back, so one failed write does not stop the attempts at the others.
    EXPECT_EQ(DeviceSlots::SaveSession(dir.filePath("missing-folder"), groups, curves, lastPath,
                                       language.Table().Language)
                  .size(),
              6);
    EXPECT_EQ(Read("tmpNP.npr"), before);
}

TEST(GroupRecordTest, FileFormRoundTripsAndRefusesEveryTruncation) {
    GroupRecord g;
    g.Name = "Delays";
    g.InUse = -1;
    g.PeqGain[11] = 30;
    g.Members[127] = -1;
    g.SyncMode = 2;
    Platform::ByteWriter w;
    ASSERT_TRUE(EncodeGroupRecord(w, g));
    // A 2-byte length, the six letters of "Delays" and the fixed part of 1882 bytes.
    ASSERT_EQ(w.Bytes().size(), 2u + 6u + 1882u);
    GroupRecord back;
    Platform::ByteReader r(w.Bytes());
    ASSERT_TRUE(DecodeGroupRecord(r, back));
    EXPECT_EQ(back, g);
    // Tries each prefix from 0 to 1889 bytes. None may decode, so a cut at any field boundary is
    // noticed as well as one inside a field.
    for (std::size_t n = 0; n < w.Bytes().size(); ++n) {
        Platform::ByteReader cut(std::span(w.Bytes()).first(n));
        GroupRecord out;
        EXPECT_FALSE(DecodeGroupRecord(cut, out)) << n;
    }
}

TEST(ProjectSlotRecordTest, RefusesBadBoundsAndCurveCells) {
    // A valid record needs a block of exactly the file block size before it is encoded. The curves
    // mix both lengths in use, one point and 8193, so the decoder has to read each length from the
    // record.
    ProjectSlotRecord rec;
    rec.Block.assign(DeviceTables::kProgramFileBlockSize, 0);
    for (auto& c : rec.Curves) c.assign(1, 0.f);
    rec.Curves[3].assign(8193, 1.5f);
    Platform::ByteWriter w;
    ASSERT_TRUE(EncodeProjectSlotRecord(w, rec));
    ProjectSlotRecord back;
    Platform::ByteReader r(w.Bytes());
    ASSERT_TRUE(DecodeProjectSlotRecord(r, back));
    EXPECT_EQ(back.Curves[3], rec.Curves[3]);
    // The decoder has to stop exactly at the end of its record, as a project holds many of them in
    // a row.
    EXPECT_EQ(r.Remaining(), 0u);

    // One point more than the longest curve.
    rec.Curves[0].assign(8194, 0.f);
    Platform::ByteWriter tooLong;
    EXPECT_FALSE(EncodeProjectSlotRecord(tooLong, rec));
    rec.Block.resize(100);
    EXPECT_FALSE(EncodeProjectSlotRecord(tooLong, rec));
    // A refused record adds no bytes, so the writer is not left with half a record.
    EXPECT_TRUE(tooLong.Bytes().empty());
}

}  // namespace
