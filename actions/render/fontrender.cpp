#include "actions/render/fontrender.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphreader.h"
#include "actions/provenance/sourcesfile.h"
#include "actions/render/fontchain.h"
#include "actions/render/jobrunner.h"
#include "actions/render/pairbaseline.h"
#include "actions/render/slotplan.h"

#include <QDir>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// The order slots are started in: those of most glyphs first, so that the
// small ones fill the gaps at the end.
QVector<int> largestFirst(const QVector<SlotChoice> &chosen)
{
    QVector<int> order(chosen.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return glyphLayout(*chosen.at(a).group, chosen.at(a).slot).glyphs()
                > glyphLayout(*chosen.at(b).group, chosen.at(b).slot).glyphs();
    });
    return order;
}

// Draws one slot from its fonts, opened again with a FreeType of its own,
// into its target; the error, or empty when the file was replaced. The
// report numbers fonts as the run does.
QString renderSlot(const RenderSettings &settings, const FontChain &chain, const QVector<int> &fonts,
                   const SlotChoice &choice, const ResolvedTarget &target, SlotRenderReport *report,
                   const ResolvedTarget *sourcesTarget, QString *sourcesError)
{
    const QString path = target.asked();
    std::vector<ChainFont> slotFonts;
    for (int font : fonts)
        slotFonts.push_back(chain.fonts()[size_t(font)]);
    FontChain own;
    QString reason;
    if (!own.reopen(slotFonts, &reason))
        return QStringLiteral("drawing %1 failed: %2").arg(path, reason);
    SlotRenderer renderer(own, settings);
    ReplacingFile out(target);
    if (!out.open())
        return writeFailure(path, out.errorString());
    if (!renderer.render(*choice.group, choice.slot, &out.device(), report, &reason))
        return out.writeFailed() ? writeFailure(path, reason)
                                 : QStringLiteral("drawing %1 failed: %2").arg(path, reason);
    for (FontUse &use : report->fonts)
        use.font = fonts.at(use.font);
    for (GlyphFailure &failure : report->firstFailed)
        failure.font = fonts.at(failure.font);
    // A new file's permissions come from the process's umask, which can
    // only be read by setting it: one file is committed at a time.
    static QMutex committing;
    QMutexLocker locked(&committing);
    if (!out.commit())
        return writeFailure(path, out.errorString());
    // Its sources after it: one that cannot be written leaves the one
    // before, which names the hash of the file it described.
    if (sourcesTarget) {
        ReplacingFile sources(*sourcesTarget);
        const FileStamp written = out.committedStamp();
        const QByteArray json = sourcesFileJson(report->sources, written.size, written.modified);
        if (!sources.open() || sources.device().write(json) != json.size() || !sources.commit())
            *sourcesError = writeFailure(sourcesTarget->asked(), sources.errorString());
    }
    return QString();
}

// A --bold that would leave a slot's glyphs below half its cell: fitted
// into the cell with strokes that much thicker, the font is drawn so small
// that what comes out is hardly a glyph. The slot is planned as it will be
// drawn, and with less emboldening to tell how much the cell takes. Empty
// when the emboldening is fine, and when the font's glyphs come out below
// half the cell without any (that is the font, not --bold).
QString tooBold(const RenderRequest &request, const FontChain &chain, const QVector<int> &fonts,
                const SlotChoice &choice)
{
    const QString name = choice.group->slot(choice.slot).fontName();
    const int bold = request.settings.bold.value(name);
    if (bold <= 0)
        return QString();
    const GlyphLayout &layout = glyphLayout(*choice.group, choice.slot);
    std::vector<ChainFont> slotFonts;
    for (int font : fonts)
        slotFonts.push_back(chain.fonts()[size_t(font)]);
    QString problem;
    // The smallest size a font is fitted at, `pixels` bolder; -1 when none
    // is fitted or the plan fails (drawing names why).
    auto fittedSize = [&](int pixels) {
        RenderSettings settings = request.settings;
        settings.bold.insert(name, pixels);
        SlotPlan plan(slotFonts, layout, name, settings);
        return plan.make(&problem) ? plan.smallestFittedSize() : -1;
    };
    const auto belowHalf = [&](int pixels) { return pixels >= 0 && 2 * pixels < layout.height; };
    const int size = fittedSize(bold);
    if (!belowHalf(size))
        return QString();
    int most = bold - 1;
    while (most > 0 && belowHalf(fittedSize(most)))
        --most;
    if (most == 0 && belowHalf(fittedSize(0)))
        return QString();
    const QString slot = name.section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("--bold %1=%2: with strokes %2 %3 thicker, the glyphs of %4 fit its %5x%6 cell only "
                          "at %7 px, below half its height; %8")
            .arg(slot)
            .arg(bold)
            .arg(bold == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels"))
            .arg(name)
            .arg(layout.width)
            .arg(layout.height)
            .arg(size)
            .arg(most > 0 ? QStringLiteral("use --bold %1=%2 or less").arg(slot).arg(most)
                          : QStringLiteral("in this font, draw %1 without --bold").arg(slot));
}

// See pairBaselines(), with the run's fonts open.
QHash<QString, int> plannedPairBaselines(const RenderRequest &request, const FontChain &chain, const SlotChains &chains)
{
    QHash<QString, int> baselines;
    const RenderSettings &settings = request.settings;
    auto asked = [&](const QString &name) { return settings.sizes.contains(name) || settings.shifts.contains(name); };
    for (int c = 0; c < request.chosen.size(); ++c) {
        const SlotChoice &chinese = request.chosen.at(c);
        const GlyphLayout &chineseLayout = glyphLayout(*chinese.group, chinese.slot);
        const int paired = pairedSlot(*chinese.group, chinese.slot);
        if (chineseLayout.charset != GlyphLayout::Gb2312 || paired < 0)
            continue;
        int e = 0;
        while (e < request.chosen.size()
               && (request.chosen.at(e).group != chinese.group || request.chosen.at(e).slot != paired))
            ++e;
        const QString chineseName = chinese.group->slot(chinese.slot).fontName();
        if (e == request.chosen.size() || asked(chineseName))
            continue;
        const QString latinName = chinese.group->slot(paired).fontName();
        const GlyphLayout &latinLayout = glyphLayout(*chinese.group, paired);
        if (asked(latinName))
            continue;
        PairSlotFit fits[2];
        bool planned = true;
        for (int side = 0; side < 2 && planned; ++side) {
            const int i = side == 0 ? c : e;
            std::vector<ChainFont> slotFonts;
            for (int font : chains.chains.at(i))
                slotFonts.push_back(chain.fonts()[size_t(font)]);
            SlotPlan plan(slotFonts, side == 0 ? chineseLayout : latinLayout, side == 0 ? chineseName : latinName,
                          settings);
            QString problem;
            planned = plan.make(&problem);
            const FontSizing main = plan.mainSizing();
            fits[side] = { plan.baseline(), main.ascent, main.descent, main.fitted };
        }
        const int baseline = planned ? sharedBaseline(fits[0], fits[1], chineseLayout.height) : -1;
        if (baseline >= 0) {
            baselines.insert(chineseName, baseline);
            baselines.insert(latinName, baseline);
        }
    }
    return baselines;
}

} // namespace

