#include "actions/recipe/recipemake.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphreader.h"
#include "actions/images/fontimagebuilder.h"
#include "actions/images/imageverifier.h"
#include "actions/provenance/glyphsources.h"
#include "actions/recipe/fontlicence.h"
#include "actions/recipe/manifest.h"
#include "actions/recipe/recipe.h"
#include "actions/recipe/textcheck.h"
#include "actions/render/fontchain.h"
#include "actions/render/fontrender.h"
#include "actions/render/jobrunner.h"
#include "actions/render/renderoptions.h"
#include "model/fontslots.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

QString toolVersion()
{
    return QStringLiteral(TYPELOOM_VERSION);
}

QString slotPath(const Recipe &recipe, const SlotRecipe &slot)
{
    return QDir(recipe.outputFolder(*slot.choice.group)).filePath(slot.fontName());
}

QString imagePath(const Recipe &recipe, const FontGroup &group)
{
    return QDir(recipe.outputFolder(group)).filePath(QLatin1String(group.imageName));
}

// Everything a slot's bytes depend on but its fonts' contents and the
// tool: its fonts as the recipe names them, and every setting.
QJsonObject slotOptions(const SlotRecipe &slot)
{
    const QString name = slot.fontName();
    const RenderSettings &settings = slot.settings;
    QJsonObject options { { QStringLiteral("fonts"), QJsonArray::fromStringList(slot.fonts) },
                          { QStringLiteral("hinting"), RenderOptions::hintingWord(settings.hinting) },
                          { QStringLiteral("bitmaps"), settings.bitmaps },
                          { QStringLiteral("threshold"), settings.threshold },
                          { QStringLiteral("upper-codes"), settings.upperCodec } };
    if (settings.sizes.contains(name))
        options.insert(QStringLiteral("size"), settings.sizes.value(name));
    if (settings.shifts.contains(name)) {
        const QPoint shift = settings.shifts.value(name);
        options.insert(QStringLiteral("shift"), QJsonArray { shift.x(), shift.y() });
    }
    if (settings.bold.contains(name))
        options.insert(QStringLiteral("bold"), settings.bold.value(name));
    // Its overrides, so that a change to one draws the slot again.
    QJsonArray overrides;
    for (const OverrideRule &rule : slot.rules) {
        QJsonObject object { { QStringLiteral("rule"), rule.source() },
                             { QStringLiteral("characters"), rule.characters } };
        if (!rule.fontsAsWritten.isEmpty())
            object.insert(QStringLiteral("fonts"), QJsonArray::fromStringList(rule.fontsAsWritten));
        if (rule.size)
            object.insert(QStringLiteral("size"), *rule.size);
        if (rule.shift)
            object.insert(QStringLiteral("shift"), QJsonArray { rule.shift->x(), rule.shift->y() });
        if (rule.bold)
            object.insert(QStringLiteral("bold"), *rule.bold);
        overrides << object;
    }
    if (!slot.pixels.path.isEmpty())
        overrides << QJsonObject { { QStringLiteral("pixels"), slot.pixels.file },
                                   { QStringLiteral("sha256"), slot.pixels.sha256 },
                                   { QStringLiteral("glyphs"), slot.pixels.glyphs.size() } };
    if (!overrides.isEmpty())
        options.insert(QStringLiteral("overrides"), overrides);
    return options;
}

// The fonts of a make: found first by name alone, their files unread;
// opened whole with FreeType only when something must be read of them (a
// font changed since the manifest, a check). What changed in each since the
// manifest is told by its file's stamp, else by its hash.
class Fonts
{
public:
    bool locate(const Recipe &recipe, QString *error)
    {
        for (const SlotRecipe &slot : recipe.slotRecipes) {
            for (const QString &font : slot.fonts) {
                if (!m_asked.contains(font))
                    m_asked << font;
            }
        }
        // The rules' fonts (ruleFontProblems() has named those not there).
        for (const SlotRecipe &slot : recipe.slotRecipes) {
            for (const OverrideRule &rule : slot.rules) {
                for (const QString &font : rule.fonts) {
                    if (!m_asked.contains(font))
                        m_asked << font;
                }
            }
        }
        for (const QString &asked : qAsConst(m_asked)) {
            ChainFont font;
            if (!locateFont(asked, &font, error))
                return false;
            m_located.push_back(font);
        }
        return true;
    }
    // Reads every font whole and opens it.
    bool open(QString *error)
    {
        if (m_opened)
            return true;
        m_opened = m_chain.open(m_asked, error);
        return m_opened;
    }
    bool opened() const { return m_opened; }
    const ChainFont *font(const QString &asked) const
    {
        for (const ChainFont &font : all()) {
            if (font.asked == asked)
                return &font;
        }
        return nullptr;
    }
    // Every font, opened or only found.
    const std::vector<ChainFont> &all() const { return m_opened ? m_chain.fonts() : m_located; }

    // Whether `font` is the file the manifest recorded for it, with the
    // same contents: told by its stamp, else by its hash.
    bool same(const ChainFont &font, const FontRecord *then, const QString &folder)
    {
        if (!then || then->face != font.faceIndex || then->file.path != recordedPath(font.file, folder))
            return false;
        auto known = m_same.find(font.asked);
        if (known != m_same.end())
            return known->second;
        const FileStamp stamp = stampFile(font.file);
        const bool same = stampSettles(then->file, stamp)
                || (stamp.size == then->file.size && hash(font) == then->file.sha256);
        return m_same[font.asked] = same;
    }

