/*
 * Builds small scenes and asserts on the frame that RenderSystem::BuildFrame makes from them: its
 * draw commands, vertices and camera effects. The engine scenes share a 540 by 960 screen, which
 * is where the expected pixel numbers come from. Other tests write tiny image files or header
 * strings and check the size, scale, pivot and border read from them. BuildFrame fills a frame
 * passed in by the caller, and some tests pass the same frame twice to see that old entries are
 * gone.
 */
#include "support/EngineFixture.h"

#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
// Fades vertices near the top of the screen, as a scroll view's soft edge does.
void RegisterFadeShader() {
    Shader fade;
    // Materials name the shader by this string, so it must match the one given to
    // Material::Create.
    fade.name = "Test/TopFade";
    fade.gridRows = 4;
    fade.vertex = [](const Material& m, GridVertex& v) {
        // screen.y is compared as a fraction of the screen height: 580 px of 960 is 0.604, just
        // above a limit of 0.6.
        float from = m.GetFloat("_yMin");
        if (v.screen.y > from) v.color.a = 0;
    };
    Shader::Register(fade);
}

// A camera effect that only says which material to draw the finished frame through.
class Ripple : public Behaviour, public ImageEffect {
public:
    std::shared_ptr<Material> mat = Material::Create("Test/Ripple");
    bool on = true;
    // Null means no effect this frame, so switching off needs no removal of the component.
    std::shared_ptr<const Material> ImageEffectMaterial() override { return on ? mat : nullptr; }
};

class RenderTest : public testsupport::EngineFixture {};
} // namespace

TEST_F(RenderTest, MaterialVertexProgramSubdividesAndFadesAGraphic) {
    RegisterFadeShader();
    SceneBuilder::Build(nlohmann::json::parse(R"({"name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "List", "rect": { "size": [100, 400] }, "components": [ { "type": "Image" } ] } ] })"),
                        nullptr, "test");
    auto* img = GameObject::Find("Canvas/List")->GetComponent<Image>();
    img->material = Material::Create("Test/TopFade");
    img->material->SetFloat("_yMin", 0.6f);  // 576 px: the list spans 280..680
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    ASSERT_EQ(f.commands.size(), 1u);
    const auto& cmd = f.commands[0];
    // A plain quad would have 4 vertices; the shader's 4 grid rows give 4 cells of 6 indices each.
    EXPECT_EQ(cmd.vertices.size(), 10u);  // 2 columns of 5 rows of grid points
    EXPECT_EQ(cmd.indices.size(), 24u);
    // The rows lie at 280, 380, 480, 580 and 680, so the top two lose their alpha. Exact
    // comparison works because alpha is either left at 1 or set to 0.
    for (auto& v : cmd.vertices) EXPECT_EQ(v.color.a, v.pos.y > 576 ? 0.0f : 1.0f) << v.pos.y;
}

TEST_F(RenderTest, CameraImageEffectsAreCollectedInOrderWhileOn) {
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    auto* ripple = cam->AddComponent<Ripple>();
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    ASSERT_EQ(f.imageEffects.size(), 1u);
    EXPECT_EQ(f.imageEffects[0]->shaderName(), "Test/Ripple");
    ripple->on = false;
    // The frame still holds the ripple from the first build, so this also checks that BuildFrame
    // empties the list.
    RenderSystem::BuildFrame(f);
    EXPECT_TRUE(f.imageEffects.empty());
}

