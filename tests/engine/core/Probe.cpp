/*
 * Registers the test components so records can name them by type.
 */
#include "Probe.h"

CD_REGISTER(core_test::Probe)
CD_REGISTER(core_test::DerivedProbe)
CD_REGISTER(core_test::Holder)
