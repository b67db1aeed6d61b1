// Preset files: one fixture file per reader rule, read in a point and a comma locale; the
// 40/10 caps; the writer round trip; the names a save may use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "eqwizard/design/presetfiles.h"
#include "platform/testsupport/localescope.h"

using namespace eqwizard;
using PresetFiles::Kind;

namespace {

// One row of the fixture table: the file text, the reader it goes to and the expected outcome.
// Rows that expect a refusal leave the last three fields at their defaults, because the test stops
// at the verdict for them and does not compare counts or mode.
struct Case {
    const char* name;
    const char* text;
    Kind kind;
    bool accepted;
    int segments = 0;
    int bands = 0;
    qint16 mode = 2;  // the file mode after the read (it starts at 2)
};

// The rows work in pairs that differ in one detail. A lone 1 right after TC is the mode, but a
// lone 2 after a segment refuses the file. A lower-case eq refuses the file inside the segments,
// yet is skipped once a blank line has ended them. That same blank line hides the row 300 400 1,
// so the count stays at one segment. When adding a row, keep its name unique, since it also
// becomes the file name.
const Case kCases[] = {
    {"empty", "", Kind::Target, true, 0, 0, 2},
    {"no mode line", "TC\r\n100 200 3\r\n\r\nEQ\r\n1000 1 -3\r\n\r\n", Kind::Target, true, 1, 1, 2},
    {"mode line", "TC\r\n1\r\n100 200 3\r\n\r\nEQ\r\n\r\n", Kind::Target, true, 1, 0, 1},
    {"only EQ section", "EQ\r\n1000 2 3\r\n500 1 -2\r\n\r\n", Kind::Target, true, 0, 2, 2},
    {"lower-case header and spaces", "  tc \nEQ\n1000 1 1\n", Kind::Target, true, 0, 1, 2},
    {"lower-case eq later", "TC\r\n100 200 1\r\neq\r\n", Kind::Target, false},
    {"eq in ignore state", "TC\r\n100 200 1\r\n\r\neq\r\nEQ\r\n1000 1 0\r\n", Kind::Target, true, 1, 1, 2},
    {"blank line ends segments", "TC\r\n100 200 1\r\n\r\n300 400 1\r\nEQ\r\n", Kind::Target, true, 1, 0, 2},
    {"TC not first", "TC\r\n100 200 1\r\nTC\r\n", Kind::Target, false},
    {"first line no header", "100 200 1\r\n", Kind::Target, false},
    {"Q with point", "EQ\r\n1000 1.5 -3\r\n", Kind::Target, true, 0, 1, 2},
    {"Q with comma", "EQ\r\n1000 1,5 -3\r\n", Kind::Target, true, 0, 1, 2},
    {"two spaces after field 1", "EQ\r\n1000  1 -3\r\n", Kind::Target, false},
    {"spaces before field 3", "EQ\r\n1000 1    -3\r\n", Kind::Target, true, 0, 1, 2},
    {"four fields join", "TC\r\n100 1000 -3 4\r\n", Kind::Target, true, 1, 0, 2},
    {"one field", "TC\r\n100\r\n", Kind::Target, false},
    {"two fields", "EQ\r\n1000 1\r\n", Kind::Target, false},
    {"start above stop", "TC\r\n200 100 1\r\n", Kind::Target, false},
    {"start -1 stop 0", "TC\r\n-1 0 0\r\n", Kind::Target, true, 1, 0, 2},
    {"Q 0.09", "EQ\r\n1000 0.09 0\r\n", Kind::Target, false},
    {"gain 15.5", "EQ\r\n1000 1 15.5\r\n", Kind::Target, false},
    {"frequency 19", "EQ\r\n19 1 0\r\n", Kind::Target, false},
    {"Q 50 as the grid allows", "EQ\r\n1000 50 0\r\n", Kind::Target, true, 0, 1, 2},
    {"tab separators", "TC\r\n100\t200\t1\r\n", Kind::Target, true, 1, 0, 2},
    {"CR only", "TC\r0\r100 200 1\r", Kind::Target, true, 1, 0, 0},
    {"mode after a segment", "TC\r\n100 200 1\r\n2\r\n", Kind::Target, false},
    {"post: target file is wrong", "TC\r\n0\r\n-1 0 0\r\n\r\nEQ\r\n\r\n", Kind::PostTarget, false},
    {"post: TC two fields dropped", "TC\r\n100 5 5\r\n\r\nEQ\r\n1000 1 1\r\n", Kind::PostTarget, true, 0, 1, 2},
    {"post: TC start above 24000", "TC\r\n30000 1\r\n", Kind::PostTarget, false},
    {"post: plain", "EQ\r\n31 1 0\r\n63 2 -1\r\n\r\n", Kind::PostTarget, true, 0, 2, 2},
};

}  // namespace

