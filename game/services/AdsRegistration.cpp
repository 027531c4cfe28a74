/*
 * Registers the advert controller under the name "AdsManager".
 */
#include "game/services/AdsRegistration.h"

#include "game/services/AdsManager.h"

void RegisterAdsTypes(TypeRegistry& r) { r.RegisterComponent<AdsManager>("AdsManager"); }
