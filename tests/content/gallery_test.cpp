// Every model of the library drawn once in a window, each seen three-quarters from the front
// by a camera into a texture: each must show on its picture. With FARM_WINDOW_SHOTS set the
// pictures are kept, each ("model <name>.png") and as one contact sheet ("models.png").
#include "content/models/model_library.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/window/frame_renderer.h"
#include "tests/platform/window/window_fixture.h"

using namespace windowtest;

namespace {

class ModelGallery : public WindowTest {};

TEST_F(ModelGallery, EveryModelShowsOnItsPicture) {
    world.createObject("Environment").addComponent<Environment>();
    Object& sun = world.createObject("Sun");
    sun.transform().setRotation(quatLookRotation({-0.4f, -1.0f, 0.6f}));
    sun.addComponent<Light>(LightType::Directional);
    Object& eye = world.createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    camera.setClearFlags(CameraClearFlags::SolidColor);
    const Color background{0.3f, 0.33f, 0.38f, 1.0f};
    camera.setBackgroundColor(background);
    constexpr int kSide = 256;
    auto texture = std::make_shared<RenderTexture>(RenderTexture{"gallery", kSide, kSide});
    camera.setTargetTexture(texture);

    const std::vector<std::string> names = models::modelNames();
    constexpr int kColumns = 10;
    // Rounds up so that a part-filled last row gets its space: 23 models give (23 + 9) / 10 = 3
    // rows.
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    ScreenImage sheet{kColumns * kSide, rows * kSide, {}};
    // Starts black, so cells after the last model stay black on the contact sheet.
    sheet.rgb.assign(static_cast<std::size_t>(sheet.width * sheet.height * 3), 0);
    for (std::size_t n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(names[n]);
        Object* model = models::spawnModel(world, names[n]);
        ASSERT_NE(model, nullptr);
        // Starts inside out, with min above max, so that the first renderer's bounds replace both.
        Vec3 min(1e9f), max(-1e9f);
        // Searches the whole world, not just the new model, so the bounds are right only if the
        // model before it is gone.
        for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
            Vec3 a, b;
            r->worldBounds(a, b);
            min = glm::min(min, a);
            max = glm::max(max, b);
        }
        const Vec3 centre = (min + max) * 0.5f;
        const float size = glm::length(max - min);
        // Stands 1.25 box diagonals from the centre, and no farther than 250. A model with a
        // diagonal of 40 is seen from 50 away, and the cap takes over from a diagonal of 200.
        const Vec3 from = centre + glm::normalize(Vec3(0.8f, 0.55f, 1.0f)) * std::min(size * 1.25f, 250.0f);
        eye.transform().setPosition(from);
        eye.transform().setRotation(quatLookRotation(centre - from));
        // Keeps the far side of large models from being cut off. With a diagonal of 40 the plane
        // is at 120, while the farthest corner is at most 50 + 20 = 70 from the camera.
        camera.setFarClipPlane(std::max(100.0f, size * 3.0f));
        frames(1);
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(game->renderer().readRenderTexture(*texture, w, h, rgba));
        int drawn = 0;
        const Color32 bg = toColor32(background);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) *
                                       4;
                // Adds 1 for a pixel whose three channel differences from the background sum to
                // more than 12, and 0 otherwise. The tolerance keeps small rounding differences in
                // the background from counting as model.
                drawn += std::abs(rgba[at] - bg.r) + std::abs(rgba[at + 1] - bg.g) +
                             std::abs(rgba[at + 2] - bg.b) >
                         12;
                // Finds the pixel's place in the model's cell, with rows filled from left to
                // right. Model 23 goes to column 3 of row 2, so its first pixel lands at x 768, y
                // 512 of the sheet.
                const std::size_t to =
                    ((static_cast<std::size_t>(n) / kColumns * kSide + static_cast<std::size_t>(y)) *
                         static_cast<std::size_t>(sheet.width) +
                     static_cast<std::size_t>(n) % kColumns * kSide + static_cast<std::size_t>(x)) *
                    3;
                std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(at), 3,
                            sheet.rgb.begin() + static_cast<std::ptrdiff_t>(to));
            }
        // For a 256 by 256 picture the limit is 65536 / 60 = 1092, so more than 1092 pixels must
        // differ from the background.
        EXPECT_GT(drawn, w * h / 60) << "the model shows on its picture";
        // The picture is read back with four bytes a pixel while ScreenImage holds three, so alpha
        // is dropped.
        ScreenImage one{w, h, {}};
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            one.rgb.insert(one.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        keepShot(one, "model " + names[n]);
        // Removes the model and runs a frame before the next pass, so that it neither widens the
        // next bounds nor shows on the next picture.
        world.destroy(*model);
        frames(1);
    }
    keepShot(sheet, "models");
}

} // namespace