// The files are written once and then read under each table locale with both separator settings,
// so the verdicts and counts must not depend on the process locale.
TEST(PresetFiles, FixtureFolderReadInPointAndCommaLocales) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Opening a QFile for writing does not create missing directories, so both kinds need their
    // folder before the loop below.
    ASSERT_TRUE(QDir().mkpath(PresetFiles::Folder(tmp.path(), Kind::Target)));
    ASSERT_TRUE(QDir().mkpath(PresetFiles::Folder(tmp.path(), Kind::PostTarget)));
    for (const Case& c : kCases) {
        // The "post:" names lose their colon here because PresetPath refuses a name that contains
        // one. The reading loop below must strip it in the same way to arrive at the same file.
        const auto path = PresetFiles::PresetPath(tmp.path(), c.kind, QString::fromLatin1(c.name).remove(QLatin1Char(':')));
        ASSERT_TRUE(path) << c.name;
        QFile f(*path);
        // Opened without the Text flag, so the CR, LF and CRLF line ends of the table reach the
        // disk byte for byte on every platform.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
    }
    for (const char* locale : TestSupport::kTableLocales) {
        TestSupport::ProcessLocaleScope scope(locale);
        for (const bool comma : {false, true}) {
            for (const Case& c : kCases) {
                SCOPED_TRACE(std::string(c.name) + " / " + locale + (comma ? " / comma" : " / point"));
                const auto path = PresetFiles::PresetPath(tmp.path(), c.kind, QString::fromLatin1(c.name).remove(QLatin1Char(':')));
                // The path is used without a check because the same call with the same arguments
                // was asserted in the writing loop.
                const auto text = PresetFiles::ReadPresetText(*path);
                ASSERT_TRUE(text);
                // The mode goes in and out by reference. It is set back to 2 for every read, so a
                // file without a mode line must leave 2 and no value carries over from the case
                // before.
                qint16 mode = 2;
                const auto p = PresetFiles::ParsePreset(*text, c.kind, comma, mode);
                ASSERT_EQ(bool(p), c.accepted);
                if (!p) continue;
                EXPECT_EQ(int(p->Segments.size()), c.segments);
                EXPECT_EQ(int(p->Bands.size()), c.bands);
                EXPECT_EQ(mode, c.mode);
            }
        }
    }
}

// The text holds one Q with a comma and one with a point, so in either setting one of the two rows
// uses the separator that was not asked for, and both must still give 1.5.
TEST(PresetFiles, ValuesAfterSeparatorConversion) {
    for (const bool comma : {false, true}) {
        qint16 mode = 2;
        const auto p = PresetFiles::ParsePreset(QStringLiteral("TC\r\n100 1000 -3 4\r\n\r\nEQ\r\n1000 1,5 -3\r\n"
                                                               "2000 1.5 2\r\n"),
                                                Kind::Target, comma, mode);
        ASSERT_TRUE(p);
        // Whatever follows the second field is joined without its spaces: "-3 4" becomes "-34",
        // both as text and as a number.
        EXPECT_EQ(p->Segments[0].ThirdValue, -34);
        EXPECT_EQ(p->Segments[0].ThirdText, QStringLiteral("-34"));
        for (const auto& b : p->Bands) EXPECT_EQ(b.SecondValue, 1.5);
        EXPECT_EQ(p->Bands[0].FirstValue, 1000);
        EXPECT_EQ(p->Bands[0].ThirdValue, -3);
        // The kept text uses the separator asked for, not the one in the file: the 1.5 of the
        // second row comes back as 1,5 when comma is true.
        EXPECT_EQ(p->Bands[1].SecondText, comma ? QStringLiteral("1,5") : QStringLiteral("1.5"));
    }
}

TEST(PresetFiles, ExtraLinesAreCheckedThenDropped) {
    QString text = QStringLiteral("TC\r\n");
    // Start and stop grow together, from 100 200 to 140 240, so start stays below stop and no row
    // is refused for its values. There is one row more than the cap.
    for (int i = 0; i < 41; ++i) text += QStringLiteral("%1 %2 0\r\n").arg(100 + i).arg(200 + i);
    text += QStringLiteral("\r\nEQ\r\n");
    for (int i = 0; i < 11; ++i) text += QStringLiteral("%1 1 0\r\n").arg(100 + i);
    qint16 mode = 2;
    const auto p = PresetFiles::ParsePreset(text, Kind::Target, false, mode);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Segments.size(), 40u);
    // 139 is 100 + 39, the fortieth row: the first rows are kept and the surplus is cut from the
    // end. The bands follow the same rule below, with 100 + 9 = 109.
    EXPECT_EQ(p->Segments.back().FirstValue, 139);
    EXPECT_EQ(p->Bands.size(), 10u);
    EXPECT_EQ(p->Bands.back().FirstValue, 109);
    // A bad 42nd line still makes the file wrong, although it would not be kept.
    qint16 m2 = 2;
    // The text does not end in a blank line, so the added row still belongs to the EQ section. It
    // has three fields, but a frequency of 5 and a gain of 99, beyond the 19 and 15.5 that the
    // fixture table already refuses.
    EXPECT_FALSE(PresetFiles::ParsePreset(text + QStringLiteral("5 1 99\r\n"), Kind::Target, false, m2));
}

