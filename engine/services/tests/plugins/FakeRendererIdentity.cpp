// The tag in the fake renderer's log lines and the version it reports, from
// the module's compile definitions.
#include "FakeRendererIdentity.h"

#ifndef FAKE_TAG
#define FAKE_TAG "gfx"
#endif
#ifndef FAKE_VERSION
#define FAKE_VERSION 1.0f
#endif

const char kFakeTag[] = FAKE_TAG;
const float kFakeVersion = FAKE_VERSION;
