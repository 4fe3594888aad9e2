/*
 * Pins down how marked-up text is split into styled runs, counted by letters and cut short.
 * parseRichText() makes the runs from a string and a base colour, while the plain text, letter
 * count and prefix functions must agree with it on what is a tag and what is text. The last test
 * takes the same rules through a Text component, whose runs must follow later changes to its
 * settings.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

const Color kWhite = Color::white();
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Builds an expected run. A size of 0 is what a run outside any size tag carries.
TextRun run(std::string text, Color color, bool bold = false, bool italic = false, float size = 0.0f) {
    return TextRun{.text = std::move(text), .color = color, .bold = bold, .italic = italic, .size = size};
}

} // namespace

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    EXPECT_EQ(parseRichText("Plant <color=yellow>10</color> trees", kWhite),
              (std::vector<TextRun>{run("Plant ", kWhite), run("10", kYellow), run(" trees", kWhite)}));
    // Colours nest: closing the green one brings back red for "c", and closing red brings back the
    // base colour for "d".
    EXPECT_EQ(parseRichText("<color=red>a<color=#00FF00>b</color>c</color>d", kWhite),
              (std::vector<TextRun>{run("a", kRed), run("b", kGreen), run("c", kRed), run("d", kWhite)}));
    EXPECT_EQ(parseRichText("<color=\"yellow\">x", kRed), (std::vector<TextRun>{run("x", kYellow)}))
        << "quotes are allowed and an open tag runs to the end";
    EXPECT_EQ(parseRichText("", kWhite), std::vector<TextRun>{});
}

TEST(RichText, StylesAndSizesNestAndCloseByKind) {
    EXPECT_EQ(parseRichText("<b>B</b><i>I</i><size=20>S</size>", kWhite),
              (std::vector<TextRun>{run("B", kWhite, true), run("I", kWhite, false, true),
                                    run("S", kWhite, false, false, 20.0f)}));
    // A closing tag ends the open tag of its own kind even when another was opened later. After
    // "</b>" the "y" is no longer bold but still red.
    EXPECT_EQ(parseRichText("<b><color=red>x</b>y</color>z", kWhite),
              (std::vector<TextRun>{run("x", kRed, true), run("y", kRed), run("z", kWhite)}));
}

TEST(RichText, AnythingElseIsPlainText) {
    // Unknown tags, bad values, unfinished tags and stray closing tags must stay in the text,
    // letter for letter, as one run in the base colour.
    for (const char* text : {"<u>x</u>", "a < b > c", "<color=banana>x", "</b>stray", "<b", "<size=-3>x",
                             "<size=big>x", "<color=#12345>x", "<>"}) {
        EXPECT_EQ(richTextPlain(text), text) << text;
        const auto runs = parseRichText(text, kWhite);
        ASSERT_EQ(runs.size(), 1u) << text;
        EXPECT_EQ(runs[0].color, kWhite) << text;
    }
    EXPECT_EQ(richTextPlain("<b>bold</b> and </i>"), "bold and </i>");
}

TEST(RichText, ColourValues) {
    struct Case {
        const char* value;
        std::optional<Color> color;
    };
    // Three or four hex digits are each doubled, so the 8 in "#0f08" is 0x88, or 136 / 255. Names
    // ignore case, and other lengths or non-hex digits give no colour.
    const Case cases[] = {
        {"yellow", kYellow},
        {"YELLOW", kYellow},
        {"#0F0", kGreen},
        {"#0f08", Color{0, 1, 0, 0x88 / 255.0f}},
        {"#FF000080", Color{1, 0, 0, 0x80 / 255.0f}},
        {"#ff0000", kRed},
        {"orange", Color{1, 165 / 255.0f, 0, 1}},
        {"#12", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"notacolour", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parseRichTextColor(c.value);
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.value;
        if (got) {
            EXPECT_NEAR(got->r, c.color->r, 1e-6f) << c.value;
            EXPECT_NEAR(got->g, c.color->g, 1e-6f) << c.value;
            EXPECT_NEAR(got->b, c.color->b, 1e-6f) << c.value;
            EXPECT_NEAR(got->a, c.color->a, 1e-6f) << c.value;
        }
    }
}

TEST(RichText, LettersAreCharactersNotBytes) {
    // Seven letters: five in the word, the space and the tick, with the tags not counted. The
    // literal is split because a hex escape takes in any hex digits after it, and the "e" would
    // become part of \x9f.
    EXPECT_EQ(richTextLetterCount("Gr\xc3\xbc\xc3\x9f"
                                  "e <b>\xe2\x9c\x93</b>"),
              7u);
    EXPECT_EQ(richTextPrefix("\xe2\x9c\x93\xe2\x9c\x93", 1), "\xe2\x9c\x93");
    EXPECT_EQ(richTextLetterCount("\xff\xfe"), 2u) << "a broken sequence counts byte by byte";
}

TEST(RichText, PrefixesWriteTagsWholeAndCloseThem) {
    const std::string markup = "Go <color=yellow>fast</color> now";
    struct Case {
        std::size_t letters;
        const char* shown;
    };
    // An opening tag is written only once a letter inside it is shown, so 3 letters give "Go "
    // without the colour tag. A count past the end gives the whole markup.
    const Case cases[] = {
        {0, ""},
        {2, "Go"},
        {3, "Go "},
        {4, "Go <color=yellow>f</color>"},
        {7, "Go <color=yellow>fast</color>"},
        {8, "Go <color=yellow>fast</color> "},
        {10, "Go <color=yellow>fast</color> no"},
        {11, "Go <color=yellow>fast</color> now"},
        {99, "Go <color=yellow>fast</color> now"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(richTextPrefix(markup, c.letters), c.shown) << c.letters;
    EXPECT_EQ(richTextPrefix("<b>a<i>b</i>c</b>", 2), "<b>a<i>b</i></b>");
    // The cut falls while both tags are open, so they are closed in reverse order of opening,
    // unlike in the source.
    EXPECT_EQ(richTextPrefix("<b>a<color=red>b</b>c</color>", 2), "<b>a<color=red>b</color></b>");
    EXPECT_EQ(richTextPrefix("</b>x", 2), "</") << "a stray closing tag is typed like any text";
}

TEST(RichText, TextComponentShowsItsRuns) {
    World world(enginetest::quietSettings());
    Object& canvas = createCanvas(world);
    Text& text = createUiObject(canvas, "inforPopupText").addComponent<Text>();
    text.setText("Cut <color=yellow>all</color> wheat");
    text.setColor(kRed);
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].color, kRed);
    EXPECT_EQ(text.runs()[1].color, kYellow);
    EXPECT_EQ(text.plainText(), "Cut all wheat");
    text.setColor(kGreen);
    // The last run has no colour tag, so it must take the new base colour.
    EXPECT_EQ(text.runs()[2].color, kGreen) << "a new colour reaches the runs";
    text.setRichText(false);
    ASSERT_EQ(text.runs().size(), 1u);
    // With rich text off the tags are ordinary characters, and the whole string is one run.
    EXPECT_EQ(text.runs()[0].text, "Cut <color=yellow>all</color> wheat");
    EXPECT_EQ(text.plainText(), text.text());
    text.setBold(true);
    EXPECT_TRUE(text.runs()[0].bold);
    text.setFontSize(0);
    // No size was set before, so 14 is the default left in place by the refusal.
    EXPECT_EQ(text.fontSize(), 14);
    EXPECT_TRUE(world.log().contains("Font size 0 refused"));
}