// Writer and reader get the same separator setting, and the numbers are compared exactly. The
// writer must therefore put out enough digits for a value such as 0.1 to read back as the same
// double.
TEST(PresetFiles, WrittenPresetReadsBackEqual) {
    const std::vector<PresetFiles::NumberRow> segs = {{-1, 0, 0}, {100.25, 1000, -3.5}};
    // The last band sits just inside the limits: the fixture table refuses a frequency of 19 and a
    // Q of 0.09, while 20 and 0.1 must pass.
    const std::vector<PresetFiles::NumberRow> bands = {{1000, 1.5, -3}, {20000, 50, 15}, {20, 0.1, -15}};
    for (const bool comma : {false, true}) {
        const QString t = PresetFiles::TargetFileText(1, segs, bands, comma);
        // Whole numbers are written without decimals, so this beginning is the same for both
        // separators.
        EXPECT_TRUE(t.startsWith(QStringLiteral("TC\r\n1\r\n-1 0 0\r\n")));
        qint16 mode = 2;
        const auto p = PresetFiles::ParsePreset(t, Kind::Target, comma, mode);
        ASSERT_TRUE(p);
        // The variable started at 2, so 1 can only have come from the mode line of the file.
        EXPECT_EQ(mode, 1);
        // These sizes are asserted rather than expected because the loops below index the parsed
        // rows by the source sizes.
        ASSERT_EQ(p->Segments.size(), segs.size());
        ASSERT_EQ(p->Bands.size(), bands.size());
        for (std::size_t i = 0; i < segs.size(); ++i) {
            EXPECT_EQ(p->Segments[i].FirstValue, segs[i].A);
            EXPECT_EQ(p->Segments[i].SecondValue, segs[i].B);
            EXPECT_EQ(p->Segments[i].ThirdValue, segs[i].C);
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(p->Bands[i].FirstValue, bands[i].A);
            EXPECT_EQ(p->Bands[i].SecondValue, bands[i].B);
            EXPECT_EQ(p->Bands[i].ThirdValue, bands[i].C);
        }
        qint16 m2 = 2;
        const auto post = PresetFiles::ParsePreset(PresetFiles::PostTargetFileText(bands, comma), Kind::PostTarget, comma, m2);
        ASSERT_TRUE(post);
        EXPECT_EQ(post->Bands.size(), bands.size());
    }
}

// A name is trimmed first and then judged: blank names, path separators, a colon, a leading dot
// and control characters are refused. The two digit strings mark the length limit, 64 characters
// accepted and 65 refused.
TEST(PresetFiles, NamesAreOnePathComponent) {
    struct NameCase {
        const char* name;
        bool ok;
    };
    const NameCase kNames[] = {{"My curve", true}, {"  padded  ", true}, {"", false},   {"   ", false},
                               {"a/b", false},     {"a\\b", false},      {"c:x", false}, {".hidden", false},
                               {"..", false},      {".", false},         {"tab\there", false},
                               {"0123456789012345678901234567890123456789012345678901234567890123", true},
                               {"01234567890123456789012345678901234567890123456789012345678901234", false}};
    QTemporaryDir tmp;
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        const auto path = PresetFiles::PresetPath(tmp.path(), Kind::Target, QString::fromLatin1(c.name));
        EXPECT_EQ(bool(path), c.ok);
        if (path) {
            // An accepted name must lie directly in the Target folder. The test does not create
            // that folder; the comparison works on the path strings.
            EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(tmp.path() + QStringLiteral("/Target")).absoluteFilePath());
        }
    }
    // Checked apart from the table, whose names go through fromLatin1 and so cannot hold this
    // character.
    EXPECT_FALSE(PresetFiles::IsPresetName(QString(QChar(0x4E2D))));  // no single-byte form
}

TEST(PresetFiles, ListsKeepFixedEntriesAndEveryTxt) {
    QTemporaryDir tmp;
    // Asked before the folder exists: the fixed entries must not depend on it. The post target has
    // no AUTO.
    EXPECT_EQ(PresetFiles::ListPresets(tmp.path(), Kind::Target), (QStringList{"FLAT", "AUTO"}));
    EXPECT_EQ(PresetFiles::ListPresets(tmp.path(), Kind::PostTarget), QStringList{"FLAT"});
    QDir().mkpath(PresetFiles::Folder(tmp.path(), Kind::Target));
    for (const char* n : {"FLAT.txt", "Room.txt", "notes.csv"}) {
        QFile f(PresetFiles::Folder(tmp.path(), Kind::Target) + QLatin1Char('/') + QLatin1String(n));
        // Opening for writing is enough to create the file. The files stay empty, so the listing
        // goes by the extension and not by the content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names = PresetFiles::ListPresets(tmp.path(), Kind::Target);
    // Two fixed entries plus two .txt files. FLAT.txt is listed beside the fixed FLAT rather than
    // merged with it, and notes.csv is left out.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.mid(0, 2), (QStringList{"FLAT", "AUTO"}));
    names = names.mid(2);
    // The order of the files after the fixed entries is not part of what is tested, so they are
    // sorted before the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"FLAT", "Room"}));
}
