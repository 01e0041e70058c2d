#ifndef BOXDRAWING_H
#define BOXDRAWING_H

// The box-drawing characters (U+2500 to U+257F) as the tool draws them
// itself: lines that reach the cell's edges in the directions they point,
// through its middle, so that the glyphs of one slot join into tables and
// frames whatever font they came from.

bool isBoxDrawing(char32_t character);

// Draws `character` (a box-drawing one) into a cell's `bits` (all zero
// before; rows of (width + 7) / 8 bytes): its light lines `light` pixels
// thick, heavy ones twice that, a double line two light ones a light line
// apart; dashes as their line with gaps centred on the cell's edges and
// inside it, arcs as corners with the corner cut, diagonals from corner to
// corner.
void drawBoxCharacter(char32_t character, int width, int height, int light, char *bits);

// Whether the glyph in `bits` meets its neighbours as `made` (the tool's
// own) does: the same pixels on each of the cell's four edges.
bool joinsAsMade(const char *bits, const char *made, int width, int height);

// The light line of a cell `height` rows tall: one pixel in 16 rows, and
// thicker in proportion, plus the slot's emboldening.
int lightLine(int height, int bold);

#endif // BOXDRAWING_H
