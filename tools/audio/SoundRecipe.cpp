/*
 * Turns a YAML sound file into a RecipeBook, stopping at the first thing that does not read with
 * an error that gives its place. LoadRecipes walks the sounds and hands their list items to
 * Reader, which checks keys, fills in defaults and tests ranges. Tones and tracks end up in the
 * same list of Tone values: a track is spread into one Tone for each note, so rendering needs to
 * know nothing of tracks.
 */
#include "tools/audio/SoundRecipe.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace audio_tool {
namespace {

class Reader {
 public:
  explicit Reader(std::string path) : path_(std::move(path)) {}

  // yaml-cpp counts lines and columns from 0, hence the + 1. Being noreturn lets WaveOf end on a
  // call to this without a return value.
  [[noreturn]] void Fail(const YAML::Node& at, std::string_view what) const {
    const YAML::Mark m = at.Mark();
    throw RecipeError(fmt::format("{}:{}:{}: {}", path_, m.line + 1, m.column + 1, what));
  }

  // Refuses keys outside `known`, so that a misspelt one is not silently ignored.
  void OnlyKeys(const YAML::Node& map, std::initializer_list<std::string_view> known) const {
    if (!map.IsMap()) Fail(map, "expected a map of keys");
    for (const auto& kv : map) {
      const std::string key = kv.first.as<std::string>();
      if (std::find(known.begin(), known.end(), key) == known.end()) Fail(kv.first, fmt::format("unknown key {}", key));
    }
  }

  double Number(const YAML::Node& map, const char* key, double fallback, double min, double max) const {
    const YAML::Node n = map[key];
    // A missing key gives the fallback as it stands, without the range test below.
    if (!n) return fallback;
    double v = 0;
    try {
      v = n.as<double>();
    } catch (const YAML::Exception&) {
      Fail(n, fmt::format("{} must be a number", key));
    }
    // Written as a negated test so that .nan, which reads as a number, fails too: both comparisons
    // are false for it.
    if (!(v >= min && v <= max)) Fail(n, fmt::format("{} must lie between {} and {}", key, min, max));
    return v;
  }

  Wave WaveOf(const YAML::Node& map) const {
    const YAML::Node n = map["wave"];
    if (!n) return Wave::Sine;
    const std::string w = n.as<std::string>();
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    Fail(n, fmt::format("unknown wave {} (sine, square, triangle, saw, noise)", w));
  }

  Tone ToneOf(const YAML::Node& t) const {
    OnlyKeys(t, {"wave", "at", "length", "from", "to", "volume", "attack", "release", "tremolo", "lowpass", "seed"});
    Tone tone;
    tone.wave = WaveOf(t);
    tone.at = Number(t, "at", 0, 0, 60);
    // Neither the length nor the pitches may be 0, because AddTone divides by the length and takes
    // the logarithm of to / from.
    tone.length = Number(t, "length", tone.length, 0.001, 60);
    tone.from = Number(t, "from", tone.from, 1, 20000);
    // The fallback is the start pitch just read, so a tone with only "from: 300" holds 300 Hz
    // instead of gliding to 440.
    tone.to = Number(t, "to", tone.from, 1, 20000);
    FillShape(t, tone);
    // The range starts at 1 because a xorshift generator seeded with 0 yields nothing but 0. The
    // value passes through a double, so a fraction is cut off.
    tone.seed = static_cast<uint32_t>(Number(t, "seed", 1, 1, 1e9));
    return tone;
  }

  // The keys a tone and a track share.
  void FillShape(const YAML::Node& t, Tone& tone) const {
    tone.volume = Number(t, "volume", tone.volume, 0, 1);
    tone.attack = Number(t, "attack", tone.attack, 0, 10);
    tone.release = Number(t, "release", tone.release, 0, 10);
    tone.tremolo = Number(t, "tremolo", 0, 0, 1000);
    tone.lowpass = Number(t, "lowpass", 0, 0, 20000);
  }

