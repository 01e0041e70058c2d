#include "actions/recipe/fontlicence.h"

#include "actions/render/fontchain.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace {

// Name table entry `id`: the Windows Unicode record in US English where
// there is one, else any Windows Unicode record, else a Macintosh Roman one.
QString sfntName(FT_Face face, FT_UShort id)
{
    QString windows, windowsEnglish, mac;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        // A record that FreeType cannot give is skipped, not treated as the end of the table.
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id)
            continue;
        if (name.platform_id == TT_PLATFORM_MICROSOFT
            && (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
            QString text;
            // These strings are big-endian UTF-16: bytes 00 41 make "A". A surrogate pair arrives
            // as two units, which is how QString keeps it, and an odd last byte is ignored.
            for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
                text += QChar(ushort((name.string[k] << 8) | name.string[k + 1]));
            if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES && windowsEnglish.isEmpty())
                windowsEnglish = text;
            else if (windows.isEmpty())
                windows = text;
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN && mac.isEmpty()) {
            // The length is passed because name table strings are not null-terminated.
            mac = QString::fromLatin1(reinterpret_cast<const char *>(name.string), int(name.string_len));
        }
    }
    return !windowsEnglish.isEmpty() ? windowsEnglish : !windows.isEmpty() ? windows : mac;
}

} // namespace

QString FontLicence::embedding() const
{
    // A negative value means that no embedding bits are known, unlike 0, which reads
    // "installable".
    if (fsType < 0)
        return QString();
    // The strictest bit wins when several are set: 0x0006 reads "restricted". The two limits below
    // add to any level, so 0x0104 gives "preview and print, no subsetting".
    QString words = (fsType & 0x0002) ? QStringLiteral("restricted")
            : (fsType & 0x0004)       ? QStringLiteral("preview and print")
            : (fsType & 0x0008)       ? QStringLiteral("editable")
                                      : QStringLiteral("installable");
    if (fsType & 0x0100)
        words += QStringLiteral(", no subsetting");
    if (fsType & 0x0200)
        words += QStringLiteral(", bitmaps only");
    return words;
}

FontLicence fontLicence(const ChainFont &font)
{
    FontLicence licence;
    FT_Face face = font.face;
    // Without an open face the result keeps its defaults.
    if (!face)
        return licence;
    if (FT_IS_SFNT(face)) {
        licence.copyright = sfntName(face, TT_NAME_ID_COPYRIGHT);
        licence.licence = sfntName(face, TT_NAME_ID_LICENSE);
        licence.licenceUrl = sfntName(face, TT_NAME_ID_LICENSE_URL);
        licence.fsType = FT_Get_FSType_Flags(face);
        return licence;
    }
    // The call fails for faces without BDF properties, and a property may also be an integer, so
    // the type is checked before the union's `atom` is read.
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, "COPYRIGHT", &property) == 0 && property.type == BDF_PROPERTY_TYPE_ATOM
        && property.u.atom)
        licence.copyright = QString::fromUtf8(property.u.atom);
    return licence;
}
