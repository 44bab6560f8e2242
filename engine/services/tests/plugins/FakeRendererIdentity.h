// What tells the fake renderer modules apart: each module compiles
// FakeRendererIdentity.cpp with its own tag and version and links the one
// compiled renderer. Both are constants, set before any module code runs.
#pragma once

extern const char kFakeTag[];
extern const float kFakeVersion;
