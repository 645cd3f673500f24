#include "av/SystemSound.h"

#include <cstdio>
#include <mutex>

#include "ns/Log.h"
#include "ns/Singleton.h"

namespace av {

namespace sound_detail {
struct Played {
    std::mutex mutex;
    std::vector<SystemSoundID> sounds;
};
std::shared_ptr<Played> played() {
    return ns::sharedInstance<Played>([] { return std::make_shared<Played>(); });
}
}  // namespace sound_detail

void playSystemSound(SystemSoundID sound) {
    ns::logInfo(sound == kSystemSoundIDVibrate ? "vibrate\n" : "system sound %u\n", unsigned(sound));
    auto p = sound_detail::played();
    std::lock_guard lock(p->mutex);
    p->sounds.push_back(sound);
}

std::vector<SystemSoundID> playedSystemSounds() {
    auto p = sound_detail::played();
    std::lock_guard lock(p->mutex);
    return p->sounds;
}

}  // namespace av
