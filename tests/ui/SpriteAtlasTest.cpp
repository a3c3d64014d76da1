// Sprite atlases: the shipped ones load, references resolve, broken descriptions fail whole.
#include "UiTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpriteAtlas.h"

namespace ui_test {
namespace {

// Loads sprite atlases from the engine's resources, looks sprites up in them by name or path, and
// feeds the parser descriptions that must be refused. An atlas is an image plus a YAML map of
// named rectangles. Load takes the atlas path, Find splits a reference into atlas and sprite, and
// Image builds on the same lookup. Failed lookups return an empty result and leave a line in the
// log, which the tests read back.
class Atlas : public UiFixture {};

TEST_F(Atlas, TheCommonAtlasHoldsTheWidgetSprites) {
  auto atlas = SpriteAtlas::Load("UI/Common");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name(), "UI/Common");
  EXPECT_EQ(atlas->pixels().size(), static_cast<size_t>(atlas->width() * atlas->height() * 4));
  for (const char* name : {"ButtonGreen", "ButtonBlue", "ButtonRed", "ButtonGrey", "Coin", "PanelBackground",
                           "CheckBox", "Checkmark", "Knob", "SliderTrack", "SliderFill", "White"})
    EXPECT_TRUE(atlas->GetSprite(name)) << name;

  auto coin = atlas->GetSprite("Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->size(), Vector2(64, 64));
  EXPECT_EQ(coin->ref().path, "UI/Common/Coin");
  // The coin is drawn: its centre pixel is opaque gold, its corner transparent.
  auto px = [&](float x, float y) {
    // Pixels are stored row by row with 4 bytes each. In an atlas 512 wide, (10, 2) starts at byte
    // (2 * 512 + 10) * 4 = 4136.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(atlas->width()) + static_cast<size_t>(x)) * 4;
    return std::vector<int>{atlas->pixels()[i], atlas->pixels()[i + 1], atlas->pixels()[i + 2], atlas->pixels()[i + 3]};
  };
  auto centre = px(coin->rect.x + 32 + 8, coin->rect.y + 32);
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 150);
  EXPECT_LT(centre[2], 120);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(px(coin->rect.x, coin->rect.y)[3], 0);

  auto button = atlas->GetSprite("ButtonGreen");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->border, Vector4(28, 28, 28, 28));
  // Compares pointers, not contents: while this test holds the atlas, a second load must hand back
  // the same object.
  EXPECT_EQ(SpriteAtlas::Load("UI/Common"), atlas) << "decoded once";
}

TEST_F(Atlas, ReferencesResolveWithTheUiFolderAsFallback) {
  // The item table names atlas "Items", icon "coin".
  auto icon = SpriteAtlas::Find("Items", "coin");
  ASSERT_TRUE(icon);
  // The name asked for was 'Items', but the atlas reports the full path it was found under.
  EXPECT_EQ(icon->atlas->name(), "UI/Items");
  EXPECT_EQ(icon->size(), Vector2(64, 64));
  EXPECT_TRUE(SpriteAtlas::Find(SpriteRef{"Common/Knob"}));
  EXPECT_TRUE(SpriteAtlas::Find(SpriteRef{"UI/Common/Knob"}));

  EXPECT_FALSE(SpriteAtlas::Find(SpriteRef{"UI/Common/Nope"}));
  EXPECT_TRUE(Logged("has no sprite 'Nope'"));
  EXPECT_FALSE(SpriteAtlas::Find(SpriteRef{"Missing/coin"}));
  EXPECT_TRUE(Logged("sprite atlas 'Missing' not found"));
  // Without a slash there is no atlas part to look in.
  EXPECT_FALSE(SpriteAtlas::Find(SpriteRef{"nocoin"}));
  EXPECT_FALSE(SpriteAtlas::Find(SpriteRef{"../Common/coin"})) << "resource paths cannot leave the folder";
}

