/*
 * Prints an SDK under its runtime class, which typeid finds because IAdvertiseSDK has virtual
 * methods.
 */
#include "game/monetization/IAdvertiseSDK.h"

#include <typeinfo>

#include "game/singletons/TypeName.h"

std::ostream& operator<<(std::ostream& os, const IAdvertiseSDK& sdk) { return os << Tov::ShortTypeName(typeid(sdk)); }
