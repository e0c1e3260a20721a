/*
 * Turns nodes of a parsed JSON file into typed values, nested readers and references to other
 * assets. A read by field name first finds the member through Field, then hands it to the Read
 * overload for the wanted type, which checks the JSON type before it converts. Problems end up in
 * Error, which marks the context shared by the asset's readers as failed and lets the loader run
 * on with defaults. References call back into the registry, so reading one asset can load others
 * on the way. Readers hold plain pointers to the JSON and the context, so both must outlive them.
 */
#include "engine/assets/DataReader.h"

#include <climits>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataTypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Stands in as the node of a dead reader, so node_ is never null: json() can still be dereferenced
// and Has answers false.
const DataJson kNothing = DataJson::object();

const char* Describe(const DataJson& v) {
  switch (v.type()) {
    case DataJson::value_t::null: return "null";
    case DataJson::value_t::object: return "an object";
    case DataJson::value_t::array: return "an array";
    case DataJson::value_t::string: return "a string";
    case DataJson::value_t::boolean: return "a boolean";
    case DataJson::value_t::number_float: return "a fractional number";
    case DataJson::value_t::number_integer:
    case DataJson::value_t::number_unsigned: return "an integer";
    default: return "something else";
  }
}

// Gives -1 for a character that is not a hex digit; the colour parser tests for a negative result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

DataReader::DataReader(const DataJson& node, DataLoadContext& context, std::string path)
    : node_(&node), ctx_(&context), path_(std::move(path)) {}

// Makes a dead reader. It keeps the real context, so ok() and key() still answer for the asset,
// and dead_ makes later field lookups return nothing without another error.
DataReader::DataReader(DataLoadContext& context, std::string path)
    : node_(&kNothing), ctx_(&context), path_(std::move(path)), dead_(true) {}

