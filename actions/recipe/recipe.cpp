/*
 * Turns a TOML recipe into a Recipe that holds one SlotRecipe for each slot to draw. readRecipe()
 * parses the file and walks its top keys with a Reader, which converts each value and gathers the
 * problems it meets. Only when there are none does it choose the slots and lay the settings over
 * each other, from the built-in values through the top keys to the slot's own table. The override
 * files come last, because they are looked up by the names of the slots chosen. Each stage ends
 * the read if it failed, so a Recipe is whole only when readRecipe() returns true.
 */
#include "actions/recipe/recipe.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/images/fontfiles.h"
#include "actions/recipe/manifest.h"
#include "actions/render/fontrender.h"
#include "actions/render/renderoptions.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>

#include <ft2build.h>
#include FT_FREETYPE_H

// toml++ is read here alone: it is large, and no header of the tool needs it.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#if __has_include(<toml++/toml.hpp>)
#include <toml++/toml.hpp>
#else
#include <toml++/toml.h>
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <optional>

namespace {

// These lists serve the messages for unknown keys alone; which keys are understood is decided by
// the comparisons in readRecipe(), slotTable() and rules(). A new key has to be added in both
// places, or it is read but never suggested, or suggested but refused.
const QStringList topKeys { QStringLiteral("fonts"),   QStringLiteral("base"),      QStringLiteral("output"),
                            QStringLiteral("slots"),   QStringLiteral("slot"),      QStringLiteral("hinting"),
                            QStringLiteral("bitmaps"), QStringLiteral("threshold"), QStringLiteral("upper-codes"),
                            QStringLiteral("jobs"),    QStringLiteral("texts"),     QStringLiteral("overrides") };
const QStringList slotKeys { QStringLiteral("fonts"),     QStringLiteral("size"),        QStringLiteral("shift"),
                             QStringLiteral("bold"),      QStringLiteral("hinting"),     QStringLiteral("bitmaps"),
                             QStringLiteral("threshold"), QStringLiteral("upper-codes"), QStringLiteral("rules") };
const QStringList ruleKeys { QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("shift"),
                             QStringLiteral("bold") };
// The position is an index: small is 0 and large is 1, as in Recipe::outputs and
// Recipe::baseFiles. Changing the order would swap the two groups' paths in groupTable().
const QStringList groupKeys { QStringLiteral("small"), QStringLiteral("large") };

// A key as TOML writes it: bare where it can be, else quoted.
QString keyText(const QString &key)
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // An empty key is quoted too, as the pattern asks for at least one character.
    return bare.match(key).hasMatch() ? key : QLatin1Char('"') + key + QLatin1Char('"');
}

// The words complete the sentence of typed(), "give a whole number, not text", so each needs its
// own article where one belongs.
QString typeWords(toml::node_type type)
{
    switch (type) {
    case toml::node_type::string:
        return QStringLiteral("text");
    case toml::node_type::integer:
        return QStringLiteral("a whole number");
    case toml::node_type::floating_point:
        return QStringLiteral("a number with a fraction");
    case toml::node_type::boolean:
        return QStringLiteral("true or false");
    case toml::node_type::array:
        return QStringLiteral("a list");
    case toml::node_type::table:
        return QStringLiteral("a table");
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
        return QStringLiteral("a date or time");
    // Named instead of a default label, so that a compiler can warn here when a new node type is
    // not handled.
    case toml::node_type::none:
        break;
    }
    return QStringLiteral("nothing");
}

QString fromToml(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length goes along with the pointer.
    return QString::fromUtf8(text.data(), int(text.size()));
}

// A recipe's slot table: [slot."e16,e24"].
struct SlotTable
{
    QString key; // as written, quoted where TOML quotes it
    toml::source_position position;
    // One table may set several slots: the key "e16,e24" gives two entries here, and readRecipe()
    // lays the same settings over both.
    QVector<SlotChoice> chosen;
    // Here and below, unset means that the table does not give the key, so the value from the top
    // of the recipe stays. A refused value is unset as well, but then a problem is recorded and
    // readRecipe() stops before it looks.
    std::optional<QStringList> fonts;
    std::optional<int> size, bold, threshold;
    std::optional<QPoint> shift;
    std::optional<RenderSettings::Hinting> hinting;
    std::optional<bool> bitmaps;
    std::optional<QString> upperCodes;
    QVector<OverrideRule> rules;
};

// The settings that apply to every slot unless its table says otherwise.
struct Defaults
{
    // Only these settings can be given at the top of a recipe; size, shift and bold belong to a
    // slot's table. Unset has to stay distinct from any value, since giving hinting or threshold
    // at all also switches `legible` off.
    std::optional<RenderSettings::Hinting> hinting;
    std::optional<bool> bitmaps;
    std::optional<int> threshold;
    std::optional<QString> upperCodes;
};

