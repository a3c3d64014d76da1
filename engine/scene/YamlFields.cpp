/*
 * Carries component fields between memory and YAML through one set of visitor calls. The reader
 * keeps a stack of frames, one for each open record, list or element; a field is looked up in the
 * top frame, converted and stored, and the first problem throws SceneLoadException. References are
 * only queued in the caller's list, to be resolved later. The writer mirrors this with a stack of
 * nodes, handing each finished one to its parent. In both, every Begin call that returns true
 * needs its matching End call.
 */
#include "engine/scene/YamlFields.h"

#include <cmath>
#include <sstream>

namespace engine {

std::string SceneError::ToString() const {
  std::ostringstream out;
  out << file;
  if (line > 0) out << ":" << line;
  if (line > 0 && column > 0) out << ":" << column;
  out << ": ";
  if (!field.empty()) out << field << ": ";
  out << message;
  // One line, whatever the file held: yaml-cpp quotes the offending character raw (a line break
  // among them), and keys and names come from the file.
  std::string text;
  // Read as unsigned so that UTF-8 bytes, 0x80 and above, pass unchanged; as signed chars they
  // would be negative and get escaped.
  for (unsigned char c : out.str()) {
    if (c >= 0x20 && c != 0x7f) {
      text += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      // A control byte without a short form becomes two hex digits: 0x1b splits into 1 and 11 and
      // is written \x1b.
      text += c == '\n'   ? "\\n"
              : c == '\r' ? "\\r"
              : c == '\t' ? "\\t"
                          : std::string{'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Reader

YamlFieldReader::YamlFieldReader(const YAML::Node& node, std::string file, std::string owner,
                                 std::vector<PendingRef>& refs, size_t* budget)
    : file_(std::move(file)), owner_(std::move(owner)), refs_(refs), budget_(budget) {
  // "type" counts as seen from the start, so CheckKeys accepts it without a Field call. The label
  // is taken from owner_ because the parameter has already been moved from.
  stack_.push_back({node, {"type"}, true, owner_});
}

// Always throws, and callers rely on that: they go on to use the value without another check.
void YamlFieldReader::Fail(const YAML::Node& at, const char* name, const std::string& message) const {
  SceneError e;
  e.file = file_;
  // yaml-cpp counts lines from 0, hence the + 1. An undefined node has no place of its own, so the
  // enclosing frame's line is used, or 0 for unknown.
  e.line =
      at.IsDefined() ? at.Mark().line + 1 : (stack_.back().node.IsDefined() ? stack_.back().node.Mark().line + 1 : 0);
  std::string field = name ? std::string("field '") + name + "'" : std::string("list element");
  e.field = field + " of " + stack_.back().label;
  e.message = message;
  throw SceneLoadException(e);
}

std::optional<YAML::Node> YamlFieldReader::Take(const char* name) {
  Frame& f = stack_.back();
  // List elements have no name: BeginElement made the element the frame's own node, so that node
  // is the value.
  if (!name) return f.node;
  if (!f.node.IsMap()) return std::nullopt;
  // Recorded before the lookup, so that a key with an empty value, which is returned as absent
  // below, still counts as known in CheckKeys.
  f.seen.insert(name);
  // Looked up in the frame's own list of its fields rather than with operator[]: yaml-cpp's lookup
  // inserts an empty entry into the document for every field a file leaves out (most of them),
  // and walking yaml-cpp's map costs more than the list, made once per frame.
  if (!f.indexed) {
    // Keys that are not scalars are left out here; CheckKeys reports them.
    for (auto it : f.node)
      if (it.first.IsScalar()) f.fields.emplace_back(it.first.Scalar(), it.second);
    f.indexed = true;
  }
  // If the file repeats a key, the first entry wins.
  for (const auto& [key, value] : f.fields) {
    if (key != name) continue;
    if (!value.IsDefined() || value.IsNull()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// Compares the node's keys with the names Take has recorded, so it must run after the last field
// of the frame was visited; earlier, valid keys would be reported as unknown.
void YamlFieldReader::CheckKeys(const Frame& f) const {
  if (!f.checkKeys || !f.node.IsMap()) return;
  for (auto it : f.node) {
    SceneError e;
    e.file = file_;
    e.line = it.first.Mark().line + 1;
    if (!it.first.IsScalar()) {
      // `? [a]` is valid YAML, but no field is named by a list.
      e.field = "a key of " + f.label;
      e.message = "expected a field name, not a list, a map or nothing";
      throw SceneLoadException(e);
    }
    const std::string& key = it.first.Scalar();
    if (!f.seen.count(key)) {
      e.field = "field '" + key + "' of " + f.label;
      e.message = "unknown field";
      throw SceneLoadException(e);
    }
  }
}

// Checks the component's own node; records inside it are checked as EndStruct closes them.
void YamlFieldReader::Finish() { CheckKeys(stack_.front()); }

namespace {
template <class T>
bool Convert(const YAML::Node& n, T& out) {
  if (!n.IsScalar()) return false;
  try {
    // Assigned only after the conversion succeeded, so text that does not convert leaves the old
    // value in place.
    out = n.as<T>();
    return true;
  } catch (const YAML::Exception&) {
    return false;
  }
}
}  // namespace

void YamlFieldReader::Field(const char* name, bool& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v)) Fail(*n, name, "expected true or false");
}

void YamlFieldReader::Field(const char* name, int& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v)) Fail(*n, name, "expected an integer");
}

void YamlFieldReader::Field(const char* name, float& v) {
  if (auto n = Take(name)) {
    // YAML can spell infinity and not-a-number (.inf, .nan) and yaml-cpp converts both, so a
    // successful conversion alone is not enough.
    if (!Convert(*n, v) || !std::isfinite(v)) Fail(*n, name, "expected a number");
  }
}

void YamlFieldReader::Field(const char* name, double& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v) || !std::isfinite(v)) Fail(*n, name, "expected a number");
}

void YamlFieldReader::Field(const char* name, std::string& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v)) Fail(*n, name, "expected a text");
}

