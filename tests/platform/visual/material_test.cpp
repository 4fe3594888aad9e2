/*
 * Checks a material's named properties, keywords and change counter, and the per-world registry
 * that hands materials and other assets out by path. Materials are reached through shared
 * pointers, so a write through one holder is seen by the others, and pointer equality is how the
 * tests tell sharing from copying. A failed loadMaterial still gives a usable object, while a
 * failed find gives null.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/resources.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

TEST(Material, NamedPropertiesReadBackAndMissingOnesReadEmpty) {
    Material m("gate");
    EXPECT_EQ(m.color(), Color::white()) << "a new material has a white main colour";
    EXPECT_TRUE(m.hasProperty("_Color"));

    m.setColor("_EmissionColor", Color{0.5f, 0.25f, 0.0f, 1.0f});
    m.setVector("_PlayerPosition", Vec4(1.0f, 2.0f, 3.0f, 0.0f));
    m.setFloat("_Glossiness", 0.7f);
    EXPECT_EQ(m.getColor("_EmissionColor"), (Color{0.5f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(m.getVector("_PlayerPosition"), Vec4(1.0f, 2.0f, 3.0f, 0.0f));
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.7f);
    // Colours and vectors share one store of four floats, with r, g, b, a read as x, y, z, w.
    EXPECT_EQ(m.getVector("_EmissionColor"), Vec4(0.5f, 0.25f, 0.0f, 1.0f)) << "colours read as vectors";
    EXPECT_EQ(m.getColor("_PlayerPosition"), (Color{1.0f, 2.0f, 3.0f, 0.0f})) << "vectors read as colours";

    EXPECT_FALSE(m.hasProperty("_Missing"));
    EXPECT_EQ(m.getColor("_Missing"), Color::clear());
    EXPECT_EQ(m.getVector("_Missing"), Vec4(0.0f));
    EXPECT_EQ(m.getFloat("_Missing"), 0.0f);

    m.setColor(Color::red());
    EXPECT_EQ(m.getColor("_Color"), Color::red());
    // The three are _Color, _EmissionColor and _PlayerPosition: the float is kept apart, and
    // reading _Missing has added no entry.
    EXPECT_EQ(m.vectors().size(), 3u) << "setting a property again replaces it";
}

TEST(Material, KeywordsAndRevision) {
    Material m;
    const auto r0 = m.revision();
    m.enableKeyword("_EMISSION");
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.keywords().size(), 1u);
    const auto r1 = m.revision();
    EXPECT_GT(r1, r0);
    m.disableKeyword("_ABSENT");
    EXPECT_EQ(m.revision(), r1) << "a change that changes nothing does not count";
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    m.setFloat("_X", 1.0f);
    // Compared with r1, from before the keyword was removed, so this shows that at least one of
    // the two changes counted, not each.
    EXPECT_GT(m.revision(), r1);
}

TEST(Resources, LoadGivesTheRegisteredSharedMaterial) {
    World w(enginetest::quietSettings());
    auto path = w.service<Resources>().addMaterial("material/path_mat", Material());
    EXPECT_EQ(path->name(), "path_mat") << "an unnamed material takes the last part of its path";
    auto a = loadMaterial(w, "material/path_mat");
    auto b = loadMaterial(w, "material/path_mat");
    EXPECT_EQ(a, path);
    EXPECT_EQ(a, b) << "every load hands out the same shared material";
    a->setVector("_PlayerPosition", Vec4(4.0f, 5.0f, 6.0f, 0.0f));
    EXPECT_EQ(b->getVector("_PlayerPosition"), Vec4(4.0f, 5.0f, 6.0f, 0.0f));
    EXPECT_FALSE(w.log().contains("not among the resources"));
}

TEST(Resources, UnknownPathLogsItAndGivesTheMagentaMaterial) {
    World w(enginetest::quietSettings());
    auto m = loadMaterial(w, "material/nowhere");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), (Color{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(w.log().contains("\"material/nowhere\""));
    // A different unknown path returns the same pointer, so an edit to the magenta material shows
    // wherever a path failed in this world.
    EXPECT_EQ(loadMaterial(w, "material/elsewhere"), m) << "one missing material per world";

    World other(enginetest::quietSettings());
    EXPECT_NE(loadMaterial(other, "material/nowhere"), m) << "worlds do not share it";
}

TEST(Resources, AssetsAreKeptByKindAndPath) {
    // A type local to the test serves as an asset kind, so the registry needs no advance knowledge
    // of the types it keeps.
    struct Clip {
        int frames = 0;
    };
    World w(enginetest::quietSettings());
    Resources& r = w.service<Resources>();
    r.add("fx/spark", std::make_shared<Clip>(Clip{12}));
    r.addMaterial("fx/spark", std::make_shared<Material>("spark"));
    ASSERT_NE(r.find<Clip>("fx/spark"), nullptr);
    EXPECT_EQ(r.find<Clip>("fx/spark")->frames, 12);
    EXPECT_EQ(r.find<Material>("fx/spark")->name(), "spark") << "one path holds one asset of each kind";
    EXPECT_EQ(r.find<Clip>("fx/other"), nullptr);

    r.add("fx/spark", std::make_shared<Clip>(Clip{3}));
    EXPECT_EQ(r.find<Clip>("fx/spark")->frames, 3) << "registering again replaces";
    EXPECT_EQ(r.paths<Clip>(), std::vector<std::string>{"fx/spark"});

    // Clip is spelled out because nullptr alone gives the template no type to deduce. The null is
    // logged and not stored, so has stays false.
    r.add<Clip>("fx/null", nullptr);
    EXPECT_TRUE(w.log().contains("\"fx/null\""));
    EXPECT_FALSE(r.has<Clip>("fx/null"));
}

} // namespace