// Converts TOML nodes to the recipe's values. A conversion that fails records a problem and
// returns nothing instead of ending the read, so that one run can report every mistake of the
// file. Callers must therefore look at `problems` before they use what was read.
class Reader
{
public:
    // The source name is not set here: setSource() has to come before any rules are read, or their
    // source() would lack the file.
    explicit Reader(const QString &file, const QString &folder)
        : m_file(file),
          m_folder(folder)
    {
    }

    struct Problem
    {
        toml::source_position at;
        QString text;
    };
    QVector<Problem> problems;

    // Gives lines such as "typeloom.toml:12:8: slot.c16.size: give a whole number, not text". The
    // key and the words are filled in by one call, so that a percent sign and digit in a key are
    // not taken for a place to fill.
    void problem(const toml::source_position &at, const QString &key, const QString &what)
    {
        problems << Problem {
            at, QStringLiteral("%1:%2:%3: %4: %5").arg(m_file).arg(at.line).arg(at.column).arg(key, what)
        };
    }
    // In the order of the file: a table's keys come in their own order.
    QString text() const
    {
        QVector<Problem> sorted = problems;
        // The sort is stable, so problems at one position stay in the order they were found.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Problem &a, const Problem &b) {
            return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
        });
        QStringList lines;
        for (const Problem &problem : qAsConst(sorted))
            lines << problem.text;
        return lines.join(QLatin1Char('\n'));
    }
    // `path` is the table the key stands in, with its closing dot ("slot.c16."), or empty at the
    // top. A near miss gets one suggestion; otherwise the whole list of known keys is shown.
    void unknown(const toml::key &key, const QString &path, const QStringList &known)
    {
        const QString name = fromToml(key.str());
        const QString nearest = nearestKey(name, known);
        problem(key.source().begin, path + keyText(name),
                nearest.isEmpty() ? QStringLiteral("no such key; use %1").arg(known.join(QStringLiteral(", ")))
                                  : QStringLiteral("no such key; did you mean %1?").arg(nearest));
    }
    // The type must match exactly, nothing is converted: 15.0 is refused where a whole number is
    // wanted. On true the caller may use the matching as_...() without testing for null.
    bool typed(const toml::node &node, toml::node_type type, const QString &key, const QString &expected)
    {
        if (node.type() == type)
            return true;
        problem(node.source().begin, key, QStringLiteral("give %1, not %2").arg(expected, typeWords(node.type())));
        return false;
    }

    std::optional<QString> text(const toml::node &node, const QString &key)
    {
        if (!typed(node, toml::node_type::string, key, QStringLiteral("text")))
            return std::nullopt;
        return fromToml(node.as_string()->get());
    }
    // `check` returns what is wrong with a number, or an empty text when it may be used; that is
    // how each key brings its own range.
    std::optional<int> number(const toml::node &node, const QString &key, QString (*check)(int))
    {
        if (!typed(node, toml::node_type::integer, key, QStringLiteral("a whole number")))
            return std::nullopt;
        const std::int64_t value = node.as_integer()->get();
        // TOML integers have 64 bits, so the value is limited before it is narrowed: 4294967311
        // would otherwise wrap to 15 and look like a good size. As the limited value is also the
        // one returned, a check must refuse 100000 and -100000, or larger numbers would pass as
        // these.
        const int small = value < -100000 ? -100000 : value > 100000 ? 100000 : int(value);
        const QString wrong = check(small);
        if (!wrong.isEmpty()) {
            problem(node.source().begin, key, wrong);
            return std::nullopt;
        }
        return small;
    }
    std::optional<bool> boolean(const toml::node &node, const QString &key)
    {
        if (!typed(node, toml::node_type::boolean, key, QStringLiteral("true or false")))
            return std::nullopt;
        return node.as_boolean()->get();
    }
    // A list of text, none of it empty.
    // `what` is "font" or "text file".
    std::optional<QStringList> texts(const toml::node &node, const QString &key, const QString &what)
    {
        if (!typed(node, toml::node_type::array, key, QStringLiteral("a list of %1s").arg(what)))
            return std::nullopt;
        QStringList list;
        bool good = true;
        // The loop goes on after a bad item so that each one is reported, but a single bad item
        // makes the whole list fail. A shortened list would quietly change which font comes first.
        for (const toml::node &item : *node.as_array()) {
            const std::optional<QString> one = text(item, key);
            if (one && one->trimmed().isEmpty()) {
                problem(item.source().begin, key, QStringLiteral("an empty name is no %1").arg(what));
                good = false;
            } else if (one) {
                list << one->trimmed();
            } else {
                // text() has already recorded the wrong type, so only the flag is left to set.
                good = false;
            }
        }
        // Asked only when all items were good: a list left empty by refused items has its problems
        // already, and "give at least one" would mislead.
        if (good && list.isEmpty()) {
            problem(node.source().begin, key, QStringLiteral("give at least one %1").arg(what));
            return std::nullopt;
        }
        return good ? std::optional<QStringList>(list) : std::nullopt;
    }
    std::optional<RenderSettings::Hinting> hinting(const toml::node &node, const QString &key)
    {
        const std::optional<QString> word = text(node, key);
        if (!word)
            return std::nullopt;
        RenderSettings::Hinting hinting;
        if (!RenderOptions::hintingNamed(*word, &hinting)) {
            problem(node.source().begin, key, RenderOptions::hintingRule());
            return std::nullopt;
        }
        return hinting;
    }
    std::optional<QString> upperCodes(const toml::node &node, const QString &key)
    {
        const std::optional<QString> codec = text(node, key);
        if (!codec)
            return std::nullopt;
        // Refusing the codec here is what lets readRecipe() decode it later without looking at the
        // error.
        const QString wrong = RenderOptions::upperCodesProblem(*codec);
        if (!wrong.isEmpty()) {
            problem(node.source().begin, key, wrong);
            return std::nullopt;
        }
        return codec;
    }
    std::optional<QPoint> shift(const toml::node &node, const QString &key)
    {
        const QString expected = QStringLiteral("the move as [dx, dy] in whole pixels, such as [-1, 2]");
        // as_array() gives null for anything but a list, so that test has to come first. Every
        // wrong shape, such as [1], [1, 2, 3] or [1.0, 2], gets the same message with the form
        // expected.
        const toml::array *pair = node.as_array();
        if (!pair || pair->size() != 2 || !(*pair)[0].is_integer() || !(*pair)[1].is_integer()) {
            problem(node.source().begin, key, QStringLiteral("give %1").arg(expected));
            return std::nullopt;
        }
        const std::int64_t dx = (*pair)[0].as_integer()->get(), dy = (*pair)[1].as_integer()->get();
        // Limited before narrowing, as in number(). The point returned is built from the values as
        // read, so shiftProblem() has to refuse 100000 and -100000 for that conversion to be
        // exact.
        const auto clamp = [](std::int64_t v) { return v < -100000 ? -100000 : v > 100000 ? 100000 : int(v); };
        const QString wrong = RenderOptions::shiftProblem(clamp(dx), clamp(dy));
        if (!wrong.isEmpty()) {
            problem(node.source().begin, key, wrong);
            return std::nullopt;
        }
        return QPoint(int(dx), int(dy));
    }
    // A path as the recipe gives it, relative to its folder.
    QString path(const QString &given) const { return QDir::cleanPath(QDir(m_folder).absoluteFilePath(given)); }
    // A font: a file relative to the recipe's folder where one is there (or
    // the name looks like a path), else an installed font's name.
    QString font(const QString &given) const
    {
        // A number after the last colon picks a face in a collection: "a.ttc:1" is the file
        // "a.ttc" and face 1. The file's existence has to be tested without that ending.
        static const QRegularExpression face(QStringLiteral("^(.*):(\\d+)$"));
        const QRegularExpressionMatch match = face.match(given);
        const QString file = match.hasMatch() ? match.captured(1) : given;
        // A bare name with no such file beside the recipe goes back untouched, its ":1" included,
        // to be looked up as an installed font. A name with a slash becomes a path even if nothing
        // is there: in the folder /r, "fonts/a.ttc:1" becomes "/r/fonts/a.ttc:1".
        if (!given.contains(QLatin1Char('/')) && !QFileInfo::exists(path(file)))
            return given;
        return path(file) + (match.hasMatch() ? QLatin1Char(':') + match.captured(2) : QString());
    }

    // The per-group table of `key` ({ small = ..., large = ... }).
    bool groupTable(const toml::node &node, const QString &key, QString (&paths)[2])
    {
        // Only the entries named in the table are written to `paths`; the others keep what the
        // caller put there. So output = { small = "x" } leaves the large group at its default
        // folder.
        if (!typed(node, toml::node_type::table, key, QStringLiteral("a table of small and large")))
            return false;
        bool good = true;
        for (auto &&[name, value] : *node.as_table()) {
            const QString word = fromToml(name.str());
            const int index = groupKeys.indexOf(word);
            if (index < 0) {
                unknown(name, key + QLatin1Char('.'), groupKeys);
                good = false;
                continue;
            }
            const std::optional<QString> given = text(value, key + QLatin1Char('.') + word);
            if (given && given->isEmpty()) {
                problem(value.source().begin, key + QLatin1Char('.') + word, QStringLiteral("the path is empty"));
                good = false;
            } else if (given) {
                paths[index] = path(*given);
            } else {
                good = false;
            }
        }
        return good;
    }

    // A table of rules, `"啊吖" = { font = "…", size = 15 }`, each key a
    // rule, in the order written (toml++ sorts a table's keys). `prefix` is
    // the table's key in messages ("slot.c16.rules."), `source` the file as
    // a rule's source names it.
    QVector<OverrideRule> rules(const toml::table &table, const QString &prefix, const QString &source)
    {
        // The positions travel with the rules because the order cannot be had back later, and it
        // matters: where two rules cover the same glyph, the last one wins.
        QVector<QPair<toml::source_position, OverrideRule>> found;
        for (auto &&[key, value] : table) {
            const QString word = fromToml(key.str());
            const QString full = prefix + keyText(word);
            OverrideRule rule;
            QString wrong;
            // With a key that cannot be read the rule's options are not looked at, so this rule
            // reports one problem and the loop goes on to the next.
            if (!parseRuleCharacters(word, &rule, &wrong)) {
                problem(key.source().begin, full, wrong);
                continue;
            }
            rule.file = source;
            // The line of the key, not of the table after it; OverrideRule::source() gives it out
            // as "typeloom.toml:12".
            rule.line = int(key.source().begin.line);
            if (!typed(value, toml::node_type::table, full,
                       QStringLiteral("a table such as { font = \"DejaVu Sans\", size = 15 }")))
                continue;
            // `any` tells an empty table from one whose options failed. It is set for unknown
            // options too, so a rule with a single misspelt option reports the misspelling alone.
            bool good = true, any = false;
            for (auto &&[optionKey, option] : *value.as_table()) {
                const QString optionWord = fromToml(optionKey.str());
                const QString optionFull = full + QLatin1Char('.') + optionWord;
                any = true;
                if (optionWord == QLatin1String("font")) {
                    std::optional<QStringList> fonts;
                    // One font may be written as plain text and is taken as a list of one.
                    // Anything else goes to texts(), which also words the refusal for a number or
                    // a table.
                    if (option.is_string()) {
                        const QString one = fromToml(option.as_string()->get()).trimmed();
                        if (one.isEmpty())
                            problem(option.source().begin, optionFull, QStringLiteral("an empty name is no font"));
                        else
                            fonts = QStringList { one };
                    } else {
                        fonts = texts(option, optionFull, QStringLiteral("font"));
                    }
                    if (fonts) {
                        // Both forms are kept: the names as the recipe gives them, and below them
                        // the same names resolved by font(), entry for entry. No font given leaves
                        // both empty, which means the slot's own chain.
                        rule.fontsAsWritten = *fonts;
                        for (const QString &font : qAsConst(*fonts))
                            rule.fonts << this->font(font);
                    } else {
                        good = false;
                    }
                } else if (optionWord == QLatin1String("size")) {
                    rule.size = number(option, optionFull, RenderOptions::sizeProblem);
                    good = good && rule.size;
                } else if (optionWord == QLatin1String("shift")) {
                    rule.shift = shift(option, optionFull);
                    good = good && rule.shift;
                } else if (optionWord == QLatin1String("bold")) {
                    rule.bold = number(option, optionFull, RenderOptions::boldProblem);
                    good = good && rule.bold;
                } else {
                    unknown(optionKey, full + QLatin1Char('.'), ruleKeys);
                    good = false;
                }
            }
            if (!any) {
                problem(value.source().begin, full,
                        QStringLiteral("give at least one of %1").arg(ruleKeys.join(QStringLiteral(", "))));
                continue;
            }
            if (good)
                found << qMakePair(key.source().begin, rule);
        }
        // The column counts as well as the line, since several rules can stand on one line inside
        // an inline table.
        std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
            return a.first.line != b.first.line ? a.first.line < b.first.line : a.first.column < b.first.column;
        });
        QVector<OverrideRule> list;
        for (const auto &entry : qAsConst(found))
            list << entry.second;
        return list;
    }
    QString source() const { return m_source; }
    void setSource(const QString &source) { m_source = source; }

    void slotTable(const toml::key &name, const toml::node &node, QVector<SlotTable> *tables)
    {
        SlotTable table;
        table.key = QStringLiteral("slot.") + keyText(fromToml(name.str()));
        table.position = name.source().begin;
        QString unknownSlot;
        // A name that cannot be read refuses the table whole, as its settings would have no slot
        // to go to.
        if (!parseSlotChoice(fromToml(name.str()), &table.chosen, &unknownSlot)) {
            problem(table.position, table.key, unknownSlotText(unknownSlot));
            return;
        }
        if (!typed(node, toml::node_type::table, table.key, QStringLiteral("a table of the slots' settings")))
            return;
        for (auto &&[key, value] : *node.as_table()) {
            const QString word = fromToml(key.str());
            const QString full = table.key + QLatin1Char('.') + keyText(word);
            if (word == QLatin1String("fonts")) {
                // A value that fails leaves its field unset, yet the table still joins `tables`,
                // so that the check for slots named twice sees it.
                table.fonts = texts(value, full, QStringLiteral("font"));
                if (table.fonts) {
                    for (QString &font : *table.fonts)
                        font = this->font(font);
                }
            } else if (word == QLatin1String("size")) {
                table.size = number(value, full, RenderOptions::sizeProblem);
            } else if (word == QLatin1String("shift")) {
                table.shift = shift(value, full);
            } else if (word == QLatin1String("bold")) {
                table.bold = number(value, full, RenderOptions::boldProblem);
            } else if (word == QLatin1String("hinting")) {
                table.hinting = hinting(value, full);
            } else if (word == QLatin1String("bitmaps")) {
                table.bitmaps = boolean(value, full);
            } else if (word == QLatin1String("threshold")) {
                table.threshold = number(value, full, RenderOptions::thresholdProblem);
            } else if (word == QLatin1String("upper-codes")) {
                table.upperCodes = upperCodes(value, full);
            } else if (word == QLatin1String("rules")) {
                if (typed(value, toml::node_type::table, full,
                          QStringLiteral("a table of rules such as \"A-Z\" = { bold = 1 }")))
                    table.rules = rules(*value.as_table(), full + QLatin1Char('.'), m_source);
            } else {
                unknown(key, table.key + QLatin1Char('.'), slotKeys);
            }
        }
        // A slot is set by one table alone.
        for (const SlotChoice &choice : qAsConst(table.chosen)) {
            // Slots are the same when both the group's address and the number in it agree. Without
            // this rule readRecipe() would merge two tables in toml++'s key order, not in the
            // file's. `before` is earlier in that key order too, so it may stand further down in
            // the file.
            for (const SlotTable &before : qAsConst(*tables)) {
                if (std::any_of(before.chosen.begin(), before.chosen.end(), [&](const SlotChoice &c) {
                        return c.group == choice.group && c.slot == choice.slot;
                    })) {
                    problem(table.position, table.key,
                            QStringLiteral("%1 is named by %2 too; name each slot in one table")
                                    .arg(choice.group->slot(choice.slot).fontName(), before.key));
                    return;
                }
            }
        }
        *tables << table;
    }

