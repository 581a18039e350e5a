/*
 * Checks that the offsets, counts and lengths inside a TrueType file lead to bytes the file has,
 * before a parser follows them. CheckFace must run first: it bounds the table directory, then the
 * tables that lookups read, and fills a Layout only once everything has passed. CheckGlyph relies
 * on that Layout to find one outline and follows composite glyphs down to their parts. The U16,
 * U32 and S16 readers test no bounds themselves, so a read has to come after a Fits call or a
 * table length check that covers it.
 */
#include "engine/render/text/FontCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine::fontcheck {
namespace {

using Bytes = std::span<const uint8_t>;

uint32_t U32(const Bytes& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}
uint16_t U16(const Bytes& d, size_t at) {
    return uint16_t((d[at] << 8) | d[at + 1]);
}
// Reinterprets the same two bytes as signed: 0xFFFF becomes -1, which as a contour count marks a
// composite glyph.
int16_t S16(const Bytes& d, size_t at) {
    return int16_t(U16(d, at));
}

struct Table {
    uint32_t offset = 0, length = 0;
    explicit operator bool() const { return offset != 0; }
};

// The first directory entry with the tag, as the rasteriser finds it; an offset of 0 reads as
// missing there too.
Table Find(const Bytes& d, size_t face, const char* tag) {
    // The directory must already be known to fit: a 12-byte header with the table count at 4, then
    // 16 bytes a record holding tag, checksum, offset and length.
    const uint16_t count = U16(d, face + 4);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t rec = face + 12 + size_t(i) * 16;
        if (std::memcmp(&d[rec], tag, 4) == 0) return {U32(d, rec + 8), U32(d, rec + 12)};
    }
    return {};
}

// Works in 64 bits because the values come from 32-bit file fields: 0xFFFFFFF0 + 0x20 would wrap
// to 0x10 in 32 bits and pass.
bool Fits(const Bytes& d, uint64_t at, uint64_t length) {
    return at + length <= d.size();
}