// An empty field means the node itself. With path_ "items[2]", field "damage" gives
// "items[2].damage" and an empty field gives "items[2]"; at the root an empty field gives "(top)".
std::string DataReader::PathOf(std::string_view field) const {
  if (field.empty()) return path_.empty() ? "(top)" : path_;
  return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

// Const although it records a failure, because the state changed is in the shared context: after
// one error, ok() is false for every reader on that context.
void DataReader::Error(std::string_view field, std::string_view message) const {
  std::string line = ctx_->file + ": asset '" + ctx_->key + "', field '" + PathOf(field) + "': " +
                     std::string(message);
  ctx_->failed = true;
  ctx_->errors.push_back(line);
  Log::Error(line);
}

void DataReader::TypeError(std::string_view field, const char* expected, const DataJson& got) const {
  Error(field, std::string("expected ") + expected + ", got " + Describe(got));
}

// A member whose value is null counts as present.
bool DataReader::Has(std::string_view field) const {
  return node_->is_object() && node_->contains(field);
}

// Returns null for a dead reader, a node that is not an object, or an absent member. Only the last
// depends on `required`: a node of the wrong kind is an error even for an optional field. An
// explicit JSON null is returned as a value, so callers decide what it means.
const DataJson* DataReader::Field(std::string_view field, bool required) const {
  if (dead_) return nullptr;
  if (!node_->is_object()) {
    TypeError({}, "an object", *node_);
    return nullptr;
  }
  auto it = node_->find(field);
  if (it == node_->end()) {
    if (required) Error(field, "missing");
    return nullptr;
  }
  return &*it;
}

bool DataReader::Read(const DataJson& v, int& out, std::string_view field) const {
  // Goes by how the number was written: 3 passes, 3.0 is stored as a float and is rejected. As in
  // the other scalar overloads, `out` is untouched on failure, so Get returns its default.
  if (!v.is_number_integer()) {
    TypeError(field, "an integer", v);
    return false;
  }
  // An unsigned value above the signed range would come back from get<long long> negative.
  if ((v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) ||
      (!v.is_number_unsigned() && (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))) {
    // 3000000000 is stored as unsigned and fails against INT_MAX; -3000000000 is stored as signed
    // and fails against INT_MIN.
    Error(field, "integer out of range");
    return false;
  }
  out = v.get<int>();
  return true;
}

bool DataReader::Read(const DataJson& v, double& out, std::string_view field) const {
  // Integers are accepted too, so a loader's fractional field may be written as 2 instead of 2.0.
  if (!v.is_number()) {
    TypeError(field, "a number", v);
    return false;
  }
  out = v.get<double>();
  return true;
}

bool DataReader::Read(const DataJson& v, float& out, std::string_view field) const {
  double d = 0;
  if (!Read(v, d, field)) return false;
  out = static_cast<float>(d);
  return true;
}

bool DataReader::Read(const DataJson& v, bool& out, std::string_view field) const {
  if (!v.is_boolean()) {
    TypeError(field, "true or false", v);
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool DataReader::Read(const DataJson& v, std::string& out, std::string_view field) const {
  if (!v.is_string()) {
    TypeError(field, "a string", v);
    return false;
  }
  out = v.get<std::string>();
  return true;
}

namespace {
// Accepts minCount to N numbers. Slots beyond the array's length keep what the caller put there,
// which is how defaults work. A bad element can leave `out` half written, so callers pass a local
// array and copy it only on success.
template <int N>
bool NumbersOf(const DataJson& v, float* out, int minCount) {
  if (!v.is_array() || static_cast<int>(v.size()) < minCount || v.size() > N) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

bool DataReader::Read(const DataJson& v, Vec2& out, std::string_view field) const {
  float f[2] = {0, 0};
  if (!NumbersOf<2>(v, f, 2)) {
    TypeError(field, "[x, y]", v);
    return false;
  }
  out = Vec2(f[0], f[1]);
  return true;
}

bool DataReader::Read(const DataJson& v, Vec3& out, std::string_view field) const {
  float f[3] = {0, 0, 0};
  if (!NumbersOf<3>(v, f, 3)) {
    TypeError(field, "[x, y, z]", v);
    return false;
  }
  out = Vec3(f[0], f[1], f[2]);
  return true;
}

bool DataReader::Read(const DataJson& v, Vec4& out, std::string_view field) const {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      bool good = true;
      // `i` steps over digit pairs and i / 2 is the channel. "#ff8000" runs i = 0, 2, 4 and gives
      // 255/255, 128/255 and 0/255, so about (1, 0.502, 0), with alpha left at 1; nine characters
      // add a fourth step for alpha.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = s.size() > i + 2 ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) good = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (good) {
        out = Vec4(c[0], c[1], c[2], c[3]);
        return true;
      }
    }
    Error(field, "'" + s + "' is not a colour (#rrggbb or #rrggbbaa)");
    return false;
  }
  // Three numbers are enough: [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  float f[4] = {0, 0, 0, 1};
  if (!NumbersOf<4>(v, f, 3)) {
    TypeError(field, "[x, y, z, w] or a colour", v);
    return false;
  }
  out = Vec4(f[0], f[1], f[2], f[3]);
  return true;
}

namespace {
// Converts an array element by element through `one` and stops at the first bad one, leaving the
// earlier items in `out`. The index goes into the error's field name, so a bad third element of
// "weights" is reported as "weights[2]".
template <class T, class One>
bool ReadList(const DataJson& v, std::vector<T>& out, std::string_view field, const DataReader& r,
              const char* expected, One one) {
  if (!v.is_array()) {
    r.Error(field, std::string("expected an array of ") + expected);
    return false;
  }
  out.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    T item{};
    if (!one(v[i], item, std::string(field) + "[" + std::to_string(i) + "]")) return false;
    out.push_back(item);
  }
  return true;
}
}  // namespace

// The lambda is needed because ReadList is a free function and the scalar Read overloads are
// private; the type of `x` picks the overload.
bool DataReader::Read(const DataJson& v, std::vector<int>& out, std::string_view field) const {
  return ReadList(v, out, field, *this, "integers",
                  [this](const DataJson& e, int& x, const std::string& f) { return Read(e, x, f); });
}
bool DataReader::Read(const DataJson& v, std::vector<float>& out, std::string_view field) const {
  return ReadList(v, out, field, *this, "numbers",
                  [this](const DataJson& e, float& x, const std::string& f) { return Read(e, x, f); });
}
bool DataReader::Read(const DataJson& v, std::vector<std::string>& out, std::string_view field) const {
  return ReadList(v, out, field, *this, "strings",
                  [this](const DataJson& e, std::string& x, const std::string& f) { return Read(e, x, f); });
}

// When the object is missing or of the wrong type, that is reported here and a dead reader comes
// back. A loader can go on reading nested fields from it and gets defaults, with one error instead
// of one per field.
DataReader DataReader::Child(std::string_view field) const {
  const DataJson* v = Field(field, true);
  if (!v) return DataReader(*ctx_, PathOf(field));
  if (!v->is_object()) {
    TypeError(field, "an object", *v);
    return DataReader(*ctx_, PathOf(field));
  }
  return DataReader(*v, *ctx_, PathOf(field));
}

// An empty array gives an empty list without an error, while a missing field gives an empty list
// with one. Elements may be of any JSON type; their own reads check them.
std::vector<DataReader> DataReader::Elements(std::string_view field) const {
  std::vector<DataReader> out;
  const DataJson* v = Field(field, true);
  if (!v) return out;
  if (!v->is_array()) {
    TypeError(field, "an array", *v);
    return out;
  }
  std::string base = PathOf(field);
  for (size_t i = 0; i < v->size(); ++i) out.emplace_back((*v)[i], *ctx_, base + "[" + std::to_string(i) + "]");
  return out;
}

std::vector<std::pair<std::string, DataReader>> DataReader::Members(std::string_view field) const {
  std::vector<std::pair<std::string, DataReader>> out;
  const DataJson* v = Field(field, true);
  if (!v) return out;
  if (!v->is_object()) {
    TypeError(field, "an object", *v);
    return out;
  }
  std::string base = PathOf(field);
  for (auto it = v->begin(); it != v->end(); ++it)
    out.emplace_back(it.key(), DataReader(it.value(), *ctx_, base + "." + it.key()));
  return out;
}

// Resolves this node's own string as a key, so it serves both array elements and, through Resolve,
// named fields. The load happens during the call, and a failure in the referenced asset becomes an
// error at this node, failing the referring asset as well.
std::shared_ptr<Object> DataReader::ResolveNode(std::type_index type, TypeTest test) const {
  if (dead_) return nullptr;
  if (!node_->is_string()) {
    TypeError({}, "an asset key", *node_);
    return nullptr;
  }
  std::string key = node_->get<std::string>();
  std::string error;
  std::shared_ptr<Object> o = ctx_->registry->LoadForReference(key, error);
  if (!o) {
    Error({}, error);
    return nullptr;
  }
  if (!test(o.get())) {
    // Only data assets carry a type tag to name in the message; other objects get a general
    // wording.
    auto* d = dynamic_cast<DataAsset*>(o.get());
    Error({}, "'" + key + "' is " + (d ? "a " + d->typeTag() : std::string("another kind of asset")) +
                  ", not a " + ctx_->registry->types().NameOf(type));
    return nullptr;
  }
  return o;
}

std::shared_ptr<Object> DataReader::Resolve(std::string_view field, bool required, std::type_index type, TypeTest test) const {
  const DataJson* v = Field(field, required);
  if (!v) return nullptr;
  if (v->is_null()) {
    if (required) Error(field, "missing (null)");
    return nullptr;
  }
  // A temporary reader on the value makes errors from ResolveNode carry the field's full path.
  return DataReader(*v, *ctx_, PathOf(field)).ResolveNode(type, test);
}

Prefab DataReader::PrefabRef(std::string_view field, bool required) const {
  const DataJson* v = Field(field, required);
  // Null is accepted quietly only when optional; a required null goes on to Read, which reports
  // that a string was expected.
  if (!v || (!required && v->is_null())) return {};
  std::string key;
  if (!Read(*v, key, field)) return {};
  Prefab p;
  if (!ctx_->registry->FindPrefabForReference(key, p)) Error(field, "no template '" + key + "'");
  return p;
}

std::string DataReader::SceneKey(std::string_view field) const {
  std::string key = Get<std::string>(field);
  // Get returns an empty key after reporting a missing or mistyped field, so skipping the lookup
  // avoids a second error. The check runs at load time, so scenes must be registered before assets
  // that name them are read.
  if (!key.empty() && !Runtime::Current().scenes().IsRegistered(key)) Error(field, "no scene '" + key + "'");
  return key;
}

// Looks up the maker by base class and tag together, so a tag counts only among the entries of
// that base. Make casts the returned void* straight to Base* and takes ownership, so makers must
// return a new object's pointer already converted to Base*.
void* DataReader::MakeEntry(std::type_index base) const {
  if (dead_) return nullptr;
  const DataJson* t = Field("$type", true);
  std::string tag;
  if (!t || !Read(*t, tag, "$type")) return nullptr;
  auto* make = ctx_->registry->types().FindEntry(base, tag);
  if (!make) {
    Error("$type", "unknown entry type '" + tag + "' for " + ctx_->registry->types().NameOf(base));
    return nullptr;
  }
  // The maker gets this same reader, so an entry's fields sit beside its "$type" in one object.
  return (*make)(*this);
}

}  // namespace engine
