#include "actions/render/fontchain.h"

#include "actions/files/fileprobe.h"
#include "model/nearestword.h"

#include <QFileInfo>

#include <algorithm>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// FreeType's own words for its errors, from its list of them: its
// FT_Error_String answers only in builds that keep the strings.
const char *freeTypeErrorString(int error)
{
// clang-format off
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) case v: return s;
#define FT_ERROR_END_LIST }
// clang-format on
#include FT_ERRORS_H
    return nullptr;
}

// "file.ttc:2" names face 2 of a collection; a plain path names face 0.
// Only a suffix after an existing file counts, so that a file whose name
// holds a colon still opens.
bool splitFaceIndex(const QString &asked, QString *file, int *index)
{
    const int colon = asked.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && probeFile(asked).kind == FileKind::Missing) {
        bool number = false;
        const int face = asked.mid(colon + 1).toInt(&number);
        if (number && face >= 0) {
            *file = asked.left(colon);
            *index = face;
            return true;
        }
    }
    *file = asked;
    *index = 0;
    return false;
}

QString fcString(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// The installed font whose file is called `name` ("DejaVuSans.ttf"), as
// fontconfig lists them; the first by path when several are.
bool findInstalledFile(const QString &name, QString *file, int *index)
{
    if (!FcInit())
        return false;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QString found;
    int foundIndex = 0;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        const QString path = fcString(fonts->fonts[i], FC_FILE);
        int face = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &face);
        if (QFileInfo(path).fileName() != name)
            continue;
        if (found.isEmpty() || path < found || (path == found && face < foundIndex)) {
            found = path;
            foundIndex = face;
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    *file = found;
    *index = foundIndex;
    return !found.isEmpty();
}

// The families of the installed fonts that write `language`, or of all of
// them for an empty one, each once, as fontconfig lists them.
QStringList listedFamilies(const QString &language)
{
    QStringList families;
    if (!FcInit())
        return families;
    FcPattern *pattern = FcPatternCreate();
    if (!language.isEmpty()) {
        FcLangSet *languages = FcLangSetCreate();
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8 *>(language.toUtf8().constData()));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        FcLangSetDestroy(languages);
    }
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    // A font's first family name is the one fontconfig lists it under (in
    // English where the font has several).
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        const QString family = fcString(fonts->fonts[i], FC_FAMILY);
        if (!family.isEmpty() && !families.contains(family))
            families << family;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return families;
}

// The installed font that fontconfig gives for `name`, as fc-match does; but
// where fc-match always answers with some font, a name that none of the
// installed families matches is refused, so that a typing error is not
// rendered in a stranger's font.
bool lookUpFont(const QString &name, QString *file, int *index, QString *error)
{
    if (!FcInit()) {
        *error = QStringLiteral("%1: fontconfig cannot be started to look the font up").arg(name);
        return false;
    }
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
    if (!pattern) {
        *error = QStringLiteral("%1 is neither a font file nor a font name fontconfig understands").arg(name);
        return false;
    }
    const QString family = fcString(pattern, FC_FAMILY);
    if (family.trimmed().isEmpty()) {
        // "", ":" or ":lang=zh" would match any font at all: an unset
        // variable in a script must not draw in fontconfig's default.
        *error = QStringLiteral("\"%1\": no such font file, and it names no font family").arg(name);
        FcPatternDestroy(pattern);
        return false;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    if (match) {
        for (int n = 0;; ++n) {
            const QString matched = fcString(match, FC_FAMILY, n);
            if (matched.isNull())
                break;
            if (family.isEmpty() || matched.compare(family, Qt::CaseInsensitive) == 0)
                found = true;
        }
        int face = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &face);
        *file = fcString(match, FC_FILE);
        *index = face;
        if (!found || file->isEmpty()) {
            // A typing error in a family's name is named as such; else
            // fontconfig's own nearest guess.
            const QString meant = nearestWord(family, listedFamilies(QString()));
            *error = QStringLiteral("%1: no such font file, and no installed font of that name (%2)")
                             .arg(name,
                                  meant.isEmpty() ? QStringLiteral("the closest is %1").arg(fcString(match, FC_FAMILY))
                                                  : QStringLiteral("did you mean \"%1\"?").arg(meant));
        }
        FcPatternDestroy(match);
    } else {
        *error = QStringLiteral("%1: no such font file, and no installed font of that name").arg(name);
    }
    return found && !file->isEmpty();
}

} // namespace

