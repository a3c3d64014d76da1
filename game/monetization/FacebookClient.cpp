#include "game/monetization/FacebookClient.h"

using nlohmann::ordered_json;

void FacebookClient::Init(const InitOptions& o, const std::function<void()>& onInitComplete) {
  auto opt = [](const std::optional<std::string>& s) { return s ? ordered_json(*s) : ordered_json(nullptr); };
  // The hide handler is always absent in this game: recorded as null in its place.
  m_log->Record("Init",
                ordered_json::array({o.appId, opt(o.clientToken), o.cookie, o.logging, o.status, o.xfbml,
                                     o.frictionlessRequests, opt(o.authResponse), o.javascriptSDKLocale, nullptr}));
  m_initialized = true;
  m_appId = o.appId;
  if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() { m_log->Record("ActivateApp"); }
