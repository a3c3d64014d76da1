// The immediate-mode GUI pass: every live component's OnGUI inside one ImGui frame, fed by the
// engine's own input, headless as well as with graphics.
#include <imgui.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Runtime.h"

namespace ui_test {
namespace {

// A window in the top-left corner with one 200 x 100 button filling it.
struct GuiUser : Component {
  int frames = 0, presses = 0;
  bool throwInside = false;
  void OnGUI() override {
    ++frames;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("Log", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
    if (ImGui::Button("打开", ImVec2(200, 100))) ++presses;
    if (throwInside) throw std::runtime_error("gui failed");  // leaves the window and the style open
    ImGui::End();
    ImGui::PopStyleVar();
  }
};

class ImmediateGuiPass : public UiFixture {
 protected:
  ImmediateGuiPass() : UiFixture(540, 960) {}
  const Vector2 onButton{100, 960 - 50}, elsewhere{400, 400};
};

TEST_F(ImmediateGuiPass, OnGUIRunsEveryFrameAndSeesTheEngineInput) {
  GuiUser& user = GameObject::Create("Gui").AddComponent<GuiUser>();
  rt.Frame();  // the window exists from now on
  EXPECT_EQ(user.frames, 1);
  Click(onButton);
  rt.Frame();
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.frames, 4);

  user.set_enabled(false);
  rt.Frame();
  EXPECT_EQ(user.frames, 4) << "disabled components get no OnGUI";
  user.set_enabled(true);
  Runtime::Get<UiSystem>().runOnGUI = false;
  rt.Frame();
  EXPECT_EQ(user.frames, 4);
}

TEST_F(ImmediateGuiPass, PressesOverAWindowBelongToTheUi) {
  GameObject::Create("Gui").AddComponent<GuiUser>();
  rt.Frame();
  UiSystem& ui = Runtime::Get<UiSystem>();
  EXPECT_TRUE(ui.IsScreenPointOverUi(onButton)) << "no event system needed for immediate-mode windows";
  EXPECT_FALSE(ui.IsScreenPointOverUi(elsewhere));
  MouseMove(onButton);
  EXPECT_TRUE(ui.IsPointerOverUi(-1));
}

TEST_F(ImmediateGuiPass, AFailingOnGUIIsLoggedAndTheFrameRecovers) {
  GuiUser& user = GameObject::Create("Gui").AddComponent<GuiUser>();
  GuiUser& other = GameObject::Create("Other").AddComponent<GuiUser>();
  user.throwInside = true;
  rt.Frame();
  rt.Frame();
  EXPECT_TRUE(Logged("gui failed"));
  EXPECT_EQ(other.frames, 2) << "the other components still draw";
  user.throwInside = false;
  Click(onButton);
  rt.Frame();
  EXPECT_EQ(user.presses + other.presses, 1);
}

// The pass only visits the types that override OnGUI; those keep the order of the live walk.
struct GuiOrder : Component {
  std::vector<std::string>* seen = nullptr;
  void OnGUI() override { seen->push_back(gameObject().name()); }
};
struct InheritsGui : GuiOrder {};
struct NoGui : Component {};
class PrivateGui : public Component {
  void OnGUI() override {}
};
static_assert(HandlesGUI<GuiOrder>() && HandlesGUI<InheritsGui>());
static_assert(!HandlesGUI<NoGui>() && !HandlesGUI<Transform>());
static_assert(HandlesGUI<PrivateGui>());  // out of sight here: counted as overriding

TEST_F(ImmediateGuiPass, OnlyOverridingTypesAreVisitedInLiveOrder) {
  std::vector<std::string> seen;
  GuiOrder& a = GameObject::Create("A").AddComponent<GuiOrder>();
  a.seen = &seen;
  EXPECT_FALSE(GameObject::Create("N").AddComponent<NoGui>().handlesGUI());
  GameObject::Create("B").AddComponent<InheritsGui>().seen = &seen;
  GameObject::Create("C").AddComponent<GuiOrder>().seen = &seen;
  rt.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
  a.set_enabled(false);
  a.set_enabled(true);  // live again, after the others
  seen.clear();
  rt.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "A"}));
}

}  // namespace
}  // namespace ui_test
