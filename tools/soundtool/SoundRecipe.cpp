/*
 * Turns one line of recipe text into mono 16-bit samples. Parse splits the text into words, checks
 * each value against its range and replaces the recipe once the whole line has passed. Synthesise
 * then reads those fields without changing them: it renders each layer into a scratch buffer,
 * filters it, brings it to its gain and adds it to a mix, which is at last closed into a loop or
 * faded at its ends and scaled to the level. It relies on the ranges Parse checked, so Parse comes
 * first; a default recipe yields a single zero sample.
 */
#include "tools/soundtool/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/FixedRandom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A loop's noise is cross-faded over this long across its seam (at most half the loop).
constexpr double kCrossFadeSeconds = 0.05;
// The engine's harmonics stop at this many, and below this pitch.
constexpr int kMaxHarmonics = 60;
constexpr double kHighestHarmonic = 6000.0;
// A crackle's click dies away with this time constant.
constexpr double kClickSeconds = 0.002;

// Our own noise: the same numbers on every machine.
class Noise {
public:
    // The multiplier is odd, so different seeds give different starting states.
    explicit Noise(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // In [0, 1).
    double Unit() { return double(ToolRandom::Next(m_state) >> 11) * (1.0 / 9007199254740992.0); }
    double Signed() { return 2.0 * Unit() - 1.0; }

private:
    // Moves on with each draw, so the number and order of draws are part of a recipe's sound: one
    // more draw early in a layer changes the noise after it.
    uint64_t m_state;
};

// The whole word has to be the number: "800rpm" is refused, as are infinities and NaN, and out
// then keeps its value. The test for an empty word is needed because strtod stops at its start,
// which is also its end, and would pass it as 0.
bool ReadNumber(const std::string& word, double& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

// Whole periods of a pitch in n samples at the rate: the pitch that fits, at least one period.
double Snapped(double hz, size_t n, uint32_t rate)
{
    // For example 440.3 Hz in 44100 samples at 22050 Hz is 880.6 periods; 881 fit, which makes
    // 440.5 Hz.
    const double periods = std::max(1.0, std::round(hz * double(n) / rate));
    return periods * rate / double(n);
}

// A one-pole smoother run twice in place for a steeper slope, each pass starting from rest at
// "from". 500 Hz at 22050 Hz gives a = 0.133, the share of the distance to the input covered per
// sample.
void LowPass(std::vector<double>& v, size_t from, size_t to, double hz, uint32_t rate)
{
    const double a = 1.0 - std::exp(-2.0 * kPi * hz / rate);
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0;
        for (size_t i = from; i < to; ++i) v[i] = y += a * (v[i] - y);
    }
}

void HighPass(std::vector<double>& v, size_t from, size_t to, double hz, uint32_t rate)
{
    const double a = std::exp(-2.0 * kPi * hz / rate);
    double y = 0, previous = 0;
    for (size_t i = from; i < to; ++i) {
        y = a * (y + v[i] - previous);
        // Kept before v[i] is overwritten: the filter works on the difference between successive
        // inputs, not outputs.
        previous = v[i];
        v[i] = y;
    }
}

} // namespace