// Rounds down: 8 gives 3, 39 gives 5, and both 0 and 1 give 0.
int Log2(unsigned v) {
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// The cmap subtable the rasteriser picks: the last Unicode or Windows-Unicode record.
bool CheckCmap(const Bytes& d, Table cmap, std::string* why) {
    if (cmap.length < 4) return *why = "cmap table too short", false;
    const uint16_t records = U16(d, cmap.offset + 2);
    if (4 + uint64_t(records) * 8 > cmap.length)
        return *why = "cmap encoding records run past the table", false;
    uint64_t map = 0;
    for (uint16_t i = 0; i < records; ++i) {
        const size_t rec = cmap.offset + 4 + size_t(i) * 8;
        const uint16_t platform = U16(d, rec), encoding = U16(d, rec + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            map = uint64_t(cmap.offset) + U32(d, rec + 4);
    }
    if (map == 0) return *why = "no Unicode character map", false;
    if (!Fits(d, map, 4)) return *why = "character map outside the file", false;
    const uint16_t format = U16(d, map);
    switch (format) {
        case 0:
            // Six header bytes and 256 one-byte entries must be present. The declared length is
            // tested as well, since it may claim more than those 262 bytes.
            if (!Fits(d, map, 6 + 256) || U16(d, map + 2) < 6 || !Fits(d, map, U16(d, map + 2)))
                return *why = "truncated character map (format 0)", false;
            return true;
        case 6:
            if (!Fits(d, map, 10) || !Fits(d, map, 10 + uint64_t(U16(d, map + 8)) * 2))
                return *why = "truncated character map (format 6)", false;
            return true;
        case 12:
        case 13:
            // Groups of 12 bytes follow a 16-byte header. The count is a full 32-bit number, so it
            // is widened before the multiplication.
            if (!Fits(d, map, 16) || !Fits(d, map, 16 + uint64_t(U32(d, map + 12)) * 12))
                return *why = "truncated character map (format 12)", false;
            return true;
        case 4:
            break;
        default:
            return *why = "unsupported character map format " + std::to_string(format), false;
    }
    if (!Fits(d, map, 14)) return *why = "truncated character map (format 4)", false;
    // The file stores twice the segment count. The 16 fixed bytes below are the 14-byte header and
    // a 2-byte pad, and the 8 per segment are four arrays of 16-bit values.
    const unsigned segments = U16(d, map + 6) >> 1;
    if (segments == 0 || !Fits(d, map, 16 + uint64_t(segments) * 8))
        return *why = "truncated character map (format 4)", false;
    // The lookup is a binary search steered by these three fields: they must agree with the
    // segment count, or the search walks off the arrays.
    const unsigned range = U16(d, map + 8) >> 1, selector = U16(d, map + 10), shift = U16(d, map + 12) >> 1;
    // The range has to be the largest power of two not above the segment count. With 39 segments
    // that is 32, the selector is 5 and the shift is 39 - 32 = 7; the file holds range and shift
    // doubled, as 64 and 14.
    if (range == 0 || (range & (range - 1)) != 0 || range > segments || range * 2 <= segments ||
        selector != unsigned(Log2(range)) || shift != segments - range)
        return *why = "inconsistent search fields in the character map", false;
    // The end codes are followed by the 2-byte pad, the start codes, the deltas and the range
    // offsets. For 39 segments these begin at 14, 94, 172 and 250 from the map.
    const uint64_t ends = map + 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
    for (unsigned i = 0; i < segments; ++i) {
        const uint16_t start = U16(d, starts + i * 2), end = U16(d, ends + i * 2);
        const uint16_t rangeOffset = U16(d, rangeOffsets + i * 2);
        // An offset of zero means the glyph is computed from the delta without an array, and a
        // reversed segment contains no code.
        if (rangeOffset == 0 || start > end) continue;
        // A range offset counts from its own position in the file, not from the start of the map.
        // A segment from 65 to 90 needs 26 entries, so 52 bytes from there.
        if (!Fits(d, rangeOffsets + i * 2 + rangeOffset, (uint64_t(end) - start + 1) * 2))
            return *why = "character map glyph array runs past the file", false;
    }
    return true;
}

// Largest index the coverage table can answer for any glyph, -1 for none; false when the table
// itself runs past the file.
bool CoverageReach(const Bytes& d, uint64_t at, int64_t* maxIndex) {
    *maxIndex = -1;
    if (!Fits(d, at, 4)) return false;
    const uint16_t format = U16(d, at), count = U16(d, at + 2);
    if (format == 1) {
        if (!Fits(d, at + 4, uint64_t(count) * 2)) return false;
        *maxIndex = int64_t(count) - 1;
    } else if (format == 2) {
        if (!Fits(d, at + 4, uint64_t(count) * 6)) return false;
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t rec = at + 4 + uint64_t(i) * 6;
            const uint16_t start = U16(d, rec), end = U16(d, rec + 2);
            // Glyphs of a range are numbered on from the record's first index: glyphs 10 to 14
            // starting at index 3 reach index 7. A reversed range covers no glyph and is passed
            // over.
            if (start <= end)
                *maxIndex = std::max<int64_t>(*maxIndex, int64_t(U16(d, rec + 4)) + end - start);
        }
    }
    return true;
}

// Format 1 lists one 16-bit class a glyph after 6 bytes; format 2 lists 6-byte ranges after 4. Any
// other format is accepted on its format field alone.
bool ClassDefFits(const Bytes& d, uint64_t at) {
    if (!Fits(d, at, 2)) return false;
    const uint16_t format = U16(d, at);
    if (format == 1) return Fits(d, at, 6) && Fits(d, at + 6, uint64_t(U16(d, at + 4)) * 2);
    if (format == 2) return Fits(d, at, 4) && Fits(d, at + 4, uint64_t(U16(d, at + 2)) * 6);
    return true;
}

// Pair adjustments, read for every pair of glyphs laid out: each lookup of pair type, its
// subtables, coverage, pair sets and class tables as far as any glyph pair can reach.
bool CheckPairPositioning(const Bytes& d, Table gpos) {
    if (!Fits(d, gpos.offset, 10)) return false;
    if (U16(d, gpos.offset) != 1 || U16(d, gpos.offset + 2) != 0) return true;  // never read further
    // Offsets are nested: the list counts from the table, a lookup from the list, a subtable from
    // its lookup, and coverage, pair sets and classes from their subtable.
    const uint64_t list = uint64_t(gpos.offset) + U16(d, gpos.offset + 8);
    if (!Fits(d, list, 2) || !Fits(d, list + 2, uint64_t(U16(d, list)) * 2)) return false;
    for (uint16_t i = 0, lookups = U16(d, list); i < lookups; ++i) {
        const uint64_t lookup = list + U16(d, list + 2 + uint64_t(i) * 2);
        if (!Fits(d, lookup, 6) || !Fits(d, lookup + 6, uint64_t(U16(d, lookup + 4)) * 2)) return false;
        if (U16(d, lookup) != 2) continue;
        for (uint16_t s = 0, subtables = U16(d, lookup + 4); s < subtables; ++s) {
            const uint64_t table = lookup + U16(d, lookup + 6 + uint64_t(s) * 2);
            if (!Fits(d, table, 8)) return false;
            int64_t reach = -1;
            if (!CoverageReach(d, table + U16(d, table + 2), &reach)) return false;
            // Empty coverage matches no first glyph, so the rest of the subtable is not reached.
            if (reach < 0) continue;
            const uint16_t format = U16(d, table);
            // Value formats 4 and 0 mean one 16-bit x advance for the first glyph and nothing for
            // the second. The record sizes used below hold only for that case.
            const bool xAdvanceOnly = U16(d, table + 4) == 4 && U16(d, table + 6) == 0;
            if (!xAdvanceOnly) continue;
            if (format == 1) {
                // The offset array is measured by what coverage can answer and not by the stored
                // set count, because an index past that count still has its offset read.
                if (!Fits(d, table, 10) || !Fits(d, table + 10, uint64_t(reach + 1) * 2)) return false;
                const uint16_t sets = U16(d, table + 8);
                // The count of a pair set is read before its index is compared with the count.
                for (int64_t k = 0; k <= reach; ++k) {
                    const uint64_t set = table + U16(d, table + 10 + uint64_t(k) * 2);
                    if (!Fits(d, set, 2)) return false;
                    // Each pair is 4 bytes, second glyph and advance. Sets at or past the stored
                    // count need only their own count field.
                    if (k < sets && !Fits(d, set + 2, uint64_t(U16(d, set)) * 4)) return false;
                }
            } else if (format == 2) {
                if (!Fits(d, table, 16)) return false;
                if (!ClassDefFits(d, table + U16(d, table + 8)) ||
                    !ClassDefFits(d, table + U16(d, table + 10)))
                    return false;
                // One advance for each pair of classes: 10 by 20 classes take 400 bytes after the
                // 16-byte header.
                if (!Fits(d, table + 16, uint64_t(U16(d, table + 12)) * U16(d, table + 14) * 2)) return false;
            }
        }
    }
    return true;
}

// Walks the outline as a reader would, with pos counted from the glyph's start, and adds up how
// many coordinate bytes the flags call for. Zero contours are allowed and leave just the
// instruction length to check.
bool CheckSimpleGlyph(const Bytes& d, uint64_t at, uint64_t length, int contours) {
    uint64_t pos = 10;
    // Covers the contour end points and the 2-byte instruction length, both of which are read
    // before the next bounds test.
    if (pos + uint64_t(contours) * 2 + 2 > length) return false;
    std::vector<int> ends(size_t(contours), 0);
    int last = -1;
    for (int c = 0; c < contours; ++c) {
        ends[size_t(c)] = U16(d, at + pos + size_t(c) * 2);
        if (ends[size_t(c)] <= last) return false;  // contours must each add points
        last = ends[size_t(c)];
    }
    pos += uint64_t(contours) * 2;
    // The skip may land past the glyph's data; the test at the top of the flag loop, or the final
    // comparison when there are no points, catches that.
    pos += 2 + U16(d, at + pos);  // instructions
    const int points = last + 1;
    // Flags with their repeat counts, then the x and y coordinates whose sizes they give.
    uint64_t xBytes = 0, yBytes = 0;
    // The index stays valid inside the loop: it passes the last contour only at the final point,
    // where the loop ends.
    size_t contour = 0;
    int contourStart = 0;
    for (int p = 0; p < points;) {
        if (pos >= length) return false;
        const uint8_t flags = d[at + pos++];
        int times = 1;
        // Bit 8 says that a count byte follows, so a count of 3 makes the flags serve 4 points.
        // Repeats past the last point are cut off by the loop below.
        if (flags & 8) {
            if (pos >= length) return false;
            times += d[at + pos++];
        }
        for (int k = 0; k < times && p < points; ++k, ++p) {
            // A contour of one point off the curve makes the outline reader look at the point
            // after it, past the last one.
            if (p == contourStart && ends[contour] == p && !(flags & 1)) return false;
            if (p == ends[contour]) {
                contourStart = p + 1;
                ++contour;
            }
            // A short coordinate takes one byte; otherwise the second bit means "unchanged" and
            // takes none, and without it two are needed. Flags of 0x13 thus cost one byte for x
            // and two for y.
            xBytes += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            yBytes += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        }
    }
    return pos + xBytes + yBytes <= length;
}

// Bounds the recursion, so a glyph that names itself as a part, directly or through others, is
// refused instead of overflowing the stack. The outermost glyph is depth 0.
constexpr int kMaxComponentDepth = 8;

// Looks up the glyph's byte range, checks its header, then hands a simple outline to
// CheckSimpleGlyph or calls itself for each part of a composite. One bad part fails the whole
// glyph.
bool CheckGlyphAt(const Bytes& d, const Layout& l, int glyph, int depth) {
    if (glyph < 0 || glyph >= l.numGlyphs || depth > kMaxComponentDepth) return false;
    // The short form stores halved offsets, so 100 means byte 200. Reading the following entry
    // needs no test for the last glyph, because CheckFace requires one entry more than there are
    // glyphs.
    const uint64_t entry = l.loca + uint64_t(glyph) * (l.indexToLocFormat ? 4 : 2);
    const uint64_t from = l.indexToLocFormat ? U32(d, entry) : uint64_t(U16(d, entry)) * 2;
    const uint64_t to = l.indexToLocFormat ? U32(d, entry + 4) : uint64_t(U16(d, entry + 2)) * 2;
    if (from == to) return true;  // an empty glyph (a space)
    // Ten bytes hold the contour count and the box, which are read next.
    if (from > to || to > l.glyfLength || to - from < 10) return false;
    const uint64_t at = l.glyf + from, length = to - from;
    if (S16(d, at + 2) > S16(d, at + 6) || S16(d, at + 4) > S16(d, at + 8)) return false;
    const int contours = S16(d, at);
    if (contours >= 0) return CheckSimpleGlyph(d, at, length, contours);
    // Made of other glyphs; positions must be offsets (matching points is not supported).
    uint64_t pos = 10;
    for (;;) {
        if (pos + 4 > length) return false;
        const uint16_t flags = U16(d, at + pos), part = U16(d, at + pos + 2);
        if (!(flags & 2)) return false;
        // Bit 1 selects two 16-bit offsets over two 8-bit ones. A transform may follow: one scale
        // (2 bytes), two scales (4) or a 2 by 2 matrix (8).
        pos += 4 + ((flags & 1) ? 4 : 2);
        pos += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (pos > length || !CheckGlyphAt(d, l, part, depth + 1)) return false;
        // Bit 0x20 announces another part. Each pass moves pos forward, so the length test ends a
        // list that never clears it.
        if (!(flags & 0x20)) return true;
    }
}

}  // namespace