bool emboldeningUsable(const RenderRequest &request, FontChain &chain, QString *error)
{
    SlotChains chains;
    if (!slotChains(request.fonts, request.slotFonts, request.chosen, &chains, error)
        || !chain.open(chains.fonts, error))
        return false;
    QStringList tooThick;
    for (int i = 0; i < request.chosen.size(); ++i) {
        const QString problem = tooBold(request, chain, chains.chains.at(i), request.chosen.at(i));
        if (!problem.isEmpty())
            tooThick << problem;
    }
    *error = tooThick.join(QLatin1Char('\n'));
    return tooThick.isEmpty();
}

bool pairBaselines(const RenderRequest &request, FontChain &chain, QHash<QString, int> *baselines, QString *error)
{
    SlotChains chains;
    if (!slotChains(request.fonts, request.slotFonts, request.chosen, &chains, error)
        || !chain.open(chains.fonts, error))
        return false;
    *baselines = plannedPairBaselines(request, chain, chains);
    return true;
}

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

QString unknownSlotText(const QString &unknown)
{
    return (unknown.trimmed().isEmpty() ? QStringLiteral("a slot name is empty")
                                        : QStringLiteral("%1 is no slot").arg(unknown))
            + (nearestSlotName(unknown, true).isEmpty()
                       ? QString()
                       : QStringLiteral(" (did you mean %1?)").arg(nearestSlotName(unknown, true)))
            + QStringLiteral("; use small, large or names such as c16,e16.DZK");
}

bool renderFontFiles(const RenderRequest &request, FontChain &chain, QVector<RenderedFile> *files, QString *error,
                     bool *usage)
{
    files->clear();
    if (usage)
        *usage = false;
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

    SlotChains chains;
    if (!slotChains(request.fonts, request.slotFonts, request.chosen, &chains, error)
        || !chain.open(chains.fonts, error))
        return false;

    // Emboldening that leaves no glyph worth the name is a usage error,
    // told before anything is drawn.
    QStringList tooThick;
    for (int i = 0; i < request.chosen.size(); ++i) {
        const QString problem = tooBold(request, chain, chains.chains.at(i), request.chosen.at(i));
        if (!problem.isEmpty())
            tooThick << problem;
    }
    if (!tooThick.isEmpty()) {
        *error = tooThick.join(QLatin1Char('\n'));
        if (usage)
            *usage = true;
        return false;
    }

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
    // The sources files after them, numbered as their font files are.
    if (request.sourcesFiles) {
        for (const SlotChoice &choice : request.chosen) {
            const QString name = sourcesFileName(choice.group->slot(choice.slot).fontName());
            writes.addTarget(dir.filePath(name), { name, -1 });
        }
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
    files->resize(request.chosen.size());
    RenderedFile *entries = files->data();
    const QVector<int> order = largestFirst(request.chosen);
    const int workers = request.workers > 0 ? request.workers : workersForCores();
    // Both slots of a pair on one baseline, so that a line mixing them on
    // the device is one line.
    RenderSettings settings = request.settings;
    if (settings.baselines.isEmpty())
        settings.baselines = plannedPairBaselines(request, chain, chains);
    runJobs(request.chosen.size(), workers, [&](int job) {
        const int i = order.at(job);
        RenderedFile &file = entries[i];
        file.path = writes.target(i).asked();
        const ResolvedTarget *sources = request.sourcesFiles ? &writes.target(request.chosen.size() + i) : nullptr;
        file.error = renderSlot(settings, chain, chains.chains.at(i), request.chosen.at(i), writes.target(i),
                                &file.report, sources, &file.sourcesError);
    });
    return true;
}
