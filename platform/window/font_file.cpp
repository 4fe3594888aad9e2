/*
 * Walks the structure of a TrueType or OpenType file and refuses it when an offset or a count
 * would lead outside the bytes or outside the table it belongs to. validateFontFile goes from the
 * outside in: the collection header, the face's table directory, the sizes of the required tables,
 * the glyph offsets, and last the character map through checkCmap. Each step relies on the ones
 * before it, since Reader fetches numbers without a bounds check of its own. The first problem
 * found ends the check, and fail puts its description in the caller's string.
 */
#include "platform/window/font_file.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace engine {

namespace {

// Big-endian reads at absolute offsets. u16, u32 and tag index the bytes directly, so a caller
// must first have shown with has, or through a checked table's length, that the bytes exist.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}
    bool has(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting after the first test avoids a sum that could wrap: with 100 bytes, offset 96
        // leaves room for 4, and offset 101 is refused before the subtraction.
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    std::uint16_t u16(std::uint64_t at) const {
        return static_cast<std::uint16_t>((m_bytes[at] << 8) | m_bytes[at + 1]);
    }
    std::uint32_t u32(std::uint64_t at) const {
        return (static_cast<std::uint32_t>(m_bytes[at]) << 24) |
               (static_cast<std::uint32_t>(m_bytes[at + 1]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[at + 2]) << 8) | m_bytes[at + 3];
    }
    std::string tag(std::uint64_t at) const {
        return std::string(reinterpret_cast<const char*>(&m_bytes[at]), 4);
    }

private:
    std::span<const unsigned char> m_bytes;
};

struct Table {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Expects cmap itself to lie within the file; from there, offsets are compared with the table's
// length alone.
bool checkCmap(const Reader& r, const Table& cmap, std::string& why) {
    if (cmap.length < 4)
        return fail(why, "the cmap table is too short");
    const std::uint16_t count = r.u16(cmap.offset + 2);
    if (4 + 8ull * count > cmap.length)
        return fail(why, "the cmap table lists more encodings than it holds");
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t sub = r.u32(cmap.offset + 4 + 8ull * i + 4);
        if (sub + 4 > cmap.length)
            return fail(why, "a cmap encoding lies outside the cmap table");
        const std::uint64_t at = cmap.offset + sub;
        const std::uint16_t format = r.u16(at);
        std::uint64_t length = 0;
        if (format == 0 || format == 2 || format == 4 || format == 6) {
            length = r.u16(at + 2);
        } else if (format == 8 || format == 10 || format == 12 || format == 13) {
            if (sub + 8 > cmap.length)
                return fail(why, "a cmap encoding lies outside the cmap table");
            length = r.u32(at + 4);
        } else if (format == 14) {
            if (sub + 6 > cmap.length)
                return fail(why, "a cmap encoding lies outside the cmap table");
            length = r.u32(at + 2);
        } else {
            continue; // formats stb_truetype does not read
        }
        if (sub + length > cmap.length)
            return fail(why,
                        "a cmap encoding (format " + std::to_string(format) + ") runs past the cmap table");
        if (format == 4) {
            if (length < 14)
                return fail(why, "a cmap format-4 encoding is too short");
            // The file stores twice the segment count. A value of 20 means 10 segments, which need
            // 16 + 80 = 96 bytes: 14 of header, 2 of pad and 8 per segment.
            const std::uint64_t segments = r.u16(at + 6) / 2;
            // endCode, a pad, startCode, idDelta, idRangeOffset: four arrays of segments.
            if (16 + 8 * segments > length)
                return fail(why, "a cmap format-4 encoding lists more segments than it holds");
        } else if (format == 12 || format == 13) {
            if (length < 16 || 16 + 12ull * r.u32(at + 12) > length)
                return fail(why, "a cmap format-12 encoding lists more groups than it holds");
        } else if (format == 6) {
            if (length < 10 || 10 + 2ull * r.u16(at + 8) > length)
                return fail(why, "a cmap format-6 encoding lists more glyphs than it holds");
        }
    }
    return true;
}

} // namespace

