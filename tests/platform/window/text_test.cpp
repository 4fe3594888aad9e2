// Texts: the shipped fonts, UTF-8, the atlases, and the layout of rich-text runs.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window/font.h"
#include "platform/window/font_file.h"

using namespace engine;

namespace {

// The fonts are read from the source tree named by FARM_SOURCE_DIR, and the damage test corrupts
// copies of these same files.
const std::string kFonts = std::string(FARM_SOURCE_DIR) + "/content/fonts";

// Each test gets its own freshly loaded library, so what one test adds to it, such as atlases,
// fallback faces or a language, does not reach the next. The exact atlas count checked further
// down depends on this.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // load can return true and still fill in error, as it does when it replaces a damaged
        // file. Checking both makes sure that the layout tests run on the intact fonts.
        std::string error;
        ASSERT_TRUE(fonts.load(kFonts, error)) << error;
        EXPECT_TRUE(error.empty()) << error;
    }
    TextLayout lay(const std::vector<TextRun>& runs, UiRect rect,
                   TextAnchor alignment = TextAnchor::UpperLeft, float size = 20.0f) {
        // The request holds only a pointer to the runs, so they are copied into the fixture, where
        // they outlive the call to layout. The next call of lay overwrites them.
        m_runs = runs;
        TextLayoutRequest r;
        r.runs = &m_runs;
        r.fontSize = size;
        r.rect = rect;
        r.alignment = alignment;
        r.language = m_language;
        return fonts.layout(r);
    }
    // One run with default colour and style, at the default size of 20.
    TextLayout lay(const std::string& text, UiRect rect, TextAnchor alignment = TextAnchor::UpperLeft) {
        return lay({TextRun{.text = text}}, rect, alignment);
    }
    // The smallest left edge of the drawn glyphs, not of the line box. Without quads it is
    // infinity, which no check against an expected position accepts.
    static float left(const TextLayout& l) {
        float x = INFINITY;
        for (const GlyphQuad& q : l.quads)
            x = std::min(x, q.x0);
        return x;
    }
    // Without quads this is minus infinity, which passes an upper bound, so the tests that use it
    // also check the number of quads.
    static float right(const TextLayout& l) {
        float x = -INFINITY;
        for (const GlyphQuad& q : l.quads)
            x = std::max(x, q.x1);
        return x;
    }

    FontLibrary fonts;
    // Read by lay on each call. Empty means that the text has no stated language; a test sets it
    // before laying out.
    std::string m_language;

private:
    std::vector<TextRun> m_runs;
};

} // namespace

