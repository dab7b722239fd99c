// audiogen: synthesises the game's sound clips that nobody recorded (engine loops, effects, UI, music) and
// writes them as 16-bit mono WAV files. Deterministic: the same build writes the same bytes.
//   audiogen [output folder]   (default: the source tree's assets/audio)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace {

// Builds each clip in memory as a buffer of float samples, from sine sums, seeded noise or both,
// then shapes it with filters, envelopes and fades. Every clip builder finishes with Normalise, so
// levels along the way may exceed 1. Looping clips need their ends to meet: tones complete whole
// cycles within the buffer, filters are primed from the tail, or noise is crossfaded. The entry
// point walks a table of named builders, and WriteWav converts each result to 16-bit samples and
// stores it before the next is made.
constexpr int kRate = 22050;  // Hz: enough for engine and effect sounds, half the size of 44.1 kHz
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<float>;

// xorshift: a fixed noise sequence per sound.
class Noise {
 public:
  // Zero is replaced by 1 because xorshift never leaves a zero state and would return the same
  // value forever.
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Maps the 32-bit state onto -1 to 1: dividing by 2^31 gives 0 to 2, and subtracting 1 centres
    // it.
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// Rounds to the nearest sample, halves upwards: 0.05 s is 1102.5 samples and becomes 1103. Clips
// that are mixed index by index rely on these counts matching.
size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// One-pole low-pass over the whole buffer; `wrap` primes it with the tail so loops stay seamless.
void LowPass(Samples& s, double cutoff, bool wrap = false) {
  // For a positive cutoff the coefficient stays between 0 and 1, so the filter cannot run away;
  // 2500 Hz gives about 0.51. Higher cutoffs follow the input more closely.
  double a = 1.0 - std::exp(-kTau * cutoff / kRate);
  double y = 0;
  // Runs the filter over the last 4096 samples, or the whole buffer if shorter, without writing
  // anything. The first real sample then starts from the state the end of the loop leaves behind,
  // instead of from zero.
  if (wrap)
    for (size_t i = s.size() - std::min<size_t>(s.size(), 4096); i < s.size(); ++i) y += a * (s[i] - y);
  for (float& v : s) v = static_cast<float>(y += a * (v - y));
}

// Subtracts a low-passed copy, leaving what lies above the cutoff. The copy is needed because
// LowPass overwrites its buffer, and wrap is passed on so a loop's seam survives here too.
void HighPass(Samples& s, double cutoff, bool wrap = false) {
  Samples low = s;
  LowPass(low, cutoff, wrap);
  for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

// Makes a noise-based loop seamless: the tail is faded into the head.
void CrossfadeLoop(Samples& s, double seconds) {
  // The result is n samples shorter than the input, so callers generate extra: 1.05 s (23153
  // samples) with a 0.05 s fade (1103) leaves exactly 22050. The cap at half the buffer keeps head
  // and tail from overlapping.
  size_t n = std::min(Frames(seconds), s.size() / 2);
  Samples out(s.begin(), s.end() - static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    // At i = 0 the output is purely the first tail sample, which in the source directly follows
    // the last sample kept, so the jump back to the start is continuous. The weights then slide
    // linearly to the original head.
    out[i] = out[i] * t + s[s.size() - n + i] * (1 - t);
  }
  s = std::move(out);
}

// Scales up as well as down so the largest absolute sample equals peak. An all-silent buffer is
// left alone, which avoids dividing by zero.
void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// Short fades so one-shots start and end on silence.
void Fade(Samples& s, double in, double out) {
  // Lengths are capped to the buffer. A zero length skips its loop, so there is no division by
  // zero and that end stays unchanged.
  size_t a = std::min(Frames(in), s.size()), b = std::min(Frames(out), s.size());
  for (size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(a);
  for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
}

// ---- engines ----

// Firing frequency of a four-cylinder four-stroke: two pulses per revolution. Rounded to whole hertz
// (even, for the half-order rumble) so a one-second loop holds whole cycles.
Samples Engine(double rpm, bool onThrottle, uint32_t seed) {
  // 800 rpm gives 13.33 turns a second, rounded to 13 and doubled to 26 Hz. The floor of 2 keeps
  // very low speeds from rounding to a frequency of zero.
  double f = std::max(2.0, 2.0 * std::round(rpm / 60.0));
  Samples s(Frames(1.0));
  Noise noise(seed);
  const double tilt = onThrottle ? 1.1 : 1.7;  // off throttle the upper harmonics fall away
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0;
    // The 0.7 phase step staggers the harmonics so they don't all start at zero together. A larger
    // tilt makes the higher ones weaker.
    for (int k = 1; k <= 14; ++k) v += std::sin(kTau * k * f * t + k * 0.7) / std::pow(k, tilt);
    v += 0.35 * std::sin(kTau * 0.5 * f * t);                        // uneven firing: half-order rumble
    double pulse = std::pow(0.5 - 0.5 * std::cos(kTau * f * t), 4);  // combustion noise, silent at t = 0
    v += (onThrottle ? 0.9 : 0.4) * pulse * noise.Next();
    s[i] = static_cast<float>(v);
  }
  // The cutoff rises with engine speed: at 3000 rpm it is 3400 Hz on throttle and 1500 Hz off.
  // Wrapping is required because this clip loops.
  LowPass(s, onThrottle ? 2200 + rpm * 0.4 : 900 + rpm * 0.2, true);
  Normalise(s, onThrottle ? 0.8f : 0.55f);
  return s;
}

// Cranks for 0.8 s with the speed swaying between 190 and 310 rpm, then climbs from 250 to 1350
// rpm by the end at 1.4 s.
Samples EngineStart() {
  Samples s(Frames(1.4));
  Noise noise(11);
  double phase = 0, crank = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double catchAt = 0.8;
    double rpm = t < catchAt ? 250 + 60 * std::sin(kTau * 4 * t) : 250 + (t - catchAt) / 0.6 * 1100;
    // The phase is accumulated sample by sample because the speed changes; computing it as
    // frequency times time would bend the pitch wrongly. The factor 2 is the two firings per
    // revolution.
    phase += kTau * 2 * rpm / 60 / kRate;
    crank += kTau * 180 / kRate;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(k * phase) / k;
    // The 180 Hz starter tone pulses eight times a second between 0.06 and 0.3 and stops once the
    // engine catches.
    double whine = t < catchAt ? 0.3 * std::sin(crank) * (0.6 + 0.4 * std::sin(kTau * 8 * t)) : 0;
    s[i] = static_cast<float>(v * (t < catchAt ? 0.5 : 1.0) + whine + 0.2 * noise.Next());
  }
  LowPass(s, 2500);
  Fade(s, 0.02, 0.2);
  Normalise(s, 0.8f);
  return s;
}

// ---- effects ----

Samples Tone(double seconds, std::function<double(double)> fn) {
  // Evaluates fn once per sample with the time in seconds from the clip's start. The call finishes
  // before Tone returns, so lambdas may capture the caller's locals by reference.
  Samples s(Frames(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(fn(static_cast<double>(i) / kRate));
  return s;
}

Samples NoiseBuffer(double seconds, uint32_t seed) {
  Samples s(Frames(seconds));
  Noise n(seed);
  for (float& v : s) v = n.Next();
  return s;
}

Samples TurboWhistle() {
  Samples s = Tone(1.0, [](double t) {
    return std::sin(kTau * 3400 * t) + 0.3 * std::sin(kTau * 6800 * t) + 0.15 * std::sin(kTau * 5 * t);
  });
  // The extra 0.05 s is consumed by the crossfade, leaving the hiss as long as the one-second
  // tone. The mixing loop below indexes both with the same i, so the two durations must change
  // together.
  Samples hiss = NoiseBuffer(1.05, 21);
  HighPass(hiss, 3000);
  CrossfadeLoop(hiss, 0.05);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.7f * s[i] + 0.25f * hiss[i];
  Normalise(s, 0.6f);
  return s;
}

Samples BlowOff(uint32_t seed) {
  Samples s = NoiseBuffer(0.7, seed);
  HighPass(s, 900);
  LowPass(s, 7000);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // A 10 ms linear attack times an exponential decay. The attack already starts at zero, which
    // is why the later Fade has no fade-in.
    s[i] *= static_cast<float>(std::min(1.0, t / 0.01) * std::exp(-t * 6));
  }
  Fade(s, 0.0, 0.05);
  Normalise(s, 0.8f);
  return s;
}

Samples Skid() {
  // A squeal that wobbles 3 times a second; 1000 Hz centre holds whole cycles in one second.
  Samples s = Tone(1.0, [](double t) {
    // The pitch swing in hertz is divided by the wobble rate because frequency is the slope of
    // phase: 60 / 3 at 3 Hz moves the pitch between 940 and 1060 Hz.
    double ph = kTau * 1000 * t - 60.0 / 3.0 * std::cos(kTau * 3 * t);
    return std::sin(ph) + 0.4 * std::sin(2 * ph) + 0.2 * std::sin(3 * ph);
  });
  Samples rub = NoiseBuffer(1.05, 31);
  LowPass(rub, 1500);
  CrossfadeLoop(rub, 0.05);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * s[i] + 1.2f * rub[i];
  Normalise(s, 0.7f);
  return s;
}

Samples Crash(uint32_t seed, double body) {
  Samples s = NoiseBuffer(1.2, seed);
  LowPass(s, 3000);
  // The ratios are not whole numbers, so the partials sound like struck metal rather than a
  // musical note. Higher ones start quieter and die faster. The loop below counts to 5 and must
  // match this list.
  const double partials[] = {body, body * 1.61, body * 2.6, body * 4.03, body * 5.9};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double metal = 0;
    for (size_t k = 0; k < 5; ++k) metal += std::sin(kTau * partials[k] * t) * std::exp(-t * (3 + 2.0 * k)) / (1 + k);
    // The falling factor inside the sine lowers the thump from 55 Hz at impact to about 15 Hz at
    // 1.2 s.
    double thump = std::sin(kTau * 55 * t * (1 - 0.3 * t)) * std::exp(-t * 8);
    s[i] = static_cast<float>(s[i] * std::exp(-t * 5) * 1.5 + 0.6 * metal + thump);
  }
  Fade(s, 0.002, 0.1);
  Normalise(s, 0.9f);
  return s;
}

Samples Horn() {
  // Two reedy tones; 420 and 500 Hz hold whole cycles in the half-second loop.
  Samples s = Tone(0.5, [](double t) {
    double v = 0;
    // Only odd harmonics are summed, each at 1/k, which gives the hollow, reedy colour.
    for (int k = 1; k <= 9; k += 2) v += (std::sin(kTau * 420 * k * t) + std::sin(kTau * 500 * k * t)) / k;
    return v;
  });
  LowPass(s, 2500, true);
  Normalise(s, 0.7f);
  return s;
}

Samples Siren() {
  // A wail rising and falling over two seconds; the mean frequency × length is whole, so it loops.
  const double period = 2.0, centre = 1075, depth = 425;
  Samples s = Tone(period, [&](double t) {
    // The pitch swings 425 Hz either side of 1075, from 650 to 1500 Hz. Over two seconds the
    // centre completes 2150 whole cycles and the cosine one, so the phase meets itself at the loop
    // point.
    double ph = kTau * centre * t - depth * period * std::cos(kTau * t / period);
    return std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph);
  });
  Normalise(s, 0.7f);
  return s;
}

