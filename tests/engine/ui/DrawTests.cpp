/*
 * Checks how widgets become vertices and draw calls, how an atlas table is read, and how labels
 * lay out their text. BuildDrawList walks the panels and widgets in depth order, clips their
 * geometry and merges neighbours that share a batch key; the tests count calls and vertices to see
 * where merging stops. Some tests call Fill directly to look at one widget's geometry without
 * panels or batching. Label sizes rest on a test font that is 10 units a character at size 10, so
 * widths can be counted from the text.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITexture.h"

namespace uitest {
namespace {

class DrawTest : public UITest {
 protected:
  // Sprites come out 32 × 32 and centred on pos, which the overlap and clipping numbers below
  // depend on. Without a parent they go under the root object.
  UISprite* Sprite(const char* name, Vec2 pos, int depth, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : rootObject);
    o->transform().SetLocalPosition(Vec3(pos, 0));
    auto* s = o->AddComponent<UISprite>();
    s->SetSpriteName("coin");
    s->SetSize(32, 32);
    s->depth = depth;
    return s;
  }
  UILabel* Label(const char* text, int depth, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create("label", parent ? parent : rootObject);
    auto* l = o->AddComponent<UILabel>();
    l->SetText(text);
    l->depth = depth;
    return l;
  }
};

TEST_F(DrawTest, WidgetsOfOneAtlasMergeIntoOneCall) {
  for (int i = 0; i < 5; ++i) Sprite("s", {i * 40.0f, 0}, i);
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  ASSERT_EQ(list.calls.size(), 1u);
  // A quad is two triangles with no shared vertices, so it takes 6, and five sprites take 30.
  EXPECT_EQ(list.calls[0].vertexCount, 30u);
  EXPECT_EQ(list.calls[0].key.image, atlas->Image().get());
}

TEST_F(DrawTest, DepthOrderDecidesWhereTheBatchesBreak) {
  Sprite("a", {0, 0}, 0);
  Label("12", 1);
  Sprite("b", {0, 0}, 2);
  // The label lies over the first sprite and under the second, so neither sprite can move past it
  // to join the other.
  EXPECT_EQ(UISystem::Get().BuildDrawList().calls.size(), 3u);
  // Reordered by depth, the two sprites draw together before the text.
  rootObject->transform().GetChild(1)->gameObject().GetComponent<UILabel>()->depth = 5;
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  ASSERT_EQ(list.calls.size(), 2u);
  EXPECT_EQ(list.calls[0].key.shade, UIShade::Color);
  EXPECT_EQ(list.calls[1].key.shade, UIShade::Text);
}

TEST_F(DrawTest, InterleavedWidgetsThatDoNotOverlapShareCalls) {
  // Icon and caption pairs side by side, as on the tabs: icon, text, icon, text in draw order.
  for (float x : {-150.0f, 0.0f, 150.0f}) {
    Sprite("icon", {x, 0}, 0);
    UILabel* l = Label("ab", 0);
    l->transform().SetLocalPosition({x, 0, 0});
    l->SetSize(40, 20);
  }
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  // An icon may join an earlier call if it overlaps nothing drawn in between. The captions reach
  // 20 units either side of their centres, which are 150 apart, so they never touch a neighbouring
  // icon.
  ASSERT_EQ(list.calls.size(), 2u);
  EXPECT_EQ(list.calls[0].vertexCount, 18u);  // the three icons
  EXPECT_EQ(list.calls[1].textCount, 3u);
  // A sprite over a caption still draws after it.
  Sprite("cover", {0, 0}, 1);
  // The cover lies on the middle caption, so it cannot join the icons drawn beneath that text and
  // needs a third call.
  EXPECT_EQ(UISystem::Get().BuildDrawList().calls.size(), 3u);
}

TEST_F(DrawTest, PanelsDrawInDepthOrderAndHiddenObjectsDrawNothing) {
  GameObject* top = Panel("top", 5);
  GameObject* bottom = Panel("bottom", 1);
  UISprite* a = Sprite("a", {0, 0}, 0, top);
  a->color = {1, 0, 0, 1};
  UISprite* b = Sprite("b", {0, 0}, 100, bottom);
  b->color = {0, 1, 0, 1};
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  // Two sprites give 12 vertices: 0 to 5 belong to whichever panel draws first, 6 to 11 to the
  // other.
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color, Vec4(0, 1, 0, 1));  // the lower panel first, whatever its widget depth
  EXPECT_EQ(list.vertices[6].color, Vec4(1, 0, 0, 1));
  top->SetActive(false);
  EXPECT_EQ(UISystem::Get().BuildDrawList().vertices.size(), 6u);
  // Disabling the component hides a widget just as deactivating a parent object does; with both
  // gone no empty call may remain.
  b->SetEnabled(false);
  EXPECT_TRUE(UISystem::Get().BuildDrawList().calls.empty());
}

TEST_F(DrawTest, AlphaMultipliesThroughContainersAndPanels) {
  GameObject* dialog = Panel("dialog", 1);
  dialog->GetComponent<UIPanel>()->alpha = 0.5f;
  GameObject* group = GameObject::Create("group", dialog);
  group->AddComponent<UIWidget>()->SetAlpha(0.5f);
  UISprite* s = Sprite("s", {0, 0}, 0, group);
  s->SetAlpha(0.8f);
  // The panel, the container and the sprite multiply: 0.5 × 0.5 × 0.8 = 0.2.
  EXPECT_FLOAT_EQ(s->FinalAlpha(), 0.2f);
  EXPECT_FLOAT_EQ(UISystem::Get().BuildDrawList().vertices[0].color.a, 0.2f);
  dialog->GetComponent<UIPanel>()->alpha = 0.0f;
  // At zero alpha the geometry is dropped, not drawn invisibly.
  EXPECT_TRUE(UISystem::Get().BuildDrawList().calls.empty());
}

TEST_F(DrawTest, ClippingCutsGeometryAndItsTextureCoordinates) {
  GameObject* view = Panel("view", 1);
  auto* panel = view->GetComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::Rect;
  // The clip rectangle is centred on the panel, so 100 wide means x from -50 to 50.
  panel->clipSize = {100, 100};
  Sprite("half", {50, 0}, 0, view);   // x 34..66, cut at 50
  Sprite("gone", {200, 0}, 0, view);  // outside
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  float maxX = -1e9f, maxU = -1e9f;
  for (const UIVertex& v : list.vertices) {
    maxX = std::max(maxX, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(maxX, 50.0f);
  // The coin spans u 100/256 .. 132/256; half of it survives.
  EXPECT_NEAR(maxU, 116.0f / 256.0f, 1e-5f);
  // Upright quads are cut in their vertices, so clipping changes no batch key and costs no extra
  // call.
  ASSERT_EQ(list.calls.size(), 1u);
}

TEST_F(DrawTest, RotatedGeometryAcrossTheEdgeGetsAScissor) {
  GameObject* view = Panel("view", 1);
  auto* panel = view->GetComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::Rect;
  panel->clipSize = {40, 40};
  Sprite("inside", {0, 0}, 0, view)->SetSize(10, 10);
  EXPECT_FALSE(UISystem::Get().BuildDrawList().calls[0].clipped);
  UISprite* s = Sprite("diamond", {0, 0}, 1, view);
  // Turned by 45 degrees, the 32-unit square reaches 16 × 1.414 = 22.6 from its centre, past the
  // clip edge at 20.
  s->transform().SetLocalEulerAngles({0, 0, 45});
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  // The scissor belongs to the call, so the diamond cannot share one with the upright sprite,
  // which needs none.
  ASSERT_EQ(list.calls.size(), 2u);
  EXPECT_TRUE(list.calls[1].clipped);
  EXPECT_FLOAT_EQ(list.calls[1].clip.x1, 20.0f);
}

TEST_F(DrawTest, LabelsScrolledOutOfTheClipDrawNothingAndSplitNoCalls) {
  // A list: a sprite and a label a row, most rows outside the view.
  GameObject* view = Panel("view", 1);
  auto* panel = view->GetComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::Rect;
  // The view spans y from -50 to 50. Rows sit at 20, -40, -100 and on down: the tile at -40 is
  // partly inside, while the one at -100 has its top at -84 and is out.
  panel->clipSize = {200, 100};
  for (int row = 0; row < 10; ++row) {
    Sprite("tile", {0, 20.0f - 60.0f * row}, 0, view);
    UILabel* l = Label("Level", 1, view);
    l->SetFontSize(10);
    l->transform().SetLocalPosition({0, 20.0f - 60.0f * row, 0});
  }
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  // Two rows show: their sprites in one call, their labels in another.
  EXPECT_EQ(list.texts.size(), 2u);
  // A label outside the view must be dropped before batching, or its text would still stand
  // between tiles and split their call.
  EXPECT_EQ(list.calls.size(), 2u);
}

TEST_F(DrawTest, LabelsGiveTextRunsSplitAroundTheCoin) {
  UILabel* l = Label("Collect ~$ 120", 0);
  l->SetFontSize(10);
  // The label grows to its text here, so no wrapping or shrinking can alter the runs or their
  // size.
  l->overflow = UILabel::Overflow::ResizeFreely;
  l->effect = UILabel::Effect::Outline;
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_EQ(list.texts[0].utf8, "Collect ");
  EXPECT_EQ(list.texts[1].utf8, " 120");
  EXPECT_GT(list.texts[1].origin.x, list.texts[0].origin.x + 80.0f);  // after the coin
  EXPECT_FLOAT_EQ(list.texts[0].size, 10.0f);
  EXPECT_FLOAT_EQ(list.texts[0].outlineWidth, 2.0f);
  ASSERT_EQ(list.calls.size(), 2u);  // both runs in one call: the coin between them overlaps neither
  EXPECT_EQ(list.calls[0].textCount, 2u);
  EXPECT_EQ(list.calls[1].key.image, atlas->Image().get());
  // Scaled up, the runs scale with it.
  l->transform().SetLocalScale(Vec3(2.0f));
  EXPECT_FLOAT_EQ(UISystem::Get().BuildDrawList().texts[0].size, 20.0f);
}

TEST_F(DrawTest, SlicedSpritesKeepTheirBorders) {
  GameObject* o = GameObject::Create("b", rootObject);
  auto* s = o->AddComponent<UISprite>();
  s->SetSpriteName("button");  // 100 × 50 with borders of 10
  s->type = UISprite::Type::Sliced;
  // With the pivot at the bottom left, positions start at 0 and can be compared directly with
  // border sizes.
  s->pivot = Pivot::BottomLeft;
  s->SetSize(300, 80);
  UIGeometry g;
  s->Fill(g);
  ASSERT_EQ(g.vertices.size(), 54u);  // nine quads
  // The bottom-left quad is 10 × 10 and maps to the sprite's bottom-left 10 × 10 pixels.
  const UIVertex& corner = g.vertices[2];  // its top-right corner
  EXPECT_EQ(corner.position, Vec2(10, 10));
  EXPECT_NEAR(corner.uv.x, 10.0f / 256.0f, 1e-6f);
  // Texture v counts down from the top of the image: the sprite is 50 pixels high, so its lower
  // border begins at 50 - 10 = 40.
  EXPECT_NEAR(corner.uv.y, 40.0f / 256.0f, 1e-6f);
  // Smaller than its borders, the borders shrink to fit.
  s->SetSize(10, 10);
  // The geometry is emptied before the second Fill so that vertices of the 300 × 80 version do not
  // reach the loop below. Two borders of 10 need 20 units and only 10 are available.
  g.Clear();
  s->Fill(g);
  for (const UIVertex& v : g.vertices) {
    EXPECT_LE(v.position.x, 10.0f);
    EXPECT_LE(v.position.y, 10.0f);
  }
}

TEST_F(DrawTest, TexturesDrawTheirImagePartAndSizeToIt) {
  auto image = std::make_shared<UIImage>();
  image->size = {64, 32};
  GameObject* o = GameObject::Create("picture", rootObject);
  auto* t = o->AddComponent<UITexture>();
  t->SetImage(image);
  t->MakePixelPerfect();
  EXPECT_EQ(t->Width(), 64);
  EXPECT_EQ(t->Height(), 32);
  // The part is chosen after sizing, so the widget keeps its 64 × 32 and the half image is
  // stretched over it; the left edge stays at -32.
  t->uvRect = {0.5f, 1.0f, 1.0f, 0.0f};  // the right half
  const UIDrawList& list = UISystem::Get().BuildDrawList();
  ASSERT_EQ(list.calls.size(), 1u);
  EXPECT_EQ(list.calls[0].key.image, image.get());
  EXPECT_FLOAT_EQ(list.vertices[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(list.vertices[0].position.x, -32.0f);
}

TEST_F(DrawTest, AMissingSpriteDrawsNothingAndWarnsOnce) {
  LogCapture log;
  UISprite* s = Sprite("s", {0, 0}, 0);
  // The name is changed before anything is built, so the warning comes from the builds. The second
  // build meets the same missing name and must stay quiet, or the log would fill up frame by
  // frame.
  s->SetSpriteName("no_such_sprite");
  UISystem::Get().BuildDrawList();
  UISystem::Get().BuildDrawList();
  EXPECT_TRUE(UISystem::Get().DrawList().calls.empty());
  EXPECT_EQ(log.Count("no_such_sprite"), 1);
}

TEST_F(DrawTest, OwnMaterialsKeepTheirOwnCallAndGetTheRenderCallback) {
  Sprite("a", {0, 0}, 0);
  UISprite* sheen = Sprite("sheen", {0, 0}, 1);
  // A widget with its own material cannot merge. It also lies between two sprites at the same
  // spot, so those cannot join across it, which makes three calls.
  sheen->material = std::make_shared<engine::Material>(nullptr);
  int rendered = 0;
  // The callback runs while the list is built and receives the finished call, with owner telling
  // which widget it belongs to.
  sheen->onRender = [&](UIDrawCall& call) {
    EXPECT_EQ(call.owner, sheen);
    ++rendered;
  };
  Sprite("c", {0, 0}, 2);
  EXPECT_EQ(UISystem::Get().BuildDrawList().calls.size(), 3u);
  EXPECT_EQ(rendered, 1);
}

TEST_F(DrawTest, RenderHookGetsTheListOnlyWhenSet) {
  Sprite("a", {0, 0}, 0);
  Frames(1);
  EXPECT_TRUE(UISystem::Get().DrawList().calls.empty());  // headless: nothing built
  int calls = 0;
  UISystem::Get().drawHook = [&](const UIDrawList& list) { calls += static_cast<int>(list.calls.size()); };
  Frames(2);
  // Two frames with one call each add up to 2, so the list is built and handed over once a frame.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(UISystem::Get().LastStats().drawCalls, 1);
}

class AtlasTest : public ::testing::Test {};

TEST_F(AtlasTest, ReadsSpritesAndBorders) {
  UIAtlas a;
  ASSERT_TRUE(a.Parse(R"({"image":"atlas.png","width":64,"height":32,
      "sprites":{"b":{"x":0,"y":0,"w":32,"h":32,"border":[4,5,6,7]},"c":{"x":32,"y":0,"w":16,"h":16}}})",
                      "test.json", "/data/ui"));
  ASSERT_NE(a.GetSprite("b"), nullptr);
  // The fourth border number is the top one.
  EXPECT_EQ(a.GetSprite("b")->borderTop, 7);
  EXPECT_FALSE(a.GetSprite("c")->HasBorder());
  // The image name in the table is relative, and the directory passed to Parse is put in front of
  // it.
  EXPECT_EQ(a.Image()->path, "/data/ui/atlas.png");
  EXPECT_EQ(a.Image()->size, glm::ivec2(64, 32));
  EXPECT_EQ(a.SpriteNames(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(AtlasTest, RejectsMalformedTablesNamingTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each table has one fault, paired with a piece of the message expected for it. The width 9
  // exceeds an image 8 wide, and borders of 3 + 3 do not fit in a sprite of 4.
  const Case cases[] = {
      {"[1,2]", "not a JSON object"},
      {R"({"image":"a.png","height":8,"sprites":{}})", "\"width\""},
      {R"({"width":8,"height":8,"sprites":{}})", "\"image\""},
      {R"({"image":"a.png","width":8,"height":8})", "\"sprites\""},
      {R"({"image":"a.png","width":8,"height":8,"sprites":{"s":{"x":0,"y":0,"w":9,"h":1}}})",
       "sprite \"s\" lies outside"},
      {R"({"image":"a.png","width":8,"height":8,"sprites":{"s":{"x":0,"y":0,"w":-1,"h":1}}})", "sprite \"s\""},
      {R"({"image":"a.png","width":8,"height":8,"sprites":{"s":{"x":0,"y":0,"w":4,"h":4,"border":[3,0,3,0]}}})",
       "borders are wider"},
      {R"({"image":"a.png","width":8,"height":8,"sprites":{"s":{"x":0,"y":0,"w":4,"h":4,"border":[1,1]}}})",
       "border must be"},
  };
  for (const Case& c : cases) {
    // The log capture and the atlas are made anew for each case, so a message or sprite left by an
    // earlier one cannot satisfy the checks.
    LogCapture log;
    UIAtlas a;
    a.AddSprite({"kept", 0, 0, 1, 1});
    EXPECT_FALSE(a.Parse(c.json, "bad.json", "/x")) << c.json;
    EXPECT_TRUE(log.Contains(c.message)) << c.json;
    EXPECT_TRUE(log.Contains("bad.json")) << c.json;
    EXPECT_TRUE(a.HasSprite("kept")) << "a failed load keeps what was there";
  }
}

TEST_F(AtlasTest, LoadReportsAMissingFile) {
  LogCapture log;
  EXPECT_EQ(UIAtlas::Load("/nonexistent/atlas.json"), nullptr);
  EXPECT_TRUE(log.Contains("/nonexistent/atlas.json"));
}

class LabelTest : public UITest {
 protected:
  // Size 10 makes a character 10 units wide with the test font. No layout is asked for here, so a
  // test can still change the font or other settings first.
  UILabel* Make(const char* text, int w, int h, UILabel::Overflow overflow) {
    GameObject* o = GameObject::Create("label", rootObject);
    auto* l = o->AddComponent<UILabel>();
    l->SetFontSize(10);
    l->overflow = overflow;
    l->SetSize(w, h);
    l->SetText(text);
    return l;
  }
  // Stands the coin's code point in as a dollar sign so that results compare as plain strings.
  // Other characters are narrowed to one byte, so this suits ASCII text only.
  static std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c == UILabel::kCoin ? '$' : static_cast<char>(c);
    return out;
  }
};

TEST_F(LabelTest, ResizeFreelyTakesTheTextSize) {
  UILabel* l = Make("Level 12", 10, 10, UILabel::Overflow::ResizeFreely);
  // Asking for the lines runs the layout, which is what updates the width and height read next.
  l->Lines();
  EXPECT_EQ(l->Width(), 80);
  EXPECT_EQ(l->Height(), 10);
  l->SetText("a\nbcd");
  l->Lines();
  EXPECT_EQ(l->Width(), 30);
  EXPECT_EQ(l->Height(), 22);  // ascent + descent + one line step
}

TEST_F(LabelTest, WrapsAtSpacesAndBreaksLongWords) {
  UILabel* l = Make("this kick paid well", 100, 100, UILabel::Overflow::ResizeHeight);
  const auto& lines = l->Lines();
  // "this kick" is 90 wide and fits 100; adding " paid" would make 140. The space at the break
  // belongs to neither line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Utf8(lines[0].text), "this kick");
  EXPECT_EQ(Utf8(lines[1].text), "paid well");
  EXPECT_EQ(l->Height(), 22);
  l->SetText("abcdefghijkl");
  ASSERT_EQ(l->Lines().size(), 2u);
  // A word of 12 letters is 120 wide with no space to break at, so it is cut after the ten that
  // fit.
  EXPECT_EQ(Utf8(l->Lines()[0].text), "abcdefghij");
}

TEST_F(LabelTest, ShrinkContentLowersTheFontUntilItFits) {
  UILabel* l = Make("Collect 2500k", 65, 20, UILabel::Overflow::ShrinkContent);
  // At size 10 the 13 characters would need 130 units, twice the box.
  EXPECT_LT(l->PrintedFontSize(), 10.0f);
  EXPECT_LE(l->PrintedSize().x, 65.0f);
  EXPECT_LE(l->PrintedSize().y, 20.0f);
  l->SetSize(400, 40);
  // Shrinking starts from the set font size, not from the last printed one, so a roomier box
  // brings the full size back.
  EXPECT_FLOAT_EQ(l->PrintedFontSize(), 10.0f);
}

TEST_F(LabelTest, KerningCountsInWidthsAndWrapping) {
  struct KernedFont : FakeFont {
    // Only an A followed by a V moves closer; V followed by A does not, so "AVAV" has two kerned
    // pairs.
    float Kerning(char32_t a, char32_t b) override { return a == U'A' && b == U'V' ? -4.0f : 0.0f; }
  };
  UILabel* l = Make("AVAV AV", 36, 100, UILabel::Overflow::ResizeHeight);
  l->SetFont(std::make_shared<KernedFont>());
  // "AVAV" is 40 − 2 × 4 = 32 wide and fits 36; unkerned it would not.
  ASSERT_EQ(l->Lines().size(), 2u);
  EXPECT_EQ(Utf8(l->Lines()[0].text), "AVAV");
  EXPECT_FLOAT_EQ(l->Lines()[0].width, 32.0f);
  EXPECT_FLOAT_EQ(l->Lines()[1].width, 16.0f);
}

TEST_F(LabelTest, ClampContentDropsLinesThatDoNotFit) {
  UILabel* l = Make("aa bb cc dd", 20, 25, UILabel::Overflow::ClampContent);
  // Four words of width 20 need four lines. Lines end at heights 10, 22 and 34, so two fit in 25.
  EXPECT_EQ(l->Lines().size(), 2u);
}

TEST_F(LabelTest, CoinSymbolBecomesAnInlineSprite) {
  UILabel* l = Make("Collect ~$ 120", 400, 40, UILabel::Overflow::ShrinkContent);
  ASSERT_EQ(l->Lines().size(), 1u);
  EXPECT_EQ(Utf8(l->Lines()[0].text), "Collect $ 120");
  UIGeometry g;
  // Begin opens the first segment under the label's own key, and Fill then switches keys around
  // the coin.
  g.Begin(l->BatchKey());
  l->Fill(g);
  // Text, coin, text: three runs, the middle one from the interface atlas.
  ASSERT_EQ(g.segments.size(), 3u);
  EXPECT_EQ(g.segments[1].key.image, atlas->Image().get());
  EXPECT_EQ(g.segments[0].key.shade, UIShade::Text);
  // A lone "~" or "$" stays text.
  l->SetText("~ $");
  // Only the two characters side by side form the symbol.
  EXPECT_EQ(Utf8(l->Lines()[0].text), "~ $");
}

TEST_F(LabelTest, AlignmentAndEffects) {
  UILabel* l = Make("ab", 100, 20, UILabel::Overflow::ShrinkContent);
  // Fills fresh geometry on each call, so a changed alignment is measured without vertices from
  // the previous one.
  auto minX = [&] {
    UIGeometry g;
    l->Fill(g);
    float m = 1e9f;
    for (const UIVertex& v : g.vertices) m = std::min(m, v.position.x);
    return m;
  };
  l->alignment = UILabel::Alignment::Left;
  EXPECT_FLOAT_EQ(minX(), -50.0f);
  l->alignment = UILabel::Alignment::Center;
  // The text is 20 wide in a box from -50 to 50: centred it starts at -10, and right-aligned at 50
  // - 20 = 30.
  EXPECT_FLOAT_EQ(minX(), -10.0f);
  l->alignment = UILabel::Alignment::Right;
  EXPECT_FLOAT_EQ(minX(), 30.0f);
  l->effect = UILabel::Effect::OutlineAndShadow;
  UIGeometry g;
  l->Fill(g);
  // Two characters take 12 vertices, doubled by the shadow. The outline adds none, since its width
  // travels in the batch key.
  EXPECT_EQ(g.vertices.size(), 24u);  // shadow copy under the text
  EXPECT_GT(l->BatchKey().outlineWidth, 0.0f);
}

TEST(LabelText, HeadlessLabelsMeasureWithTheInterfaceFont) {
  // Clearing the default font makes the label find the interface font by itself. It is cleared
  // again at the end so that the font does not stay behind for later tests.
  UIFont::SetDefault(nullptr);
  engine::Runtime runtime;
  auto* l = GameObject::Create("label")->AddComponent<UILabel>();
  l->overflow = UILabel::Overflow::ResizeFreely;
  l->SetFontSize(30);
  l->SetText("Level 12");
  ASSERT_EQ(l->Lines().size(), 1u) << "the interface font should load without a window";
  // A real font has varied glyph widths, so the width is bounded, not exact.
  EXPECT_GT(l->Width(), 80);
  EXPECT_LT(l->Width(), 200);
  EXPECT_NE(dynamic_cast<SdfUIFont*>(l->Font()), nullptr);
  UIFont::SetDefault(nullptr);
}

TEST(LabelText, FormatFillsNumberedPlaceholders) {
  EXPECT_EQ(Format("+ {0}%", {"12"}), "+ 12%");
  EXPECT_EQ(Format("{1} of {0}", {"a", "b"}), "b of a");
  // An index past the arguments, a name that is not a number and an unclosed brace are kept as
  // written.
  EXPECT_EQ(Format("{2} {x} {", {"a"}), "{2} {x} {");
}

TEST(LabelText, DecodesUtf8AndReplacesBrokenBytes) {
  // The lead byte gives 3 and the next 0x29, so 3 × 64 + 0x29 = 0xE9.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"a\u00E9");
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
  EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");
  // The literal is split because a hex escape would otherwise take the "a" as another digit. The
  // bad byte becomes one replacement character and decoding goes on with the next byte.
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "a"),
            U"\uFFFD"
            U"a");
}

}  // namespace
}  // namespace uitest
