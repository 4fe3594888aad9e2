// Texts: the shipped fonts, UTF-8, the atlases, and the layout of rich-text runs.
#include <gtest/gtest.h>

#include "platform/window/font.h"

using namespace engine;

namespace {

const std::string kFonts = std::string(FARM_SOURCE_DIR) + "/content/fonts";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fonts.load(kFonts, error)) << error;
        EXPECT_TRUE(error.empty()) << error;
    }
    TextLayout lay(const std::vector<TextRun>& runs, UiRect rect,
                   TextAnchor alignment = TextAnchor::UpperLeft, float size = 20.0f) {
        m_runs = runs;
        TextLayoutRequest r;
        r.runs = &m_runs;
        r.fontSize = size;
        r.rect = rect;
        r.alignment = alignment;
        return fonts.layout(r);
    }
    TextLayout lay(const std::string& text, UiRect rect, TextAnchor alignment = TextAnchor::UpperLeft) {
        return lay({TextRun{.text = text}}, rect, alignment);
    }
    static float left(const TextLayout& l) {
        float x = INFINITY;
        for (const GlyphQuad& q : l.quads)
            x = std::min(x, q.x0);
        return x;
    }
    static float right(const TextLayout& l) {
        float x = -INFINITY;
        for (const GlyphQuad& q : l.quads)
            x = std::max(x, q.x1);
        return x;
    }

    FontLibrary fonts;

private:
    std::vector<TextRun> m_runs;
};

} // namespace

TEST(Utf8, DecodesCharactersAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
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
    EXPECT_FALSE(fonts.load("/nonexistent/fonts", error));
    EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
    EXPECT_FALSE(fonts.loaded());
    const std::vector<TextRun> runs{TextRun{.text = "Hello"}};
    TextLayoutRequest r;
    r.runs = &runs;
    r.rect = {0, 0, 100, 20};
    EXPECT_EQ(fonts.layout(r).lineCount, 0);
}

TEST(Fonts, AFileThatIsNoFontIsRefused) {
    FontLibrary fonts;
    std::string error;
    // The licence text stands where a font should be.
    EXPECT_FALSE(fonts.load(std::string(FARM_SOURCE_DIR) + "/tests/platform/window/not_a_font", error));
    EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
}

TEST_F(TextLayoutTest, AtlasesArePackedPerFaceAndSizeBucket) {
    const FontAtlas& small = fonts.atlas(false, 14.0f);
    EXPECT_EQ(small.pixelHeight, 16.0f);
    EXPECT_EQ(&fonts.atlas(false, 15.5f), &small) << "the same bucket is reused";
    const FontAtlas& bold = fonts.atlas(true, 14.0f);
    EXPECT_NE(bold.index, small.index);
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(fonts.atlas(false, 500.0f).pixelHeight, 80.0f) << "huge sizes scale the largest atlas";
    EXPECT_EQ(fonts.atlasCount(), 3);
    for (int i = 0; i < fonts.atlasCount(); ++i) {
        const FontAtlas& a = fonts.atlasAt(i);
        EXPECT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
        EXPECT_GT(std::count_if(a.pixels.begin(), a.pixels.end(), [](std::uint8_t p) { return p > 128; }),
                  1000)
            << "glyphs were rasterised";
    }
}

TEST_F(TextLayoutTest, LinesAlignInTheirRectangle) {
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
        EXPECT_NEAR(left(l), expectedLeft, 3.0f) << static_cast<int>(c.alignment);
        float top = -INFINITY;
        float bottom = INFINITY;
        for (const GlyphQuad& q : l.quads) {
            top = std::max(top, q.y1);
            bottom = std::min(bottom, q.y0);
        }
        EXPECT_LE(top, rect.y + rect.height + 0.01f);
        EXPECT_GE(bottom, rect.y - 0.01f);
        if (c.row == 0) {
            EXPECT_GT(top, rect.y + rect.height - 8.0f);
        } else if (c.row == 2) {
            EXPECT_LT(bottom, rect.y + 8.0f);
        } else {
            EXPECT_NEAR((top + bottom) * 0.5f, 0.0f, 5.0f);
        }
    }
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesAndInsideOverlongWords) {
    const UiRect rect{0, 0, 120, 200};
    const TextLayout one = lay("one", rect);
    const TextLayout wrapped = lay("one two three four five six", rect);
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(right(wrapped), rect.width + 0.5f);
    EXPECT_EQ(wrapped.quads.size(), 22u) << "every letter drawn, spaces not";
    EXPECT_NEAR(wrapped.height, one.height * static_cast<float>(wrapped.lineCount), 0.01f);

    const TextLayout word = lay("Supercalifragilisticexpialidocious", rect);
    EXPECT_GE(word.lineCount, 3);
    EXPECT_LE(right(word), rect.width + 0.5f);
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
    ASSERT_EQ(l.quads.size(), 7u);
    EXPECT_EQ(l.quads[0].color, Color::white());
    EXPECT_EQ(l.quads[2].color, yellow);
    const float smallHeight = l.quads[1].y1 - l.quads[1].y0; // 'i'
    const float bigHeight = l.quads[3].y1 - l.quads[3].y0;   // 'i' of "big"
    EXPECT_GT(bigHeight, smallHeight * 1.6f);
    EXPECT_NE(l.quads[2].atlas, l.quads[0].atlas) << "the big run comes from a larger atlas";
    EXPECT_GT(l.quads[5].topShift, 0.0f) << "italic glyphs lean right at the top";
    EXPECT_EQ(l.quads[4].topShift, 0.0f);
    EXPECT_TRUE(fonts.atlasAt(l.quads[6].atlas).bold);
    for (std::size_t i = 1; i < l.quads.size(); ++i)
        EXPECT_GT(l.quads[i].x0, l.quads[i - 1].x0) << "glyphs run left to right";
}

TEST_F(TextLayoutTest, CharactersTheFontLacksShowTheReplacementGlyph) {
    const UiRect rect{0, 0, 400, 100};
    const TextLayout known = lay("\xEF\xBF\xBD", rect);   // U+FFFD itself
    const TextLayout unknown = lay("\xE4\xB8\xAD", rect); // a CJK character outside the atlas
    ASSERT_EQ(known.quads.size(), 1u);
    ASSERT_EQ(unknown.quads.size(), 1u);
    EXPECT_EQ(unknown.quads[0].u0, known.quads[0].u0);
    EXPECT_EQ(unknown.quads[0].v0, known.quads[0].v0);
    EXPECT_EQ(lay("Ωμέγα Привет Ünï", rect).quads.size(), 14u)
        << "Greek, Cyrillic and Latin-1 are in the atlas";
}
