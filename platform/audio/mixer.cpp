/*
 * Tracks which clips sound, how far each has got and when it ended, by the unscaled clock and with
 * or without a sound output. advance() brings the voices' positions up to now; the calls that
 * start, stop, pause or ask after voices run it first, so that what they see and write down is
 * current. Each start adds a MixerRecord, which end() completes. An AudioOutput, if one is set, is
 * told of starts, changes and stops.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace engine {

Mixer::Mixer(World& world) : Service(world) {}

// The output is called here, so it must still exist; one that goes earlier has to be taken off
// with setOutput(nullptr).
Mixer::~Mixer() {
    if (m_output != nullptr)
        for (const Voice& v : m_voices)
            m_output->voiceStopped(v.id);
}

// Volume, pitch and loop are read from the source at each call, so changed settings reach voices
// already sounding. With the source gone they keep VoiceState's defaults. The scale multiplies: a
// source volume of 0.5 and a scale of 0.5 give 0.25.
VoiceState Mixer::stateOf(const Voice& v) const {
    VoiceState s;
    s.id = v.id;
    s.clip = v.clip;
    s.paused = v.paused;
    s.position = v.position;
    if (const AudioSource* src = v.source.get()) {
        s.volume = src->mute() ? 0.0f : src->volume() * v.volumeScale;
        s.pitch = src->pitch();
        s.loop = !v.oneShot && src->loop();
    }
    return s;
}

MixerRecord* Mixer::recordOf(VoiceId id) {
    // Recent voices sit at the back.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->voice == id)
            return &*it;
    return nullptr;
}

// The clip must not be null, which AudioSource checks before calling.
VoiceId Mixer::startVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                          float volumeScale) {
    advance();
    Voice v;
    v.id = m_nextVoice++;
    v.source = Ref<AudioSource>(&source);
    v.sourceId = detail::slotIdOf(source);
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.lastTime = world().time().unscaledTime();

    // Taken while v is still whole; it is moved into m_voices further down.
    const VoiceState state = stateOf(v);
    MixerRecord r;
    r.voice = v.id;
    r.clip = v.clip->name;
    r.source = source.object().path();
    // The same clock as the endTime that end() writes, so the two can be subtracted.
    r.startTime = v.lastTime;
    r.gameStartTime = world().time().time();
    r.volume = state.volume;
    r.pitch = state.pitch;
    r.loop = state.loop;
    r.oneShot = oneShot;
    m_records.push_back(std::move(r));
    trimRecords();

    m_voices.push_back(std::move(v));
    if (m_output != nullptr)
        m_output->voiceStarted(state);
    // A clip of no length that does not loop is over as soon as it starts.
    if (!state.loop && m_voices.back().clip->length <= 0.0f)
        end(m_voices.size() - 1, VoiceEnd::Finished, m_voices.back().lastTime);
    // Read from the record, since a clip of no length has already lost its voice.
    return m_records.back().voice;
}

// Erasing moves the later voices down and invalidates references into m_voices, so loops that go
// on after this call walk backwards.
void Mixer::end(std::size_t index, VoiceEnd why, double when) {
    const VoiceId id = m_voices[index].id;
    if (MixerRecord* r = recordOf(id)) {
        r->endTime = when;
        r->end = why;
    }
    m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_output != nullptr)
        m_output->voiceStopped(id);
}

// A voice that has run out by now is ended as Finished in advance(), and that reason stays. An
// unknown id does nothing.
void Mixer::stopVoice(VoiceId id, VoiceEnd why) {
    advance();
    for (std::size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].id == id) {
            end(i, why, world().time().unscaledTime());
            return;
        }
}

void Mixer::stopVoicesOf(const AudioSource& source, VoiceEnd why) {
    advance();
    for (std::size_t i = m_voices.size(); i-- > 0;)
        if (m_voices[i].sourceId == detail::slotIdOf(source))
            end(i, why, world().time().unscaledTime());
}

void Mixer::setVoicesPaused(const AudioSource& source, bool paused) {
    // Before the flag changes, so that the time up to a pause is still counted as played.
    advance();
    for (Voice& v : m_voices)
        if (v.sourceId == detail::slotIdOf(source) && v.paused != paused) {
            v.paused = paused;
            if (m_output != nullptr)
                m_output->voiceChanged(stateOf(v));
        }
}

void Mixer::sourceChanged(const AudioSource& source) {
    // Up to now at the old pitch; from now at the new one.
    advance();
    if (m_output == nullptr)
        return;
    for (const Voice& v : m_voices)
        if (v.sourceId == detail::slotIdOf(source))
            m_output->voiceChanged(stateOf(v));
}

bool Mixer::isVoicePlaying(VoiceId id) {
    advance();
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [id](const Voice& v) { return v.id == id && !v.paused; });
}

bool Mixer::isSourcePlaying(const AudioSource& source) {
    advance();
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.sourceId == detail::slotIdOf(source) && !v.paused; });
}

double Mixer::voicePosition(VoiceId id) {
    advance();
    for (const Voice& v : m_voices)
        if (v.id == id)
            return v.position;
    return 0.0;
}

void Mixer::advance() {
    const double now = world().time().unscaledTime();
    for (std::size_t i = m_voices.size(); i-- > 0;) {
        Voice& v = m_voices[i];
        const AudioSource* src = v.source.get();
        // Ends the voices of a source that is gone or about to go, even when nothing called stop()
        // on it.
        if (src == nullptr || src->pendingRemoval()) {
            end(i, VoiceEnd::Stopped, now);
            continue;
        }
        const double passed = now - v.lastTime;
        // Moved on for paused voices too, so that the held time is not added when they resume.
        v.lastTime = now;
        if (v.paused || passed <= 0.0)
            continue;
        // The sign is dropped: at pitch -1 the position grows just as at 1, and at 0 it stays.
        const double speed = std::abs(static_cast<double>(src->pitch()));
        v.position += passed * speed;
        const double length = v.clip->length;
        const bool loops = !v.oneShot && src->loop();
        if (loops) {
            // A 2 second clip that reaches 2.5 wraps to 0.5. The remainder by 0 would be NaN, so a
            // clip of no length stays at 0.
            if (length > 0.0)
                v.position = std::fmod(v.position, length);
            else
                v.position = 0.0;
        } else if (v.position >= length - 1e-9) {
            // The moment it ran out, between the last frame and this one.
            const double over = v.position - length;
            // At pitch 2, a 2 second clip at 1.5 reaches 2.5 after another 0.5 seconds. It is 0.5
            // over, which took 0.25 seconds to play, so it ended 0.25 seconds before now. At speed
            // 0 there is nothing to divide by and the end is now.
            end(i, VoiceEnd::Finished, now - (speed > 0.0 ? over / speed : 0.0));
        }
    }
}

// Shows the records as of the last advance(); it does not run one itself.
std::vector<MixerRecord> Mixer::recordsOf(std::string_view clipName) const {
    std::vector<MixerRecord> out;
    for (const MixerRecord& r : m_records)
        if (r.clip == clipName)
            out.push_back(r);
    return out;
}

std::vector<VoiceState> Mixer::voices() {
    advance();
    std::vector<VoiceState> out;
    out.reserve(m_voices.size());
    for (const Voice& v : m_voices)
        out.push_back(stateOf(v));
    return out;
}

void Mixer::clearRecords() {
    // The records of voices still sounding stay, so that their end is still written down.
    std::erase_if(m_records, [](const MixerRecord& r) { return !r.playing(); });
}

void Mixer::setRecordLimit(std::size_t limit) {
    // A limit of 0 counts as 1.
    m_recordLimit = std::max<std::size_t>(limit, 1);
    trimRecords();
}

void Mixer::trimRecords() {
    // Past a large limit the records are dropped a sixteenth at a time: dropping the oldest
    // shifts every record after them, which each new voice would pay for otherwise.
    if (m_records.size() <= m_recordLimit + m_recordLimit / 16)
        return;
    // With a limit of 1600 the slack is 100: nothing goes until there are 1701 records, and then
    // 101 are due. Below a limit of 16 the slack is 0.
    std::size_t excess = m_records.size() - m_recordLimit;
    std::erase_if(m_records, [&](const MixerRecord& r) {
        // Voices still going keep their records for end() to complete, even if that leaves more
        // than the limit.
        if (excess == 0 || r.playing())
            return false;
        --excess;
        return true;
    });
}

void Mixer::setOutput(AudioOutput* output) {
    // Voices that have run out are ended towards the old output first, so the new one is told only
    // of those still held, with their current positions.
    advance();
    m_output = output;
    if (m_output != nullptr)
        for (const Voice& v : m_voices)
            m_output->voiceStarted(stateOf(v));
}

// Lets clips run out and be written down in frames where nothing else asks the mixer.
void Mixer::frameUpdate() {
    advance();
}

} // namespace engine