TEST_F(Atlas, ABrokenDescriptionFailsTheWholeAtlasWithOneLine) {
  // A real, decodable image, so every failure in the table below comes from the description alone.
  auto png = Resources::LoadBytes("UI/Common.png");
  ASSERT_TRUE(png);
  struct Case {
    const char* yaml;
    const char* error;
  };
  // Bounds count the whole rectangle: 500 + 100 = 600 passes the 512 edge. An empty width is
  // refused as well, and so are borders that overlap, as 5 + 5 = 10 on a side of 8. The .nan case
  // is a valid YAML number, yet gets the same message as a rect with too few values.
  const Case cases[] = {
      {"sprites: {a: {rect: [0, 0, 8, 8]}", "line"},
      {"sprites: {a: {rect: [500, 0, 100, 8]}}", "does not lie inside the 512x512 image"},
      {"sprites: {a: {rect: [0, 0, 8]}}", "'rect' must be [x, y, width, height]"},
      {"sprites: {a: {rect: [0, 0, 0, 8]}}", "does not lie inside"},
      {"sprites: {a: {rect: [0, 0, 8, 8], pivot: [0, 0]}}", "unknown field 'pivot'"},
      {"sprites: {a: {rect: [0, 0, 8, 8], border: [5, 0, 5, 0]}}", "'border'"},
      {"sprites: [a, b]", "'sprites' is not a map"},
      {"- 1", "not a map"},
      {"sprites: {? [a] : {rect: [0, 0, 8, 8]}}", "line 1: a sprite name must be a plain value"},
      {"sprites: {a: {? [rect] : 1}}", "unknown field '?'"},
      {"sprites: {a: {rect: [.nan, 0, 8, 8]}}", "'rect' must be [x, y, width, height]"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SpriteAtlas::Parse("T", c.yaml, *png, &error), nullptr) << c.yaml;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.yaml << " -> " << error;
  }
  std::string error;
  // Here the description is valid and the bytes are not an image, so the error must come from
  // decoding.
  const uint8_t notAnImage[] = {1, 2, 3, 4};
  EXPECT_EQ(SpriteAtlas::Parse("T", "sprites: {}", notAnImage, &error), nullptr);
  EXPECT_NE(error.find("does not decode"), std::string::npos);
  // The same image with a border that fits, 2 + 2 of 8, shows that the refusals above were not
  // caused by the picture.
  auto ok = SpriteAtlas::Parse("T", "sprites: {a: {rect: [0, 0, 8, 8], border: [2, 2, 2, 2]}}", *png, &error);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->spriteNames(), std::vector<std::string>{"a"});
}

TEST_F(Atlas, ImagesResolveTheirSpriteAndTakeItsSize) {
  Canvas& canvas = MakeCanvas();
  GameObject& go = MakeWidget(canvas.gameObject(), "Icon", {0, 0}, {10, 10});
  Image& image = go.AddComponent<Image>();
  EXPECT_FALSE(image.ResolvedSprite()) << "no sprite: a plain rectangle";
  image.sprite = SpriteRef{"Items/coin"};
  ASSERT_TRUE(image.ResolvedSprite());
  image.SetNativeSize();
  EXPECT_EQ(go.GetComponent<RectTransform>()->sizeDelta, Vector2(64, 64));

  image.sprite = SpriteRef{"Items/gem"};
  EXPECT_FALSE(image.ResolvedSprite());
  // The lookup just above has already logged the failure; clearing the log leaves it empty unless
  // the second lookup reports it again.
  log.clear();
  EXPECT_FALSE(image.ResolvedSprite());
  EXPECT_TRUE(log.empty()) << "a missing sprite is reported once, not every frame";

  auto knob = SpriteAtlas::Find("UI/Common", "Knob");
  ASSERT_TRUE(knob);
  // Setting a found sprite also rewrites the path, and it ends the missing state left by the gem.
  image.SetSprite(*knob);
  EXPECT_EQ(image.sprite.path, "UI/Common/Knob");
  EXPECT_EQ(image.ResolvedSprite()->name, "Knob");
}

}  // namespace
}  // namespace ui_test