TEST(Utf8, DecodesCharactersAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // A valid sequence gives one character: E2 82 AC carries the bits 0010 000010 101100, which is
    // 0x20AC. In a broken one each byte that cannot be used gives its own U+FFFD, and decoding
    // goes on at the next byte, so the '(' after a lone C3 survives. C0 AF would carry 0x2F and ED
    // A0 80 would carry 0xD800; neither form is accepted, hence two and three replacements.
    const std::vector<Case> cases{
        {"Ab", {'A', 'b'}},
        {"\xC3\xBC", {0xFC}},                       // ü
        {"\xE2\x82\xAC", {0x20AC}},                 // €
        {"\xF0\x9F\x8C\xBE", {0x1F33E}},            // a sheaf of rice, four bytes
        {"\xC3", {0xFFFD}},                         // cut short
        {"\xC3(", {0xFFFD, '('}},                   // a lead byte without its follower
        {"\x80x", {0xFFFD, 'x'}},                   // a lone follower
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
        {"\xFF", {0xFFFD}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

TEST(Fonts, AMissingFolderIsAClearErrorAndLaysOutNothing) {
    FontLibrary fonts;
    std::string error;
    // A missing file fails the load, unlike a damaged one, which the next test shows being
    // replaced. The message must name the full path of the file.
    EXPECT_FALSE(fonts.load("/nonexistent/fonts", error));
    EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
    EXPECT_FALSE(fonts.loaded());
    const std::vector<TextRun> runs{TextRun{.text = "Hello"}};
    TextLayoutRequest r;
    r.runs = &runs;
    r.rect = {0, 0, 100, 20};
    // With nothing loaded there are no lines at all, while an empty text in a loaded library still
    // counts as one line.
    EXPECT_EQ(fonts.layout(r).lineCount, 0);
}

TEST(Fonts, ADamagedFontFallsBackToTheShippedOneAndSaysSo) {
    const std::vector<unsigned char> good = [] {
        std::ifstream in(kFonts + "/DejaVuSans.ttf", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }();
    // A file that could not be opened gives an empty vector. Stopping here keeps the helpers below
    // from indexing into it.
    ASSERT_GT(good.size(), 1000u);
    std::string why;
    // The untouched bytes must pass first, otherwise a failure below would say nothing about the
    // damage that was done.
    ASSERT_TRUE(validateFontFile(good, 0, why)) << why;

    // The table directory: at 12, 16 bytes an entry (tag, checksum, offset, length).
    auto u16 = [&](const std::vector<unsigned char>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; };
    // Finds where the directory entry of a table starts in the file. The table's own offset is 8
    // bytes further, after the tag and the checksum: for the fourth entry, 12 + 16 * 3 = 60, so
    // its offset is stored at 68.
    auto entry = [&](const std::vector<unsigned char>& b, const char* tag) -> std::size_t {
        // Bytes 4 and 5 of the header hold the number of tables.
        for (int i = 0; i < u16(b, 4); ++i)
            if (std::memcmp(&b[12 + 16 * static_cast<std::size_t>(i)], tag, 4) == 0)
                return 12 + 16 * static_cast<std::size_t>(i);
        return 0;
    };
    // Font files store numbers with the highest byte first, so k = 0 writes the top eight bits:
    // 0x00FFFFFF becomes 00 FF FF FF.
    auto put32 = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (24 - 8 * k));
    };
    auto get32 = [](const std::vector<unsigned char>& b, std::size_t at) {
        // Each of the upper bytes is widened to an unsigned 32-bit value before the shift, because
        // a byte of 0x80 or more moved up by 24 would not fit a signed int.
        return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
               (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
    };
    // apply edits the bytes in place, and reported is a part of the message that validation must
    // give, so a case cannot pass by failing for some other reason.
    struct Case {
        const char* damage;
        std::function<void(std::vector<unsigned char>&)> apply;
        const char* reported;
    };
    // Each case breaks one structure and leaves the rest as it was. For the table count, 0xFF in
    // the high byte makes at least 65280 entries of 16 bytes, a directory of over a million bytes.
    // The last case overwrites the whole 12-byte header, so the leading tag is no longer one of a
    // font.
    const Case cases[] = {
        {"cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() / 3); }, "runs past the end"},
        {"a table offset past the end",
         [&](std::vector<unsigned char>& b) { put32(b, entry(b, "cmap") + 8, 0x7FFFFFF0u); },
         "cmap table runs past"},
        {"a huge table count", [](std::vector<unsigned char>& b) { b[4] = 0xFF; },
         "table directory runs past"},
        {"a glyph outside glyf",
         [&](std::vector<unsigned char>& b) {
             // The entry gives the position of the table, which has to be read from the file
             // because it differs from font to font.
             const std::size_t loca = get32(b, entry(b, "loca") + 8);
             // Long entries take 4 bytes, so byte 40 is entry 10: the start of glyph 10 and at the
             // same time the end of glyph 9.
             put32(b, loca + 40, 0x7FFFFFF0u); // the long loca format
         },
         "lies outside the glyf table"},
        {"a cmap encoding outside cmap",
         [&](std::vector<unsigned char>& b) {
             const std::size_t cmap = get32(b, entry(b, "cmap") + 8);
             // The cmap header takes 4 bytes and the first encoding record begins with two 16-bit
             // ids, so the record's offset lies at byte 8. It counts from the start of the cmap
             // table.
             put32(b, cmap + 8, 0x00FFFFFFu);
         },
         "outside the cmap table"},
        {"no font at all", [](std::vector<unsigned char>& b) { std::fill(b.begin(), b.begin() + 12, 'x'); },
         "not a TrueType or OpenType font"},
    };
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("farm-fonts-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Every case starts from the intact bytes, so the damage does not add up.
        std::vector<unsigned char> bytes = good;
        c.apply(bytes);
        EXPECT_FALSE(validateFontFile(bytes, 0, why));
        EXPECT_NE(why.find(c.reported), std::string::npos) << why;

        std::filesystem::create_directories(folder);
        // The stream is a temporary: it is flushed and closed at the end of the statement, before
        // load reads the file. Opening it also truncates what the case before wrote.
        std::ofstream(folder / "DejaVuSans.ttf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The bold face stays intact, so only the regular one needs replacing. From the second
        // case on the copy already exists, and without overwrite_existing copy_file would throw.
        std::filesystem::copy_file(kFonts + "/DejaVuSans-Bold.ttf", folder / "DejaVuSans-Bold.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        FontLibrary fonts;
        std::string error;
        // A damaged file is no failure: load returns true and uses error to tell which file it
        // replaced.
        ASSERT_TRUE(fonts.load(folder.string(), error)) << error;
        EXPECT_NE(error.find((folder / "DejaVuSans.ttf").string() + " is damaged"), std::string::npos)
            << error;
        EXPECT_NE(error.find("using the shipped copy"), std::string::npos) << error;
        const std::vector<TextRun> runs{TextRun{.text = "Farm"}};
        TextLayoutRequest r;
        r.runs = &runs;
        r.rect = {0, 0, 200, 40};
        EXPECT_EQ(fonts.layout(r).quads.size(), 4u) << "texts are drawn with the shipped face";
    }
    std::filesystem::remove_all(folder);
}

TEST_F(TextLayoutTest, AtlasesArePackedPerFaceAndSizeBucket) {
    // Sizes are rounded up to a bucket: 14 and 15.5 both give 16, and 500 ends at the largest, 80.
    // The references are still read after further atlases have been made, so making one must not
    // move the others.
    const FontAtlas& small = fonts.atlas(false, 14.0f);
    EXPECT_EQ(small.pixelHeight, 16.0f);
    EXPECT_EQ(&fonts.atlas(false, 15.5f), &small) << "the same bucket is reused";
    const FontAtlas& bold = fonts.atlas(true, 14.0f);
    EXPECT_NE(bold.index, small.index);
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(fonts.atlas(false, 500.0f).pixelHeight, 80.0f) << "huge sizes scale the largest atlas";
    // Regular at 16, bold at 16 and regular at 80; the request for 15.5 added none.
    EXPECT_EQ(fonts.atlasCount(), 3);
    for (int i = 0; i < fonts.atlasCount(); ++i) {
        const FontAtlas& a = fonts.atlasAt(i);
        EXPECT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
        // Counts pixels with more than half coverage, so an atlas of the right size that stayed
        // blank fails.
        EXPECT_GT(std::count_if(a.pixels.begin(), a.pixels.end(), [](std::uint8_t p) { return p > 128; }),
                  1000)
            << "glyphs were rasterised";
    }
}

TEST_F(TextLayoutTest, LinesAlignInTheirRectangle) {
    // Centred on the origin with y growing upwards: the top edge is at 50 and the bottom edge at
    // -50.
    const UiRect rect{-100, -50, 200, 100};
    struct Case {
        TextAnchor alignment;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 top, 1 middle, 2 bottom
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                          Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::UpperCenter, 1, 0},
                          Case{TextAnchor::MiddleLeft, 0, 1}}) {
        const TextLayout l = lay("Farm", rect, c.alignment);
        ASSERT_EQ(l.lineCount, 1);
        ASSERT_EQ(l.quads.size(), 4u);
        const float slack = rect.width - l.width;
        const float expectedLeft = rect.x + slack * 0.5f * static_cast<float>(c.column);
        // The tolerance is needed because a glyph's quad need not begin exactly where its line
        // does.
        EXPECT_NEAR(left(l), expectedLeft, 3.0f) << static_cast<int>(c.alignment);
        float top = -INFINITY;
        float bottom = INFINITY;
        for (const GlyphQuad& q : l.quads) {
            top = std::max(top, q.y1);
            bottom = std::min(bottom, q.y0);
        }
        EXPECT_LE(top, rect.y + rect.height + 0.01f);
        EXPECT_GE(bottom, rect.y - 0.01f);
        // Rows are checked by the glyph edges, which lie inside the taller line box, hence the
        // margin of 8 at the top and at the bottom.
        if (c.row == 0) {
            EXPECT_GT(top, rect.y + rect.height - 8.0f);
        } else if (c.row == 2) {
            EXPECT_LT(bottom, rect.y + 8.0f);
        } else {
            // The middle of the rectangle is y = 0. Capital and small letters do not fill the line
            // evenly, so their middle may be off by up to 5.
            EXPECT_NEAR((top + bottom) * 0.5f, 0.0f, 5.0f);
        }
    }
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesAndInsideOverlongWords) {
    const UiRect rect{0, 0, 120, 200};
    // A single line serves as the measure of the line height for the wrapped text below.
    const TextLayout one = lay("one", rect);
    const TextLayout wrapped = lay("one two three four five six", rect);
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(right(wrapped), rect.width + 0.5f);
    // The words have 3 + 3 + 5 + 4 + 4 + 3 = 22 letters, and the ligature saves one quad.
    EXPECT_EQ(wrapped.quads.size(), 21u) << "every letter drawn (the fi of five as one ligature), spaces not";
    EXPECT_NEAR(wrapped.height, one.height * static_cast<float>(wrapped.lineCount), 0.01f);

    const TextLayout word = lay("Supercalifragilisticexpialidocious", rect);
    EXPECT_GE(word.lineCount, 3);
    EXPECT_LE(right(word), rect.width + 0.5f);
    // There are 34 letters and no fi among them, so breaking inside the word neither loses nor
    // repeats a glyph.
    EXPECT_EQ(word.quads.size(), 34u);

    EXPECT_EQ(lay("a\nb\n\nc", rect).lineCount, 4) << "line breaks, an empty line among them";
    EXPECT_EQ(lay("", rect).lineCount, 1);
    EXPECT_TRUE(lay("", rect).quads.empty());
}

TEST_F(TextLayoutTest, RunsKeepTheirColourSizeAndStyle) {
    const UiRect rect{0, 0, 400, 100};
    const Color yellow{1, 0.8f, 0.2f, 1};
    const TextLayout l = lay({TextRun{.text = "Hi "}, TextRun{.text = "big", .color = yellow, .size = 40.0f},
                              TextRun{.text = "x", .italic = true}, TextRun{.text = "B", .bold = true}},
                             rect);
    // Spaces give no quad, so the indices are 0 and 1 for "Hi", 2 to 4 for "big", 5 for "x" and 6
    // for "B".
    ASSERT_EQ(l.quads.size(), 7u);
    EXPECT_EQ(l.quads[0].color, Color::white());
    EXPECT_EQ(l.quads[2].color, yellow);
    const float smallHeight = l.quads[1].y1 - l.quads[1].y0; // 'i'
    const float bigHeight = l.quads[3].y1 - l.quads[3].y0;   // 'i' of "big"
    // The sizes are 40 and 20, a ratio of 2. The bound is lower because the glyphs come from
    // different atlases and their quads need not scale exactly.
    EXPECT_GT(bigHeight, smallHeight * 1.6f);
    EXPECT_NE(l.quads[2].atlas, l.quads[0].atlas) << "the big run comes from a larger atlas";
    EXPECT_GT(l.quads[5].topShift, 0.0f) << "italic glyphs lean right at the top";
    EXPECT_EQ(l.quads[4].topShift, 0.0f);
    EXPECT_TRUE(fonts.atlasAt(l.quads[6].atlas).bold);
    // The slant is kept in topShift and not in x0, so the order holds across the italic run too.
    for (std::size_t i = 1; i < l.quads.size(); ++i)
        EXPECT_GT(l.quads[i].x0, l.quads[i - 1].x0) << "glyphs run left to right";
}

TEST_F(TextLayoutTest, CharactersTheFontLacksShowTheReplacementGlyph) {
    const UiRect rect{0, 0, 400, 100};
    const TextLayout known = lay("\xEF\xBF\xBD", rect);   // U+FFFD itself
    // No fallback faces are loaded in this test, so nothing else can supply the character.
    const TextLayout unknown = lay("\xE4\xB8\xAD", rect); // a CJK character outside the atlas
    ASSERT_EQ(known.quads.size(), 1u);
    ASSERT_EQ(unknown.quads.size(), 1u);
    // Equal atlas coordinates mean that the same picture is drawn, wherever the quad lies.
    EXPECT_EQ(unknown.quads[0].u0, known.quads[0].u0);
    EXPECT_EQ(unknown.quads[0].v0, known.quads[0].v0);
    // 5 + 6 + 3 letters; the two spaces add nothing.
    EXPECT_EQ(lay("Ωμέγα Привет Ünï", rect).quads.size(), 14u)
        << "Greek, Cyrillic and Latin-1 are in the atlas";
}

TEST_F(TextLayoutTest, OtherScriptsComeFromTheirFallbackFacesShapedAndOrdered) {
    std::string error;
    // The count is exact: the checks below need the faces, so a missing one stops the test here
    // with the reason.
    ASSERT_EQ(fonts.loadFallbacks(FontLibrary::defaultFallbackFolder(), error), 10) << error;
    const UiRect rect{0, 0, 600, 100};
    // The set of families behind the drawn glyphs. Comparing it with a set of one shows that no
    // glyph came from another face, and a text without quads fails as well.
    auto families = [&](const TextLayout& l) {
        std::set<std::string> out;
        for (const GlyphQuad& q : l.quads)
            out.insert(fonts.atlasAt(q.atlas).family);
        return out;
    };
    // Arabic: its own face, letters joined (lam and alef make one glyph), drawn right to left
    // after the Latin word that comes first.
    const std::string arabic = "الإعدادات"; // 9 letters
    const TextLayout settings = lay(arabic, rect);
    EXPECT_EQ(families(settings), std::set<std::string>{"Noto Sans Arabic"});
    EXPECT_LT(settings.quads.size(), 9u);
    const TextLayout mixed = lay("Hi " + arabic, rect);
    ASSERT_GE(mixed.quads.size(), 3u);
    // Quads are stored in drawing order from left to right, so the first belongs to the Latin word
    // and the last to the Arabic one.
    EXPECT_EQ(fonts.atlasAt(mixed.quads[0].atlas).family, FontLibrary::kDefaultFamily) << "H on the left";
    EXPECT_EQ(fonts.atlasAt(mixed.quads.back().atlas).family, "Noto Sans Arabic");

    EXPECT_EQ(families(lay("सेटिंग्स", rect)), std::set<std::string>{"Noto Sans Devanagari"});
    EXPECT_EQ(families(lay("설정", rect)), std::set<std::string>{"Noto Sans CJK KR"});
    // Kana choose the Japanese face with no language set; only the Han character below needs the
    // language to decide.
    EXPECT_EQ(families(lay("ようこそ", rect)), std::set<std::string>{"Noto Sans CJK JP"});
    // Han characters take the forms of the text's language.
    m_language = "ja";
    EXPECT_EQ(families(lay("日", rect)), std::set<std::string>{"Noto Sans CJK JP"});
    m_language = "zh";
    EXPECT_EQ(families(lay("日", rect)), std::set<std::string>{"Noto Sans CJK SC"});
    // The last check runs without a language but with all fallbacks loaded, so it shows that they
    // do not displace the default face.
    m_language.clear();
    EXPECT_EQ(families(lay("Привет", rect)), std::set<std::string>{FontLibrary::kDefaultFamily})
        << "scripts DejaVu has stay with it";
}
