// The sizes and motion of one navigation agent, as the crowd moves it.
#pragma once

namespace engine {

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool operator==(const NavAgentParams&) const = default;
};

}  // namespace engine