private:
    QString m_file;
    // The recipe's folder, also when a separate rule file is read: relative font paths always
    // start from the recipe.
    QString m_folder;
    QString m_source; // the file as rules' sources name it
};

// The number of single-character insertions, deletions and replacements that turn `a` into `b`,
// upper and lower case taken as equal: "sise" and "size" are 1 apart, "Size" and "size" 0.
int distance(const QString &a, const QString &b)
{
    QVector<int> row(b.size() + 1);
    // One row of the usual table is enough. It starts as the distances from an empty text: the
    // first j characters of `b` take j insertions.
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous row's value and row[j - 1] already this row's. The
            // old value is saved before it is overwritten, because the next column needs it as its
            // diagonal.
            const int above = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1,
                                diagonal + (a.at(i - 1).toLower() == b.at(j - 1).toLower() ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Parses `bytes`, the file `path`; false with the syntax error.
bool parseToml(const QByteArray &bytes, const QString &path, toml::table *top, QString *error)
{
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    const std::string source = path.toStdString();
#if TOML_EXCEPTIONS
    // Built with exceptions, toml++ throws a syntax error; built without, it returns a result that
    // has to be tested. Both branches word the error alike, and `top` is assigned only after a
    // parse that succeeded.
    try {
        *top = toml::parse(text, source);
    } catch (const toml::parse_error &failure) {
        *error = QStringLiteral("%1:%2:%3: %4")
                         .arg(path)
                         .arg(failure.source().begin.line)
                         .arg(failure.source().begin.column)
                         .arg(fromToml(failure.description()));
        return false;
    }
#else
    toml::parse_result parsed = toml::parse(text, source);
    if (!parsed) {
        const toml::parse_error &failure = parsed.error();
        *error = QStringLiteral("%1:%2:%3: %4")
                         .arg(path)
                         .arg(failure.source().begin.line)
                         .arg(failure.source().begin.column)
                         .arg(fromToml(failure.description()));
        return false;
    }
    *top = std::move(parsed).table();
#endif
    return true;
}

// Reads the rule file at `path` (named `shown` in messages) and adds its
// rules to `rules`.
bool readRules(const Recipe &recipe, const QString &path, const QString &shown, QVector<OverrideRule> *rules,
               QString *error)
{
    // Override files are optional, so a missing one is a success that adds nothing.
    if (!QFileInfo(path).isFile())
        return true;
    QFile file(path);
    toml::table top;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(shown, file.errorString());
        return false;
    }
    if (!parseToml(file.readAll(), shown, &top, error))
        return false;
    // A reader of its own, since positions and messages belong to this file. `shown` is the name
    // for messages, while the source set next is the path as recorded relative to the recipe's
    // folder.
    Reader reader(shown, recipe.folder);
    reader.setSource(recordedPath(path, recipe.folder));
    *rules << reader.rules(top, QString(), reader.source());
    // The good rules have been added by now even if others failed, so `rules` is of use only when
    // this returns true.
    if (reader.problems.isEmpty())
        return true;
    *error = reader.text();
    return false;
}

// Reads the override files of `slot`, those there are, into it: its rule
// file's rules after the recipe's, and its pixel file. Problems go to
// `problems`, one a line.
void readOverrideFiles(const Recipe &recipe, SlotRecipe *slot, QStringList *problems)
{
    // The slot's font name alone decides which files are looked for: "c16.DZK" leads to c16.toml
    // and c16.bdf in the overrides folder.
    const QString base = overrideBaseName(slot->fontName());
    // As messages name them: beside the recipe as it was named.
    const auto shown = [&](const QString &absolute) {
        // A recipe named as work/typeloom.toml has its rule file shown as work/overrides/c16.toml,
        // a path that works from where the user named the recipe. A path that stays absolute is
        // shown as it is.
        const QString relative = recordedPath(absolute, recipe.folder);
        return QDir::isAbsolutePath(relative) ? relative
                                              : QDir::cleanPath(QDir(QFileInfo(recipe.file).path()).filePath(relative));
    };
    const QString rulePath = QDir(recipe.overridesFolder).filePath(base + QStringLiteral(".toml"));
    QString error;
    // A bad rule file does not end the function: the pixel file is still read, so both report in
    // one run. File rules land behind the recipe's own and so win over them.
    if (!readRules(recipe, rulePath, shown(rulePath), &slot->rules, &error))
        *problems << error;
    const QString pixelPath = QDir(recipe.overridesFolder).filePath(base + QStringLiteral(".bdf"));
    if (QFileInfo(pixelPath).isFile()) {
        QFile file(pixelPath);
        if (!file.open(QIODevice::ReadOnly)) {
            *problems << fileError(shown(pixelPath), file.errorString());
            return;
        }
        const QByteArray bytes = file.readAll();
        PixelOverrides pixels;
        pixels.path = pixelPath;
        pixels.file = recordedPath(pixelPath, recipe.folder);
        // Taken from the same bytes that are parsed below, so the sum describes exactly the
        // content used even if the file changes in between.
        pixels.sha256 = sha256Of(bytes);
        // Stored only when the whole file was read. Otherwise the slot's pixels keep their empty
        // path, the sign that it has none.
        if (readPixelOverrides(bytes, shown(pixelPath), &pixels, problems))
            slot->pixels = pixels;
    }
}

} // namespace

