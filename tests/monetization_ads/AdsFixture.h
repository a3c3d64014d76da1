// The ad suites' fixture: a headless game (no scene loaded unless a test boots one) and the ad steps
// read back from the log in the order they happened — the façade's own lines and the analytics
// manager's reports, each with the frame it was logged in.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/game/HeadlessGame.h"

namespace monetization_ads_test {

class AdsFixture : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    framedHook_ = engine::Debug::AddHook([this](const std::string& m, const std::string&, engine::LogType) {
      static const struct {
        const char* part;
        const char* step;
      } kSteps[] = {
          {"[Tovka] 点击广告详情页 adScene = ", "click:"},       {"[Tovka] 开始播放广告 adScene = ", "begin:"},
          {"[Tovka] 广告播放结束 adScene = ", "success:"},       {"[Tovka] 广告播放失败 adScene = ", "fail:"},
          {"[Tovka] 当前已有广告正在播放 Position = ", "busy:"},
      };
      for (const auto& s : kSteps) {
        size_t at = m.find(s.part);
        if (at == std::string::npos) continue;
        steps.push_back(s.step + m.substr(at + std::string(s.part).size()));
        stepFrames.push_back(engine::Time::frameCount());
      }
    });
  }
  void TearDown() override {
    engine::Debug::RemoveHook(framedHook_);
    HeadlessGame::TearDown();
  }

  std::vector<std::string> steps;  // "click:Shop", "begin:Shop", "success:Shop", "fail:…", "busy:…"
  std::vector<int> stepFrames;

 private:
  int framedHook_ = 0;
};

}  // namespace monetization_ads_test