std::vector<float> YamlFieldReader::Floats(const YAML::Node& n, const char* name, size_t minCount, size_t maxCount) {
  // The size check is what lets callers index the result directly. Limits 3 and 4 give "a list of
  // 3 to 4 numbers", equal limits just "a list of 3 numbers".
  if (!n.IsSequence() || n.size() < minCount || n.size() > maxCount)
    Fail(n, name,
         "expected a list of " + std::to_string(minCount) +
             (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers");
  std::vector<float> out;
  for (auto e : n) {
    float f = 0;
    if (!Convert(e, f) || !std::isfinite(f)) Fail(e, name, "expected a number in the list");
    out.push_back(f);
  }
  return out;
}

void YamlFieldReader::Field(const char* name, Vector2& v) {
  if (auto n = Take(name)) {
    auto f = Floats(*n, name, 2, 2);
    v = {f[0], f[1]};
  }
}

void YamlFieldReader::Field(const char* name, Vector3& v) {
  if (auto n = Take(name)) {
    auto f = Floats(*n, name, 3, 3);
    v = {f[0], f[1], f[2]};
  }
}

void YamlFieldReader::Field(const char* name, Vector4& v) {
  if (auto n = Take(name)) {
    auto f = Floats(*n, name, 4, 4);
    v = {f[0], f[1], f[2], f[3]};
  }
}

void YamlFieldReader::Field(const char* name, Quaternion& v) {
  if (auto n = Take(name)) {
    auto f = Floats(*n, name, 3, 3);
    // The three numbers are angles, the form the writer produces with eulerAngles; a list of four
    // quaternion components is refused.
    v = Quaternion::Euler(f[0], f[1], f[2]);
  }
}

void YamlFieldReader::Field(const char* name, Color& v) {
  if (auto n = Take(name)) {
    // The hex form has to be quoted in the file, because YAML takes a # after a space as the start
    // of a comment.
    if (n->IsScalar()) {
      if (!Color::FromHex(n->Scalar(), v)) Fail(*n, name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    auto f = Floats(*n, name, 3, 4);
    // Alpha is optional: [1, 0, 0] gives an opaque red.
    v = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
  }
}

void YamlFieldReader::Field(const char* name, Rect& v) {
  if (auto n = Take(name)) {
    auto f = Floats(*n, name, 4, 4);
    v = {f[0], f[1], f[2], f[3]};
  }
}

void YamlFieldReader::Field(const char* name, PrefabRef& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v.name)) Fail(*n, name, "expected a prefab name");
}

void YamlFieldReader::Field(const char* name, SpriteRef& v) {
  if (auto n = Take(name))
    if (!Convert(*n, v.path)) Fail(*n, name, "expected a sprite \"atlas/name\"");
}

void YamlFieldReader::Field(const char* name, RefAccess& v) {
  auto n = Take(name);
  // Unlike the other fields, which keep their value when absent, a reference is cleared. The
  // writer leaves out null references, so an absent one has to read back as null.
  if (!n) {
    v.clear();
    return;
  }
  std::string path;
  if (!Convert(*n, path)) Fail(*n, name, "expected a path to an object of this scene");
  SceneError where;
  where.file = file_;
  where.line = n->Mark().line + 1;
  where.field = std::string("field '") + (name ? name : "element") + "' of " + stack_.back().label;
  // The reference itself is not set here. The position is stored along with the path so that a
  // failed lookup can still name the line, and `from` stays null.
  refs_.push_back({v, path, where});
}

void YamlFieldReader::EnumField(const char* name, int& v, std::span<const char* const> names) {
  auto n = Take(name);
  if (!n) return;
  std::string text;
  if (!Convert(*n, text)) Fail(*n, name, "expected one of the enumeration's names");
  // Names are tried first, then a number as an index: with three names, 2 is accepted and 3 is
  // refused.
  for (size_t i = 0; i < names.size(); ++i)
    if (text == names[i]) {
      v = static_cast<int>(i);
      return;
    }
  int number = 0;
  if (Convert(*n, number) && number >= 0 && number < static_cast<int>(names.size())) {
    v = number;
    return;
  }
  std::string list;
  for (auto* s : names) list += (list.empty() ? "" : ", ") + std::string(s);
  Fail(*n, name, "'" + text + "' is not one of " + list);
}

bool YamlFieldReader::BeginList(const char* name, size_t& count) {
  auto n = Take(name);
  if (!n) return false;
  if (!n->IsSequence()) Fail(*n, name, "expected a list");
  count = n->size();
  if (budget_) {
    // Compared before subtracting, since the unsigned budget would wrap round to a huge value.
    // With 10 left, a list of 4 leaves 6, and a list of 7 after it fails.
    if (count > *budget_) Fail(*n, name, "the file builds too many objects, components and list elements");
    *budget_ -= count;
  }
  // A list has no keys to check, and it keeps the owner's label, so errors in its elements name
  // the same component.
  stack_.push_back({*n, {}, false, stack_.back().label});
  return true;
}

void YamlFieldReader::BeginElement(size_t index) {
  YAML::Node list = stack_.back().node;
  stack_.push_back({list[index], {}, false, stack_.back().label});
}

void YamlFieldReader::EndElement() { stack_.pop_back(); }
void YamlFieldReader::EndList() { stack_.pop_back(); }

bool YamlFieldReader::BeginStruct(const char* name) {
  auto n = Take(name);
  if (!n) return false;
  if (!n->IsMap()) Fail(*n, name, "expected a record of fields");
  // The label grows with the nesting: a bad `hp` in the record `stats` of Enemy is reported as
  // field 'hp' of Enemy.stats. A record that is a list element adds nothing.
  stack_.push_back({*n, {}, true, stack_.back().label + (name ? std::string(".") + name : std::string())});
  return true;
}

void YamlFieldReader::EndStruct() {
  // Must come before the pop, which discards the frame's list of seen names.
  CheckKeys(stack_.back());
  stack_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Writer

YamlFieldWriter::YamlFieldWriter(std::function<std::string(const Object*)> refPath) : refPath_(std::move(refPath)) {
  stack_.push_back(YAML::Node(YAML::NodeType::Map));
}

// A named value becomes a key of the open map; an unnamed one is appended to the open list.
void YamlFieldWriter::Put(const char* name, const YAML::Node& value) {
  YAML::Node& top = stack_.back();
  if (name)
    top[name] = value;
  else
    top.push_back(value);
}

namespace {
YAML::Node Seq(std::initializer_list<float> values) {
  YAML::Node n(YAML::NodeType::Sequence);
  // Flow style keeps a vector on one line, as in [1, 2, 3].
  n.SetStyle(YAML::EmitterStyle::Flow);
  for (float f : values) n.push_back(f);
  return n;
}
}  // namespace

void YamlFieldWriter::Field(const char* name, bool& v) { Put(name, YAML::Node(v)); }
void YamlFieldWriter::Field(const char* name, int& v) { Put(name, YAML::Node(v)); }
void YamlFieldWriter::Field(const char* name, float& v) { Put(name, YAML::Node(v)); }
void YamlFieldWriter::Field(const char* name, double& v) { Put(name, YAML::Node(v)); }
void YamlFieldWriter::Field(const char* name, std::string& v) { Put(name, YAML::Node(v)); }
void YamlFieldWriter::Field(const char* name, Vector2& v) { Put(name, Seq({v.x, v.y})); }
void YamlFieldWriter::Field(const char* name, Vector3& v) { Put(name, Seq({v.x, v.y, v.z})); }
void YamlFieldWriter::Field(const char* name, Vector4& v) { Put(name, Seq({v.x, v.y, v.z, v.w})); }
void YamlFieldWriter::Field(const char* name, Quaternion& v) {
  // Euler degrees, as scene files write rotations; a clone may differ from its original in the last bits.
  Vector3 e = v.eulerAngles();
  Put(name, Seq({e.x, e.y, e.z}));
}
void YamlFieldWriter::Field(const char* name, Color& v) { Put(name, Seq({v.r, v.g, v.b, v.a})); }
void YamlFieldWriter::Field(const char* name, Rect& v) { Put(name, Seq({v.x, v.y, v.width, v.height})); }
void YamlFieldWriter::Field(const char* name, PrefabRef& v) {
  if (!v.empty()) Put(name, YAML::Node(v.name));
}
void YamlFieldWriter::Field(const char* name, SpriteRef& v) {
  if (!v.empty()) Put(name, YAML::Node(v.path));
}
void YamlFieldWriter::Field(const char* name, RefAccess& v) {
  Object* target = v.get();
  if (!target) {
    if (!name) Put(name, YAML::Node());  // keep list positions
    return;
  }
  Put(name, YAML::Node(refPath_(target)));
}
void YamlFieldWriter::EnumField(const char* name, int& v, std::span<const char* const> names) {
  // A value outside the names is written as its number, since using it as an index would read past
  // the span.
  if (v >= 0 && v < static_cast<int>(names.size()))
    Put(name, YAML::Node(std::string(names[static_cast<size_t>(v)])));
  else
    Put(name, YAML::Node(v));
}
bool YamlFieldWriter::BeginList(const char* name, size_t&) {
  // Only the pointer is kept, so the name must stay valid until the matching End call.
  names_.push_back(name);
  stack_.push_back(YAML::Node(YAML::NodeType::Sequence));
  return true;
}
// Elements need no frame because Put appends to the list. The index is ignored, so elements must
// be visited in order.
void YamlFieldWriter::BeginElement(size_t) {}
void YamlFieldWriter::EndElement() {}
void YamlFieldWriter::EndList() {
  // The node and its name are both popped before Put, so that the list lands in its parent and not
  // in itself.
  YAML::Node list = stack_.back();
  stack_.pop_back();
  const char* name = names_.back();
  names_.pop_back();
  Put(name, list);
}
bool YamlFieldWriter::BeginStruct(const char* name) {
  names_.push_back(name);
  stack_.push_back(YAML::Node(YAML::NodeType::Map));
  return true;
}
// Closing a record is the same step as closing a list: pop the node and its name, then hand it to
// the parent.
void YamlFieldWriter::EndStruct() { EndList(); }

}  // namespace engine
