#ifndef TEXTCHECK_H
#define TEXTCHECK_H

#include <QString>
#include <QStringList>
#include <QVector>

struct Recipe;

// A character of a text file, at the line it is first used on.
struct TextCharacter
{
    char32_t character = 0;
    QString file;
    int line = 0;
};

// Reads the recipe's text files (the firmware's strings, a .po or .json
// file taken as plain text): every character other than spaces and control
// characters, each once, at its first use. False with what is wrong, one
// file a line: a file that cannot be read, or that is not UTF-8 (naming
// the line of the first byte that is not).
bool readTextCharacters(const QStringList &files, QVector<TextCharacter> *characters, QString *error);

// The characters the images of `recipe` do not hold, as the font files in
// its folders are: "po/zh.po:3: 龘 (U+9F98): outside GB2312 and the code
// slots", or "...: blank in c16.DZK, c24.DZK (in no font, or drawn blank)"
// for one that a slot drawn has without ink. Paths relative to the recipe's
// folder where they are inside it.
QStringList missingCharacters(const Recipe &recipe, const QVector<TextCharacter> &characters);

#endif // TEXTCHECK_H