Samples UiClick() {
  Samples s = Tone(0.05, [](double t) { return std::sin(kTau * 2000 * t) * std::exp(-t * 120); });
  Noise n(41);
  // The noise falls to about a third every 40 samples, under 2 ms, so it only colours the attack
  // of the tone.
  for (size_t i = 0; i < s.size(); ++i) s[i] += 0.3f * n.Next() * std::exp(-static_cast<float>(i) / 40.0f);
  Fade(s, 0.0005, 0.01);
  Normalise(s, 0.6f);
  return s;
}

Samples Checkpoint() {
  Samples s = Tone(0.5, [](double t) {
    double f = t < 0.12 ? 880 : 1320;
    // Time restarts at the second note so it is struck at full level instead of continuing the
    // first note's decay.
    double local = t < 0.12 ? t : t - 0.12;
    return (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t)) * std::exp(-local * 7);
  });
  Fade(s, 0.002, 0.05);
  Normalise(s, 0.7f);
  return s;
}

Samples GearShift() {
  Samples s = NoiseBuffer(0.18, 51);
  LowPass(s, 1200);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>((s[i] + 0.8 * std::sin(kTau * 140 * t)) * std::exp(-t * 30));
  }
  Fade(s, 0.001, 0.02);
  Normalise(s, 0.7f);
  return s;
}