bool validateFontFile(std::span<const unsigned char> bytes, int faceIndex, std::string& why) {
    const Reader r(bytes);
    if (!r.has(0, 12))
        return fail(why, "the file is too short to be a font");
    // Where the face's directory starts: 0 for a single font, or the collection's entry for
    // faceIndex. Table offsets count from the start of the file in both cases.
    std::uint64_t face = 0;
    if (r.tag(0) == "ttcf") {
        const std::uint32_t fonts = r.u32(8);
        if (faceIndex < 0 || static_cast<std::uint32_t>(faceIndex) >= fonts || !r.has(12, 4ull * fonts))
            return fail(why, "the collection has no face " + std::to_string(faceIndex));
        face = r.u32(12 + 4ull * static_cast<std::uint64_t>(faceIndex));
    } else if (faceIndex != 0) {
        return fail(why, "the file holds one face, not face " + std::to_string(faceIndex));
    }
    if (!r.has(face, 12))
        return fail(why, "the face's header lies outside the file");
    const std::uint32_t version = r.u32(face);
    if (version != 0x00010000u && r.tag(face) != "true" && r.tag(face) != "OTTO")
        return fail(why, "the file is not a TrueType or OpenType font");
    const std::uint16_t count = r.u16(face + 4);
    if (!r.has(face + 12, 16ull * count))
        return fail(why, "the table directory runs past the end of the file");
    std::map<std::string, Table> tables;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t entry = face + 12 + 16ull * i;
        const Table t{r.u32(entry + 8), r.u32(entry + 12)};
        const std::string name = r.tag(entry);
        if (!r.has(t.offset, t.length))
            return fail(why, "the " + name + " table runs past the end of the file");
        // A tag listed twice keeps its last entry, but each entry has been checked against the
        // file by then.
        tables[name] = t;
    }
    for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
        if (!tables.count(needed))
            return fail(why, std::string("the font has no ") + needed + " table");
    const bool glyf = tables.count("glyf") != 0 && tables.count("loca") != 0;
    if (!glyf && tables.count("CFF ") == 0)
        return fail(why, "the font has no outlines (glyf and loca, or CFF)");

    const Table head = tables["head"], hhea = tables["hhea"], hmtx = tables["hmtx"], maxp = tables["maxp"];
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6)
        return fail(why, "the head, hhea or maxp table is too short");
    const std::uint64_t glyphs = r.u16(maxp.offset + 4);
    const std::uint64_t metrics = r.u16(hhea.offset + 34);
    // The first `metrics` glyphs take 4 bytes each and the rest 2: 100 glyphs with 90 metrics need
    // 360 + 20 = 380 bytes. Testing metrics against glyphs first keeps the unsigned subtraction
    // from wrapping.
    if (metrics == 0 || 4 * metrics > hmtx.length || metrics > glyphs ||
        4 * metrics + 2 * (glyphs - metrics) > hmtx.length)
        return fail(why, "the hmtx table holds fewer metrics than the font's glyphs need");
    if (glyf) {
        const std::uint16_t format = r.u16(head.offset + 50);
        if (format > 1)
            return fail(why, "the head table names an unknown loca format");
        const Table loca = tables["loca"], outlines = tables["glyf"];
        const std::uint64_t step = format == 0 ? 2 : 4;
        if ((glyphs + 1) * step > loca.length)
            return fail(why, "the loca table is shorter than the font's glyphs need");
        // Runs to glyphs inclusive, because loca holds one more entry than there are glyphs: the
        // last one marks the end of the final outline.
        for (std::uint64_t g = 0; g <= glyphs; ++g) {
            const std::uint64_t at = loca.offset + g * step;
            // The short format stores half the offset, so 150 stands for byte 300.
            const std::uint64_t offset = format == 0 ? 2ull * r.u16(at) : r.u32(at);
            if (offset > outlines.length)
                return fail(why, "glyph " + std::to_string(g) + " lies outside the glyf table");
        }
    }
    return checkCmap(r, tables["cmap"], why);
}

} // namespace engine
