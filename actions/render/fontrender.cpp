#include "fontrender.h"

#include "fileprobe.h"
#include "fontchain.h"
#include "replacingfile.h"

#include <QDir>
#include <QSet>

namespace {

QString writingFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("writing %1 failed: %2").arg(path, reason);
}

} // namespace

QString slotFontName(const QString &name)
{
    const FontGroup *group = nullptr;
    int slot = 0;
    return slotNamed(name, &group, &slot) ? group->fontNames[slot] : QString();
}

bool parseSlotChoice(const QString &list, QVector<SlotChoice> *chosen, QString *unknown)
{
    chosen->clear();
    for (const QString &name : list.split(QLatin1Char(','))) {
        QVector<SlotChoice> named;
        if (const FontGroup *group = groupNamed(name.trimmed())) {
            for (int slot = 0; slot < group->slotCount; ++slot)
                named << SlotChoice { group, slot };
        } else {
            SlotChoice choice;
            if (!slotNamed(name, &choice.group, &choice.slot)) {
                *unknown = name;
                return false;
            }
            named << choice;
        }
        for (const SlotChoice &choice : qAsConst(named)) {
            const bool already = std::any_of(chosen->begin(), chosen->end(), [&](const SlotChoice &other) {
                return other.group == choice.group && other.slot == choice.slot;
            });
            if (!already)
                *chosen << choice;
        }
    }
    return true;
}

bool renderFontFiles(const RenderRequest &request, FontChain &chain, QVector<RenderedFile> *files, QString *error)
{
    files->clear();
    SlotRenderer renderer(chain, request.settings);
    if (!renderer.settingsValid(error))
        return false;

    // The folder first: a typing error in -o must not cost a long render.
    const FileProbe folder = probeFile(request.outputDir);
    if (folder.kind == FileKind::Missing) {
        *error = QStringLiteral("the output folder %1 does not exist").arg(request.outputDir);
        return false;
    }
    if (folder.kind == FileKind::Unreachable) {
        *error = fileError(request.outputDir, folder.reason);
        return false;
    }
    if (folder.kind == FileKind::Regular || !QFileInfo(request.outputDir).isDir()) {
        *error = QStringLiteral("%1 is not a folder").arg(request.outputDir);
        return false;
    }
    const FileProbe inside = probeFile(request.outputDir + QLatin1String("/."));
    if (inside.kind == FileKind::Unreachable) {
        *error = QStringLiteral("the folder %1 cannot be searched: %2").arg(request.outputDir, inside.reason);
        return false;
    }

    if (!chain.open(request.fonts, error))
        return false;

    // Every target is checked before the first is written: a run that would
    // replace one of its own fonts writes nothing at all.
    QSet<QString> inputs;
    for (const ChainFont &font : chain.fonts())
        inputs.insert(fileIdentity(font.file));
    const QDir dir(request.outputDir);
    for (const SlotChoice &choice : request.chosen) {
        RenderedFile file;
        file.path = dir.filePath(choice.group->fontNames[choice.slot]);
        const WriteTarget target = resolveWriteTarget(file.path);
        if (!target.problem.isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(file.path, target.problem);
            return false;
        }
        if (inputs.contains(fileIdentity(target.path))) {
            *error = QStringLiteral("%1 is one of the fonts it would be drawn from; nothing written").arg(file.path);
            return false;
        }
        const FileKind kind = fileKind(target.path);
        if (kind == FileKind::Other) {
            *error = QStringLiteral("%1 is not a regular file; nothing written").arg(file.path);
            return false;
        }
        *files << file;
    }

    for (int i = 0; i < request.chosen.size(); ++i) {
        const SlotChoice &choice = request.chosen.at(i);
        RenderedFile &file = (*files)[i];
        ReplacingFile out(resolveWriteTarget(file.path).path);
        if (!out.open()) {
            file.error = writingFailed(file.path, out.errorString());
            continue;
        }
        QString reason;
        if (!renderer.render(*choice.group, choice.slot, &out.device(), &file.report, &reason)) {
            // A font that fails to draw fails every slot alike: stop there.
            if (out.device().error() == QFileDevice::NoError) {
                *error = reason;
                return false;
            }
            file.error = writingFailed(file.path, reason);
            continue;
        }
        if (!out.commit())
            file.error = writingFailed(file.path, out.errorString());
    }
    return true;
}