// Here low is the low-pass cutoff and high the high-pass cutoff, and zero skips that filter: 9000
// and 2500 keep the band between them. Filtering comes before the crossfade, so the filters'
// start-up at the head is faded out. The 1.1 s source ends up as a one-second loop.
Samples NoiseLoop(uint32_t seed, double low, double high, float peak) {
  Samples s = NoiseBuffer(1.1, seed);
  if (high > 0) HighPass(s, high);
  if (low > 0) LowPass(s, low);
  CrossfadeLoop(s, 0.1);
  Normalise(s, peak);
  return s;
}

Samples BrakeSqueal() {
  Samples s = Tone(1.0, [](double t) {
    // Same phase form as the skid: 40 / 6 at 6 Hz moves the pitch 40 Hz either side of 2600.
    double ph = kTau * 2600 * t - 40.0 / 6.0 * std::cos(kTau * 6 * t);
    return std::sin(ph) + 0.2 * std::sin(2 * ph);
  });
  Normalise(s, 0.5f);
  return s;
}

Samples ExhaustPop(uint32_t seed) {
  Samples s = NoiseBuffer(0.15, seed);
  LowPass(s, 1800);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>((s[i] + std::sin(kTau * 90 * t)) * std::exp(-t * 35));
  }
  Fade(s, 0.001, 0.02);
  Normalise(s, 0.9f);
  return s;
}

