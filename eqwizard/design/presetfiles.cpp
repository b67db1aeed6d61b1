// eqwizard/design/presetfiles.cpp — target and post-target preset files.
#include "eqwizard/design/presetfiles.h"

#include <QDir>
#include <QFileInfo>

#include "platform/cp1252.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"

namespace eqwizard::PresetFiles {

namespace {

// Where ParsePreset stands in the text. Header lasts for the first line only; a blank line
// switches to Ignore, which only a line "EQ" ends.
enum class State { Header, Segments, Bands, Ignore };

QStringList SplitLines(const QString& text) {
    QStringList lines;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            // CR LF counts as one line end. Read as two it would yield a blank line, which
            // ParsePreset takes as the end of a section.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty()) lines << cur;  // a last line without its line end
    return lines;
}

// Removes leading and trailing spaces only; tabs stay.
QString TrimSpaces(const QString& s) {
    int a = 0, b = int(s.size());
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

bool IsSep(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

int FindSep(const QString& s) {
    for (int i = 0; i < s.size(); ++i)
        if (IsSep(s[i])) return i;
    return -1;
}

// Joins what stood on both sides of a separator, so "- 3" becomes "-3" and "1 2" becomes "12".
QString WithoutSeps(const QString& s) {
    QString out;
    for (QChar c : s)
        if (!IsSep(c)) out += c;
    return out;
}

// Field 1 up to the first separator, field 2 up to the next one, field 3 the rest without
// separators; a field the line does not reach is empty.
void SplitFields(const QString& line, QString& f1, QString& f2, QString& f3) {
    // Each single separator ends a field, so doubled ones are not merged: "20  200 3" gives "20",
    // an empty second field and "2003".
    f1 = line;
    f2.clear();
    f3.clear();
    const int p1 = FindSep(line);
    if (p1 < 0) return;
    f1 = line.left(p1);
    const QString rest = line.mid(p1 + 1);
    const int p2 = FindSep(rest);
    if (p2 < 0) {
        f2 = rest;
        return;
    }
    f2 = rest.left(p2);
    f3 = WithoutSeps(rest.mid(p2 + 1));
}

std::optional<double> Num(const QString& s, QChar sep) { return Platform::ParseNumber(s, sep); }

// A missing number is never in range, so a passed check also proves that the value may be
// dereferenced.
bool InRange(std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; }

}  // namespace

// Reads the text line by line and rejects all of it with nullopt at the first bad line that is not
// being ignored. fileMode is written only when a mode line is found, and it keeps that value even
// if a later line fails. An empty text, or a header alone, gives a preset without segments and
// bands.
std::optional<Preset> ParsePreset(const QString& text, Kind kind, bool decimalComma,
                                  qint16& fileMode) {
    const QChar sep = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar other = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
    Preset out;
    State state = State::Header;
    int segmentsRead = 0;
    for (const QString& raw : SplitLines(text)) {
        if (state == State::Header) {
            const QString h = TrimSpaces(raw).toUpper();
            if (h == QLatin1String("TC")) state = State::Segments;
            else if (h == QLatin1String("EQ")) state = State::Bands;
            else return std::nullopt;
            continue;
        }
        QString line = TrimSpaces(raw);
        // Either decimal mark is accepted: with decimalComma, "3.5" is read as "3,5". The texts
        // kept in the preset carry the converted mark too.
        line.replace(other, sep);
        // Upper case is required here, unlike in the first line, which is converted before the
        // comparison.
        if (line == QLatin1String("EQ")) {
            state = State::Bands;
            continue;
        }
        if (line.isEmpty()) {
            state = State::Ignore;
            continue;
        }
        // A lone 0, 1 or 2 is the mode only until the first segment has been read. The test comes
        // before the Ignore check, so a mode line after a blank line still counts.
        if (kind == Kind::Target && segmentsRead == 0 &&
            (line == QLatin1String("0") || line == QLatin1String("1") || line == QLatin1String("2"))) {
            fileMode = qint16(line.toInt());
            continue;
        }
        if (state == State::Ignore) continue;
        QString f1, f2, f3;
        if (state == State::Segments && kind == Kind::PostTarget) {
            const int p = FindSep(line);
            f1 = p < 0 ? line : line.left(p);
            f2 = p < 0 ? QString() : WithoutSeps(line.mid(p + 1));
            if (!InRange(Num(f1, sep), 0, kSegMax) || !Num(f2, sep)) return std::nullopt;
            continue;  // checked, then dropped
        }
        SplitFields(line, f1, f2, f3);
        const auto v1 = Num(f1, sep), v2 = Num(f2, sep), v3 = Num(f3, sep);
        if (state == State::Segments) {
            // The stop may equal the start but not lie below it. *v1 is reached only after the
            // first check has shown that v1 holds a number.
            if (!InRange(v1, kSegStartMin, kSegMax) || !InRange(v2, *v1, kSegMax) || !v3)
                return std::nullopt;
            ++segmentsRead;
            // Segments past kMaxSegments are dropped but were still checked, so a bad one rejects
            // the file as well.
            if (int(out.Segments.size()) < kMaxSegments)
                out.Segments.push_back({f1, f2, f3, *v1, *v2, *v3});
        } else {
            if (!InRange(v1, kBandFreqMin, kBandFreqMax) || !InRange(v2, kBandQMin, kBandQMax) ||
                !InRange(v3, kBandGainMin, kBandGainMax))
                return std::nullopt;
            if (int(out.Bands.size()) < kMaxBands) out.Bands.push_back({f1, f2, f3, *v1, *v2, *v3});
        }
    }
    return out;
}

namespace {

QString RowText(const NumberRow& r, QChar sep) {
    return Platform::NumberToText(r.A, sep) + QLatin1Char(' ') + Platform::NumberToText(r.B, sep) +
           QLatin1Char(' ') + Platform::NumberToText(r.C, sep);
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Writes the layout ParsePreset reads: the mode must come before the segments, and the blank line
// closes them until "EQ". Mode 1 with the segment 20 200 3 and no bands gives the lines "TC", "1",
// "20 200 3", "", "EQ" and "".
QString TargetFileText(qint16 mode, const std::vector<NumberRow>& segments,
                       const std::vector<NumberRow>& bands, bool decimalComma) {
    const QChar sep = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
    QString t = QStringLiteral("TC") + kCrLf + QString::number(mode) + kCrLf;
    for (const NumberRow& r : segments) t += RowText(r, sep) + kCrLf;
    t += kCrLf + QStringLiteral("EQ") + kCrLf;
    for (const NumberRow& r : bands) t += RowText(r, sep) + kCrLf;
    return t + kCrLf;
}

QString PostTargetFileText(const std::vector<NumberRow>& bands, bool decimalComma) {
    const QChar sep = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
    QString t = QStringLiteral("EQ") + kCrLf;
    for (const NumberRow& r : bands) t += RowText(r, sep) + kCrLf;
    return t + kCrLf;
}

QString Folder(const QString& aeqFolder, Kind kind) {
    return aeqFolder + (kind == Kind::Target ? QStringLiteral("/Target") : QStringLiteral("/Post Target"));
}

// The built-in names come first and are listed even if the folder does not exist. The files follow
// in no set order, and one called FLAT.txt would give a second FLAT entry.
QStringList ListPresets(const QString& aeqFolder, Kind kind) {
    QStringList names{QStringLiteral("FLAT")};
    if (kind == Kind::Target) names << QStringLiteral("AUTO");
    const QDir dir(Folder(aeqFolder, kind));
    if (!dir.exists()) return names;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.txt")},
                                                  QDir::Files | QDir::Hidden, QDir::Unsorted);
    // Cuts off ".txt"; the filter ignores case, so ".TXT" matches as well and is just as long.
    for (const QFileInfo& f : files) names << f.fileName().chopped(4);
    return names;
}

bool IsPresetName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return Platform::IsCp1252(name);
}

// For a name the user types. IsPresetName judges the trimmed name, so the path is built from the
// trimmed name too.
std::optional<QString> PresetPath(const QString& aeqFolder, Kind kind, const QString& typed) {
    if (!IsPresetName(typed)) return std::nullopt;
    const QString folder = Folder(aeqFolder, kind);
    const QString path = folder + QLatin1Char('/') + typed.trimmed() + QStringLiteral(".txt");
    // Both sides are made absolute, so the comparison also works for a relative aeqFolder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) return std::nullopt;
    return path;
}

// For names taken from the folder list: looser than PresetPath, as a file already there may start
// with a dot, and not trimmed, as spaces at the ends belong to its name.
std::optional<QString> ListedPresetPath(const QString& aeqFolder, Kind kind, const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return std::nullopt;
    const QString folder = Folder(aeqFolder, kind);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) return std::nullopt;
    return path;
}

std::optional<QString> ReadPresetText(const QString& path) {
    const QFileInfo info(path);
    // A missing file or a folder fails isFile, and the size is checked before any bytes are read.
    if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    const auto bytes = Platform::ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return Platform::DecodeCp1252(*bytes);
}

bool WritePresetText(const QString& path, const QString& text) {
    const auto bytes = Platform::EncodeCp1252(text);
    // If the text cannot be encoded, the save is not attempted and the result is false.
    return bytes && Platform::SaveWholeFile(path, *bytes);
}

}  // namespace eqwizard::PresetFiles
