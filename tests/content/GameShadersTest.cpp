#include <gtest/gtest.h>

#include <string>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "engine/render/Shader.h"

using engine::Shader;

class GameShaders : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();
  }
};

// Each game name is the engine shader it is made from: the same programs, queue and defaults.
TEST_F(GameShaders, EachGameNameIsItsEngineShader) {
  struct Case {
    const char* game;
    const char* engine;
  };
  for (Case c : {Case{"MyShader/ShadowMat", "Shadow/FlatCaster"}, Case{"Outline/XRay", "Outline/Occluded"},
                 Case{"Lit/BallLight", "Lit/ModelLight"}, Case{"UI/FlowLight", "UI/Sheen"},
                 Case{"Course/Upright", "Lit/VertexColor"}}) {
    SCOPED_TRACE(c.game);
    auto game = Shader::Find(c.game);
    auto base = Shader::Find(c.engine);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(game->Name(), c.game);
    EXPECT_EQ(game->RenderQueueValue(), base->RenderQueueValue());
    ASSERT_EQ(game->SubShaders().size(), base->SubShaders().size());
    EXPECT_EQ(game->SubShaders()[0].fragmentSource, base->SubShaders()[0].fragmentSource);
    EXPECT_EQ(game->Defaults().size(), base->Defaults().size());
  }
  EXPECT_NE(Shader::Find("Lit/BallLight")->Default("_LightPos"), nullptr);
}

// The shadow camera replaces on RenderType: the caster variant carries the game's tag, and the
// "Opaque" variant still draws ordinary casters.
TEST_F(GameShaders, TheShadowCasterCarriesTheGamesTag) {
  auto caster = Shader::Find("MyShader/ShadowMat");
  ASSERT_NE(caster, nullptr);
  EXPECT_EQ(caster->Tag("RenderType"), "RealTimeShadow");
  EXPECT_NE(caster->FindSubShader("RenderType", "RealTimeShadow"), nullptr);
  EXPECT_NE(caster->FindSubShader("RenderType", "Opaque"), nullptr);
  EXPECT_EQ(Shader::Find("Shadow/FlatCaster")->Tag("RenderType"), "ShadowCaster") << "the engine's stays as it was";
}

// Upright scenery takes the world's bend out of the vertex stage and nothing else.
TEST_F(GameShaders, UprightDefinesTheMeshPositionWithoutTheBend) {
  const std::string& upright = Shader::Find("Course/Upright")->SubShaders()[0].vertexSource;
  const std::string& lit = Shader::Find("Lit/VertexColor")->SubShaders()[0].vertexSource;
  EXPECT_EQ(upright, "#define MESH_WORLD(p) (p)\n" + lit);
  EXPECT_NE(lit.find("MESH_WORLD(WorldPosition())"), std::string::npos);
}