Samples ReverseWhine() {
  Samples s = Tone(1.0, [](double t) { return std::sin(kTau * 700 * t) + 0.25 * std::sin(kTau * 1400 * t); });
  Normalise(s, 0.4f);
  return s;
}

Samples Hiss(double seconds, uint32_t seed, bool rising) {
  Samples s = NoiseBuffer(seconds, seed);
  HighPass(s, 1500);
  for (size_t i = 0; i < s.size(); ++i) {
    // Position runs from 0 to 1 over the clip, so the envelope keeps its shape whatever the
    // duration. The rising version is loudest at the end and relies on the fade-out to close.
    double x = static_cast<double>(i) / static_cast<double>(s.size());
    s[i] *= static_cast<float>(rising ? x : std::exp(-x * 4));
  }
  Fade(s, 0.01, 0.05);
  Normalise(s, 0.6f);
  return s;
}

Samples TyreFlat() {
  // One thump per wheel turn, six turns a second.
  Samples s = NoiseBuffer(1.0, 61);
  // The wrapped filter alone joins the ends of this noise, so no crossfade or extra length is
  // needed.
  LowPass(s, 400, true);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Goes from 0 to 1 within each turn, restarting the decay six times; six whole turns fit the
    // one-second loop.
    double turn = std::fmod(t * 6, 1.0);
    s[i] = static_cast<float>(s[i] * 0.3 + std::sin(kTau * 70 * t) * std::exp(-turn * 12));
  }
  Normalise(s, 0.6f);
  return s;
}

// ---- music ----

struct Song {
  double bpm;
  // The first note of each chord is taken as the bass root, so a chord must not be empty and its
  // order matters.
  std::vector<std::vector<int>> chords;  // one chord (MIDI notes) per bar
  // Selects the bass pattern only; the harmony comes from the chords themselves.
  bool minor;
  int hatsPerBeat;
};

// Note 69 is 440 Hz and every 12 steps double the frequency, so 60 is about 261.6 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a note; what rings past the end wraps to the start, so the bar sequence loops without a click.
void AddNote(Samples& s, double start, double length, double amp, const std::function<double(double, double)>& voice) {
  // Samples are added, not assigned, so notes can overlap. The buffer must not be empty, since its
  // size is the divisor of the wrap.
  size_t a = Frames(start), n = Frames(length);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    s[(a + i) % s.size()] += static_cast<float>(amp * voice(t, length));
  }
}

