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
// `column` and `row`, when not -1, are where a light vertical and
// horizontal line start (a font's own │ and ─), instead of the middle.
void drawBoxCharacter(char32_t character, int width, int height, int light, char *bits, int column = -1, int row = -1);

// The first row with ink on the cell's left edge, or (`column`) the first
// column with ink on its top edge; -1 when there is none.
int firstInkOnEdge(const char *bits, int width, int height, bool column);

// Whether the glyph of `character` in `bits` joins its neighbours: its ink
// reaches the edges of the cell its lines point to and no other (a
// diagonal: the corners it runs between; dashes: no edge across them). A
// font's own glyphs that do are kept, so a hand-made font's frames stay
// as drawn.
bool reachesItsEdges(char32_t character, const char *bits, int width, int height);

// The light line of a cell `height` rows tall: one pixel in 16 rows, and
// thicker in proportion, plus the slot's emboldening.
int lightLine(int height, int bold);

#endif // BOXDRAWING_H