QStringList installedFamilies(const QString &language)
{
    const QStringList families = listedFamilies(language);
    // Offered only when the lookup takes the name as it is written: one
    // that fontconfig reads otherwise ("Name-Bold" as a size) is left out.
    QStringList accepted;
    for (const QString &family : qAsConst(families)) {
        QString file, error;
        int index = 0;
        if (lookUpFont(family, &file, &index, &error))
            accepted << family;
    }
    std::sort(accepted.begin(), accepted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return accepted;
}

QString ChainFont::fileLabel() const
{
    return face && face->num_faces > 1 ? QStringLiteral("%1:%2").arg(file).arg(faceIndex) : file;
}

QString freeTypeError(int error, FreeTypeStep step)
{
    const int base = FT_ERROR_BASE(error);
    const char *own = freeTypeErrorString(base);
    const QString words = own ? QString::fromLatin1(own)
                              : QStringLiteral("FreeType error 0x%1").arg(error, 2, 16, QLatin1Char('0'));
    if (base == FT_Err_Out_Of_Memory)
        return QStringLiteral("out of memory");
    switch (step) {
    case FreeTypeStep::OpenFace:
        switch (base) {
        case FT_Err_Unknown_File_Format:
        case FT_Err_Invalid_Stream_Operation:
        case FT_Err_Invalid_Stream_Read:
        case FT_Err_Invalid_Stream_Seek:
        case FT_Err_Invalid_Stream_Skip:
            // No driver took it: none found its kind of font, or the one
            // that did ran past its end.
            return QStringLiteral("not a font file FreeType can read");
        case FT_Err_Cannot_Open_Resource:
            return QStringLiteral("cannot be opened");
        case FT_Err_Invalid_File_Format:
            return QStringLiteral("a damaged or unsupported font file");
        case FT_Err_Invalid_Argument:
            // The only argument left to be wrong is the face's number.
            return QStringLiteral("no such face in the file");
        default:
            return QStringLiteral("opening the font failed: %1").arg(words);
        }
    case FreeTypeStep::SetSize:
        if (base == FT_Err_Invalid_Pixel_Size)
            return QStringLiteral("no such size in the font");
        return QStringLiteral("setting the size failed: %1").arg(words);
    case FreeTypeStep::LoadGlyph:
        return words;
    case FreeTypeStep::Embolden:
        // FreeType thickens an outline towards its outside, which it tells
        // by the outline's turning; one without area has neither.
        if (base == FT_Err_Invalid_Argument)
            return QStringLiteral("emboldening failed: the outline has no inside at this size (%1)").arg(words);
        return QStringLiteral("emboldening failed: %1").arg(words);
    case FreeTypeStep::RenderGlyph:
        return QStringLiteral("rendering failed: %1").arg(words);
    }
    return words;
}

FontChain::FontChain()
{
    FT_Init_FreeType(&m_library);
}

FontChain::~FontChain()
{
    for (ChainFont &font : m_fonts)
        FT_Done_Face(font.face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

bool FontChain::open(const QStringList &asked, QString *error)
{
    if (!m_library) {
        *error = QStringLiteral("FreeType cannot be started");
        return false;
    }
    for (const QString &font : asked) {
        if (!openOne(font, error))
            return false;
    }
    return true;
}

bool locateFont(const QString &asked, ChainFont *found, QString *error)
{
    ChainFont font;
    font.asked = asked;
    const bool indexed = splitFaceIndex(asked, &font.file, &font.faceIndex);
    const FileProbe probe = probeFile(font.file);
    switch (probe.kind) {
    case FileKind::Regular:
        break;
    case FileKind::Other:
        *error = QStringLiteral("%1 is not a font file").arg(font.file);
        return false;
    case FileKind::Unreachable:
        *error = fileError(font.file, probe.reason);
        return false;
    case FileKind::Missing:
        // A path is a path: only a bare name goes to fontconfig, and one with
        // a face index ("wqy-microhei.ttc:1") only as an installed file.
        if (font.file.contains(QLatin1Char('/'))) {
            *error = fileError(font.file, QStringLiteral("No such file or directory"));
            return false;
        }
        if (indexed) {
            const QString name = font.file;
            int firstFace = 0;
            if (!findInstalledFile(name, &font.file, &firstFace)) {
                *error = fileError(name, QStringLiteral("No such file or directory"));
                return false;
            }
        } else if (!findInstalledFile(asked, &font.file, &font.faceIndex)
                   && !lookUpFont(asked, &font.file, &font.faceIndex, error)) {
            return false;
        }
        font.lookedUp = true;
        break;
    }
    *found = font;
    return true;
}

bool FontChain::openOne(const QString &asked, QString *error)
{
    ChainFont font;
    if (!locateFont(asked, &font, error))
        return false;
    font.bytes = readFontFile(font.file, error);
    if (!font.bytes)
        return false;
    QString file;
    int index = 0;
    return openFace(font, splitFaceIndex(asked, &file, &index) ? asked : font.file, error);
}

bool FontChain::reopen(const std::vector<ChainFont> &fonts, QString *error)
{
    if (!m_library) {
        *error = QStringLiteral("FreeType cannot be started");
        return false;
    }
    for (ChainFont font : fonts) {
        font.face = nullptr;
        if (!openFace(font, font.fileLabel(), error))
            return false;
    }
    return true;
}

// `named`: the font as an error names it.
bool FontChain::openFace(ChainFont font, const QString &named, QString *error)
{
    // From the bytes read before, never from the file: FreeType would map
    // it, and a file cut short while mapped is a bus error.
    const FT_Error opened = FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte *>(font.bytes->constData()),
                                               FT_Long(font.bytes->size()), font.faceIndex, &font.face);
    if (opened) {
        *error = QStringLiteral("%1: %2").arg(named, freeTypeError(opened, FreeTypeStep::OpenFace));
        return false;
    }
    // Characters are looked up by Unicode; FreeType picks a Unicode map when
    // the font has one, and BDF and PCF fonts in ISO 10646 or 8859-1 get one.
    if (FT_Select_Charmap(font.face, FT_ENCODING_UNICODE) != 0) {
        *error = QStringLiteral("%1: the font has no Unicode character map").arg(font.fileLabel());
        FT_Done_Face(font.face);
        return false;
    }
    font.family = QString::fromUtf8(font.face->family_name ? font.face->family_name : "");
    if (font.face->style_name && qstrcmp(font.face->style_name, "Regular") != 0)
        font.family += QLatin1Char(' ') + QString::fromUtf8(font.face->style_name);
    m_fonts.push_back(font);
    return true;
}
