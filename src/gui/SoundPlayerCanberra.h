#pragma once
// Event sounds of the message boxes through the desktop's sound theme
// (libcanberra). Installed at start-up with SetSoundPlayer; without a sound
// system it stays silent.

#include "gui/Messages.h"

struct ca_context;

namespace zb {

class CanberraSoundPlayer : public zb::SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    // Starts the sound and returns at once; does nothing for msNone or when
    // no sound system is available.
    void Play(zb::TMsgSound sound) override;

    // The sound theme's event name of a sound, or nullptr for msNone.
    static const char* EventId(zb::TMsgSound sound);

private:
    bool EnsureContext();
    ca_context* FContext = nullptr;
    bool FUnavailable = false;
};

} // namespace zb