bool SoundRecipe::Parse(const std::string& text, std::string* error)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    // Words are split at blanks alone, so ":" and "+" need blanks around them; "800+" would fail
    // as a number.
    for (std::string w; in >> w;) words.push_back(w);
    size_t at = 0;
    // Past the end this gives an empty word and leaves "at" where it is, so missing words fail the
    // same checks as wrong ones.
    auto next = [&]() -> std::string { return at < words.size() ? words[at++] : std::string(); };
    SoundRecipe r;
    const std::string kind = next();
    if (kind != "loop" && kind != "once") return Fail(error, "expected \"loop\" or \"once\", not \"" + kind + "\"");
    r.m_loop = kind == "loop";
    double rate = 0;
    // The declarators are initialised from left to right, which is what reads the four words in
    // their order.
    const std::string seconds = next(), s = next(), rateWord = next(), hz = next();
    if (!ReadNumber(seconds, r.m_seconds) || s != "s" || !ReadNumber(rateWord, rate) || hz != "Hz")
        return Fail(error, "expected \"" + kind + " SECONDS s RATE Hz\" after \"" + kind + "\"");
    if (!(r.m_seconds >= 0.01 && r.m_seconds <= kMaxSeconds))
        return Fail(error, "length " + seconds + " s out of range (0.01 to 60 s)");
    if (!(rate >= kMinRate && rate <= kMaxRate) || rate != std::floor(rate))
        return Fail(error, "rate " + rateWord + " Hz out of range (8000 to 96000 Hz, whole)");
    r.m_rate = uint32_t(rate);
    const double nyquist = rate / 2;
    // Options may come in either order, and a repeated one overrides the earlier. Text that ends
    // before ":" yields an empty word, which fails below and so ends the loop.
    for (std::string w = next();; w = next()) {
        if (w == ":") break;
        double v = 0;
        const std::string value = next();
        if (w == "level" && ReadNumber(value, v) && v > 0 && v <= 1)
            r.m_level = v;
        else if (w == "seed" && ReadNumber(value, v) && v >= 0 && v <= 4294967295.0 && v == std::floor(v))
            r.m_seed = uint32_t(v);
        else if (w.empty())
            return Fail(error, "expected \":\" before the layers");
        else
            return Fail(error, "\"" + w + " " + value + "\": expected level (0 to 1], seed (whole) or \":\"");
    }
    // The second condition forces one pass when nothing follows ":", so that the missing layer is
    // reported.
    while (at < words.size() || r.m_layers.empty()) {
        if (r.m_layers.size() == kMaxLayers) return Fail(error, "more than 16 layers");
        Layer layer;
        const std::string source = next(), value = next();
        if (source.empty()) return Fail(error, "expected a layer after \":\"");
        if (source == "noise") {
            layer.source = Source::kNoise;
            // Noise has no number, so the word taken as its value is handed back as an option or
            // "+". At the end of the text nothing was taken, hence the test.
            if (!value.empty()) --at;
        } else {
            double v = 0;
            if (!ReadNumber(value, v)) return Fail(error, "expected a number after \"" + source + "\", not \"" + value + "\"");
            layer.value = v;
            if (source == "engine" && v >= 300 && v <= 20000) layer.source = Source::kEngine;
            else if (source == "sine" && v > 0 && v < nyquist) layer.source = Source::kSine;
            else if (source == "crackle" && v > 0 && v <= 10000) layer.source = Source::kCrackle;
            else if (source == "engine" || source == "sine" || source == "crackle")
                return Fail(error, "\"" + source + " " + value + "\" out of range (engine 300 to 20000 rpm, sine below half the "
                                   "rate, crackle up to 10000 a second)");
            else
                return Fail(error, "unknown layer \"" + source + "\" (engine, sine, noise or crackle)");
        }
        // Takes pairs of option and number until "+", which is consumed here, or the end of the
        // text.
        for (std::string w = next(); !w.empty() && w != "+"; w = next()) {
            const std::string optionValue = next();
            double v = 0;
            if (!ReadNumber(optionValue, v)) return Fail(error, "expected a number after \"" + w + "\", not \"" + optionValue + "\"");
            const bool oneShot = !r.m_loop;
            // Each branch stores the value and then yields its range check through the comma
            // operator. A refused value does not reach the recipe, since the layer is added after
            // its options have passed.
            const bool ok = w == "gain" ? (layer.gain = v, v > 0 && v <= 16)
                            : w == "lowpass" ? (layer.lowpass = v, v > 0 && v <= nyquist)
                            : w == "highpass" ? (layer.highpass = v, v > 0 && v <= nyquist)
                            : w == "tremolo" ? (layer.tremolo = v, v > 0 && v <= 100)
                            : w == "depth" ? (layer.depth = v, v >= 0 && v <= 1)
                            : w == "delay" ? (layer.delay = v, oneShot && v >= 0 && v < r.m_seconds)
                            : w == "hold" ? (layer.hold = v, oneShot && v >= 0.001 && v <= r.m_seconds)
                            : w == "attack" ? (layer.attack = v, oneShot && v >= 0 && v <= r.m_seconds)
                            : w == "decay" ? (layer.decay = v, oneShot && v > 0 && v <= 600)
                            : w == "glide" ? (layer.glide = v, oneShot && layer.source == Source::kSine && v > 0 && v < nyquist)
                            : w == "grit" ? (layer.grit = v, layer.source == Source::kEngine && v >= 0 && v <= 4)
                            : w == "rough" ? (layer.rough = v, layer.source == Source::kEngine && v >= 0 && v <= 1)
                            : w == "cylinders" ? (layer.cylinders = int(v), layer.source == Source::kEngine && v >= 1 &&
                                                                                 v <= kMaxCylinders && v == std::floor(v))
                                           : false;
            const bool oneShotOption = w == "delay" || w == "hold" || w == "attack" || w == "decay" || w == "glide";
            if (!ok)
                return Fail(error, "\"" + w + " " + optionValue + "\" is no option of this layer or out of range" +
                                       (r.m_loop && oneShotOption ? " (a loop's layers neither start late, end early, fade nor glide)"
                                                                  : ""));
        }
        r.m_layers.push_back(layer);
        // A closing "+" uses up the last word, so the outer loop would otherwise end as if the
        // list were complete.
        if (at == words.size() && !words.empty() && words.back() == "+") return Fail(error, "a layer expected after \"+\"");
    }
    *this = std::move(r);
    return true;
}

