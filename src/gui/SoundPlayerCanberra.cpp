#include "gui/SoundPlayerCanberra.h"

#include <canberra.h>

CanberraSoundPlayer::CanberraSoundPlayer() = default;

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

const char* CanberraSoundPlayer::eventId(TMsgSound sound)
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

bool CanberraSoundPlayer::ensureContext()
{
    if (m_context)
        return true;
    if (m_unavailable)
        return false;
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS || !context) {
        m_unavailable = true;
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
        m_unavailable = true;
        return false;
    }
    m_context = context;
    return true;
}

void CanberraSoundPlayer::play(TMsgSound sound)
{
    const char* id = eventId(sound);
    if (!id || !ensureContext())
        return;
    // ca_context_play only queues the sound; failures (no such sound in the
    // theme, device busy) are of no interest to the user.
    ca_context_play(m_context, 0,
                    CA_PROP_EVENT_ID, id,
                    CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                    nullptr);
}
