// The pointer commands of input scripts: they drive the mouse exactly as a player's hand would,
// through the same input queue, so pointer events over colliders and widgets see them as real.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptArgs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

InputSystem& Inputs() { return Runtime::Get<InputSystem>(); }

// Coordinates: any finite number (pixels or metres).
std::string Numbers(const ScriptCommand& c, size_t min, size_t max) {
  if (c.args.size() < min || c.args.size() > max)
    return c.name + " takes " + std::to_string(min) + (max > min ? " or " + std::to_string(max) : "") + " numbers";
  for (auto& a : c.args) {
    float f;
    if (auto e = ScriptArgs::Number(a, -ScriptArgs::kFloatMax, ScriptArgs::kFloatMax, f); !e.empty())
      return c.name + ": " + e;
  }
  return {};
}

float Arg(const ScriptCommand& c, size_t i) { return ScriptArgs::FloatOf(c.args[i]); }

// move-world's glide time, read the same way by its check and by the command.
std::string GlideSeconds(const ScriptCommand& c, float& seconds) {
  seconds = 0;
  if (c.args.size() < 4) return {};
  if (auto e = ScriptArgs::Number(c.args[3], 0.0f, static_cast<float>(ScriptArgs::kMaxSeconds), seconds); !e.empty())
    return "move-world SECONDS: " + e;
  return {};
}

// The screen point of a world point seen through the main camera; false when none can see it.
bool Project(Vector3 world, Vector2& out, std::string* why) {
  Camera* cam = Camera::main();
  if (!cam) {
    if (why) *why = "there is no main camera";
    return false;
  }
  Vector3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0) {
    if (why) *why = "the point is behind the main camera";
    return false;
  }
  out = {p.x, p.y};
  return true;
}

}  // namespace

void InputScript::RegisterPointerCommands() {
  auto two = [](const ScriptCommand& c) { return Numbers(c, 2, 2); };
  auto three = [](const ScriptCommand& c) { return Numbers(c, 3, 3); };
  RegisterCommand(
      "press",
      [](const ScriptCommand& c, int) {
        Inputs().QueueMouseMove({Arg(c, 0), Arg(c, 1)});
        Inputs().QueueMouseButton(0, true);
        return CommandResult::DoneForThisFrame();
      },
      two);
  RegisterCommand(
      "move",
      [](const ScriptCommand& c, int) {
        Inputs().QueueMouseMove({Arg(c, 0), Arg(c, 1)});
        return CommandResult::DoneForThisFrame();
      },
      two);
  RegisterCommand(
      "release",
      [](const ScriptCommand&, int) {
        Inputs().QueueMouseButton(0, false);
        return CommandResult::DoneForThisFrame();
      },
      [](const ScriptCommand& c) { return c.args.empty() ? std::string() : std::string("release takes no argument"); });
  RegisterCommand(
      "press-world",
      [](const ScriptCommand& c, int) {
        Vector2 p;
        std::string why;
        if (!Project({Arg(c, 0), Arg(c, 1), Arg(c, 2)}, p, &why)) return CommandResult::Fail(why);
        Inputs().QueueMouseMove(p);
        Inputs().QueueMouseButton(0, true);
        return CommandResult::DoneForThisFrame();
      },
      three);
  RegisterCommand(
      "move-world",
      [this](const ScriptCommand& c, int call) {
        Vector2 target;
        std::string why;
        // Projected anew every frame: the camera may be moving.
        if (!Project({Arg(c, 0), Arg(c, 1), Arg(c, 2)}, target, &why)) return CommandResult::Fail(why);
        float seconds = 0;
        GlideSeconds(c, seconds);
        double now = Runtime::Current().time().time;
        if (call == 0) {
          Vector2 from = Inputs().mousePosition();
          glideFromX_ = from.x;
          glideFromY_ = from.y;
          glideStart_ = now;
        }
        float t = seconds > 0 ? static_cast<float>((now - glideStart_) / seconds) : 1.0f;
        if (t > 1) t = 1;
        Vector2 from{glideFromX_, glideFromY_};
        Inputs().QueueMouseMove(from + (target - from) * t);
        return t >= 1 ? CommandResult::DoneForThisFrame() : CommandResult::Again();
      },
      [](const ScriptCommand& c) {
        if (auto e = Numbers(c, 3, 4); !e.empty()) return e;
        float seconds = 0;
        return GlideSeconds(c, seconds);
      });
  RegisterCommand(
      "click",
      [](const ScriptCommand& c, int) {
        GameObject* go = GameObject::Find(c.rest);
        if (!go) return CommandResult::Fail("no active object named '" + c.rest + "'");
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) return CommandResult::Fail("'" + c.rest + "' is not a widget");
        Rect r = rt->screenRect();
        if (r.width <= 0 || r.height <= 0) return CommandResult::Fail("'" + c.rest + "' is not on the screen");
        // Press and release queued together land in two frames: a click as a hand makes it.
        Inputs().QueueMouseMove(r.center());
        Inputs().QueueMouseButton(0, true);
        Inputs().QueueMouseButton(0, false);
        return CommandResult::DoneForThisFrame();
      },
      [](const ScriptCommand& c) {
        return c.rest.empty() ? std::string("click needs an object name") : std::string();
      });
}

}  // namespace engine
