/*
 * Registers the settings asset from which MaxAdsUtil::Awake takes its key and unit ids.
 */
#include "game/Scripts/Ads/AdMediationSettings.h"

CD_REGISTER(AdMediationSettings)