    // The hashes of `unsettled` fonts and of each of `paths`, at once on
    // the workers (the fonts' from the bytes the chain read); the files' by
    // path.
    QHash<QString, QString> hashWith(const QVector<const ChainFont *> &unsettled, const QStringList &paths, int workers)
    {
        const int fontCount = unsettled.size();
        QVector<QString> hashes(fontCount + paths.size());
        QString *out = hashes.data();
        runJobs(hashes.size(), workers, [&](int i) {
            out[i] = i < fontCount ? sha256Of(*unsettled.at(i)->bytes) : sha256OfFile(paths.at(i - fontCount));
        });
        for (int i = 0; i < fontCount; ++i)
            m_hashes.insert(unsettled.at(i)->asked, hashes.at(i));
        QHash<QString, QString> byPath;
        for (int i = 0; i < paths.size(); ++i)
            byPath.insert(paths.at(i), hashes.at(fontCount + i));
        return byPath;
    }

    // Why the font `asked` is not the one the manifest recorded; empty
    // when it is. (A font that is not was opened, and is named by its file
    // as opened.)
    QString change(const QString &asked, const Manifest &manifest, const QString &folder)
    {
        const ChainFont *now = font(asked);
        const FontRecord *then = manifest.font(asked);
        if (!now)
            return QString();
        if (!then)
            return QStringLiteral("%1 was not used before").arg(asked);
        if (then->file.path != recordedPath(now->file, folder) || then->face != now->faceIndex)
            return QStringLiteral("%1 is now %2").arg(asked, now->fileLabel());
        if (!same(*now, then, folder))
            return QStringLiteral("the font %1 changed since the last make").arg(now->fileLabel());
        return QString();
    }

    // The record of a font for the manifest: the file as recorded while it
    // is the same (so that a font merely touched writes no manifest), else
    // as it is now; what the font says of itself as read now, or, when the
    // fonts were not read, as the manifest has it.
    FontRecord record(const ChainFont &font, const Manifest *manifest, const QString &folder)
    {
        const FontRecord *then = manifest ? manifest->font(font.asked) : nullptr;
        const bool unchanged = same(font, then, folder);
        if (unchanged && !m_opened)
            return *then;
        FontRecord record;
        record.asked = font.asked;
        record.face = font.faceIndex;
        record.file = unchanged ? then->file : recordFile(font.file, folder, hash(font));
        const FontLicence licence = fontLicence(font);
        record.copyright = licence.copyright;
        record.licence = licence.licence;
        record.licenceUrl = licence.licenceUrl;
        record.embedding = licence.embedding();
        record.fsType = licence.fsType;
        return record;
    }

private:
    QString hash(const ChainFont &font)
    {
        auto known = m_hashes.find(font.asked);
        if (known == m_hashes.end())
            known = m_hashes.insert(font.asked, font.bytes ? sha256Of(*font.bytes) : sha256OfFile(font.file));
        return *known;
    }

    QStringList m_asked;
    std::vector<ChainFont> m_located;
    FontChain m_chain;
    bool m_opened = false;
    QHash<QString, QString> m_hashes; // by the font as asked
    std::map<QString, bool> m_same;   // by the font as asked
};

// The fonts of the recipe's rules that are not there, each named with its
// rule: "typeloom.toml:12: \"啊\": <why>", one a line.
QString ruleFontProblems(const Recipe &recipe)
{
    QStringList problems;
    QSet<QString> located;
    for (const SlotRecipe &slot : recipe.slotRecipes) {
        for (const OverrideRule &rule : slot.rules) {
            for (const QString &font : rule.fonts) {
                ChainFont found;
                QString why;
                if (located.contains(font))
                    continue;
                if (locateFont(font, &found, &why)) {
                    located.insert(font);
                    continue;
                }
                const QString line = QStringLiteral("%1: \"%2\": %3").arg(rule.source(), rule.characters, why);
                if (!problems.contains(line))
                    problems << line;
            }
        }
    }
    return problems.join(QLatin1Char('\n'));
}

// The SHA-256 of each of `paths`, hashed at once on `workers` threads.
QHash<QString, QString> hashesAtOnce(const QStringList &paths, int workers)
{
    QVector<QString> hashes(paths.size());
    QString *out = hashes.data();
    runJobs(paths.size(), workers, [&](int i) { out[i] = sha256OfFile(paths.at(i)); });
    QHash<QString, QString> byPath;
    for (int i = 0; i < paths.size(); ++i)
        byPath.insert(paths.at(i), hashes.at(i));
    return byPath;
}

// The glyphs in which `drawn` and `disk`, both font files of `group`'s
// `slot`, differ.
void compareGlyphs(const FontGroup &group, int slot, const QByteArray &drawn, const QByteArray &disk, MadeSlot *made)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    const int bytes = layout.bytesPerGlyph();
    // Code slots' files start at code 0, Chinese slots' at their first glyph.
    const int before = layout.charset == GlyphLayout::Codes ? layout.first() : 0;
    const qint64 length = std::max(drawn.size(), disk.size());
    for (qint64 offset = 0; offset < length; offset += bytes) {
        const qint64 end = std::min<qint64>(offset + bytes, length);
        const QByteArray a = drawn.mid(int(offset), int(end - offset));
        const QByteArray b = disk.mid(int(offset), int(end - offset));
        if (a == b)
            continue;
        ++made->differing;
        if (made->firstDiffering.size() >= SlotRenderReport::namedAtMost)
            continue;
        const int fileGlyph = int(offset / bytes);
        const int index = fileGlyph - before;
        RecipeGlyphDifference difference;
        difference.offset = offset;
        if (layout.charset == GlyphLayout::Codes) {
            difference.code = QStringLiteral("0x%1")
                                      .arg(fileGlyph, 2, 16, QLatin1Char('0'))
                                      .toUpper()
                                      .replace(QLatin1String("0X"), QLatin1String("0x"));
        } else {
            difference.code = QStringLiteral("%1%2")
                                      .arg(GlyphLayout::gb2312Area(index), 2, 16)
                                      .arg(GlyphLayout::gb2312Position(index), 2, 16)
                                      .toUpper();
        }
        if (index >= 0 && index < layout.glyphs())
            difference.character = glyphCharacter(layout, index);
        made->firstDiffering << difference;
    }
}

