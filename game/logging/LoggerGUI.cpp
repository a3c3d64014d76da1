#include "game/logging/LoggerGUI.h"

#include <imgui.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/logging/ColorTags.h"

BR_REGISTER_COMPONENT_AS(Utility::LoggerGUI, "LoggerGUI");

namespace Utility {

namespace {
constexpr float kListShare = 0.4f;  // of the screen height, while the list is shown
}

std::vector<const LoggerGUI::Log*> LoggerGUI::VisibleLogs() const {
  std::vector<const Log*> out;
  out.reserve(logs.size());
  for (size_t i = 0; i < logs.size(); ++i) {
    if (collapse && i > 0 && logs[i].Message == logs[i - 1].Message) continue;
    out.push_back(&logs[i]);
  }
  return out;
}

void LoggerGUI::PressShowButton() {
  visible = !visible;
  // The hidden caption carries a trailing blank: it tells "closed again" from "never opened".
  buttonString = visible ? "关闭" : "打开 ";
}

void LoggerGUI::OnEnable() {
  m_hook = engine::Debug::AddHook([this](const std::string& message, const std::string& stack, engine::LogType type) {
    logs.push_back({message, stack, type});
    // Log lines carry ideographs beyond the common set the immediate-mode font starts with.
    if (engine::UiSystem* ui = engine::Runtime::TryGet<engine::UiSystem>()) ui->RequireGuiGlyphs(message);
  });
}

void LoggerGUI::OnDisable() {
  engine::Debug::RemoveHook(m_hook);
  m_hook = 0;
}

void LoggerGUI::OnGUI() {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const float toolbar = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().WindowPadding.y * 2;
  const float height = visible ? toolbar + screen.y * kListShare : toolbar;
  // Along the bottom edge, clear of the screens' buttons at the top.
  ImGui::SetNextWindowPos(ImVec2(0, screen.y - height));
  ImGui::SetNextWindowSize(ImVec2(screen.x, height));
  ImGui::SetNextWindowBgAlpha(visible ? 0.75f : 0.35f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
  if (ImGui::Begin("LoggerGUI", nullptr, flags)) {
    // "###" keeps the button's id while its caption changes.
    if (ImGui::Button((buttonString + "###LoggerShow").c_str())) PressShowButton();
    ImGui::SameLine();
    if (ImGui::Button((clearString + "###LoggerClear").c_str())) PressClearButton();
    ImGui::SameLine();
    ImGui::Checkbox((collapseString + "###LoggerCollapse").c_str(), &collapse);
    if (visible) {
      ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
      if (ImGui::BeginChild("LoggerList", ImVec2(screen.x, 0), false)) {
        // Long lines wrap at the window's edge; <color> tags colour their part of the line.
        ImGui::PushTextWrapPos(0.0f);
        for (const Log* entry : VisibleLogs()) {
          const std::vector<ColoredRun> runs = SplitColorTags(entry->Message, ColorOf(entry->LogType));
          for (size_t k = 0; k < runs.size(); ++k) {
            if (k > 0) ImGui::SameLine(0, 0);
            const engine::Color c = runs[k].color;
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
            ImGui::TextUnformatted(runs[k].text.c_str());
            ImGui::PopStyleColor();
          }
          if (runs.empty()) ImGui::NewLine();
        }
        ImGui::PopTextWrapPos();
        scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
      }
      ImGui::EndChild();
      ImGui::PopStyleVar();
    }
  }
  ImGui::End();
}

}  // namespace Utility