Samples Music(const Song& song, uint32_t seed) {
  const double beat = 60.0 / song.bpm, bar = 4 * beat;
  // The length is fixed by the tempo: eight bars at 150 bpm are 8 × 1.6 s = 12.8 s.
  Samples s(Frames(bar * static_cast<double>(song.chords.size())));
  // One noise stream serves every snare and hat in turn, so adding, removing or reordering a hit
  // changes the noise of all later ones.
  Noise noise(seed);
  for (size_t b = 0; b < song.chords.size(); ++b) {
    const auto& chord = song.chords[b];
    double t0 = bar * static_cast<double>(b);
    for (int note : chord)  // pad
      AddNote(s, t0, bar, 0.12, [f = Midi(note)](double t, double len) {
        double env = std::min(1.0, t / 0.3) * std::min(1.0, (len - t) / 0.3 + 0.2);
        return env * (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2.003 * f * t));
      });
    for (int k = 0; k < 8; ++k) {  // bass in eighths on the root, an octave jump on the off-beats
      // The root sits two octaves below the chord. For a chord starting at 60 in the major pattern
      // it alternates 36 and 48; for one starting at 57 in the minor pattern it stays at 33,
      // rising to 40 on every fourth eighth.
      int root = chord.front() - 24 + ((k % 2 && !song.minor) ? 12 : 0) + ((k % 4 == 3 && song.minor) ? 7 : 0);
      AddNote(s, t0 + k * beat / 2, beat / 2 * 0.9, 0.3, [f = Midi(root)](double t, double len) {
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * h * f * t) / h;
        // The last factor closes the final 10 ms to zero so the note ends without a click.
        return v * std::exp(-t * 4) * std::min(1.0, (len - t) / 0.01);
      });
    }
    for (int k = 0; k < 4; ++k) {
      double tb = t0 + k * beat;
      AddNote(s, tb, 0.3, 0.9, [](double t, double) {  // kick on every beat
        // Integrating the pitch curve gives this phase: the frequency drops from 110 Hz towards 50
        // Hz within a fraction of a second.
        return std::sin(kTau * (50 * t + 60 * (1 - std::exp(-t * 30)) / 30)) * std::exp(-t * 9);
      });
      if (k % 2 == 1) {
        // The noise is drawn before the note is added, because the voice is a function of time and
        // looks its sample up by index.
        std::vector<float> burst(Frames(0.2));
        for (float& v : burst) v = noise.Next();
        AddNote(s, tb, 0.2, 0.45, [burst](double t, double) {  // snare on two and four
          // The clamp keeps the index inside the burst whatever time the voice is given.
          size_t i = std::min(burst.size() - 1, static_cast<size_t>(t * kRate));
          return (burst[i] + 0.5 * std::sin(kTau * 190 * t)) * std::exp(-t * 18);
        });
      }
      for (int h = 0; h < song.hatsPerBeat; ++h) {
        std::vector<float> tick(Frames(0.05));
        for (float& v : tick) v = noise.Next();
        AddNote(s, tb + h * beat / song.hatsPerBeat, 0.05, 0.15, [tick](double t, double) {
          size_t i = std::min(tick.size() - 1, static_cast<size_t>(t * kRate));
          return tick[i] * std::exp(-t * 80);
        });
      }
    }
  }
  Normalise(s, 0.8f);
  return s;
}

// ---- output ----