// The known key closest to `key`, or empty when none is close enough to suggest. Of equally close
// ones the first in `known` is kept.
QString nearestKey(const QString &key, const QStringList &known)
{
    QString nearest;
    // One more than the edits allowed, as a candidate must come in below it. Allowed is a third of
    // the key's length, at least 1: "treshold" has 8 characters, so up to 2 edits pass, and
    // "threshold" is 1 away.
    int best = std::max(1, int(key.size()) / 3) + 1;
    for (const QString &candidate : known) {
        const int d = distance(key, candidate);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

// A file named for the group goes before the base folder; with neither the result is empty. The
// group is told by its address, so pass the object largeGroup() returns: a copy of it would count
// as small.
QString Recipe::baseImage(const FontGroup &group) const
{
    const int index = &group == &largeGroup() ? 1 : 0;
    if (!baseFiles[index].isEmpty())
        return baseFiles[index];
    return baseFolder.isEmpty() ? QString() : baseImageIn(baseFolder, group);
}

QString Recipe::outputFolder(const FontGroup &group) const
{
    return outputs[&group == &largeGroup() ? 1 : 0];
}

QString manifestName(const QString &recipe)
{
    // Only the last suffix is replaced: "typeloom.toml" gives "typeloom.lock" and "a.b.toml" gives
    // "a.b.lock", so recipes in one folder keep separate manifests if their names differ before
    // the suffix.
    return QFileInfo(recipe).completeBaseName() + QStringLiteral(".lock");
}

QString Recipe::manifestPath() const
{
    return QDir(folder).filePath(manifestName(file));
}

// Reads the recipe at `path` with its override files. What was in `recipe` before is dropped; on
// false it may be partly filled, and only `error` counts, which can hold several lines.
bool readRecipe(const QString &path, Recipe *recipe, QString *error)
{
    *recipe = Recipe();
    recipe->file = path;
    // Made absolute at once, so that paths built from it do not depend on the working directory,
    // while `file` stays as given for the messages.
    recipe->folder = QFileInfo(path).absolutePath();
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        *error = QFileInfo::exists(path)
                ? QStringLiteral("%1: not a file; give the recipe's file (typeloom.toml)").arg(path)
                : QStringLiteral("%1: no such recipe; write one (see typeloom-cli make --help)").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(path, file.errorString());
        return false;
    }
    toml::table top;
    if (!parseToml(file.readAll(), path, &top, error))
        return false;

    Reader reader(path, recipe->folder);
    reader.setSource(recordedPath(QFileInfo(path).absoluteFilePath(), recipe->folder));
    // This default and those for the base and output folders have to be set before the loop, which
    // overwrites only what the recipe gives.
    recipe->overridesFolder = reader.path(QStringLiteral("overrides"));
    Defaults defaults;
    QVector<SlotTable> tables;
    // Unset means that the recipe has no `slots` key, in which case the fonts given decide which
    // slots are drawn.
    std::optional<QVector<SlotChoice>> slotsAsked;
    recipe->baseFolder = reader.path(QStringLiteral("basefile"));
    recipe->outputs[0] = reader.path(QStringLiteral("small"));
    recipe->outputs[1] = reader.path(QStringLiteral("large"));
    // The keys arrive sorted by name, not as written: "slot" comes before "threshold". No branch
    // may therefore rely on another having run, and the defaults are merged with the slot tables
    // only after the loop.
    for (auto &&[key, node] : top) {
        const QString word = fromToml(key.str());
        if (word == QLatin1String("fonts")) {
            if (const std::optional<QStringList> fonts = reader.texts(node, word, QStringLiteral("font"))) {
                for (const QString &font : *fonts)
                    recipe->fonts << reader.font(font);
            }
        } else if (word == QLatin1String("base")) {
            if (node.is_string()) {
                const QString folder = *reader.text(node, word);
                // An empty path has to be refused, as path() would turn it into the recipe's own
                // folder.
                if (folder.isEmpty())
                    reader.problem(node.source().begin, word, QStringLiteral("the path is empty"));
                recipe->baseFolder = reader.path(folder);
            } else if (node.is_table()) {
                // Dropping the default folder keeps it from standing in for a group the table
                // leaves out; baseImage() is then empty for that group.
                recipe->baseFolder.clear();
                reader.groupTable(node, word, recipe->baseFiles);
            } else {
                // Called for its message alone: the node is neither text nor a table here, so the
                // test for text fails and records the problem.
                reader.typed(node, toml::node_type::string, word,
                             QStringLiteral("a folder, or a table of small and large base images"));
            }
        } else if (word == QLatin1String("output")) {
            reader.groupTable(node, word, recipe->outputs);
        } else if (word == QLatin1String("slots")) {
            if (const std::optional<QString> list = reader.text(node, word)) {
                QVector<SlotChoice> chosen;
                QString unknown;
                if (parseSlotChoice(*list, &chosen, &unknown))
                    slotsAsked = chosen;
                else
                    reader.problem(node.source().begin, word, unknownSlotText(unknown));
            }
        } else if (word == QLatin1String("slot")) {
            if (reader.typed(node, toml::node_type::table, word, QStringLiteral("tables such as [slot.c16]"))) {
                for (auto &&[name, table] : *node.as_table())
                    reader.slotTable(name, table, &tables);
            }
        } else if (word == QLatin1String("hinting")) {
            defaults.hinting = reader.hinting(node, word);
        } else if (word == QLatin1String("bitmaps")) {
            defaults.bitmaps = reader.boolean(node, word);
        } else if (word == QLatin1String("threshold")) {
            defaults.threshold = reader.number(node, word, RenderOptions::thresholdProblem);
        } else if (word == QLatin1String("upper-codes")) {
            defaults.upperCodes = reader.upperCodes(node, word);
        } else if (word == QLatin1String("jobs")) {
            // The 0 stands in only for a refused number, and then the read ends below.
            recipe->jobs = reader.number(node, word, RenderOptions::jobsProblem).value_or(0);
        } else if (word == QLatin1String("overrides")) {
            if (const std::optional<QString> folder = reader.text(node, word)) {
                if (folder->isEmpty())
                    reader.problem(node.source().begin, word, QStringLiteral("the path is empty"));
                recipe->overridesFolder = reader.path(*folder);
            }
        } else if (word == QLatin1String("texts")) {
            if (const std::optional<QStringList> texts = reader.texts(node, word, QStringLiteral("text file"))) {
                for (const QString &text : *texts)
                    recipe->texts << reader.path(text);
            }
        } else {
            reader.unknown(key, QString(), topKeys);
        }
    }
    // All problems of the file are reported together here, and nothing below has to deal with
    // half-read settings.
    if (!reader.problems.isEmpty()) {
        *error = reader.text();
        return false;
    }

    // The slots drawn: those `slots` names; without it every slot when
    // there is a default chain, else those the tables give fonts.
    QVector<SlotChoice> chosen;
    QString unknown;
    // Names both groups whole, which gives every slot in the groups' own order. The text is fixed,
    // so the result is not tested.
    parseSlotChoice(QStringLiteral("small,large"), &chosen, &unknown);
    if (!slotsAsked && recipe->fonts.isEmpty()) {
        QVector<SlotChoice> named;
        for (const SlotChoice &choice : qAsConst(chosen)) {
            for (const SlotTable &table : qAsConst(tables)) {
                // slotTable() lets a slot into one table only, so no slot can be added twice here.
                if (table.fonts && std::any_of(table.chosen.begin(), table.chosen.end(), [&](const SlotChoice &c) {
                        return c.group == choice.group && c.slot == choice.slot;
                    }))
                    named << choice;
            }
        }
        chosen = named;
    }
    if (slotsAsked) {
        // In the order of the groups' tables, as every other list of slots.
        QVector<SlotChoice> ordered;
        for (const SlotChoice &choice : qAsConst(chosen)) {
            // Filtering the full list, instead of taking the list asked for, also draws a slot
            // once when `slots` names it twice.
            if (std::any_of(slotsAsked->begin(), slotsAsked->end(),
                            [&](const SlotChoice &c) { return c.group == choice.group && c.slot == choice.slot; }))
                ordered << choice;
        }
        chosen = ordered;
    }
    // Reached without slots when the recipe gives neither `slots` nor fonts at the top nor fonts
    // in a table.
    if (chosen.isEmpty()) {
        *error = QStringLiteral("%1: no slot to draw: give fonts = [...] for every slot, or fonts in a [slot] table")
                         .arg(path);
        return false;
    }
    // Gathered over the whole loop so that one message names every slot without a chain. This
    // happens when `slots` asks for a slot and neither the top nor its table gives fonts.
    QStringList noFonts;
    // Each codec named is decoded once, for every slot that names it; the
    // reader has already refused one that cannot be decoded.
    QHash<QString, QVector<char32_t>> decoded;
    for (const SlotChoice &choice : qAsConst(chosen)) {
        SlotRecipe slot;
        slot.choice = choice;
        slot.fonts = recipe->fonts;
        const QString name = slot.fontName();
        RenderSettings &settings = slot.settings;
        // Each value_or() keeps what is there when the key was not given, so the order of these
        // layers decides which wins: RenderSettings' own values, then the top keys, then the
        // slot's table.
        settings.hinting = defaults.hinting.value_or(settings.hinting);
        settings.bitmaps = defaults.bitmaps.value_or(settings.bitmaps);
        settings.threshold = defaults.threshold.value_or(settings.threshold);
        // `legible` lasts only while neither hinting nor threshold is given, here or in the slot's
        // table below. Giving either switches it off, even with the value it would have had
        // anyway.
        settings.legible = settings.legible && !defaults.hinting && !defaults.threshold;
        settings.upperCodec = defaults.upperCodes.value_or(settings.upperCodec);
        for (const SlotTable &table : qAsConst(tables)) {
            if (!std::any_of(table.chosen.begin(), table.chosen.end(),
                             [&](const SlotChoice &c) { return c.group == choice.group && c.slot == choice.slot; }))
                continue;
            // A table's fonts replace the default chain; they are not added to it.
            slot.fonts = table.fonts.value_or(slot.fonts);
            settings.hinting = table.hinting.value_or(settings.hinting);
            settings.bitmaps = table.bitmaps.value_or(settings.bitmaps);
            settings.threshold = table.threshold.value_or(settings.threshold);
            settings.legible = settings.legible && !table.hinting && !table.threshold;
            settings.upperCodec = table.upperCodes.value_or(settings.upperCodec);
            // Size, shift and bold are kept by font name, so they are entered under this slot's
            // name, and only when given: no entry leaves the choice to the renderer's settings.
            if (table.size)
                settings.sizes.insert(name, *table.size);
            if (table.shift)
                settings.shifts.insert(name, *table.shift);
            if (table.bold)
                settings.bold.insert(name, *table.bold);
            slot.rules << table.rules;
        }
        if (!settings.upperCodec.isEmpty()) {
            if (!decoded.contains(settings.upperCodec)) {
                QString unused;
                // The index operator creates the entry that the call fills, so the next slot with
                // the same codec finds it and skips the decoding.
                upperCodesOption(settings.upperCodec, &decoded[settings.upperCodec], &unused);
            }
            settings.upperCodes = decoded.value(settings.upperCodec);
        }
        if (slot.fonts.isEmpty())
            noFonts << name;
        recipe->slotRecipes << slot;
    }
    if (!noFonts.isEmpty()) {
        *error = QStringLiteral("%1: %2 %3 no fonts: give fonts = [...] at the top, or in a [slot] table")
                         .arg(path, noFonts.join(QStringLiteral(", ")),
                              noFonts.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
        return false;
    }
    QStringList problems;
    // By reference, as the files' rules and pixels go into the stored slots. Only slots that are
    // drawn are visited, so a mistake in another slot's override file does not stop the make.
    for (SlotRecipe &slot : recipe->slotRecipes)
        readOverrideFiles(*recipe, &slot, &problems);
    if (!problems.isEmpty()) {
        *error = problems.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

// Reads one rule file by itself, with relative fonts resolved from the recipe's folder. `rules` is
// emptied first, so a missing file gives true and an empty list.
bool readOverrideRules(const Recipe &recipe, const QString &path, QVector<OverrideRule> *rules, QString *error)
{
    rules->clear();
    return readRules(recipe, path, path, rules, error);
}

// Asks the FreeType library in use at run time, not the headers compiled against, which can differ
// where it is linked dynamically. The version can only be asked of an initialized library, so one
// is opened for the question and closed again.
QString freeTypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return QStringLiteral("unknown");
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}