  // "C4 E4 G4 - C5": note names (a sharp '#' or flat 'b', octave 0-8), '-' a rest; one a step.
  void TrackOf(const YAML::Node& t, std::vector<Tone>& out) const {
    OnlyKeys(t, {"wave", "volume", "attack", "release", "tremolo", "lowpass", "step", "gate", "at", "notes"});
    Tone base;
    base.wave = WaveOf(t);
    FillShape(t, base);
    // step is the time from one note's start to the next, gate the share of it that sounds. With
    // the defaults a note lasts 0.25 * 0.9 = 0.225 s and 0.025 s of silence follows.
    const double step = Number(t, "step", 0.25, 0.01, 10);
    const double gate = Number(t, "gate", 0.9, 0.05, 1);
    double at = Number(t, "at", 0, 0, 60);
    const YAML::Node notes = t["notes"];
    if (!notes || !notes.IsScalar()) Fail(t, "a track needs notes (\"C4 E4 - G4\")");
    const std::string text = notes.as<std::string>();
    size_t i = 0;
    while (i < text.size()) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      const std::string note = text.substr(i, end - i);
      // A rest adds no Tone, so rests at the end of a track do not lengthen the sound; only the
      // recipe's length can do that.
      if (note != "-") {
        Tone tone = base;
        tone.at = at;
        tone.length = step * gate;
        tone.from = tone.to = Frequency(notes, note);
        out.push_back(tone);
      }
      // Notes and rests both move the time on by a whole step: with a step of 0.5, "C4 - E4"
      // starts its notes at 0 and 1 s.
      at += step;
      i = end;
    }
  }

  // Equal temperament around A4, which is MIDI note 69 at 440 Hz. C4 gives (4 + 1) * 12 + 0 = 60,
  // nine semitones lower, so about 261.63 Hz. The note must not be empty; TrackOf passes only
  // words of at least one character.
  double Frequency(const YAML::Node& at, const std::string& note) const {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    size_t i = 1;
    int semitone = 0;
    if (letter >= 'A' && letter <= 'G') {
      // Semitones count up from C while the table starts at A. A flat on C gives -1, which the sum
      // below carries into the octave beneath: Cb4 is 59, the same as B3.
      semitone = kSemitone[letter - 'A'];
      if (i < note.size() && note[i] == '#')
        ++semitone, ++i;
      else if (i < note.size() && note[i] == 'b')
        --semitone, ++i;
    }
    // Exactly one character, a digit from 0 to 8, must be left after the letter and its sign, so
    // C, C##4 and C10 are refused. The length test stands before the reads of note[i].
    if (letter < 'A' || letter > 'G' || i + 1 != note.size() || note[i] < '0' || note[i] > '8')
      Fail(at, fmt::format("{} is no note (C4, F#3, Bb5 or - for a rest)", note));
    const int midi = (note[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  }

 private:
  std::string path_;
};

// The name becomes a file name once main adds ".wav", so slashes, dots and spaces are refused, and
// so is an empty name.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace

RecipeBook LoadRecipes(const std::string& path) {
  const Reader r(path);
  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::BadFile&) {
    throw RecipeError(fmt::format("{}: cannot read the file", path));
  } catch (const YAML::ParserException& e) {
    throw RecipeError(fmt::format("{}:{}:{}: {}", path, e.mark.line + 1, e.mark.column + 1, e.msg));
  }
  r.OnlyKeys(root, {"sample_rate", "sounds"});
  RecipeBook book;
  book.sampleRate = static_cast<int>(r.Number(root, "sample_rate", book.sampleRate, 8000, 96000));
  const YAML::Node sounds = root["sounds"];
  if (!sounds || !sounds.IsMap() || sounds.size() == 0) r.Fail(root, "expected sounds: a map of named sounds");
  for (const auto& kv : sounds) {
    Recipe recipe;
    recipe.name = kv.first.as<std::string>();
    recipe.line = kv.first.Mark().line + 1;
    if (!IsPlainName(recipe.name)) r.Fail(kv.first, "a sound's name is its file name: letters, digits, _ and - only");
    r.OnlyKeys(kv.second, {"length", "tones", "tracks"});
    recipe.length = r.Number(kv.second, "length", 0, 0, 600);
    for (const char* list : {"tones", "tracks"}) {
      const YAML::Node items = kv.second[list];
      if (!items) continue;
      if (!items.IsSequence()) r.Fail(items, fmt::format("{} must be a list", list));
      for (const YAML::Node& item : items) {
        if (std::string_view(list) == "tones") {
          recipe.tones.push_back(r.ToneOf(item));
        } else {
          r.TrackOf(item, recipe.tones);
        }
      }
    }
    // A track of nothing but rests adds no tones, so a sound made only of such tracks is refused
    // as well.
    if (recipe.tones.empty()) r.Fail(kv.first, fmt::format("{} has no tones or notes", recipe.name));
    book.sounds.push_back(std::move(recipe));
  }
  return book;
}

}  // namespace audio_tool
