// A synthesised sound from one line of text (what follows "synth" in a bank list):
//     loop|once SECONDS s RATE Hz [level L] [seed N] : LAYER [+ LAYER]...
// and each layer a source with its options:
//     engine RPM   a four-stroke's firing pulses: fundamental RPM/120 Hz times its cylinders
//                  (four unless "cylinders N", 1 to 12: a single fires once every two turns,
//                  a four twice a turn, RPM/30 Hz) with its harmonics, an exhaust resonance,
//                  the cylinders' small differences and noise gated by the firings (options
//                  grit G, rough R, cylinders N)
//     sine HZ      a sine (glide HZ: its pitch at the layer's end)
//     noise        white noise
//     crackle N    N short random clicks a second (gravel, pops, crackle)
// Options of every layer: gain G, lowpass HZ, highpass HZ, tremolo HZ with depth D, and for a
// one-shot only: delay S (start), hold S (length), attack S, decay S (exponential).
// A loop's length snaps to whole engine cycles and its tones and tremolos to whole periods; its
// noise is cross-faded over the seam, and the loop starts at its gentlest rising zero
// crossing, so that it plays round without a click. A one-shot fades in and out over 5 ms.
// The mix is scaled so that its peak is the level (default 0.5) of full scale. The same text
// gives the same samples on every machine that rounds doubles alike (the noise is our own).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SoundRecipe {
public:
    enum class Source { kEngine, kSine, kNoise, kCrackle };
    struct Layer {
        Source source = Source::kSine;
        double value = 0;   // rpm, Hz or clicks a second
        double gain = 1;
        double lowpass = 0; // 0: none
        double highpass = 0;
        double tremolo = 0; // Hz, 0: none
        double depth = 0.5;
        double delay = 0;
        double hold = 0; // 0: to the end
        double attack = 0;
        double decay = 0; // 0: none
        double glide = 0; // 0: none
        double grit = 0.15;
        double rough = 0.05;
        int cylinders = 4;
    };

    static constexpr double kMaxSeconds = 60.0;
    static constexpr uint32_t kMinRate = 8000;
    static constexpr uint32_t kMaxRate = 96000;
    static constexpr size_t kMaxLayers = 16;
    static constexpr int kMaxCylinders = 12;
    // One-shots fade in and out over this long.
    static constexpr double kFadeSeconds = 0.005;

    // Reads a recipe; false with the reason (the word at fault) and the recipe unchanged.
    bool Parse(const std::string& text, std::string* error);

    bool IsLoop() const { return m_loop; }
    double GetSeconds() const { return m_seconds; }
    uint32_t GetRate() const { return m_rate; }
    const std::vector<Layer>& GetLayers() const { return m_layers; }
    // The engine speed of the first engine layer, 0 without one.
    double GetEngineRpm() const;

    // The samples, mono 16-bit.
    std::vector<int16_t> Synthesise() const;

private:
    bool m_loop = false;
    double m_seconds = 0;
    uint32_t m_rate = 0;
    double m_level = 0.5;
    uint32_t m_seed = 1;
    std::vector<Layer> m_layers;
};
