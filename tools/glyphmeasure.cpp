// typeloom-measure: how legible a Chinese slot's ideographs are, by numbers
// rather than by eye. For each GB2312 ideograph of a font file: solid 2x2
// blocks (strokes fused into blots), the width of its strokes, enclosed
// holes (counters) and separate parts (broken strokes) against the same
// glyph in a reference font file drawn at a larger size, and its height.
// Any font and slot: typeloom-measure c16.DZK --reference c48.DZK

#include "actions/glyphs/charactermap.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// One glyph unpacked to a char per pixel, so that the measures can index it without knowing the
// font file's bit order.
struct Bitmap
{
    int width = 0, height = 0;
    std::vector<char> ink; // row by row

    // Pixels outside the glyph read as paper. The run loops and the block test in measure rely on
    // this to stop at the edges without bounds checks of their own.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[size_t(y * width + x)]; }
};

// Connected regions of pixels whose ink is `wanted`: 8-connected for ink,
// 4-connected for the background (so that a diagonal stroke closes a
// counter). Background regions touching the border are not holes.
int regions(const Bitmap &glyph, bool wanted, bool enclosedOnly)
{
    // A flood fill from each pixel not yet seen. The stack is explicit, so a large region cannot
    // exhaust the call stack.
    std::vector<char> seen(glyph.ink.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < int(glyph.ink.size()); ++start) {
        if (seen[size_t(start)] || bool(glyph.ink[size_t(start)]) != wanted)
            continue;
        bool border = false;
        stack = { start };
        // Pixels are marked when pushed, not when popped, so none is stacked twice.
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % glyph.width, y = at / glyph.width;
            // One border pixel marks the whole region as open, but the fill goes on: the rest must
            // still be marked seen, or it would be counted again as another region.
            if (x == 0 || y == 0 || x == glyph.width - 1 || y == glyph.height - 1)
                border = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Skips the pixel itself and, for background, the diagonal neighbours.
                    if ((dx == 0 && dy == 0) || (!wanted && dx != 0 && dy != 0))
                        continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= glyph.width || ny >= glyph.height)
                        continue;
                    const int next = ny * glyph.width + nx;
                    if (!seen[size_t(next)] && bool(glyph.ink[size_t(next)]) == wanted) {
                        seen[size_t(next)] = 1;
                        stack.push_back(next);
                    }
                }
            }
        }
        // Parts are counted with enclosedOnly false, since ink that touches the border is still a
        // part.
        if (!enclosedOnly || !border)
            ++count;
    }
    return count;
}

// Running totals over the glyphs measured. They stay raw counts until main turns them into
// averages and percentages.
struct Measures
{
    int glyphs = 0;
    long blocks = 0;
    int withBlocks = 0;
    long widths[3] = { 0, 0, 0 }; // ink pixels in strokes 1, 2, 3 or more wide
    int fewerHoles = 0, moreParts = 0, compared = 0;
    // Blank glyphs add no height here, though they do count in glyphs.
    std::vector<int> heights;
};

// Unpacks the glyph at an index of the font file.
Bitmap glyphAt(const QByteArray &file, const GlyphLayout &layout, int index)
{
    Bitmap glyph;
    glyph.width = layout.width;
    glyph.height = layout.height;
    glyph.ink.assign(size_t(layout.width * layout.height), 0);
    const qint64 offset = layout.glyphOffset(index);
    // A glyph that lies wholly or partly past the end of a short file comes back blank, rather
    // than being read beyond the buffer.
    if (offset + layout.bytesPerGlyph() > file.size())
        return glyph;
    const char *bits = file.constData() + offset;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x)
            glyph.ink[size_t(y * layout.width + x)] = layout.ink(bits, x, y);
    }
    return glyph;
}

// Adds one glyph to the totals. The reference may be null, and then holes and parts are not
// counted at all.
void measure(const Bitmap &glyph, const Bitmap *reference, Measures *m)
{
    ++m->glyphs;
    // These starting values leave bottom below top until ink is found, which is how a blank glyph
    // is recognised further down.
    int blocks = 0, top = glyph.height, bottom = -1;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.at(x, y))
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // The pixel is taken as the block's top left corner, so blocks overlap: a solid 3x3
            // square counts as 4, a 2x5 bar as 4.
            if (glyph.at(x + 1, y) && glyph.at(x, y + 1) && glyph.at(x + 1, y + 1))
                ++blocks;
            // A stroke's width: the shorter of the runs through the pixel.
            int run = 1;
            for (int l = x - 1; glyph.at(l, y); --l)
                ++run;
            for (int r = x + 1; glyph.at(r, y); ++r)
                ++run;
            int column = 1;
            for (int u = y - 1; glyph.at(x, u); --u)
                ++column;
            for (int d = y + 1; glyph.at(x, d); ++d)
                ++column;
            // In a bar 10 wide and 2 high, each pixel has run 10 and column 2, so all 20 land in
            // widths[1]. Where two thin strokes cross, both runs are long, so the crossing pixel
            // counts as 3 or more.
            ++m->widths[std::min(std::min(run, column), 3) - 1];
        }
    }
    m->blocks += blocks;
    m->withBlocks += blocks > 0;
    if (bottom >= top)
        m->heights.push_back(bottom - top + 1);
    if (reference) {
        ++m->compared;
        // Counts are compared, not positions, so the two glyphs may differ in size. A blank glyph
        // has no holes and counts as having fewer whenever the reference has one.
        m->fewerHoles += regions(glyph, false, true) < regions(*reference, false, true);
        m->moreParts += regions(glyph, true, false) > regions(*reference, true, false);
    }
}

