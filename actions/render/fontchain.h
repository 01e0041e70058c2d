#ifndef FONTCHAIN_H
#define FONTCHAIN_H

#include "actions/render/fontfile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

// One font of a chain, opened with FreeType.
struct ChainFont
{
    QString asked;   // as the user gave it: a file, "file.ttc:1", or a name
    QString file;    // the file FreeType opened
    FontBytes bytes; // its bytes, read once; every face of it, on any thread, reads them
    int faceIndex = 0;
    bool lookedUp = false; // found by name through fontconfig
    QString family;        // as the font names itself
    FT_Face face = nullptr;

    // "wqy-microhei.ttc:0", or the file alone for a single-face file.
    QString fileLabel() const;
};

// The fonts that glyphs are drawn from, in the order they are asked: each
// character comes from the first font that has it. TrueType, OpenType,
// collections (file.ttc:N for face N), OpenType bitmap, PCF (also gzipped)
// and BDF, all read by FreeType; a name that is no file is looked up with
// fontconfig: as an installed font's file name (also "wqy-microhei.ttc:1"),
// else as fc-match does, but only when it names a family and an installed
// family matches it.
class FontChain
{
public:
    FontChain();
    ~FontChain();
    FontChain(const FontChain &) = delete;
    FontChain &operator=(const FontChain &) = delete;

    // Opens every font of `asked`; false with the reason of the first that
    // cannot be opened.
    bool open(const QStringList &asked, QString *error);

    // Opens `fonts`, found before by another chain, again with this chain's
    // own FreeType: a FreeType library and its faces serve one thread at a
    // time, so each thread that draws has a chain of its own.
    bool reopen(const std::vector<ChainFont> &fonts, QString *error);

    const std::vector<ChainFont> &fonts() const { return m_fonts; }
    std::vector<ChainFont> &fonts() { return m_fonts; }

private:
    bool openOne(const QString &asked, QString *error);
    bool openFace(ChainFont font, const QString &named, QString *error);

    FT_Library m_library = nullptr;
    std::vector<ChainFont> m_fonts;
};

// The file and face `asked` names, as open() finds them (a file, or a
// name looked up with fontconfig), without reading the file: `found` gets
// them and the name as asked, no bytes and no face. False with the reason
// when there is no such font.
bool locateFont(const QString &asked, ChainFont *found, QString *error);

// The names of the installed font families that write `language` ("zh-cn",
// "en"; as fontconfig names languages; empty: any) and that open() finds by
// name: a list to choose from that the lookup never refuses. Sorted, each
// once.
QStringList installedFamilies(const QString &language);

// What FreeType was doing when it failed: its error codes mean different
// things at each step (an invalid argument is a face the file does not
// hold when it is opened, an outline without inside when it is emboldened).
enum class FreeTypeStep {
    OpenFace,
    SetSize,
    LoadGlyph,
    Embolden,
    RenderGlyph,
};

// The reason FreeType gives for `error` at `step`, in words: what failed,
// and why in FreeType's own words where they say more than the step.
QString freeTypeError(int error, FreeTypeStep step);

#endif // FONTCHAIN_H
