// Drawing all ten font files from an outline CJK font and a Latin one,
// against a lower bound that only loads and draws the same glyphs with
// FreeType, at the same sizes, and writes nothing; and against FreeType
// drawing each glyph as the render drew it.
#include "actions/glyphs/charactermap.h"
#include "actions/provenance/glyphsources.h"
#include "actions/render/fontchain.h"
#include "actions/render/fontrender.h"
#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace {

const QStringList renderFonts { QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei") };

// Arg 0: c48 alone, the largest cell (8836 glyphs); arg 1: all ten slots
// (some 34,000 glyphs). The heap's peak must not grow with the glyphs.
RenderRequest renderRequest(bool all)
{
    RenderRequest request;
    request.fonts = renderFonts;
    request.outputDir = benchDir() + QStringLiteral("/render");
    QDir().mkpath(request.outputDir);
    QString unknown;
    parseSlotChoice(all ? QStringLiteral("small,large") : QStringLiteral("c48"), &request.chosen, &unknown);
    // One thread, as the lower bound draws: the work is compared here, the
    // time on every core in tools/time-cli.sh.
    request.workers = 1;
    return request;
}

QVector<RenderedFile> render(const RenderRequest &request)
{
    FontChain chain;
    QVector<RenderedFile> files;
    QString error;
    if (!renderFontFiles(request, chain, &files, &error))
        qFatal("render: %s", qPrintable(error));
    for (const RenderedFile &file : files) {
        if (!file.error.isEmpty())
            qFatal("render: %s", qPrintable(file.error));
    }
    return files;
}

void BM_Render(benchmark::State &state)
{
    const RenderRequest request = renderRequest(state.range(0) != 0);
    countHeap(state, [&] { render(request); });
    int glyphs = 0;
    for (auto _ : state) {
        glyphs = 0;
        for (const RenderedFile &file : render(request))
            glyphs += file.report.drawn;
    }
    state.counters["glyphs"] = glyphs;
}

// The lower bound's work, prepared outside the timing: per slot and font,
// the size the render chose and the font's glyphs for the slot's characters;
// and each glyph as the render drew it: its font, the size it was drawn at,
// and whether it was drawn four times larger and reduced.
struct BoundWork
{
    struct Run
    {
        int font;
        int pixels;
        std::vector<FT_UInt> glyphs;
        std::vector<bool> reduced; // as drawn: four times larger, in grey
    };
    FT_Library library = nullptr;
    std::vector<FontBytes> bytes; // the faces read them, as the render's do
    std::vector<FT_Face> faces;
    std::vector<Run> runs;
    std::vector<Run> asDrawn;
};

BoundWork &boundWork()
{
    static BoundWork work;
    if (work.library)
        return work;
    FT_Init_FreeType(&work.library);
    FontChain chain;
    QString error;
    if (!chain.open(renderFonts, &error))
        qFatal("%s", qPrintable(error));
    for (const ChainFont &font : chain.fonts()) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(work.library, reinterpret_cast<const FT_Byte *>(font.bytes->constData()),
                               FT_Long(font.bytes->size()), font.faceIndex, &face))
            qFatal("cannot open %s", qPrintable(font.file));
        work.bytes.push_back(font.bytes);
        work.faces.push_back(face);
    }
    for (const RenderedFile &file : render(renderRequest(true))) {
        const GlyphLayout &layout = glyphLayout(*file.report.group, file.report.slot);
        for (const FontUse &use : file.report.fonts)
            work.runs.push_back({ use.font, use.pixels, {}, {} });
        const size_t first = work.runs.size() - size_t(file.report.fonts.size());
        for (int index = 0; index < layout.glyphs(); ++index) {
            const char32_t character = glyphCodePoint(layout, index);
            if (!character)
                continue;
            for (size_t run = first; run < work.runs.size(); ++run) {
                const FT_UInt glyph = FT_Get_Char_Index(work.faces[size_t(work.runs[run].font)], character);
                if (glyph) {
                    work.runs[run].glyphs.push_back(glyph);
                    break;
                }
            }
            const GlyphSource source = file.report.sources.at(index);
            if (source.kind != GlyphSource::Drawn)
                continue;
            const FT_UInt glyph = FT_Get_Char_Index(work.faces[size_t(source.font)], character);
            if (!glyph)
                continue;
            if (work.asDrawn.empty() || work.asDrawn.back().font != source.font
                || work.asDrawn.back().pixels != source.pixels)
                work.asDrawn.push_back({ source.font, source.pixels, {}, {} });
            work.asDrawn.back().glyphs.push_back(glyph);
            work.asDrawn.back().reduced.push_back(source.has(GlyphSource::Reduced));
        }
    }
    return work;
}

void renderBound(const BoundWork &work)
{
    for (const BoundWork::Run &run : work.runs) {
        FT_Face face = work.faces[size_t(run.font)];
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(run.pixels));
        for (FT_UInt glyph : run.glyphs) {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO))
                qFatal("lower bound: FreeType failed");
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
}

void BM_RenderBound(benchmark::State &state)
{
    const BoundWork &work = boundWork();
    countHeap(state, [&] { renderBound(work); });
    size_t glyphs = 0;
    for (const BoundWork::Run &run : work.runs)
        glyphs += run.glyphs.size();
    for (auto _ : state)
        renderBound(work);
    state.counters["glyphs"] = double(glyphs);
}

// The same glyphs drawn by FreeType as the render draws each: an outline
// without instructions up to 26 px loaded without hinting and drawn four
// times larger in grey, the rest as above. What the render adds to this is
// its own work: planning, the reduction, placing and writing.
void renderBoundAsDrawn(const BoundWork &work)
{
    const FT_Matrix larger = { 4 << 16, 0, 0, 4 << 16 };
    for (const BoundWork::Run &run : work.asDrawn) {
        FT_Face face = work.faces[size_t(run.font)];
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(run.pixels));
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            FT_Error failed = 0;
            if (run.reduced[i]) {
                failed = FT_Load_Glyph(face, run.glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
                if (!failed) {
                    FT_Outline_Transform(&face->glyph->outline, &larger);
                    failed = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                }
            } else {
                failed = FT_Load_Glyph(face, run.glyphs[i], FT_LOAD_TARGET_MONO);
                if (!failed)
                    failed = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            }
            if (failed)
                qFatal("lower bound: FreeType failed");
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
}

void BM_RenderBoundAsDrawn(benchmark::State &state)
{
    const BoundWork &work = boundWork();
    countHeap(state, [&] { renderBoundAsDrawn(work); });
    size_t glyphs = 0;
    for (const BoundWork::Run &run : work.asDrawn)
        glyphs += run.glyphs.size();
    for (auto _ : state)
        renderBoundAsDrawn(work);
    state.counters["glyphs"] = double(glyphs);
}

} // namespace

BENCHMARK(BM_Render)->Arg(0)->Arg(1)->Apply(configure);
BENCHMARK(BM_RenderBound)->Apply(configure);
BENCHMARK(BM_RenderBoundAsDrawn)->Apply(configure);
