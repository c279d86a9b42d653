/*
 * Synthesises the game's music and effects in code. Small helpers turn pitch, timing and loudness
 * into synthesiser notes; each clip function adds such notes to its own AudioSynth and finishes it
 * under the name the game plays it by. Build gathers the clips into library entries with a
 * category, a loop flag and an instance limit. Install only registers Build as the library's
 * source and synthesises nothing itself. Times are in seconds, while tunes are written in beats
 * and scaled by the tempo.
 */
#include "services/game_sounds.h"

#include <array>
#include <cmath>

#include "platform/audio/audio_library.h"
#include "platform/audio/audio_synth.h"

namespace tavrin {

namespace {
using namespace engine;
using Wave = AudioSynth::Wave;
using Note = AudioSynth::Note;
float M(float midi) { return AudioSynth::Midi(midi); }

// Sets only the basic fields; envelope, filter, pan and slide keep the Note defaults until the
// caller changes them. Sounds pitched in hertz pass midi 0 and overwrite freq afterwards.
Note Tone(float start, float len, float midi, Wave w, float gain) {
    Note n;
    n.start = start;
    n.length = len;
    n.freq = M(midi);
    n.wave = w;
    n.gain = gain;
    return n;
}

// attack, decay, sustain level, release
void Envelope(Note& n, float attack, float decay, float sustain, float release) {
    n.attack = attack;
    n.decay = decay;
    n.sustain = sustain;
    n.release = release;
}

// a soft bell: a sine with a quieter, inharmonic partial
void Bell(AudioSynth& s, float start, float len, float midi, float gain, float pan = 0) {
    Note a = Tone(start, len, midi, Wave::Sine, gain);
    Envelope(a, 0.004f, len * 0.6f, 0.25f, len * 0.35f);
    a.pan = pan;
    s.Add(a);
    Note b = a;
    // 2.76 is no whole multiple of the base pitch, which gives the metallic ring. The partial also
    // decays in less than half the time of the main note, so only the strike sounds bright.
    b.freq *= 2.76f;
    b.gain = gain * 0.25f;
    b.decay = len * 0.25f;
    b.sustain = 0.05f;
    s.Add(b);
}

// A narrow pulse whose filter closes to 40 % of its starting cutoff, so the note darkens as it
// fades: the default 2600 ends at 1040.
void Pluck(AudioSynth& s, float start, float len, float midi, float gain, float pan, float cutoff = 2600) {
    Note n = Tone(start, len, midi, Wave::Square, gain);
    n.duty = 0.25f;
    Envelope(n, 0.003f, len * 0.5f, 0.2f, len * 0.4f);
    n.cutoff = cutoff;
    n.cutoffEnd = cutoff * 0.4f;
    n.pan = pan;
    s.Add(n);
}

// A soft chord bed: the 0.35 s attack swells in slowly, and the slight detune widens each tone.
void Pad(AudioSynth& s, float start, float len, const std::array<float, 3>& chord, float gain) {
    for (size_t i = 0; i < chord.size(); ++i) {
        Note n = Tone(start, len, chord[i], Wave::Triangle, gain);
        Envelope(n, 0.35f, 0.3f, 0.8f, 0.6f);
        n.detuneCents = 7;
        n.cutoff = 1800;
        // Spreads the three chord tones from left to right, at -0.4, 0 and 0.4.
        n.pan = (static_cast<float>(i) - 1.f) * 0.4f;
        s.Add(n);
    }
}

void Bass(AudioSynth& s, float start, float len, float midi, float gain, Wave w = Wave::Triangle) {
    Note n = Tone(start, len, midi, w, gain);
    // The release is capped at 0.08 s: a 0.2 s note gets 0.06 s, while notes longer than about
    // 0.27 s all get 0.08 s.
    Envelope(n, 0.005f, len * 0.4f, 0.6f, std::min(0.08f, len * 0.3f));
    // A triangle has weak overtones already, so only the richer waves get the cutoff of 900.
    n.cutoff = w == Wave::Triangle ? 0 : 900;
    s.Add(n);
}

// The thump comes from the fast fall in pitch from 140 to 42 Hz.
void Kick(AudioSynth& s, float start, float gain) {
    Note n = Tone(start, 0.2f, 0, Wave::Sine, gain);
    n.freq = 140;
    n.freqEnd = 42;
    Envelope(n, 0.002f, 0.12f, 0.2f, 0.06f);
    s.Add(n);
}

// Two layers: noise for the rattle and a short falling triangle for the body of the drum. The body
// sets only decay and sustain, so its attack and release stay at the Note defaults.
void Snare(AudioSynth& s, float start, float gain) {
    Note n = Tone(start, 0.16f, 0, Wave::Noise, gain);
    Envelope(n, 0.001f, 0.08f, 0.15f, 0.07f);
    n.cutoff = 5000;
    n.cutoffEnd = 2500;
    s.Add(n);
    Note t = Tone(start, 0.08f, 0, Wave::Triangle, gain * 0.6f);
    t.freq = 190;
    t.freqEnd = 150;
    t.decay = 0.05f;
    t.sustain = 0.1f;
    s.Add(t);
}

void Hat(AudioSynth& s, float start, float gain, float pan = 0.2f) {
    Note n = Tone(start, 0.045f, 0, Wave::Noise, gain);
    Envelope(n, 0.001f, 0.02f, 0.2f, 0.02f);
    n.cutoff = 7000;
    // Turns the cutoff into a lower limit, which leaves mainly the hiss above 7000 Hz.
    n.highpass = true;
    n.pan = pan;
    s.Add(n);
}

// Noise whose filter moves from one cutoff to the other; a rising pair sounds like taking off, a
// falling pair like settling. The attack takes 45 % of the length, so the sound peaks near its
// middle.
void Whoosh(AudioSynth& s, float start, float len, float from, float to, float gain, float pan = 0) {
    Note n = Tone(start, len, 0, Wave::Noise, gain);
    Envelope(n, len * 0.45f, len * 0.2f, 0.6f, len * 0.35f);
    n.cutoff = from;
    n.cutoffEnd = to;
    n.pan = pan;
    s.Add(n);
}

// A pitch slide given in hertz. Unlike Whoosh it starts almost at once, which gives an effect its
// clear onset.
void Sweep(AudioSynth& s, float start, float len, float f0, float f1, Wave w, float gain, float pan = 0) {
    Note n = Tone(start, len, 0, w, gain);
    n.freq = f0;
    n.freqEnd = f1;
    Envelope(n, 0.004f, len * 0.5f, 0.5f, len * 0.4f);
    n.pan = pan;
    s.Add(n);
}

// ---- music ----

struct Chord { float root; std::array<float, 3> tones; };

std::shared_ptr<AudioClip> TownMusic() {
    // C - Am - F - G - C - Em - F - G at an easy walk
    const float beat = 60.f / 92.f, bar = beat * 4;
    // Each row holds the bass root and three chord tones as MIDI numbers: {48, {60, 64, 67}} is a
    // low C under C, E and G.
    const Chord chords[8] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}},
                             {48, {60, 64, 67}}, {40, {55, 59, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    // Eight bars of four beats at 92 beats a minute make about 20.9 s.
    AudioSynth s(bar * 8, true);
    for (int b = 0; b < 8; ++b) {
        const Chord& c = chords[b];
        float t0 = bar * static_cast<float>(b);
        // Runs 0.3 s past the bar so that it overlaps the slow attack of the next chord and leaves
        // no gap.
        Pad(s, t0, bar + 0.3f, c.tones, 0.05f);
        Bass(s, t0, beat * 1.6f, c.root, 0.22f);
        // The fifth on beat three, then the octave on the last half-beat, lead into the next bar.
        Bass(s, t0 + beat * 2, beat * 1.2f, c.root + 7, 0.18f);
        Bass(s, t0 + beat * 3.5f, beat * 0.45f, c.root + 12, 0.12f);
        const std::array<float, 4> arp = {c.tones[0] + 12, c.tones[1] + 12, c.tones[2] + 12, c.tones[0] + 24};
        // Indexes into arp, whose notes the Pluck call lowers by 12 again. The C bar therefore
        // sounds 60, 64, 67, 72, 67, 64, 67, 64.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            Pluck(s, t0 + beat * 0.5f * static_cast<float>(e), beat * 0.45f, arp[static_cast<size_t>(pattern[e])] - 12, 0.035f,
                  e % 2 ? 0.35f : -0.35f);
        for (int e = 0; e < 4; ++e) Hat(s, t0 + beat * (static_cast<float>(e) + 0.5f), 0.012f);
    }
    // the tune: {bar, beat, midi, beats}
    struct M { int bar; float at; float midi; float len; };
    // Both at and len count beats: {0, 2.5f, 79, 1.5f} starts halfway through the third beat of
    // the first bar and lasts to the bar's end.
    const M tune[] = {{0, 0, 76, 1},   {0, 1, 79, 1},   {0, 2, 81, .5f}, {0, 2.5f, 79, 1.5f}, {1, 0, 76, 1},    {1, 1, 72, 1},
                      {1, 2, 74, 2},   {2, 0, 72, 1},   {2, 1, 69, 1},   {2, 2, 72, .5f},     {2, 2.5f, 74, 1.5f}, {3, 0, 74, 1.5f},
                      {3, 1.5f, 76, .5f}, {3, 2, 74, 1}, {3, 3, 71, 1},   {4, 0, 76, 1},       {4, 1, 79, 1},      {4, 2, 84, 1},
                      {4, 3, 83, .5f}, {4, 3.5f, 81, .5f}, {5, 0, 79, 2}, {5, 2, 76, 2},       {6, 0, 77, 1},      {6, 1, 76, 1},
                      {6, 2, 74, 1},   {6, 3, 72, 1},   {7, 0, 74, 2},   {7, 2, 67, .5f},     {7, 2.5f, 71, .5f}, {7, 3, 74, 1}};
    // The extra 0.35 s lets each bell ring into the next. An entry at bar 2, beat 2.5 starts 10.5
    // beats in, at about 6.85 s.
    for (auto& n : tune) Bell(s, bar * static_cast<float>(n.bar) + beat * n.at, beat * n.len + 0.35f, n.midi, 0.11f, 0.1f);
    return s.Finish("slg_bkg", 0.7f);
}

std::shared_ptr<AudioClip> CharacterMusic() {
    // F - Dm - Bb - C - F - Dm - Gm - C, light and bouncy
    const float beat = 60.f / 108.f, bar = beat * 4;
    const Chord chords[8] = {{41, {65, 69, 72}}, {38, {62, 65, 69}}, {46, {58, 62, 65}}, {48, {60, 64, 67}},
                             {41, {65, 69, 72}}, {38, {62, 65, 69}}, {43, {55, 58, 62}}, {48, {60, 64, 67}}};
    AudioSynth s(bar * 8, true);
    // Entries index the array up below, where 3 is the first chord tone an octave higher. The
    // eight bars go through the four shapes twice.
    const int shapes[4][5] = {{2, 1, 0, 1, 2}, {0, 1, 2, 2, 1}, {1, 2, 3, 2, 0}, {2, 3, 2, 1, 0}};
    // Start and length in beats; together the five notes fill the bar.
    const float rhythm[5][2] = {{0, 1}, {1, .5f}, {1.5f, .5f}, {2, 1}, {3, 1}};
    for (int b = 0; b < 8; ++b) {
        const Chord& c = chords[b];
        float t0 = bar * static_cast<float>(b);
        Pad(s, t0, bar + 0.25f, {c.tones[0] - 12, c.tones[1] - 12, c.tones[2] - 12}, 0.035f);
        Bass(s, t0, beat * 0.9f, c.root, 0.2f, Wave::Square);
        Bass(s, t0 + beat * 1.5f, beat * 0.45f, c.root + 12, 0.12f, Wave::Square);
        Bass(s, t0 + beat * 2, beat * 0.9f, c.root + 7, 0.17f, Wave::Square);
        Bass(s, t0 + beat * 3.5f, beat * 0.45f, c.root + 12, 0.12f, Wave::Square);
        // music-box arpeggio in eighths
        for (int e = 0; e < 8; ++e) {
            // Cycles through the chord tones and lifts the last two eighths by another octave: 60,
            // 64, 67 becomes 72, 76, 79, 72, 76, 79, 84, 88.
            float midi = c.tones[static_cast<size_t>(e % 3)] + 12 + (e >= 6 ? 12 : 0);
            Bell(s, t0 + beat * 0.5f * static_cast<float>(e), beat * 0.8f, midi, 0.045f, e % 2 ? 0.45f : -0.45f);
        }
        // clap on two and four
        for (int k : {1, 3}) {
            Note clap = Tone(t0 + beat * static_cast<float>(k), 0.12f, 0, Wave::Noise, 0.06f);
            Envelope(clap, 0.002f, 0.05f, 0.2f, 0.05f);
            clap.cutoff = 2500;
            s.Add(clap);
        }
        // the tune, made of chord tones an octave up
        const std::array<float, 4> up = {c.tones[0] + 12, c.tones[1] + 12, c.tones[2] + 12, c.tones[0] + 24};
        const int* shape = shapes[b % 4];
        int notes = b % 2 == 1 ? 4 : 5;  // every other bar breathes on its last beat
        for (int k = 0; k < notes; ++k) {
            // In a four-note bar the last entry of the shape goes unplayed: the second bar, over
            // 62, 65, 69 with shape {0, 1, 2, 2, 1}, sounds 74, 77, 81, 81. The factor 0.95 leaves
            // a small gap between notes.
            Note n = Tone(t0 + beat * rhythm[k][0], beat * rhythm[k][1] * 0.95f, up[static_cast<size_t>(shape[k])], Wave::Triangle, 0.1f);
            Envelope(n, 0.01f, 0.1f, 0.6f, 0.08f);
            n.vibratoHz = 5.5f;
            n.vibratoCents = 12;
            s.Add(n);
        }
    }
    return s.Finish("rolebkg", 0.7f);
}

std::shared_ptr<AudioClip> RunMusic() {
    // A minor with a western gallop: Am - G - F - E, twice
    const float beat = 60.f / 132.f, bar = beat * 4;
    const Chord chords[8] = {{33, {57, 60, 64}}, {31, {55, 59, 62}}, {29, {53, 57, 60}}, {28, {52, 56, 59}},
                             {33, {57, 60, 64}}, {31, {55, 59, 62}}, {29, {53, 57, 60}}, {28, {52, 56, 59}}};
    AudioSynth s(bar * 8, true);
    for (int b = 0; b < 8; ++b) {
        const Chord& c = chords[b];
        float t0 = bar * static_cast<float>(b);
        for (int k = 0; k < 4; ++k) {
            float t = t0 + beat * static_cast<float>(k);
            // Kick on beats one and three, snare on two and four.
            if (k % 2 == 0) Kick(s, t, 0.45f);
            else Snare(s, t, 0.22f);
            Hat(s, t, 0.03f, -0.2f);
            // The off-beat hat is louder than the one on the beat and sits on the other side,
            // which pushes the rhythm forward.
            Hat(s, t + beat * 0.5f, 0.05f, 0.25f);
            // the gallop: root, fifth
            Bass(s, t, beat * 0.45f, c.root + 12, 0.2f, Wave::Square);
            // The gallop sounds an octave above the stored root: 33 gives 45 and 52, an A and the
            // E above it.
            Bass(s, t + beat * 0.5f, beat * 0.45f, c.root + 19, 0.14f, Wave::Square);
            // off-beat strum
            for (size_t i = 0; i < 3; ++i) {
                // Each chord tone starts 12 ms after the one before, so the chord sounds strummed
                // and not struck at once.
                Note n = Tone(t + beat * 0.5f + 0.012f * static_cast<float>(i), beat * 0.35f, c.tones[i], Wave::Saw, 0.03f);
                Envelope(n, 0.003f, 0.08f, 0.3f, 0.05f);
                n.cutoff = 2200;
                n.pan = 0.3f;
                s.Add(n);
            }
        }
    }
    struct M { float at; float midi; float len; };  // in beats from the phrase start
    // Each phrase lasts eight beats, or two bars. phraseEnd opens like phraseB but descends to 64
    // in its second bar.
    const M phraseA[] = {{0, 69, .5f}, {.5f, 72, .5f}, {1, 76, 1}, {2, 74, .5f}, {2.5f, 72, .5f}, {3, 69, 1},
                         {4, 67, .5f}, {4.5f, 69, .5f}, {5, 71, 1}, {6, 74, 1}, {7, 71, 1}};
    const M phraseB[] = {{0, 72, .5f}, {.5f, 69, .5f}, {1, 65, 1}, {2, 69, .5f}, {2.5f, 72, .5f}, {3, 74, 1},
                         {4, 76, 1.5f}, {5.5f, 74, .5f}, {6, 72, .5f}, {6.5f, 71, .5f}, {7, 68, 1}};
    const M phraseEnd[] = {{0, 72, .5f}, {.5f, 69, .5f}, {1, 65, 1}, {2, 69, .5f}, {2.5f, 72, .5f}, {3, 74, 1},
                           {4, 76, 1}, {5, 71, 1}, {6, 68, 1}, {7, 64, 1}};
    // startBar counts bars while the phrase entries count beats. Holding 92 % of each length keeps
    // neighbouring notes apart.
    auto lead = [&](const M* ph, size_t n, float startBar) {
        for (size_t i = 0; i < n; ++i) {
            Note x = Tone(bar * startBar + beat * ph[i].at, beat * ph[i].len * 0.92f, ph[i].midi, Wave::Saw, 0.09f);
            Envelope(x, 0.006f, 0.12f, 0.55f, 0.07f);
            x.cutoff = 3200;
            x.cutoffEnd = 1800;
            x.vibratoHz = 5.f;
            x.vibratoCents = 18;
            x.detuneCents = 9;
            x.pan = -0.15f;
            s.Add(x);
        }
    };
    // Four two-bar phrases fill the eight bars. The last one closes on the E of the E chord, which
    // leads back to the A minor at the start of the loop.
    lead(phraseA, std::size(phraseA), 0);
    lead(phraseB, std::size(phraseB), 2);
    lead(phraseA, std::size(phraseA), 4);
    lead(phraseEnd, std::size(phraseEnd), 6);
    return s.Finish("xibu_bkg", 0.75f);
}

// ---- effects ----

std::shared_ptr<AudioClip> Coin() {
    // Two short blips, the second five semitones higher and starting 5 ms before the first ends,
    // so they join into one sound.
    AudioSynth s(0.32f, false);
    Note a = Tone(0, 0.075f, 83, Wave::Square, 0.25f);
    a.decay = 0.05f;
    a.sustain = 0.8f;
    a.release = 0.01f;
    s.Add(a);
    Note b = Tone(0.07f, 0.25f, 88, Wave::Square, 0.25f);
    b.decay = 0.2f;
    b.sustain = 0.1f;
    b.release = 0.05f;
    s.Add(b);
    return s.Finish("getCoin5", 0.42f);  // heard many times a second: keep it light
}

// Tone and noise both rise here, while in Roll both fall, so the ear can tell the two moves apart.
std::shared_ptr<AudioClip> Jump() {
    AudioSynth s(0.22f, false);
    Sweep(s, 0, 0.22f, 280, 900, Wave::Triangle, 0.4f);
    Whoosh(s, 0, 0.18f, 1500, 4000, 0.05f);
    return s.Finish("jump", 0.6f);
}

std::shared_ptr<AudioClip> Roll() {
    AudioSynth s(0.38f, false);
    Whoosh(s, 0, 0.38f, 1400, 250, 0.35f);
    Sweep(s, 0, 0.3f, 130, 70, Wave::Sine, 0.3f);
    return s.Finish("roll", 0.6f);
}

std::shared_ptr<AudioClip> Fly() {
    AudioSynth s(0.8f, false);
    // The motor: a detuned saw climbs one octave while its filter opens, and the fast vibrato at
    // 18 Hz makes it rattle.
    Note e = Tone(0, 0.8f, 0, Wave::Saw, 0.2f);
    e.freq = 85;
    e.freqEnd = 170;
    Envelope(e, 0.15f, 0.2f, 0.8f, 0.3f);
    e.cutoff = 700;
    e.cutoffEnd = 2200;
    e.detuneCents = 20;
    e.vibratoHz = 18;
    e.vibratoCents = 25;
    s.Add(e);
    Whoosh(s, 0.05f, 0.7f, 600, 5000, 0.15f);
    return s.Finish("fly", 0.6f);
}

// Only the pan tells the directions apart: Build passes -0.6 for left and 0.6 for right.
std::shared_ptr<AudioClip> LaneChange(const std::string& name, float pan) {
    AudioSynth s(0.17f, false);
    Whoosh(s, 0, 0.17f, 900, 3500, 0.4f, pan);
    return s.Finish(name, 0.45f);
}

std::shared_ptr<AudioClip> Footstep(int i) {
    AudioSynth s(0.09f, false);
    // Varies pitch and brightness from step to step so that running does not sound mechanical: i =
    // 1 gives 0.94 and i = 6 gives 1.14, so the thud starts at about 108 to 131 Hz.
    float k = 0.9f + 0.04f * static_cast<float>(i);
    Sweep(s, 0, 0.08f, 115 * k, 60 * k, Wave::Sine, 0.35f);
    Note n = Tone(0, 0.04f, 0, Wave::Noise, 0.12f);
    Envelope(n, 0.001f, 0.02f, 0.3f, 0.015f);
    n.cutoff = 1400 * k;
    s.Add(n);
    return s.Finish("run" + std::to_string(i), 0.28f);
}

std::shared_ptr<AudioClip> Die() {
    AudioSynth s(0.8f, false);
    Note w = Tone(0, 0.65f, 0, Wave::Square, 0.22f);
    w.freq = 620;
    w.freqEnd = 110;
    w.decay = 0.3f;
    w.sustain = 0.6f;
    w.release = 0.2f;
    w.vibratoHz = 8;
    w.vibratoCents = 60;
    w.cutoff = 2500;
    w.cutoffEnd = 600;
    s.Add(w);
    // The thud lands just before the wobbling fall ends at 0.65 s, so the two run together.
    Kick(s, 0.6f, 0.5f);
    Whoosh(s, 0.58f, 0.2f, 2000, 300, 0.15f);
    return s.Finish("die", 0.7f);
}

std::shared_ptr<AudioClip> Brole() {
    AudioSynth s(0.75f, false);
    const float notes[] = {72, 76, 79, 84};
    // The notes enter 50 ms apart and move from left to right. The last starts at 0.15 s and lasts
    // 0.6 s, which ends exactly with the 0.75 s clip.
    for (int i = 0; i < 4; ++i) {
        Note n = Tone(0.05f * static_cast<float>(i), 0.6f, notes[i], Wave::Triangle, 0.14f);
        n.freqEnd = n.freq * 1.03f;
        Envelope(n, 0.01f, 0.3f, 0.4f, 0.25f);
        n.vibratoHz = 9;
        n.vibratoCents = 15;
        n.pan = -0.3f + 0.2f * static_cast<float>(i);
        s.Add(n);
    }
    Whoosh(s, 0, 0.5f, 4000, 9000, 0.05f);
    return s.Finish("brole", 0.6f);
}

// Plays the pitches a and b, in hertz, one after the other for len each. Build makes a rising pair
// for se_101 and a falling one for se_105; a len of 0.05 gives a clip of 0.12 s.
std::shared_ptr<AudioClip> Click(const std::string& name, float a, float b, float len) {
    AudioSynth s(len * 2 + 0.02f, false);
    Note x = Tone(0, len, 0, Wave::Triangle, 0.35f);
    x.freq = a;
    x.decay = len * 0.6f;
    x.sustain = 0.3f;
    x.release = len * 0.3f;
    s.Add(x);
    x.start = len;
    x.freq = b;
    s.Add(x);
    return s.Finish(name, 0.5f);
}

std::shared_ptr<AudioClip> Arpeggio(const std::string& name, std::initializer_list<float> notes, float step, float ring, float peak) {
    // step is the gap between note starts and ring the length of each bell. For se_102 this gives
    // 3 x 0.06 + 0.28 = 0.46 s, while its last bell ends at 0.40 s.
    float len = step * static_cast<float>(notes.size()) + ring;
    AudioSynth s(len, false);
    int i = 0;
    for (float m : notes) {
        Bell(s, step * static_cast<float>(i), ring, m, 0.25f, -0.2f + 0.1f * static_cast<float>(i));
        ++i;
    }
    return s.Finish(name, peak);
}

std::shared_ptr<AudioClip> Warning() {
    AudioSynth s(0.3f, false);
    for (int i = 0; i < 2; ++i) {
        // A drop of five semitones; Refused uses the same two-note form, but much lower and
        // duller.
        Note n = Tone(0.13f * static_cast<float>(i), 0.13f, i == 0 ? 81 : 76, Wave::Square, 0.2f);
        n.decay = 0.08f;
        n.sustain = 0.5f;
        n.release = 0.03f;
        n.cutoff = 3000;
        s.Add(n);
    }
    return s.Finish("se_103", 0.45f);
}

std::shared_ptr<AudioClip> StartRun() {
    AudioSynth s(0.65f, false);
    Note sw = Tone(0, 0.25f, 0, Wave::Saw, 0.2f);
    sw.freq = 200;
    sw.freqEnd = 800;
    sw.cutoff = 1200;
    sw.cutoffEnd = 4000;
    sw.decay = 0.1f;
    sw.sustain = 0.7f;
    sw.release = 0.05f;
    s.Add(sw);
    for (float m : {72.f, 76.f, 79.f}) {
        // The chord enters at 0.22 s, just before the rising sweep ends at 0.25 s, so the sweep
        // seems to land on it.
        Note n = Tone(0.22f, 0.42f, m, Wave::Triangle, 0.16f);
        n.decay = 0.2f;
        n.sustain = 0.4f;
        n.release = 0.15f;
        s.Add(n);
    }
    return s.Finish("se_104", 0.6f);
}

std::shared_ptr<AudioClip> Refused() {
    AudioSynth s(0.34f, false);
    for (int i = 0; i < 2; ++i) {
        Note n = Tone(0.16f * static_cast<float>(i), 0.16f, i == 0 ? 57 : 53, Wave::Square, 0.25f);
        n.decay = 0.1f;
        n.sustain = 0.5f;
        n.release = 0.04f;
        n.cutoff = 1200;
        s.Add(n);
    }
    return s.Finish("se_113", 0.5f);
}

std::shared_ptr<AudioClip> Fanfare(const std::string& name, std::initializer_list<float> notes, float step, float hold, float peak) {
    // notes must hold at least one entry, as size() - 1 is unsigned and would wrap on an empty
    // list. For "success" the length is 3 x 0.15 + 0.9 + 0.1 = 1.45 s.
    float len = step * static_cast<float>(notes.size() - 1) + hold + 0.1f;
    AudioSynth s(len, false);
    int i = 0;
    size_t last = notes.size() - 1;
    float lastMidi = 0;
    for (float m : notes) {
        bool isLast = static_cast<size_t>(i) == last;
        float l = isLast ? hold : step * 0.95f;
        Note n = Tone(step * static_cast<float>(i), l, m, Wave::Saw, 0.12f);
        Envelope(n, 0.01f, 0.08f, 0.7f, isLast ? hold * 0.5f : 0.03f);
        n.cutoff = 2600;
        n.detuneCents = 8;
        if (isLast) {
            n.vibratoHz = 5;
            n.vibratoCents = 10;
        }
        s.Add(n);
        // A quieter square an octave below thickens the brass. It is copied after the vibrato is
        // set, so both layers waver together on the last note.
        Note sq = n;
        sq.wave = Wave::Square;
        sq.gain = 0.05f;
        sq.freq *= 0.5f;
        s.Add(sq);
        // Kept for the closing pad, whose offsets build a major chord below the final note: 84
        // gives 72, 76 and 79.
        lastMidi = m;
        ++i;
    }
    // a chord under the last note
    Pad(s, step * static_cast<float>(last), hold, {lastMidi - 12, lastMidi - 8, lastMidi - 5}, 0.06f);
    return s.Finish(name, peak);
}

std::shared_ptr<AudioClip> CharacterChange() {
    AudioSynth s(0.32f, false);
    Whoosh(s, 0, 0.3f, 500, 4500, 0.35f);
    Sweep(s, 0.2f, 0.1f, 500, 1100, Wave::Sine, 0.2f);
    return s.Finish("CharacterChangeSound", 0.5f);
}

std::shared_ptr<AudioClip> Pop() {
    AudioSynth s(0.12f, false);
    Sweep(s, 0, 0.1f, 380, 1250, Wave::Sine, 0.4f);
    return s.Finish("FunctionPanel", 0.5f);
}

std::shared_ptr<AudioClip> BuildHouse() {
    AudioSynth s(1.6f, false);
    // Three hammer knocks 0.18 s apart, each a falling tone with a click of noise. The last is
    // over by 0.45 s, before the bells enter at 0.55 s.
    for (int i = 0; i < 3; ++i) {
        float t = 0.18f * static_cast<float>(i);
        Sweep(s, t, 0.09f, 260, 150, Wave::Triangle, 0.35f);
        Note n = Tone(t, 0.05f, 0, Wave::Noise, 0.2f);
        Envelope(n, 0.001f, 0.03f, 0.2f, 0.015f);
        n.cutoff = 3000;
        s.Add(n);
    }
    int i = 0;
    for (float m : {72.f, 76.f, 79.f, 84.f}) {
        Bell(s, 0.55f + 0.07f * static_cast<float>(i), 0.95f, m, 0.16f, -0.2f + 0.13f * static_cast<float>(i));
        ++i;
    }
    return s.Finish("buildHouse", 0.6f);
}

std::shared_ptr<AudioClip> OpenBox() {
    AudioSynth s(1.1f, false);
    Whoosh(s, 0, 0.35f, 600, 5000, 0.25f);
    int i = 0;
    for (float m : {79.f, 83.f, 86.f, 91.f}) {
        Bell(s, 0.25f + 0.06f * static_cast<float>(i), 0.8f, m, 0.14f, -0.3f + 0.2f * static_cast<float>(i));
        ++i;
    }
    // High-passed noise adds a faint shimmer behind the bells.
    Note sp = Tone(0.3f, 0.6f, 0, Wave::Noise, 0.04f);
    sp.cutoff = 8000;
    sp.highpass = true;
    Envelope(sp, 0.05f, 0.3f, 0.3f, 0.2f);
    s.Add(sp);
    return s.Finish("openBox", 0.6f);
}

std::shared_ptr<AudioClip> BackToUI() {
    AudioSynth s(0.4f, false);
    Whoosh(s, 0, 0.3f, 4000, 600, 0.2f);
    Note a = Tone(0.02f, 0.15f, 79, Wave::Triangle, 0.2f);
    a.decay = 0.1f;
    a.sustain = 0.4f;
    s.Add(a);
    // The second note starts where the first ends and reuses its envelope. freq holds a frequency,
    // so the new pitch must go through M.
    a.start = 0.17f;
    a.freq = M(72);
    a.length = 0.22f;
    s.Add(a);
    return s.Finish("backToUI", 0.5f);
}

std::shared_ptr<AudioClip> HangOn() {
    AudioSynth s(0.36f, false);
    for (int i = 0; i < 2; ++i) {
        Note n = Tone(0.22f * static_cast<float>(i), 0.05f, 0, Wave::Sine, 0.35f);
        // A higher tick and a lower tock, 0.22 s apart.
        n.freq = i == 0 ? 1500 : 1100;
        Envelope(n, 0.001f, 0.03f, 0.2f, 0.015f);
        s.Add(n);
    }
    return s.Finish("se_107", 0.45f);
}

std::vector<AudioLibrary::Entry> Build() {
    std::vector<AudioLibrary::Entry> out;
    auto add = [&](std::shared_ptr<AudioClip> clip, const char* category, bool loop = false, int maxInstances = 0) {
        AudioLibrary::Entry e;
        // The name is read here because the clip is moved away two lines further down. It becomes
        // the entry's name, so the clip functions decide the ids.
        e.name = clip->name;
        e.category = category;
        e.clips.push_back(std::move(clip));
        e.loop = loop;
        e.maxInstances = maxInstances;
        out.push_back(std::move(e));
    };
    add(TownMusic(), "Music", true);
    add(CharacterMusic(), "Music", true);
    add(RunMusic(), "Music", true);
    add(Click("se_101", 880, 1320, 0.05f), "Sound");
    add(Arpeggio("se_102", {84, 88, 91}, 0.06f, 0.28f, 0.45f), "Sound");
    add(Warning(), "Sound");
    add(StartRun(), "Sound");
    add(Click("se_105", 1000, 620, 0.06f), "Sound");
    add(HangOn(), "Sound");
    add(Arpeggio("se_109", {72, 76, 79, 84, 88}, 0.07f, 0.45f, 0.55f), "Sound");
    add(Refused(), "Sound");
    add(Fanfare("se_114", {67, 72, 76, 79}, 0.1f, 0.5f, 0.55f), "Sound");
    add(CharacterChange(), "Sound");
    add(Pop(), "Sound");
    add(BuildHouse(), "Sound");
    add(OpenBox(), "Sound");
    add(Fanfare("success", {72, 76, 79, 84}, 0.15f, 0.9f, 0.65f), "Sound");
    add(BackToUI(), "Sound");
    add(Jump(), "Sound");
    add(Roll(), "Sound");
    add(Fly(), "Sound");
    add(LaneChange("changeLeft", -0.6f), "Sound");
    add(LaneChange("changerRight", 0.6f), "Sound");
    // Footsteps and coins repeat quickly, so they pass a limit of their own: 2 for each step sound
    // and 4 for the coin.
    for (int i = 1; i <= 6; ++i) add(Footstep(i), "Sound", false, 2);
    add(Die(), "Sound");
    add(Brole(), "Sound");
    add(Coin(), "Sound", false, 4);
    return out;
}
} // namespace

void GameSounds::Install() {
    // Later calls do nothing, so a source set elsewhere after the first call stays in place.
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::AudioLibrary::SetSource(Build);
}

} // namespace tavrin
