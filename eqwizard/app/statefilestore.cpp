/*
 * Moves the session state between memory and the files of the Tmp folder. Reading goes through
 * ReadTmp, which applies a size limit and, in its second form, a look at the kind tag, and then
 * through the matching StateFiles decoder; writing encodes first and passes the bytes to SaveTmp.
 * The plots save and load their own trace files, and SaveAllTmp runs every writer in turn and
 * joins their results.
 */
#include "eqwizard/app/statefilestore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "eqwizard/app/statefiles.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "platform/savefile.h"

namespace StateFileStore {

QString TmpPath(const QString& tmpFolder, const QString& name) {
    return tmpFolder + QLatin1Char('/') + name;
}

std::optional<std::vector<quint8>> ReadTmp(const QString& tmpFolder, const QString& name) {
    return Platform::ReadWholeFile(TmpPath(tmpFolder, name), kMaxTmpFileBytes);
}

std::optional<std::vector<quint8>> ReadTmp(const QString& tmpFolder, const QString& name,
                                           quint16 tag, bool& ownKind, qint64 maxBytes) {
    // Set before the read, so a file whose first bytes never reach the test below still counts as
    // of its kind.
    ownKind = true;
    return Platform::ReadWholeFile(TmpPath(tmpFolder, name), maxBytes, 2,
                                   [tag, &ownKind](std::span<const quint8> head) {
                                       // The tag is little-endian: bytes 2 and 0 give 2 | 0 << 8 =
                                       // 2. The size test comes first, so head[1] is not read from
                                       // a shorter head.
                                       ownKind = head.size() < 2 || (head[0] | head[1] << 8) == tag;
                                       return ownKind;
                                   });
}

std::optional<StateFiles::IrFile> ReadIrTmp(const QString& tmpFolder, QString& why) {
    why.clear();
    const QFileInfo info(TmpPath(tmpFolder, QStringLiteral("Ir.tmp")));
    if (!info.exists()) return std::nullopt;
    bool own = true;
    // An empty file is not read at all; own then stays true, and the reason below comes from the
    // size.
    const auto bytes = info.size() == 0
                           ? std::nullopt
                           : ReadTmp(tmpFolder, QStringLiteral("Ir.tmp"), StateFiles::kIrTag, own);
    auto ir = bytes ? StateFiles::DecodeIr(*bytes) : std::nullopt;
    if (ir) return ir;
    // The tests run from the most specific cause to the least: a file of another kind also leaves
    // bytes empty, so own must be looked at before bytes. Bytes that were read but did not decode
    // are what remains, the damaged case.
    why = info.size() == 0 ? QStringLiteral("The file is empty.")
          : !own
              ? QStringLiteral("The file is not a response of version %1.").arg(StateFiles::kIrTag)
          : !bytes ? QStringLiteral("The file cannot be read or is larger than a response.")
                   : QStringLiteral("The file is damaged.");
    return std::nullopt;
}

bool SaveTmp(const QString& tmpFolder, const QString& name, const std::vector<quint8>& bytes) {
    // The test for empty bytes comes first, so a failed encoding leaves the earlier file as it
    // was.
    return !bytes.empty() && Platform::SaveWholeFile(TmpPath(tmpFolder, name), bytes);
}

bool SetAsideTmp(const QString& tmpFolder, const QString& name, const QString& why) {
    const QString path = TmpPath(tmpFolder, name), aside = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite an existing file, so an older .bad file has to go first.
    // Its result is ignored because there is usually none to remove.
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    qWarning().noquote() << "State file" << path << "set aside:" << why
                         << (moved ? QString() : QStringLiteral("(could not be moved)"));
    return moved;
}

bool LoadAsioTmp(const QString& tmpFolder, eqwizard::AudioChoice& choice) {
    bool own = true;
    const auto bytes = ReadTmp(tmpFolder, QStringLiteral("Asio.tmp"), StateFiles::kAsioTag, own,
                               StateFiles::kAsioFileBytes);
    const auto asio = bytes ? StateFiles::DecodeAsio(*bytes) : std::nullopt;
    // A missing, foreign or damaged file ends here alike, before choice is touched; own is needed
    // only for the call.
    if (!asio) return false;
    choice.DriverIndex = asio->DriverIndex;
    choice.InputChannel = asio->InputChannel;
    choice.OutputChannel = asio->OutputChannel;
    return true;
}

std::optional<QString> LoadExtraTmp(const QString& tmpFolder) {
    bool own = true;
    const auto bytes = ReadTmp(tmpFolder, QStringLiteral("extra.tmp"), StateFiles::kExtraTag, own,
                               StateFiles::kMaxExtraFileBytes);
    return bytes ? StateFiles::DecodeExtra(*bytes) : std::nullopt;
}

bool SaveIrTmp(const QString& tmpFolder, const QString& name, const std::vector<double>& first,
               const std::vector<double>& second, const std::vector<double>& third) {
    // The name comes first among the parameters but last in IrFile, whose fields are filled by
    // position.
    return SaveTmp(tmpFolder, QStringLiteral("Ir.tmp"),
                   StateFiles::EncodeIr({first, second, third, name}));
}

bool SavePlotTracesAll(const TracePlots& plots) {
    bool ok = true;
    const auto each = [&ok](const auto& list, auto save) {
        // The save call stands to the left of && so that it runs even when ok is already false: if
        // plot 0 fails, plots 1 and 2 are still saved and the result stays false.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]) ok = (list[i]->*save)(qint16(i)) && ok;
    };
    each(plots.Design, &DesignPlot::SavePlotTraces);
    each(plots.Design, &DesignPlot::SavePlotPosTraces);
    each(plots.Listen, &ListenPlot::SavePlotTraces);
    each(plots.Listen, &ListenPlot::SavePlotPosTraces);
    return ok;
}

bool LoadPlotTracesAll(const TracePlots& plots) {
    // A plot's index picks its file, so a plot must keep the same place in the array between
    // saving and loading.
    for (std::size_t i = 0; i < plots.Design.size(); ++i)
        if (plots.Design[i]) plots.Design[i]->LoaPlotTraces(qint16(i));
    for (std::size_t i = 0; i < plots.Listen.size(); ++i)
        if (plots.Listen[i]) plots.Listen[i]->LoaPlotTraces(qint16(i));
    return true;
}

bool SaveAllTmp(const QString& tmpFolder, const std::function<bool()>& saveDesign,
                const eqwizard::AudioChoice& audio, const QString& sessionName,
                const TracePlots& plots) {
    // The folder must exist before the first save. The result of mkpath is not used, since a
    // folder that could not be made shows up as failed saves.
    QDir().mkpath(tmpFolder);
    // Each result gets its own variable so that every save runs; calls joined directly with &&
    // would stop at the first failure.
    const bool design = saveDesign();
    const bool traces = SavePlotTracesAll(plots);
    const bool extra =
        SaveTmp(tmpFolder, QStringLiteral("extra.tmp"), StateFiles::EncodeExtra(sessionName));
    const bool asio = SaveTmp(
        tmpFolder, QStringLiteral("Asio.tmp"),
        StateFiles::EncodeAsio({audio.DriverIndex, audio.InputChannel, audio.OutputChannel}));
    return design && traces && extra && asio;
}

}  // namespace StateFileStore
