/*
 * Hands a finished request's outcome to the filled callback slot, the rewarded one first, and
 * clears the record for reuse.
 */
#include "game/monetization/AdvertiseData.h"

void AdvertiseData::CallOnFinished() const {
  if (m_resCallback) {
    m_resCallback(isSuccessed);
    return;
  }
  if (m_callBack) m_callBack();
}

void AdvertiseData::Reset() {
  m_resCallback = nullptr;
  m_callBack = nullptr;
  position.clear();
  isSuccessed = false;
  isFinished = false;
  isPlaying = false;
}
