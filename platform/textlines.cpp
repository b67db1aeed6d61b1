/*
 * Cuts text into lines at CR, LF or CR LF. Split and ForEachLine make the same cuts over text in
 * memory, one collecting copies, the other handing views to a handler that can stop it.
 * LinesOfFile applies the same rules to a file read piece by piece and carries an unfinished line
 * and a trailing CR from one piece to the next. A change to the line rules must therefore be made
 * in all three loops.
 */
#include "platform/textlines.h"

#include <QFile>
#include <utility>

#include "platform/savefile.h"

namespace Platform {
namespace {

template <typename Text, typename List>
List Split(const Text& text) {
    List lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one end, so its LF is skipped: "a\r\n\rb" gives "a", an empty line and "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

}  // namespace

QList<QByteArray> SplitLines(const QByteArray& text) {
    return Split<QByteArray, QList<QByteArray>>(text);
}

QStringList SplitLines(const QString& text) { return Split<QString, QStringList>(text); }

bool ForEachLine(QByteArrayView text, const std::function<bool(QByteArrayView)>& line) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (!line(text.sliced(start, i - start))) return false;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // With nothing after the last line end, or with empty text, the handler is not called again
    // and the walk counts as complete.
    return start >= text.size() || line(text.sliced(start));
}

LineWalk LinesOf(QByteArrayView text) {
    return [text](const LineHandler& line) { return ForEachLine(text, line); };
}

LineWalk LinesOfFile(const QString& path, qsizetype maxLineBytes) {
    return [path, maxLineBytes](const LineHandler& line) {
        const UniqueFd fd = OpenRegularFile(path);
        QFile f;
        // fd keeps ownership of the descriptor, so f must not close it as well.
        if (!fd.Valid() || !f.open(fd.Get(), QIODevice::ReadOnly | QIODevice::Unbuffered,
                                   QFileDevice::DontCloseHandle))
            return false;
        QByteArray piece(65536, Qt::Uninitialized);
        QByteArray pending;    // the start of a line that goes on in the next piece
        bool afterCr = false;  // an LF right after a CR ends no further line
        for (;;) {
            const qint64 n = f.read(piece.data(), piece.size());
            if (n < 0) return false;
            if (n == 0) break;
            qsizetype start = 0;
            for (qsizetype i = 0; i < n; ++i) {
                const char c = piece[i];
                // The exchange clears the flag at every byte, so only an LF directly after the CR
                // is dropped, even when the CR was the last byte of the previous piece.
                if (std::exchange(afterCr, false) && c == '\n') {
                    start = i + 1;
                    continue;
                }
                if (c != '\r' && c != '\n') continue;
                if (pending.size() + (i - start) > maxLineBytes) return false;
                QByteArrayView view(piece.data() + start, i - start);
                // Only a line begun in an earlier piece is joined in pending; others are viewed in
                // piece itself. Either way the view holds only during the handler's call, as both
                // buffers are reused.
                if (!pending.isEmpty()) {
                    pending.append(view);
                    view = pending;
                }
                if (!line(view)) return false;
                pending.clear();
                afterCr = c == '\r';
                start = i + 1;
            }
            // Checking the unfinished tail too stops a file without line ends after few pieces and
            // keeps pending within maxLineBytes.
            if (pending.size() + (n - start) > maxLineBytes) return false;
            pending.append(piece.data() + start, n - start);
        }
        return pending.isEmpty() || line(pending);
    };
}

}  // namespace Platform