TEST_F(RenderTest, SpriteSizesComeFromTheirFiles) {
    testsupport::TempFolder dir;
    auto write = [&](const std::string& name, const std::string& bytes) {
        // Binary mode keeps the \r\n in the PNG signature from being translated on Windows.
        std::FILE* fp = std::fopen((dir.path() / name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    };
    write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32" data-ppu="32" data-border="4 5 6 7"></svg>)");
    // The lengths are given because these literals contain zero bytes, at which a plain string
    // conversion would stop. The file ends after width and height, so the size has to come from
    // the header alone: 0x30 is 48 and 0x10 is 16.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\rIHDR", 8) + std::string("\0\0\0\x30\0\0\0\x10", 8);
    write("b.png", png);
    write("c.svg", "<svg></svg>");
    auto a = Texture::FromFile(dir.path() / "a.svg");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 64);
    EXPECT_EQ(a->height, 32);
    auto b = Texture::FromFile(dir.path() / "b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 48);
    EXPECT_EQ(b->height, 16);
    EXPECT_EQ(Texture::FromFile(dir.path() / "c.svg"), nullptr);  // no size at all
    Resources::AddSearchFolder(dir.path());
    auto s = Sprite::Load("a");
    // Cleared before the assertion, which would otherwise leave the folder registered when it
    // returns early.
    Resources::ClearSearchFolders();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 32);
    // 64 by 32 pixels at 32 pixels per unit.
    EXPECT_EQ(s->bounds(), (Vector2{2, 1}));
    EXPECT_EQ(s->border, (Vector4{4, 5, 6, 7}));
}

// The root element's size and our own attributes, read by hand: names are matched whole, values
// in either quote, numbers with commas or spaces; anything else leaves the default.
TEST(SvgHeaderTest, ReadsSizesAndOurAttributes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
        float ppu;
        Vector2 pivot;
        Vector4 border;
    };
    const Vector2 mid{0.5f, 0.5f};
    // Fractions round to the nearest pixel, 10.4 to 10 and 20.6 to 21. A negative data-ppu, a
    // one-number pivot and a non-numeric border each leave their default.
    const Case cases[] = {
        {R"(<svg width="80" height="40">)", true, 80, 40, 100, mid, {}},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 64 32" data-ppu="32">)", true, 64, 32, 32, mid, {}},
        {R"(<svg viewBox="0,0,10.4,20.6">)", true, 10, 21, 100, mid, {}},
        {R"(<svg stroke-width="3" width='12' height = '6' data-pivot="0.25 1" data-border="1,2,3,4">)", true, 12, 6, 100, {0.25f, 1}, {1, 2, 3, 4}},
        {R"(<svg data-width="5" width="7" height="9" data-ppu="-4" data-pivot="1" data-border="x y z w">)", true, 7, 9, 100, mid, {}},
        {R"(<svg width="80px" height="40" viewBox="0 0 20 10">)", true, 20, 10, 100, mid, {}},  // units: the viewBox holds
        {R"(<svg width="0" height="0">)", false, 0, 0, 0, mid, {}},
        {R"(<svg viewBox="0 0 10">)", false, 0, 0, 0, mid, {}},
        {R"(<svg width="10" height="10")", false, 0, 0, 0, mid, {}},  // the tag never closes
        {R"(<rect width="10" height="10"/>)", false, 0, 0, 0, mid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new header for each case, so values from the previous one cannot pass for defaults.
        SvgHeader h;
        ASSERT_EQ(ReadSvgHeader(c.text, h), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(h.width, c.w);
        EXPECT_EQ(h.height, c.h);
        EXPECT_FLOAT_EQ(h.ppu, c.ppu);
        EXPECT_EQ(h.pivot, c.pivot);
        EXPECT_EQ(h.border, c.border);
    }
}

TEST_F(RenderTest, WorldSpritesAreDrawnWhereTheCameraSeesThem) {
    auto* cam = GameObject::Create("Main Camera");
    // Half the view height in units: 960 px over 9.6 units is 100 px per unit. The piece at x = 1
    // is then centred at 270 + 100 = 370 and spans 320 to 420.
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;
    auto* g = GameObject::Create("Piece");
    g->transform()->SetPosition({1, 0, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture::White(), Rect(0, 0, 100, 100));  // one unit square
    RenderFrame f;
    RenderSystem::BuildFrame(f);
    ASSERT_EQ(f.commands.size(), 1u);
    // Starts beyond any expected position, so the first vertex replaces both.
    float x0 = 1e9f, x1 = -1e9f;
    for (auto& v : f.commands[0].vertices) x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
    EXPECT_NEAR(x0, 270 + 50, 1e-3f);
    EXPECT_NEAR(x1, 270 + 150, 1e-3f);
    g->SetActive(false);
    RenderSystem::BuildFrame(f);
    EXPECT_TRUE(f.commands.empty());
}
