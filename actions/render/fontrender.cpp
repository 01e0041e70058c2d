#include "actions/render/fontrender.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/render/fontchain.h"

#include <QDir>
#include <QSet>

QString slotFontName(const QString &name)
{
    const FontGroup *group = nullptr;
    int slot = 0;
    return slotNamed(name, &group, &slot) ? group->slot(slot).fontName() : QString();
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
    // replace one of its own fonts, write two slots into one file, or cut
    // down a file that is no font file of its slot (an image, a base image,
    // through a link) writes nothing at all.
    WriteSet writes;
    for (const ChainFont &font : chain.fonts())
        writes.addInput(font.file);
    const QDir dir(request.outputDir);
    for (const SlotChoice &choice : request.chosen) {
        const QString name = choice.group->slot(choice.slot).fontName();
        writes.addTarget(dir.filePath(name), { name, glyphLayout(*choice.group, choice.slot).largestFontFile() });
    }
    if (!writes.check()) {
        QStringList refused;
        for (int i = 0; i < writes.targetCount(); ++i) {
            const WriteRefusal &refusal = writes.refusal(i);
            if (refusal.kind == WriteRefusal::IsInput)
                refused << QStringLiteral("%1 is one of the fonts it would be drawn from").arg(writes.targetPath(i));
            else if (refusal.kind != WriteRefusal::None)
                refused << refusal.message;
        }
        *error = refused.join(QLatin1Char('\n')) + QStringLiteral("; nothing written");
        return false;
    }

    // Each file stands alone: one that cannot be drawn or written is named
    // in its entry, and the others are still written.
    for (int i = 0; i < request.chosen.size(); ++i) {
        const SlotChoice &choice = request.chosen.at(i);
        RenderedFile file;
        file.path = writes.target(i).asked();
        ReplacingFile out(writes.target(i));
        QString reason;
        if (!out.open()) {
            file.error = writeFailure(file.path, out.errorString());
        } else if (!renderer.render(*choice.group, choice.slot, &out.device(), &file.report, &reason)) {
            file.error = out.writeFailed() ? writeFailure(file.path, reason)
                                           : QStringLiteral("drawing %1 failed: %2").arg(file.path, reason);
        } else if (!out.commit()) {
            file.error = writeFailure(file.path, out.errorString());
        }
        *files << file;
    }
    return true;
}