// Both out and why are written without a null test, so callers must supply them. On failure out is
// left untouched.
bool CheckFace(Bytes d, size_t face, Layout* out, std::string* why) {
    if (!Fits(d, face, 12)) return *why = "truncated header", false;
    const uint16_t count = U16(d, face + 4);
    if (!Fits(d, face + 12, uint64_t(count) * 16)) return *why = "truncated table directory", false;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t rec = face + 12 + size_t(i) * 16;
        // With each directory entry inside the file, the checks below can compare against a
        // table's length alone.
        if (!Fits(d, U32(d, rec + 8), U32(d, rec + 12)))
            return *why = "a table runs past the end of the file", false;
    }
    const Table head = Find(d, face, "head"), hhea = Find(d, face, "hhea"), maxp = Find(d, face, "maxp");
    const Table hmtx = Find(d, face, "hmtx"), loca = Find(d, face, "loca"), glyf = Find(d, face, "glyf");
    const Table cmap = Find(d, face, "cmap"), kern = Find(d, face, "kern"), gpos = Find(d, face, "GPOS");
    if (!glyf || !loca) return *why = "no TrueType outlines (only 'glyf' fonts are supported)", false;
    if (!head || !hhea || !maxp || !hmtx || !cmap) return *why = "missing required font tables", false;
    // The field at 18 is the units per em, a divisor when scaling to an em, so zero is refused.
    if (head.length < 54 || U16(d, head.offset + 18) == 0) return *why = "bad 'head' table", false;
    const int locFormat = S16(d, head.offset + 50);
    if (locFormat != 0 && locFormat != 1) return *why = "bad glyph location format", false;
    if (maxp.length < 6 || U16(d, maxp.offset + 4) == 0) return *why = "bad 'maxp' table", false;
    const int glyphs = U16(d, maxp.offset + 4);
    if (hhea.length < 36) return *why = "bad 'hhea' table", false;
    const int metrics = U16(d, hhea.offset + 34);
    // Keeps the subtraction below from going negative.
    if (metrics == 0 || metrics > glyphs) return *why = "bad horizontal metrics count", false;
    // Glyphs past the metrics count store only a side bearing: 3 metrics for 5 glyphs need 3 * 4 +
    // 2 * 2 = 16 bytes.
    if (hmtx.length < uint64_t(metrics) * 4 + uint64_t(glyphs - metrics) * 2)
        return *why = "truncated 'hmtx' table", false;
    // An outline ends where the next one begins, hence the extra entry after the last glyph.
    if (loca.length < uint64_t(glyphs + 1) * (locFormat ? 4 : 2))
        return *why = "truncated 'loca' table", false;
    if (!CheckCmap(d, cmap, why)) return false;
    if (gpos && !CheckPairPositioning(d, gpos)) return *why = "damaged 'GPOS' table", false;

    out->glyf = glyf.offset;
    out->glyfLength = glyf.length;
    out->loca = loca.offset;
    out->indexToLocFormat = locFormat;
    out->numGlyphs = glyphs;
    // Version 0 with one horizontal subtable of format 0 is all the kerning lookup reads.
    out->kernUsable = kern && kern.length >= 18 && U16(d, kern.offset + 2) >= 1 &&
                      U16(d, kern.offset + 8) == 1 &&
                      18 + uint64_t(U16(d, kern.offset + 10)) * 6 <= kern.length;
    return true;
}

bool CheckGlyph(Bytes d, const Layout& layout, int glyph) {
    return CheckGlyphAt(d, layout, glyph, 0);
}

}  // namespace engine::fontcheck
