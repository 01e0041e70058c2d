#include "actions/glyphs/glyphreader.h"

#include "actions/files/fileprobe.h"

GlyphReader::GlyphReader(const SlotSource &source)
    : m_source(source),
      m_file(source.path)
{
}

bool GlyphReader::open()
{
    // Only regular files: a pipe would block.
    return fileKind(m_source.path) == FileKind::Regular && m_file.open(QIODevice::ReadOnly);
}

bool GlyphReader::read(int index, Glyph *glyph)
{
    const GlyphLayout &layout = m_source.layout();
    glyph->layout = &layout;
    glyph->bits = QByteArray(layout.bytesPerGlyph(), '\0');
    if (!m_file.seek(m_source.glyphOffset(index)))
        return false;
    return m_file.read(glyph->bits.data(), glyph->bits.size()) >= 0;
}

QString GlyphReader::errorString() const
{
    if (fileKind(m_source.path) == FileKind::Other)
        return QStringLiteral("%1 is not a regular file").arg(m_source.path);
    return fileError(m_source.path, m_file.errorString());
}

bool readGlyphLine(const SlotSource &source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error)
{
    *line = GlyphLine();
    line->source = source;
    GlyphReader reader(source);
    if (!reader.open()) {
        *error = reader.errorString();
        return false;
    }
    const GlyphLayout &layout = source.layout();
    for (const GlyphKey &key : keys) {
        const int index = glyphIndex(layout, key);
        Glyph glyph;
        if (index < 0) {
            if (!line->lacking.contains(key.name()))
                line->lacking << key.name();
            glyph = Glyph { &layout, QByteArray(layout.bytesPerGlyph(), '\0') };
        } else if (!reader.read(index, &glyph)) {
            *error = reader.errorString();
            return false;
        }
        line->glyphs << glyph;
    }
    return true;
}