// Opens a chain of the make's fonts with a FreeType of its own.
bool reopenChain(const Fonts &fonts, const QStringList &asked, FontChain *chain, QString *error)
{
    std::vector<ChainFont> own;
    for (const QString &font : asked)
        own.push_back(*fonts.font(font));
    return chain->reopen(own, error);
}

// Draws `slot` into memory with a FreeType of its own.
bool drawInMemory(const Fonts &fonts, const SlotRecipe &slot, QByteArray *bytes, SlotRenderReport *report,
                  QString *error)
{
    std::vector<ChainFont> own;
    for (const QString &asked : slot.fonts)
        own.push_back(*fonts.font(asked));
    FontChain chain;
    if (!chain.reopen(own, error))
        return false;
    SlotRenderer renderer(chain, slot.settings);
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    return renderer.render(*slot.choice.group, slot.choice.slot, &buffer, report, error);
}

// Marks the glyphs `applied` set in `sources`: pixels by their file and
// line, a rule's glyph by the font and size that drew it and the rule.
void recordOverrides(const QVector<AppliedOverride> &applied, GlyphSources *sources)
{
    for (const AppliedOverride &each : applied) {
        if (!each.pixels) {
            GlyphSource drawn = sources->at(each.index);
            SourceFont font;
            // Named as the render names its fonts: the file's name, and
            // the face of a collection.
            font.file = QFileInfo(each.font).fileName();
            int number = sources->fonts.indexOf(font);
            if (number < 0) {
                sources->fonts << font;
                number = sources->fonts.size() - 1;
            }
            drawn.kind = GlyphSource::Drawn;
            drawn.font = qint16(number);
            drawn.pixels = qint16(each.fontPixels);
            drawn.flags = each.strike ? GlyphSource::Strike : 0;
            drawn.bold = qint8(each.bold);
            drawn.passed = 0;
            sources->set(each.index, drawn);
        }
        sources->setOverride(each.index, each.source, each.pixels);
    }
}

// Draws `slot` into memory with a FreeType of its own, and applies its
// overrides.
bool drawWithOverrides(const Fonts &fonts, const SlotRecipe &slot, const SlotOverrides &overrides, QByteArray *bytes,
                       SlotRenderReport *report, QVector<AppliedOverride> *applied, QString *error)
{
    if (!drawInMemory(fonts, slot, bytes, report, error))
        return false;
    if (overrides.isEmpty())
        return true;
    const auto chainOf = [&](const QStringList &asked, FontChain *chain, QString *why) {
        return reopenChain(fonts, asked, chain, why);
    };
    if (!applyOverrides(slot, overrides, chainOf, bytes, applied, error))
        return false;
    recordOverrides(*applied, &report->sources);
    return true;
}

// The renderer draws slots of one folder and one set of settings per run:
// what tells those runs apart.
QString runKey(const Recipe &recipe, const SlotRecipe &slot)
{
    const RenderSettings &s = slot.settings;
    return QStringLiteral("%1\n%2\n%3\n%4\n%5")
            .arg(recipe.outputFolder(*slot.choice.group), RenderOptions::hintingWord(s.hinting))
            .arg(s.bitmaps)
            .arg(s.threshold)
            .arg(s.upperCodec);
}

// The request that draws slots `run` of the recipe, all of one run key.
RenderRequest runRequest(const Recipe &recipe, const QVector<int> &run)
{
    RenderRequest request;
    request.outputDir = recipe.outputFolder(*recipe.slotRecipes.at(run.first()).choice.group);
    request.workers = recipe.jobs;
    request.settings = recipe.slotRecipes.at(run.first()).settings;
    for (int i : run) {
        const SlotRecipe &slot = recipe.slotRecipes.at(i);
        const QString name = slot.fontName();
        request.chosen << slot.choice;
        request.slotFonts << SlotFonts { { slot.choice }, slot.fonts };
        if (slot.settings.sizes.contains(name))
            request.settings.sizes.insert(name, slot.settings.sizes.value(name));
        if (slot.settings.shifts.contains(name))
            request.settings.shifts.insert(name, slot.settings.shifts.value(name));
        if (slot.settings.bold.contains(name))
            request.settings.bold.insert(name, slot.settings.bold.value(name));
    }
    return request;
}

// The slots of each group the recipe draws.
QVector<int> slotsOfGroup(const Recipe &recipe, const FontGroup &group)
{
    QVector<int> indices;
    for (int i = 0; i < recipe.slotRecipes.size(); ++i) {
        if (recipe.slotRecipes.at(i).choice.group == &group)
            indices << i;
    }
    return indices;
}

// One group's job: the font files of this run alone, the others left to
// the base image.
struct Job
{
    QVector<QString> files;
    GroupJob job;
};

Job groupJobOf(const Recipe &recipe, const FontGroup &group, const QVector<MadeSlot> &made)
{
    Job job;
    job.files.resize(group.slotCount);
    for (int i : slotsOfGroup(recipe, group))
        job.files[recipe.slotRecipes.at(i).choice.slot] = made.at(i).path;
    job.job = GroupJob { &group, recipe.outputFolder(group), nullptr, recipe.baseImage(group), QString() };
    return job;
}

} // namespace

