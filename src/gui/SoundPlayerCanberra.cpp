#include "gui/SoundPlayerCanberra.h"

#include <canberra.h>

namespace zb {

CanberraSoundPlayer::CanberraSoundPlayer() = default;

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (FContext)
        ca_context_destroy(FContext);
}

const char* CanberraSoundPlayer::EventId(TMsgSound sound)
{
    switch (sound) {
    case TMsgSound::msInformation: return "dialog-information";
    case TMsgSound::msQuestion: return "dialog-question";
    case TMsgSound::msWarning: return "dialog-warning";
    case TMsgSound::msError: return "dialog-error";
    case TMsgSound::msNone: break;
    }
    return nullptr;
}

bool CanberraSoundPlayer::EnsureContext()
{
    if (FContext)
        return true;
    if (FUnavailable)
        return false;
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS || !context) {
        FUnavailable = true;
        return false;
    }
    ca_context_change_props(context,
                            CA_PROP_APPLICATION_NAME, "Zahlbord 3",
                            CA_PROP_APPLICATION_ID, "zahlbord3",
                            nullptr);
    // Opening connects to the sound server; without one there is nothing to
    // play to, so do not try again on every message.
    if (ca_context_open(context) != CA_SUCCESS) {
        ca_context_destroy(context);
        FUnavailable = true;
        return false;
    }
    FContext = context;
    return true;
}

void CanberraSoundPlayer::Play(TMsgSound sound)
{
    const char* id = EventId(sound);
    if (!id || !EnsureContext())
        return;
    // ca_context_play only queues the sound; failures (no such sound in the
    // theme, device busy) are of no interest to the user.
    ca_context_play(FContext, 0,
                    CA_PROP_EVENT_ID, id,
                    CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                    nullptr);
}

} // namespace zb
