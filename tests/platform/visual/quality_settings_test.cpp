/*
 * Walks the preset table from the cheapest level to the dearest, then drives the world's settings
 * service through accepted, refused and repeated level changes. The table is static and needs no
 * world, while the chosen level and its revision belong to the service of one World. The revision
 * tells a real change from a call that changed nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/quality_settings.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

TEST(QualitySettings, LevelsCostMoreAsTheyGoUp) {
    const auto& presets = QualitySettings::presets();
    // The three levels the settings popup applies.
    EXPECT_FALSE(presets[0].shadows);
    EXPECT_EQ(presets[0].multisamples, 1);
    EXPECT_EQ(presets[3].shadowMapSize, 1024);
    EXPECT_EQ(presets[5].shadowMapSize, 2048);
    EXPECT_EQ(presets[5].multisamples, 4);
    // Starts at 1 because each level is compared with the one before it; equal neighbours pass, so
    // a level need not raise each cost.
    for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
        const QualityPreset& lower = presets[static_cast<std::size_t>(i - 1)];
        const QualityPreset& p = presets[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::string(p.name));
        EXPECT_GE(p.shadowMapSize, lower.shadowMapSize);
        EXPECT_GE(p.shadowTaps, lower.shadowTaps);
        EXPECT_GE(p.multisamples, lower.multisamples);
        EXPECT_GE(p.renderScale, lower.renderScale);
        EXPECT_EQ(p.shadows, p.shadowMapSize > 0) << "a shadow map exactly when there are shadows";
        EXPECT_GT(p.renderScale, 0.0f);
        EXPECT_LE(p.renderScale, 1.0f);
        EXPECT_EQ(QualitySettings::levelNamed(p.name), i);
    }
    EXPECT_FALSE(QualitySettings::levelNamed("ultra").has_value()) << "names match exactly";
}

TEST(QualitySettings, SetLevelAppliesInRangeAndRefusesTheRest) {
    World world(enginetest::quietSettings());
    QualitySettings& q = world.service<QualitySettings>();
    EXPECT_EQ(q.level(), QualitySettings::kDefaultLevel);
    const auto r0 = q.revision();
    EXPECT_TRUE(q.setLevel(5));
    EXPECT_EQ(q.preset().shadowMapSize, 2048);
    EXPECT_GT(q.revision(), r0);
    const auto r1 = q.revision();
    // Level 5 was just accepted, so 6 is the first value past the end and -1 the first below the
    // start.
    for (int bad : {-1, 6, 100}) {
        EXPECT_FALSE(q.setLevel(bad)) << bad;
        EXPECT_EQ(q.level(), 5);
    }
    EXPECT_EQ(q.revision(), r1) << "a refused level changes nothing";
    EXPECT_TRUE(q.setLevel(5));
    EXPECT_EQ(q.revision(), r1) << "the same level again is no change";
}

} // namespace