// Loads a font file and finds its layout from the file's name alone; the contents are not checked
// against it. On failure it writes the reason to err and returns false. The layout is handed back
// as a pointer to the one glyphLayout refers to, not as a copy.
bool readSlot(const QString &path, QByteArray *bytes, const GlyphLayout **layout, QTextStream &err)
{
    const FontGroup *group = nullptr;
    int slot = 0;
    if (!slotNamed(QFileInfo(path).fileName(), &group, &slot)) {
        err << "typeloom-measure: " << path << " is named as no font file (c16.DZK, c24.DZK, ...)\n";
        return false;
    }
    *layout = &glyphLayout(*group, slot);
    // Both files pass this test, which is what lets main use one glyph index for the font and its
    // reference.
    if ((*layout)->charset != GlyphLayout::Gb2312) {
        err << "typeloom-measure: " << path << " is no Chinese slot\n";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "typeloom-measure: " << path << ": " << file.errorString() << '\n';
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

// Returns 2 when the number of files named is wrong, 1 when a file cannot be used or holds no
// ideographs, and 0 once the figures are printed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the ideographs of a Chinese slot's font file."));
    parser.addHelpOption();
    const QCommandLineOption referenceOption(QStringLiteral("reference"),
                                             QStringLiteral("The same font drawn larger, to count holes and parts "
                                                            "against (e.g. c48.DZK)."),
                                             QStringLiteral("FILE"));
    parser.addOption(referenceOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("c16.DZK, c24.DZK, ..."));
    // Handles the help option and unknown options itself, ending the program there.
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        err << "typeloom-measure: name one font file\n";
        return 2;
    }
    QByteArray bytes, referenceBytes;
    const GlyphLayout *layout = nullptr, *referenceLayout = nullptr;
    if (!readSlot(parser.positionalArguments().first(), &bytes, &layout, err))
        return 1;
    const bool compare = parser.isSet(referenceOption);
    if (compare && !readSlot(parser.value(referenceOption), &referenceBytes, &referenceLayout, err))
        return 1;

    Measures m;
    for (int index = 0; index < layout->glyphs(); ++index) {
        const QString character = glyphCharacter(*layout, index);
        // An index without a character gets code 0, which the range test below drops along with
        // punctuation, letters and other signs.
        const uint code = character.isEmpty() ? 0 : character.toUcs4().value(0);
        if (code < 0x4E00 || code > 0x9FFF)
            continue;
        const Bitmap glyph = glyphAt(bytes, *layout, index);
        Bitmap reference;
        // The same index finds the same character in both files, though the layouts, and so the
        // offsets, differ.
        if (compare)
            reference = glyphAt(referenceBytes, *referenceLayout, index);
        measure(glyph, compare ? &reference : nullptr, &m);
    }
    // Also keeps the average below from dividing by zero.
    if (m.glyphs == 0) {
        err << "typeloom-measure: no ideographs\n";
        return 1;
    }
    std::sort(m.heights.begin(), m.heights.end());
    // Each ink pixel was put in exactly one width class, so the sum is all the ink measured.
    const long ink = m.widths[0] + m.widths[1] + m.widths[2];
    // Gives 0 when there is nothing to divide by, as for a file whose ideographs are all blank.
    auto percent = [](double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    out << "ideographs: " << m.glyphs << '\n';
    out << "2x2 solid blocks per glyph: " << QString::number(double(m.blocks) / m.glyphs, 'f', 2) << '\n';
    out << "glyphs with any: " << QString::number(percent(m.withBlocks, m.glyphs), 'f', 1) << "%\n";
    out << "strokes 1/2/3+ px wide: " << QString::number(percent(m.widths[0], ink), 'f', 0) << '/'
        << QString::number(percent(m.widths[1], ink), 'f', 0) << '/'
        << QString::number(percent(m.widths[2], ink), 'f', 0) << "% of ink\n";
    if (compare) {
        out << "fewer enclosed holes than the reference: " << QString::number(percent(m.fewerHoles, m.compared), 'f', 1)
            << "%\n";
        out << "more parts than the reference: " << QString::number(percent(m.moreParts, m.compared), 'f', 1) << "%\n";
    }
    // For an even number of heights this is the upper of the middle two: of 13, 14, 15 and 16 it
    // takes 15.
    out << "median height: " << (m.heights.empty() ? 0 : m.heights[m.heights.size() / 2]) << " rows\n";
    return 0;
}