void Put16(std::string& o, uint16_t v) {
  // Low byte first, as WAV requires: 0x1234 is stored as 34 12.
  o.push_back(static_cast<char>(v & 0xFF));
  o.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::string o;
  uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  o += "RIFF";
  // The RIFF size counts everything after its own first 8 bytes: the remaining 36 header bytes
  // plus the samples. A one-second clip has 44100 data bytes and stores 44136.
  Put32(o, 36 + bytes);
  o += "WAVEfmt ";
  Put32(o, 16);
  // Format 1 is uncompressed PCM, followed by one channel, the sample rate, bytes per second,
  // bytes per frame and bits per sample. These must agree with each other and with the 16-bit
  // samples below.
  Put16(o, 1);
  Put16(o, 1);
  Put32(o, kRate);
  Put32(o, kRate * 2);
  Put16(o, 2);
  Put16(o, 16);
  o += "data";
  Put32(o, bytes);
  // Clamping before scaling keeps the value within ±32767, so the conversion to 16 bits cannot
  // overflow.
  for (float v : s)
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
  return engine::AtomicFile::WriteAll(path, o);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef CITYDRIVE_SOURCE_DIR
  std::filesystem::path out = argc > 1 ? argv[1] : std::string(CITYDRIVE_SOURCE_DIR) + "/assets/audio";
#else
  std::filesystem::path out = argc > 1 ? argv[1] : "assets/audio";
#endif
  std::error_code ec;
  // An error here is not checked; if the folder cannot be used, the first WriteWav reports it.
  std::filesystem::create_directories(out, ec);

  struct Clip {
    const char* name;
    // Stored as a function so each clip is synthesised only when its turn comes, keeping one
    // finished buffer in memory at a time.
    std::function<Samples()> make;
  };
  const Song cruise{
      112,
      {{60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}},
      false,
      2};
  const Song pursuit{
      150,
      {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {57, 60, 64}, {57, 60, 64}, {52, 56, 59}, {52, 56, 59}},
      true,
      4};
  // The name becomes the file name without its extension. Paired variants use different seeds so
  // their noise differs; changing a seed changes that clip's bytes.
  const std::vector<Clip> clips = {
      {"engine_idle", [] { return Engine(800, true, 1); }},
      {"engine_idle_off", [] { return Engine(800, false, 2); }},
      {"engine_1500", [] { return Engine(1500, true, 3); }},
      {"engine_1500_off", [] { return Engine(1500, false, 4); }},
      {"engine_3000", [] { return Engine(3000, true, 5); }},
      {"engine_3000_off", [] { return Engine(3000, false, 6); }},
      {"engine_5000", [] { return Engine(5000, true, 7); }},
      {"engine_5000_off", [] { return Engine(5000, false, 8); }},
      {"engine_7000", [] { return Engine(7000, true, 9); }},
      {"engine_7000_off", [] { return Engine(7000, false, 10); }},
      {"engine_start", EngineStart},
      {"turbo_whistle", TurboWhistle},
      {"turbo_blowoff_1", [] { return BlowOff(71); }},
      {"turbo_blowoff_2", [] { return BlowOff(72); }},
      {"skid", Skid},
      {"crash_1", [] { return Crash(81, 320); }},
      {"crash_2", [] { return Crash(82, 410); }},
      {"horn", Horn},
      {"siren", Siren},
      {"ui_click", UiClick},
      {"checkpoint", Checkpoint},
      {"gear_shift", GearShift},
      {"wind", [] { return NoiseLoop(91, 600, 0, 0.5f); }},
      {"nos", [] { return NoiseLoop(92, 9000, 2500, 0.5f); }},
      {"brake_squeal", BrakeSqueal},
      {"exhaust_pop_1", [] { return ExhaustPop(101); }},
      {"exhaust_pop_2", [] { return ExhaustPop(102); }},
      {"reverse_whine", ReverseWhine},
      {"tyre_deflate", [] { return Hiss(0.8, 111, false); }},
      {"tyre_inflate", [] { return Hiss(0.6, 112, true); }},
      {"tyre_flat", TyreFlat},
      {"music_cruise", [&] { return Music(cruise, 121); }},
      {"music_pursuit", [&] { return Music(pursuit, 122); }},
  };
  uintmax_t total = 0;
  for (const Clip& c : clips) {
    auto path = out / (std::string(c.name) + ".wav");
    // The first failure ends the run with exit code 1; clips written before it stay on disk.
    if (!WriteWav(path, c.make())) {
      std::fprintf(stderr, "audiogen: cannot write %s\n", path.string().c_str());
      return 1;
    }
    total += std::filesystem::file_size(path, ec);
  }
  std::printf("audiogen: %zu clips, %.2f MB in %s\n", clips.size(), static_cast<double>(total) / 1e6,
              out.string().c_str());
  return 0;
}
