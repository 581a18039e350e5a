#pragma once
// The rasteriser behind FontFace trusts its input completely; these checks stand between it and
// a font file from outside. Every table it walks is checked once when the face is opened, and
// each glyph's outline before it is first drawn, so that a damaged font is refused with a
// reason (or a damaged glyph drawn empty) instead of being read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine::fontcheck {

struct Layout {
    uint32_t glyf = 0, glyfLength = 0;
    uint32_t loca = 0;
    int indexToLocFormat = 0;
    int numGlyphs = 0;
    bool kernUsable = false;  // the old-style pair table holds what its header promises
};

// Checks the face starting at offset: the table directory, the tables every lookup reads
// (head, hhea, maxp, hmtx, loca, cmap and its chosen subtable) and the optional pair-kerning
// table. Only outlines in "glyf" are accepted.
bool CheckFace(std::span<const uint8_t> data, size_t offset, Layout* out, std::string* why);

// Whether glyph's outline (and those of the glyphs it is made of) stays inside its data and
// describes a box the right way round.
bool CheckGlyph(std::span<const uint8_t> data, const Layout& layout, int glyph);

}  // namespace engine::fontcheck
