/*
 * Starts its own AdjustClient when the component wakes, unless startManually is set, with the
 * token from AnalyticsSettings and AdjustConfig's defaults for the rest, such as log level "Info".
 */
#include "game/monetization/AdjustAutoStart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/monetization/AnalyticsSettings.h"

BR_REGISTER_COMPONENT(AdjustAutoStart);

void AdjustAutoStart::Awake() {
  if (startManually) return;
  AdjustConfig config;
  config.appToken = AnalyticsSettings::AdjustAppToken();
  m_client.Start(config);
}

void AdjustAutoStart::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("startManually", startManually);
}