bool MakeReport::wroteAnything() const
{
    return manifestWritten || !createdFolders.isEmpty()
            || std::any_of(slotFiles.begin(), slotFiles.end(),
                           [](const MadeSlot &s) { return s.state == MadeSlot::Drawn; })
            || std::any_of(images.begin(), images.end(),
                           [](const MadeImage &i) { return i.state == MadeImage::Built; });
}

MakeReport makeRecipe(const Recipe &recipe, bool check)
{
    MakeReport report;
    report.check = check;
    report.manifestPath = recipe.manifestPath();
    const auto refuse = [&](const QString &problem) {
        report.outcome = MakeReport::Refused;
        report.problem = problem;
        return report;
    };

    // Everything the recipe reads is there before anything is drawn.
    Fonts fonts;
    QString problem = ruleFontProblems(recipe);
    if (!problem.isEmpty())
        return refuse(problem);
    if (!fonts.locate(recipe, &problem))
        return refuse(QStringLiteral("%1: %2").arg(recipe.file, problem));

    // The manifest of the last make, when there is one.
    Manifest manifest;
    bool haveManifest = false;
    QString manifestWarning;
    {
        QFile file(report.manifestPath);
        if (file.exists()) {
            QString error;
            if (file.open(QIODevice::ReadOnly) && Manifest::fromJson(file.readAll(), &manifest, &error))
                haveManifest = true;
            else
                manifestWarning = QStringLiteral("%1 cannot be read (%2): every file is made again")
                                          .arg(report.manifestPath, error.isEmpty() ? file.errorString() : error);
        }
    }

    // The fonts are read whole only when the manifest cannot stand for
    // them: a check draws from them, and a font not as recorded (or
    // recorded by another version, or restricted, which is warned of by its
    // file's name) is read for what it says of itself. Their stamps settle
    // the rest; a font whose stamp cannot is hashed from its file.
    bool readFonts = check || !haveManifest || manifest.tool != toolVersion();
    for (const ChainFont &font : fonts.all()) {
        const FontRecord *then = haveManifest ? manifest.font(font.asked) : nullptr;
        if (!fonts.same(font, then, recipe.folder) || (then && then->fsType >= 0 && (then->fsType & 0x0002)))
            readFonts = true;
    }
    if (readFonts && !fonts.open(&problem))
        return refuse(QStringLiteral("%1: %2").arg(recipe.file, problem));
    QVector<const FontGroup *> groups;
    for (const FontGroup *group : fontGroups()) {
        if (!slotsOfGroup(recipe, *group).isEmpty())
            groups << group;
    }
    QStringList missing;
    for (const FontGroup *group : qAsConst(groups)) {
        const QString base = recipe.baseImage(*group);
        const FileProbe probe = probeFile(base);
        if (probe.kind != FileKind::Regular) {
            missing << QStringLiteral("%1: the %2 group's base image %3 is %4; put it there or name it with base = ...")
                               .arg(recipe.file, QLatin1String(group->name),
                                    base.isEmpty() ? QDir(recipe.baseFolder).filePath(group->baseFileName()) : base,
                                    probe.kind == FileKind::Missing ? QStringLiteral("missing")
                                                                    : QStringLiteral("not a file"));
        }
    }
    if (!missing.isEmpty())
        return refuse(missing.join(QLatin1Char('\n')));
    if (!check && fonts.opened()) {
        for (const ChainFont &font : fonts.all()) {
            const FontLicence licence = fontLicence(font);
            if (licence.restricted())
                report.warnings << QStringLiteral("%1: its embedding permissions are restricted (OS/2 fsType %2): "
                                                  "it may not be put into a device's images without its owner's "
                                                  "permission")
                                           .arg(font.fileLabel())
                                           .arg(licence.fsType);
        }
    }
    if (!manifestWarning.isEmpty())
        report.warnings << manifestWarning;
    QVector<TextCharacter> characters;
    if (!readTextCharacters(recipe.texts, &characters, &problem))
        return refuse(problem);
    // Each slot's overrides matched to its glyphs: a make refuses those
    // that no longer apply, since the fix would be lost without a word; a
    // check names them.
    QVector<SlotOverrides> resolved;
    QStringList overrideProblems;
    for (const SlotRecipe &slot : recipe.slotRecipes) {
        resolved << resolveOverrides(slot);
        overrideProblems << resolved.last().problems;
    }
    if (!check && !overrideProblems.isEmpty())
        return refuse(overrideProblems.join(QLatin1Char('\n')));

    // What each slot depends on, against the manifest.
    report.slotFiles.resize(recipe.slotRecipes.size());
    for (int i = 0; i < recipe.slotRecipes.size(); ++i) {
        const SlotRecipe &slot = recipe.slotRecipes.at(i);
        MadeSlot &made = report.slotFiles[i];
        made.name = slot.fontName();
        made.path = slotPath(recipe, slot);
        // What a slot left as it is holds: its overrides as the last make put them.
        made.overrides = appliedOverrides(slot, resolved.at(i));
        const SlotRecord *then = haveManifest ? manifest.slot(made.name) : nullptr;
        if (!then) {
            made.why << (haveManifest ? QStringLiteral("not made before") : QStringLiteral("no manifest yet"));
            continue;
        }
        if (manifest.tool != toolVersion())
            made.why << QStringLiteral("made by typeloom %1, this is %2").arg(manifest.tool, toolVersion());
        if (manifest.freeType != freeTypeVersion())
            made.why << QStringLiteral("drawn with FreeType %1, this is %2").arg(manifest.freeType, freeTypeVersion());
        if (then->options != slotOptions(slot))
            made.why << QStringLiteral("its options changed");
        // Its fonts and its rules' fonts.
        QStringList drawnFrom = slot.fonts;
        for (const OverrideRule &rule : slot.rules) {
            for (const QString &font : rule.fonts) {
                if (!drawnFrom.contains(font))
                    drawnFrom << font;
            }
        }
        for (const QString &asked : qAsConst(drawnFrom)) {
            const QString change = fonts.change(asked, manifest, recipe.folder);
            if (!change.isEmpty())
                made.why << change;
        }
        if (!QFileInfo::exists(made.path))
            made.why << QStringLiteral("the font file is missing");
        else if (!sameAsRecorded(then->file, made.path))
            made.why << (check ? QStringLiteral("the font file was changed after the last make: edited by hand?")
                               : QStringLiteral("the font file was changed since the last make"));
    }

    // Both slots of a pair drawn with the same settings share a baseline,
    // found from the whole recipe so that a slot's bytes never depend on
    // which others a make happens to draw; a slot drawn again takes its
    // pair with it.
    QMap<QString, QVector<int>> allRuns;
    for (int i = 0; i < recipe.slotRecipes.size(); ++i)
        allRuns[runKey(recipe, recipe.slotRecipes.at(i))] << i;
    QVector<QHash<QString, int>> baselines(recipe.slotRecipes.size());
    const bool drawsSome = check
            || std::any_of(report.slotFiles.begin(), report.slotFiles.end(),
                           [](const MadeSlot &m) { return !m.why.isEmpty(); });
    // Whether a size or shift was asked for slot `i` at the last make and
    // is not now, or the other way round: its pair shared a baseline with
    // it then and no longer does, or the other way round.
    const auto askedChanged = [&](int i) {
        const SlotRecipe &slot = recipe.slotRecipes.at(i);
        const SlotRecord *then = haveManifest ? manifest.slot(slot.fontName()) : nullptr;
        if (!then)
            return true;
        const QJsonObject now = slotOptions(slot);
        const auto asked = [](const QJsonObject &options) {
            return options.contains(QStringLiteral("size")) || options.contains(QStringLiteral("shift"));
        };
        return asked(then->options) != asked(now);
    };
    for (const QVector<int> &run : qAsConst(allRuns)) {
        if (!drawsSome)
            break;
        FontChain chain;
        QHash<QString, int> shared;
        if (!pairBaselines(runRequest(recipe, run), chain, &shared, &problem))
            return refuse(QStringLiteral("%1: %2").arg(recipe.file, problem));
        for (int i : run)
            baselines[i] = shared;
        for (int i : run) {
            const SlotRecipe &slot = recipe.slotRecipes.at(i);
            const int paired = pairedSlot(*slot.choice.group, slot.choice.slot);
            for (int j : run) {
                const SlotRecipe &other = recipe.slotRecipes.at(j);
                if (other.choice.group == slot.choice.group && other.choice.slot == paired
                    && (shared.contains(slot.fontName()) || askedChanged(i)) && !report.slotFiles.at(i).why.isEmpty()
                    && report.slotFiles.at(j).why.isEmpty())
                    report.slotFiles[j].why << QStringLiteral("it shares its baseline with %1, which is drawn again")
                                                       .arg(slot.fontName());
            }
        }
    }

    if (check) {
        // Every slot drawn in memory, one at a time per thread, and compared.
        const int workers = recipe.jobs > 0 ? recipe.jobs : workersForCores();
        MadeSlot *entries = report.slotFiles.data();
        // Those of most glyphs first, as render starts them, so that the
        // small ones fill the gaps at the end.
        QVector<int> order(recipe.slotRecipes.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const SlotChoice &x = recipe.slotRecipes.at(a).choice, &y = recipe.slotRecipes.at(b).choice;
            return glyphLayout(*x.group, x.slot).glyphs() > glyphLayout(*y.group, y.slot).glyphs();
        });
        runJobs(recipe.slotRecipes.size(), workers, [&](int job) {
            const int i = order.at(job);
            const SlotRecipe &slot = recipe.slotRecipes.at(i);
            MadeSlot &made = entries[i];
            QByteArray drawn;
            SlotRenderReport drawnReport;
            QString error;
            made.overrideProblems = resolved.at(i).problems;
            SlotRecipe onItsBaseline = slot;
            onItsBaseline.settings.baselines = baselines.at(i);
            if (!drawWithOverrides(fonts, onItsBaseline, resolved.at(i), &drawn, &drawnReport, &made.overrides,
                                   &error)) {
                made.state = MadeSlot::Failed;
                made.error = QStringLiteral("drawing %1 failed: %2").arg(made.path, error);
                return;
            }
            made.sizeDrawn = drawn.size();
            QFile file(made.path);
            QByteArray disk;
            if (file.open(QIODevice::ReadOnly))
                disk = file.readAll();
            made.sizeOnDisk = file.isOpen() ? disk.size() : -1;
            if (disk == drawn && made.overrideProblems.isEmpty()) {
                made.state = MadeSlot::Exact;
                made.why.clear();
                return;
            }
            if (disk == drawn) {
                made.state = MadeSlot::Differs;
                made.why = QStringList { QStringLiteral("overrides no longer apply") };
                return;
            }
            made.state = MadeSlot::Differs;
            compareGlyphs(*slot.choice.group, slot.choice.slot, drawn, disk, &made);
            if (!file.isOpen())
                made.why = QStringList { QStringLiteral("the font file is missing") };
            if (made.why.isEmpty())
                made.why << QStringLiteral("not the bytes the last make recorded: drawn by another build of the tool?");
        });
        QVector<GroupJob> jobs;
        QVector<Job> owned;
        for (const FontGroup *group : qAsConst(groups))
            owned << groupJobOf(recipe, *group, report.slotFiles);
        for (Job &job : owned) {
            job.job.fontFiles = job.files.constData();
            jobs << job.job;
        }
        const QVector<VerifyResult> verified = verifyRun(jobs);
        for (int g = 0; g < groups.size(); ++g) {
            MadeImage image;
            image.group = groups.at(g);
            image.path = imagePath(recipe, *groups.at(g));
            const VerifyResult &result = verified.at(g);
            image.result = result.inputs;
            if (result.matches()) {
                image.state = MadeImage::Exact;
            } else {
                image.state = MadeImage::Differs;
                if (result.problem == VerifyResult::ImageMissing) {
                    image.why << QStringLiteral("the image is missing");
                } else if (result.problem != VerifyResult::None) {
                    image.error = result.reason.isEmpty() ? result.failedFile
                                                          : fileError(result.failedFile, result.reason);
                } else {
                    qint64 first = result.outsideMismatch;
                    for (qint64 at : result.slotMismatch) {
                        if (at >= 0 && (first < 0 || at < first))
                            first = at;
                    }
                    image.firstDifference = first;
                    if (result.imageSize != result.inputs.baseSize)
                        image.why << QStringLiteral("it is %1 bytes, its base image %2")
                                             .arg(result.imageSize)
                                             .arg(result.inputs.baseSize);
                    const ImageRecord *then = haveManifest ? manifest.image(QLatin1String(image.group->name)) : nullptr;
                    QStringList changedFiles;
                    for (int i : slotsOfGroup(recipe, *image.group)) {
                        const MadeSlot &made = report.slotFiles.at(i);
                        const SlotRecord *record = haveManifest ? manifest.slot(made.name) : nullptr;
                        if (record && !sameAsRecorded(record->file, made.path))
                            changedFiles << made.name;
                    }
                    if (then && !sameAsRecorded(then->file, image.path))
                        image.why << QStringLiteral("the image was changed after the last make: edited by hand?");
                    else if (then && !changedFiles.isEmpty())
                        image.why << QStringLiteral("built before %1 changed")
                                             .arg(changedFiles.join(QStringLiteral(", ")));
                    else if (then && !sameAsRecorded(then->base, recipe.baseImage(*image.group)))
                        image.why << QStringLiteral("the base image changed since the last make");
                    else
                        image.why << QStringLiteral("not built from these font files and base image");
                }
            }
            report.images << image;
        }
        report.missingCharacters = missingCharacters(recipe, characters);
        const bool exact = report.missingCharacters.isEmpty()
                && std::all_of(report.slotFiles.begin(), report.slotFiles.end(),
                               [](const MadeSlot &s) { return s.state == MadeSlot::Exact; })
                && std::all_of(report.images.begin(), report.images.end(),
                               [](const MadeImage &i) { return i.state == MadeImage::Exact; });
        report.outcome = exact ? MakeReport::Done : MakeReport::Failed;
        return report;
    }

    // The slots to draw, in runs of the same folder and settings: the
    // renderer takes one folder and one set of them per run.
    // Slots with overrides are drawn in memory instead, and written once
    // the overrides are applied.
    QMap<QString, QVector<int>> runs;
    QVector<int> withOverrides;
    for (int i = 0; i < recipe.slotRecipes.size(); ++i) {
        if (report.slotFiles.at(i).why.isEmpty())
            continue;
        if (!resolved.at(i).isEmpty()) {
            // Drawn alone; emboldening the renderer refuses is refused here
            // too, before anything is drawn.
            const SlotRecipe &slot = recipe.slotRecipes.at(i);
            if (slot.settings.bold.contains(slot.fontName())) {
                RenderRequest request;
                request.chosen << slot.choice;
                request.slotFonts << SlotFonts { { slot.choice }, slot.fonts };
                request.settings = slot.settings;
                FontChain chain;
                QString error;
                if (!emboldeningUsable(request, chain, &error))
                    return refuse(QStringLiteral("%1: %2").arg(recipe.file, error));
            }
            withOverrides << i;
            continue;
        }
        runs[runKey(recipe, recipe.slotRecipes.at(i))] << i;
    }
    QVector<RenderRequest> requests;
    for (const QVector<int> &run : qAsConst(runs)) {
        RenderRequest request = runRequest(recipe, run);
        request.settings.baselines = baselines.at(run.first());
        // Emboldening the renderer refuses is refused before any run draws.
        FontChain chain;
        QString error;
        if (!request.settings.bold.isEmpty() && !emboldeningUsable(request, chain, &error))
            return refuse(QStringLiteral("%1: %2").arg(recipe.file, error));
        requests << request;
    }

    // Every file the make may write, checked together before the first is
    // written: none may be one of its inputs, or two of them one file.
    for (const FontGroup *group : qAsConst(groups)) {
        const QString folder = recipe.outputFolder(*group);
        // Each folder made is named, the outermost first.
        QStringList made;
        for (QString up = folder; !QFileInfo::exists(up); up = QFileInfo(up).absolutePath())
            made.prepend(up);
        if (!made.isEmpty() && !QDir().mkpath(folder))
            return refuse(QStringLiteral("%1: the folder %2 cannot be made").arg(recipe.file, folder));
        report.createdFolders << made;
    }
    WriteSet writes;
    for (const ChainFont &font : fonts.all())
        writes.addInput(font.file);
    for (const FontGroup *group : qAsConst(groups))
        writes.addInput(recipe.baseImage(*group));
    writes.addInput(QFileInfo(recipe.file).absoluteFilePath());
    QVector<int> slotTargets;
    for (const SlotRecipe &slot : recipe.slotRecipes) {
        writes.addInput(slot.pixels.path);
        writes.addInput(
                QDir(recipe.overridesFolder).filePath(overrideBaseName(slot.fontName()) + QStringLiteral(".toml")));
        slotTargets << writes.addTarget(
                slotPath(recipe, slot),
                { slot.fontName(), glyphLayout(*slot.choice.group, slot.choice.slot).largestFontFile() });
    }
    for (const FontGroup *group : qAsConst(groups))
        writes.addTarget(imagePath(recipe, *group), { QLatin1String(group->imageName), -1 });
    const int manifestTarget = writes.addTarget(report.manifestPath, { manifestName(recipe.file), -1 });
    if (!writes.check()) {
        QStringList refused;
        for (int i = 0; i < writes.targetCount(); ++i) {
            const WriteRefusal &refusal = writes.refusal(i);
            if (refusal.kind == WriteRefusal::IsInput)
                refused << QStringLiteral("%1: %2 is also read by this make (%3); write it elsewhere")
                                   .arg(recipe.file, writes.targetPath(i), refusal.file);
            else if (refusal.kind != WriteRefusal::None)
                refused << QStringLiteral("%1: %2").arg(recipe.file, refusal.message);
        }
        // Nor the folders made for it.
        for (auto folder = report.createdFolders.crbegin(); folder != report.createdFolders.crend(); ++folder)
            QDir().rmdir(*folder);
        report.createdFolders.clear();
        return refuse(refused.join(QLatin1Char('\n')) + QStringLiteral("; nothing written"));
    }

    QMap<int, QString> drawnHashes;
    const QList<QVector<int>> runList = runs.values();
    for (int r = 0; r < requests.size(); ++r) {
        const RenderRequest &request = requests.at(r);
        const QVector<int> &run = runList.at(r);
        FontChain chain;
        QVector<RenderedFile> files;
        QString error;
        bool usage = false;
        if (!renderFontFiles(request, chain, &files, &error, &usage)) {
            if (usage)
                return refuse(QStringLiteral("%1: %2").arg(recipe.file, error));
            for (int i : run) {
                report.slotFiles[i].state = MadeSlot::Failed;
                report.slotFiles[i].error = error;
            }
            continue;
        }
        for (int k = 0; k < run.size(); ++k) {
            MadeSlot &made = report.slotFiles[run.at(k)];
            made.report = files.at(k).report;
            if (!files.at(k).error.isEmpty()) {
                made.state = MadeSlot::Failed;
                made.error = files.at(k).error;
            } else {
                made.state = MadeSlot::Drawn;
            }
        }
    }
    if (!withOverrides.isEmpty()) {
        QString error;
        const bool opened = fonts.open(&error);
        QVector<QByteArray> drawn(withOverrides.size());
        QByteArray *bytes = drawn.data();
        MadeSlot *entries = report.slotFiles.data();
        runJobs(withOverrides.size(), recipe.jobs > 0 ? recipe.jobs : workersForCores(), [&](int job) {
            const int i = withOverrides.at(job);
            MadeSlot &made = entries[i];
            QString why = error;
            SlotRecipe onItsBaseline = recipe.slotRecipes.at(i);
            onItsBaseline.settings.baselines = baselines.at(i);
            if (!opened
                || !drawWithOverrides(fonts, onItsBaseline, resolved.at(i), &bytes[job], &made.report, &made.overrides,
                                      &why)) {
                made.state = MadeSlot::Failed;
                made.error = why;
                made.overrides.clear();
                return;
            }
        });
        for (int job = 0; job < withOverrides.size(); ++job) {
            MadeSlot &made = report.slotFiles[withOverrides.at(job)];
            if (made.state == MadeSlot::Failed)
                continue;
            ReplacingFile out(writes.target(slotTargets.at(withOverrides.at(job))));
            const QByteArray &bytes = drawn.at(job);
            if (!out.open() || out.device().write(bytes) != bytes.size() || !out.commit()) {
                made.state = MadeSlot::Failed;
                made.error = writeFailure(made.path, out.errorString());
                made.overrides.clear();
            } else {
                made.state = MadeSlot::Drawn;
            }
        }
    }
    // The files drawn, hashed at once.
    const int workers = recipe.jobs > 0 ? recipe.jobs : workersForCores();
    {
        QStringList drawn;
        for (const MadeSlot &made : qAsConst(report.slotFiles)) {
            if (made.state == MadeSlot::Drawn)
                drawn << made.path;
        }
        const QHash<QString, QString> hashes = hashesAtOnce(drawn, workers);
        for (int i = 0; i < report.slotFiles.size(); ++i) {
            if (report.slotFiles.at(i).state == MadeSlot::Drawn)
                drawnHashes.insert(i, hashes.value(report.slotFiles.at(i).path));
        }
    }

    // Each image whose font files or base image changed, from the font
    // files of this run alone.
    FontImageBuilder builder;
    for (const FontGroup *group : qAsConst(groups)) {
        MadeImage image;
        image.group = group;
        image.path = imagePath(recipe, *group);
        const ImageRecord *then = haveManifest ? manifest.image(QLatin1String(group->name)) : nullptr;
        QStringList notWritten;
        for (int i : slotsOfGroup(recipe, *group)) {
            const MadeSlot &made = report.slotFiles.at(i);
            if (made.state == MadeSlot::Failed) {
                notWritten << made.name;
                continue;
            }
            const SlotRecord *slotThen = haveManifest ? manifest.slot(made.name) : nullptr;
            if (made.state == MadeSlot::Drawn && (!slotThen || slotThen->file.sha256 != drawnHashes.value(i)))
                image.why << QStringLiteral("%1 changed").arg(made.name);
        }
        if (!notWritten.isEmpty()) {
            image.state = MadeImage::Kept;
            image.why = QStringList { QStringLiteral("%1 not written").arg(notWritten.join(QStringLiteral(", "))) };
            report.images << image;
            continue;
        }
        if (!then) {
            image.why = QStringList { haveManifest ? QStringLiteral("not made before")
                                                   : QStringLiteral("no manifest yet") };
        } else {
            if (!sameAsRecorded(then->base, recipe.baseImage(*group)))
                image.why << QStringLiteral("the base image changed");
            if (!QFileInfo::exists(image.path))
                image.why << QStringLiteral("the image is missing");
            else if (!sameAsRecorded(then->file, image.path))
                image.why << QStringLiteral("the image was changed since the last make");
        }
        if (image.why.isEmpty()) {
            report.images << image;
            continue;
        }
        Job job = groupJobOf(recipe, *group, report.slotFiles);
        job.job.fontFiles = job.files.constData();
        image.result = builder.build(job.job);
        if (image.result.outcome != GroupResult::Built) {
            image.state = MadeImage::Failed;
        } else {
            const VerifyResult verified = verifyRun({ job.job }).at(0);
            image.state = verified.matches() ? MadeImage::Built : MadeImage::Failed;
            if (!verified.matches())
                image.error = QStringLiteral("built, but it does not read back as built");
        }
        report.images << image;
    }

    // The manifest: what this make read and wrote, written only when that
    // is not what it already says.
    QStringList toHash;
    for (const MadeImage &image : qAsConst(report.images)) {
        const ImageRecord *then = haveManifest ? manifest.image(QLatin1String(image.group->name)) : nullptr;
        if (image.state != MadeImage::Built)
            continue;
        toHash << image.path;
        if (!then || !sameAsRecorded(then->base, recipe.baseImage(*image.group)))
            toHash << recipe.baseImage(*image.group);
    }
    QVector<const ChainFont *> unsettled;
    for (const ChainFont &font : fonts.all()) {
        if (!fonts.same(font, haveManifest ? manifest.font(font.asked) : nullptr, recipe.folder))
            unsettled << &font;
    }
    const QHash<QString, QString> hashes = fonts.hashWith(unsettled, toHash, workers);
    Manifest next;
    next.tool = toolVersion();
    next.freeType = freeTypeVersion();
    for (const ChainFont &font : fonts.all())
        next.fonts << fonts.record(font, haveManifest ? &manifest : nullptr, recipe.folder);
    for (int i = 0; i < recipe.slotRecipes.size(); ++i) {
        const MadeSlot &made = report.slotFiles.at(i);
        const SlotRecord *then = haveManifest ? manifest.slot(made.name) : nullptr;
        if (made.state == MadeSlot::Drawn) {
            // Its glyphs' sources name each font by the hash just recorded.
            GlyphSources sources = made.report.sources;
            const QStringList &asked = recipe.slotRecipes.at(i).fonts;
            for (int font = 0; font < sources.fonts.size() && font < asked.size(); ++font) {
                for (const FontRecord &record : qAsConst(next.fonts)) {
                    if (record.asked == asked.at(font))
                        sources.fonts[font].sha256 = record.file.sha256;
                }
            }
            next.slotRecords << SlotRecord { made.name, recordFile(made.path, recipe.folder, drawnHashes.value(i)),
                                             slotOptions(recipe.slotRecipes.at(i)), sources.toJson() };
        } else if (then)
            next.slotRecords << *then;
    }
    for (const MadeImage &image : qAsConst(report.images)) {
        const ImageRecord *then = haveManifest ? manifest.image(QLatin1String(image.group->name)) : nullptr;
        if (image.state == MadeImage::Built) {
            const QString base = recipe.baseImage(*image.group);
            next.images << ImageRecord { QLatin1String(image.group->name),
                                         recordFile(image.path, recipe.folder, hashes.value(image.path)),
                                         hashes.contains(base) ? recordFile(base, recipe.folder, hashes.value(base))
                                                               : then->base };
        } else if (then) {
            next.images << *then;
        }
    }
    const QByteArray json = next.toJson();
    QFile existing(report.manifestPath);
    if (!haveManifest || !existing.open(QIODevice::ReadOnly) || existing.readAll() != json) {
        ReplacingFile out(writes.target(manifestTarget));
        if (!out.open() || out.device().write(json) != json.size() || !out.commit())
            report.manifestError = writeFailure(report.manifestPath, out.errorString());
        else
            report.manifestWritten = true;
    }

    report.missingCharacters = missingCharacters(recipe, characters);
    const bool failed = !report.manifestError.isEmpty() || !report.missingCharacters.isEmpty()
            || std::any_of(report.slotFiles.begin(), report.slotFiles.end(),
                           [](const MadeSlot &s) { return s.state == MadeSlot::Failed; })
            || std::any_of(report.images.begin(), report.images.end(), [](const MadeImage &i) {
                   return i.state == MadeImage::Failed || i.state == MadeImage::Kept;
               });
    report.outcome = failed ? MakeReport::Failed : MakeReport::Done;
    return report;
}
