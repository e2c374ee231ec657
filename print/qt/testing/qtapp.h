#pragma once
// The one application object of the Qt tests, made on first use on the offscreen platform.
namespace lyro::testing {
void EnsureQtApp();
}
