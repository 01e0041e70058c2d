#ifndef FONTLICENCE_H
#define FONTLICENCE_H

#include <QString>

struct ChainFont;

// What a font says of its copyright, its licence and whether it may be
// embedded, as FreeType reads it: an outline font's name table (entries 0,
// 13 and 14) and OS/2 fsType, a BDF or PCF font's COPYRIGHT property.
struct FontLicence
{
    QString copyright;
    QString licence;
    QString licenceUrl;
    int fsType = -1; // OS/2 fsType; -1 for a font without one (BDF, PCF)

    // The embedding permissions in words: "installable", "restricted",
    // "preview and print", "editable", with ", no subsetting" and ", bitmaps
    // only" where set; empty without fsType.
    QString embedding() const;
    // Whether the font may not be embedded without its owner's permission.
    bool restricted() const { return fsType >= 0 && (fsType & 0x0002); }
};

// The licence of an opened font.
FontLicence fontLicence(const ChainFont &font);

#endif // FONTLICENCE_H
