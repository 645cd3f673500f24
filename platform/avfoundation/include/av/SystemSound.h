#pragma once
// AudioServicesPlaySystemSound: this machine plays no sound; each sound
// (and the vibration, kSystemSoundIDVibrate) is logged and recorded.

#include <cstdint>
#include <vector>

namespace av {

using SystemSoundID = std::uint32_t;
inline constexpr SystemSoundID kSystemSoundIDVibrate = 4095;

void playSystemSound(SystemSoundID sound);
// The sounds played since the last reset, oldest first.
std::vector<SystemSoundID> playedSystemSounds();

}  // namespace av