// The first engine layer sets a loop's length in Synthesise; later ones are fitted to that length.
// Parse admits no engine below 300 rpm, so 0 can stand for none.
double SoundRecipe::GetEngineRpm() const
{
    for (const Layer& layer : m_layers)
        if (layer.source == Source::kEngine) return layer.value;
    return 0;
}

std::vector<int16_t> SoundRecipe::Synthesise() const
{
    const double rate = m_rate;
    size_t n = std::max<size_t>(1, size_t(std::lround(m_seconds * rate)));
    // A loop holds whole engine cycles (two turns of the crank, each cylinder firing once).
    if (const double rpm = GetEngineRpm(); m_loop && rpm > 0) {
        // At 700 rpm a cycle lasts 0.1714 s; 2 s hold 11.67 of them, so the loop gets 12 and
        // becomes 2.057 s, or 45360 samples at 22050 Hz.
        const double cycle = 120.0 / rpm;
        const double cycles = std::max(1.0, std::round(m_seconds / cycle));
        n = std::max<size_t>(1, size_t(std::lround(cycles * cycle * rate)));
    }
    // Extra samples rendered past the loop's end, to be blended into its head: 2205 at 44100 Hz. A
    // loop of 80 samples at 8000 Hz gets 40, the half-loop limit.
    const size_t fade = m_loop ? std::min(n / 2, size_t(std::lround(kCrossFadeSeconds * rate))) : 0;
    const size_t total = n + fade;
    std::vector<double> mix(total, 0.0);
    std::vector<double> v(total);
    for (size_t index = 0; index < m_layers.size(); ++index) {
        const Layer& layer = m_layers[index];
        // Each layer has its own stream, so appending a layer leaves the noise of those before it
        // alone, while reordering them changes it. With at most 16 layers, the factor 131 keeps
        // the seeds of different recipes' layers apart.
        Noise noise(uint64_t(m_seed) * 131 + index);
        std::fill(v.begin(), v.end(), 0.0);
        // Parse refuses delay and hold in a loop, so there the range is the whole buffer, tail
        // included. In a one-shot at 22050 Hz, delay 0.2 and hold 0.5 give samples 4410 up to
        // 15435.
        const size_t from = std::min(total, size_t(std::lround(layer.delay * rate)));
        const size_t to = layer.hold > 0 ? std::min(total, from + size_t(std::lround(layer.hold * rate))) : total;
        switch (layer.source) {
        case Source::kEngine: {
            // Firings: each cylinder once every two turns, rpm/120 a second; the cylinders'
            // differences repeat every engine cycle. (A four's one-shot keeps its rpm/30.)
            const double cylinders = double(layer.cylinders);
            // A loop snaps the engine cycle and multiplies afterwards. Snapping the firing rate
            // itself could leave the cylinders' slower modulation, firing / cylinders, with a
            // broken period at the seam.
            const double firing = m_loop ? cylinders * Snapped(layer.value / 120.0, n, m_rate)
                                  : layer.cylinders == 4 ? layer.value / 30.0
                                                         : layer.value * cylinders / 120.0;
            // The 0.45 keeps harmonics below half the sample rate. A four at 6000 rpm fires at 200
            // Hz, which at 22050 Hz gives 6000 / 200 = 30 harmonics.
            const int harmonics = std::max(1, std::min(kMaxHarmonics, int(std::min(kHighestHarmonic, 0.45 * rate) / firing)));
            // The exhaust's resonance lifts the harmonics near it; the fundamental stays the loudest.
            const double resonance = 250.0 + layer.value * 0.05, width = 150.0 + layer.value * 0.02;
            std::vector<double> amplitude(size_t(harmonics) + 1), phase(size_t(harmonics) + 1);
            for (int h = 1; h <= harmonics; ++h) {
                const double d = (h * firing - resonance) / width;
                // Even right on the resonance the second harmonic reaches 1.8 / 2 = 0.9, while the
                // fundamental has at least 1.
                amplitude[size_t(h)] = (1.0 + 0.8 * std::exp(-d * d)) / h;
                phase[size_t(h)] = 2.0 * kPi * noise.Unit();
            }
            const double cylinderPhase = 2.0 * kPi * noise.Unit();
            double peak = 0;
            for (size_t i = from; i < to; ++i) {
                const double t = double(i) / rate;
                double s = 0;
                for (int h = 1; h <= harmonics; ++h) s += amplitude[size_t(h)] * std::sin(2.0 * kPi * h * firing * t + phase[size_t(h)]);
                s *= 1.0 + layer.rough * std::cos(2.0 * kPi * firing / cylinders * t + cylinderPhase);
                v[i] = s;
                peak = std::max(peak, std::fabs(s));
            }
            // Noise gated by the firings: the grit of the exhaust.
            double grit = 0;
            const double a = 1.0 - std::exp(-2.0 * kPi * std::min(4000.0, rate * 0.45) / rate);
            for (size_t i = from; i < to; ++i) {
                grit += a * (noise.Signed() - grit);
                // The gate is 1 at a firing, 0.5^4 = 0.0625 a quarter period away and 0 midway
                // between two.
                const double gate = std::pow(0.5 + 0.5 * std::cos(2.0 * kPi * firing * double(i) / rate), 4.0);
                // The tone is brought to a peak of 1 first, so that grit means the same whatever
                // the number of harmonics.
                v[i] = v[i] / std::max(peak, 1e-9) + layer.grit * 2.0 * gate * grit;
            }
            break;
        }
        case Source::kSine: {
            const double start = m_loop ? Snapped(layer.value, n, m_rate) : layer.value;
            const double end = layer.glide > 0 ? layer.glide : start;
            double phase = 0;
            for (size_t i = from; i < to; ++i) {
                // A loop takes its phase from the sample index, so sample n falls on a whole turn
                // and the tail repeats the head. A one-shot adds up its phase step by step, since
                // its pitch may glide: 400 to 200 Hz passes 300 Hz halfway.
                if (m_loop)
                    phase = 2.0 * kPi * start * double(i) / rate;
                v[i] = std::sin(phase);
                if (!m_loop) phase += 2.0 * kPi * (start + (end - start) * double(i - from) / double(to - from)) / rate;
            }
            break;
        }
        case Source::kNoise:
            for (size_t i = from; i < to; ++i) v[i] = noise.Signed();
            break;
        case Source::kCrackle: {
            // Chance of a new click per sample: 20 a second at 22050 Hz is about 0.0009. A chance
            // above 1, as with 10000 a second at 8000 Hz, starts a click on every sample.
            const double chance = layer.value / rate, keep = std::exp(-1.0 / (kClickSeconds * rate));
            double level = 0;
            for (size_t i = from; i < to; ++i) {
                // A new click replaces what is left of the last one instead of adding to it.
                if (noise.Unit() < chance) level = 0.3 + 0.7 * noise.Unit();
                v[i] = level * noise.Signed();
                level *= keep;
            }
            break;
        }
        }
        if (layer.highpass > 0) HighPass(v, from, to, layer.highpass, m_rate);
        if (layer.lowpass > 0) LowPass(v, from, to, layer.lowpass, m_rate);
        // Measured after the filters, so that gain sets the loudness of what is left of the layer,
        // however much they removed.
        double peak = 0;
        for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(v[i]));
        // A silent layer, such as a crackle in which no click fell, would otherwise divide by 0
        // below.
        if (peak == 0) continue;
        // In a 2 s loop 0.3 Hz would make 0.6 periods; it becomes one period, 0.5 Hz.
        const double tremolo = layer.tremolo > 0 && m_loop ? Snapped(layer.tremolo, n, m_rate) : layer.tremolo;
        const size_t edge = size_t(std::lround(kFadeSeconds * rate));
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from) / rate;
            double g = layer.gain / peak;
            if (tremolo > 0) g *= 1.0 - layer.depth * (0.5 - 0.5 * std::cos(2.0 * kPi * tremolo * double(i) / rate));
            if (layer.attack > 0) g *= std::min(1.0, t / layer.attack);
            // The decay begins where the attack ends; one decay time later the layer is at 1/e,
            // about 37 %.
            if (layer.decay > 0) g *= std::exp(-std::max(0.0, t - layer.attack) / layer.decay);
            // Fades the end of a held layer, which may lie well before the final fade of the
            // one-shot. At 22050 Hz the edge is 110 samples and the last one is scaled by 1/111.
            if (layer.hold > 0 && to - i <= edge) g *= double(to - i) / double(edge + 1);
            mix[i] += g * v[i];
        }
    }
    if (m_loop) {
        // The tail's noise blends into the head, so that the last sample leads into the first.
        for (size_t i = 0; i < fade; ++i) {
            // At i = 0 the head is wholly mix[n], the sample rendered right after mix[n - 1], and
            // it then returns to itself. Snapped tones are alike in both parts, so the blend
            // leaves them nearly unchanged.
            const double w = double(i) / double(fade);
            mix[i] = mix[i] * w + mix[n + i] * (1.0 - w);
        }
        mix.resize(n);
    } else {
        // Half the length at most, so the two fades do not overlap. The first and last samples
        // become 0.
        const size_t edge = std::min(n / 2, size_t(std::lround(kFadeSeconds * rate)));
        for (size_t i = 0; i < edge; ++i) {
            const double w = double(i) / double(edge);
            mix[i] *= w;
            mix[n - 1 - i] *= w;
        }
    }
    double peak = 0;
    for (const double s : mix) peak = std::max(peak, std::fabs(s));
    // Taken after the fades and the seam, which can alter the peak. Silence stays at 0.
    const double scale = peak > 0 ? m_level * 32767.0 / peak : 0.0;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::clamp<long>(std::lround(mix[i] * scale), -32768, 32767));
    if (m_loop && n > 1) {
        // The loop starts where it rises through zero by the smallest step.
        size_t best = n;
        int bestStep = 0;
        // Index 0 is compared with the last sample, as they are neighbours when the loop plays
        // round.
        for (size_t i = 0; i < n; ++i) {
            const int previous = out[(i + n - 1) % n], current = out[i];
            if (previous <= 0 && current > 0 && (best == n || current - previous < bestStep)) {
                best = i;
                bestStep = current - previous;
            }
        }
        // Rotating moves the starting point and keeps the cyclic order, so the blended seam stays
        // intact. With no rising crossing, as in silence, best is still n and the samples stay
        // put.
        if (best < n) std::rotate(out.begin(), out.begin() + long(best), out.end());
    }
    return out;
}
