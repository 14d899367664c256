/*
 * Checks the box art of the interface, first in the atlas itself and then in the running game. One
 * test builds the atlas in memory and looks at the border and pixels of the box for each corner
 * radius of the style. The other boots the game without a window on the shipped data, builds a
 * panel and sees that its image ends up with a textured sprite from the atlas.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/art/UIAtlasPainter.h"
#include "content/atlas/UIAtlas.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/boot/GameLoader.h"
#include "support/TempFolder.h"

namespace
{

TEST(UIAtlasTest, EveryCornerRadiusOfTheStyleHasANineSlicedBoxInTheAtlas)
{
    const std::optional<std::string> text = UIAtlas::Build();
    ASSERT_TRUE(text);
    std::string error;
    const std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Read(*text, &error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->GetName(), UIAtlas::TAG);
    for (float radius : {UIStyle::Radius::Panel, UIStyle::Radius::Button, UIStyle::Radius::Chip})
    {
        SCOPED_TRACE(radius);
        const std::optional<std::string> name = UIAtlas::RoundedBoxFor(radius);
        ASSERT_TRUE(name);
        const std::shared_ptr<engine::Sprite> box = atlas->GetSprite(*name);
        ASSERT_NE(box, nullptr);
        // The border covers whole pixels, so the radius is rounded up: 12.5 would need a border of
        // 13.
        EXPECT_EQ(box->GetBorder().x, std::ceil(radius));
        const engine::Rect rect = box->GetRect();
        const engine::PixelBuffer& pixels = atlas->GetTexture()->GetPixels();
        // The rect's y counts from the bottom and pixel rows from the top, so the box's first row
        // is the height less the rect's upper edge.
        const int top = pixels.height - static_cast<int>(rect.y + rect.height);
        // White, clear in the corner and solid in the middle.
        EXPECT_EQ(pixels.GetPixel(static_cast<int>(rect.x), top) & 0xFFu, 0u);
        EXPECT_EQ(pixels.GetPixel(static_cast<int>(rect.x + rect.width / 2), top + static_cast<int>(rect.height / 2)),
                  0xFFFFFFFFu);
    }
    // A radius that has no box gives no name instead of the nearest box.
    EXPECT_FALSE(UIAtlas::RoundedBoxFor(5.0f));
}

TEST(UIAtlasTest, PanelsOfTheBootedGameShowTheShippedAtlasArt)
{
    // Declared before the runtime and so destroyed after it: the folder the runtime writes to
    // lasts as long as the runtime does.
    support::TempFolder user;
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = user.Path().string();
    options.headless = true;
    engine::Runtime runtime(options);
    // Comes before the scene is loaded, so that the game's content is known by then.
    RegisterGameContent(runtime);
    runtime.GetSceneManager().LoadScene(0);
    // The loader may not exist in the first frames, hence the null check ahead of IsInitialized.
    // The assertion fails if the boot is not done within the limit.
    ASSERT_TRUE(runtime.RunUntil(
        [] { return Vantu::GameLoader::LoaderInstance() && Vantu::GameLoader::LoaderInstance()->IsInitialized(); },
        20.0f));

    engine::RectTransform& rect = engine::RectTransform::Create(runtime, "Panel", nullptr);
    // The boot goes on into the next scene; the panel must outlive that load.
    runtime.GetSceneManager().DontDestroyOnLoad(rect.GetGameObject());
    rect.SetSizeDelta({200.0f, 100.0f});
    UIBuild::Panel(rect, UIStyle::Palette::Panel, UIStyle::Radius::Panel);
    // Gives the runtime one step with the finished panel before its sprite is looked at.
    runtime.Step();
    const std::shared_ptr<engine::Sprite> sprite = rect.GetGameObject().GetComponent<engine::Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetName(), "PanelBox");
    EXPECT_NE(sprite->GetTexture(), nullptr) << "the art replaced the drawn shape";
}

} // namespace
