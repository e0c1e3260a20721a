/*
 * Builds the service settings from built-in defaults and an optional JSON file. Resolve picks the
 * file, Load reads it, and Apply overlays its fields one by one, so a wrong field is logged and
 * keeps its default while the others still take effect. Every FieldReader in Apply writes the
 * fields it asks for into one shared map, which ReportUnknown then compares with the document.
 */
#include "engine/services/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// The fields each object path was asked for, so a misspelt field can be pointed out.
using KnownFields = std::map<std::string, std::set<std::string>>;

// Reads fields of one JSON object, reporting each wrong one by its dotted path.
class FieldReader {
 public:
  // The object, source and map are held by reference and must outlive the reader.
  FieldReader(const json& object, std::string path, const std::string& source, KnownFields& known)
      : object_(object), path_(std::move(path)), source_(source), known_(known) {
    // Indexing creates the entry even if no field is read, so ReportUnknown treats this path as
    // one with known fields.
    known_[path_];
  }

  // A missing or wrongly typed child becomes a reader on an empty object, whose reads find nothing
  // and so keep the defaults. Callers need no check. The empty object is static because the reader
  // keeps a reference to it.
  FieldReader Child(const char* key) const {
    static const json kEmpty = json::object();
    std::string p = Path(key);
    auto it = Find(key);
    if (it == object_.end()) return FieldReader(kEmpty, p, source_, known_);
    if (!it->is_object()) {
      Bad(p, "an object");
      return FieldReader(kEmpty, p, source_, known_);
    }
    return FieldReader(*it, p, source_, known_);
  }
  // Both bounds are allowed, and `out` is written only after the value has passed every check; the
  // other readers follow the same rule.
  void Number(const char* key, double& out, double lo, double hi) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
      std::ostringstream want;
      want << "a number from " << lo << " to " << hi;
      Bad(Path(key), want.str());
      return;
    }
    out = it->get<double>();
  }
  void Int(const char* key, int& out, int lo) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    // Checked as long long, because a large number could be cut down to a valid-looking int; the
    // upper limit also keeps the final conversion within int.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > 1000000) {
      Bad(Path(key), "a whole number of at least " + std::to_string(lo));
      return;
    }
    out = it->get<int>();
  }
  void Uint64(const char* key, unsigned long long& out) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are both
    // refused here.
    if (!it->is_number_unsigned()) {
      Bad(Path(key), "a whole number of at least 0");
      return;
    }
    out = it->get<unsigned long long>();
  }
  void Bool(const char* key, bool& out) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    if (!it->is_boolean()) {
      Bad(Path(key), "true or false");
      return;
    }
    out = it->get<bool>();
  }
  void Text(const char* key, std::string& out) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    if (!it->is_string()) {
      Bad(Path(key), "a text");
      return;
    }
    out = it->get<std::string>();
  }
  void OneOf(const char* key, std::string& out, std::initializer_list<const char*> allowed) const {
    // Starting from the current value means an absent field, or one Text has already reported,
    // matches the list and gets no second message. This needs the current value to be among the
    // allowed ones.
    std::string v = out;
    Text(key, v);
    for (const char* a : allowed)
      if (v == a) {
        out = v;
        return;
      }
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    Bad(Path(key), "one of " + list);
  }
  // A map of text by key; numbers and flags are kept as the text they would read back as.
  void TextMap(const char* key, std::map<std::string, std::string>& out, bool scalarsAllowed) const {
    auto it = Find(key);
    if (it == object_.end()) return;
    if (!it->is_object()) {
      Bad(Path(key), "an object");
      return;
    }
    // Entries merge into `out`, and a wrong one is skipped without losing the rest. With scalars
    // allowed, 5 is kept as "5" and true as "true".
    for (auto& [k, v] : it->items()) {
      if (v.is_string())
        out[k] = v.get<std::string>();
      else if (scalarsAllowed && v.is_boolean())
        out[k] = v.get<bool>() ? "true" : "false";
      else if (scalarsAllowed && v.is_number())
        out[k] = v.dump();
      else
        Bad(Path(key) + "." + k, scalarsAllowed ? "a text, number or flag" : "a text");
    }
  }

 private:
  json::const_iterator Find(const char* key) const {
    // Recorded before the lookup, so a field counts as known whether or not the document has it.
    known_[path_].insert(key);
    return object_.find(key);
  }
  // The root has an empty path, so its fields carry no leading dot: "ads", then "ads.duration".
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  void Bad(const std::string& field, const std::string& want) const {
    // The value itself stays out of the message: it may be a key.
    Log::Error(source_, ": field '", field, "' must be ", want, "; keeping its default");
  }
  const json& object_;
  std::string path_;
  const std::string& source_;
  KnownFields& known_;
};

// Warns about every field that no reader asked for (a typo would otherwise do nothing).
void ReportUnknown(const json& object, const std::string& path, const KnownFields& known, const std::string& source) {
  auto it = known.find(path);
  // A path without a reader is left alone. TextMap makes no entry for its own object, so the free
  // keys under "adNetwork.unitIds" aren't reported as unknown.
  if (it == known.end()) return;
  for (auto& [k, v] : object.items()) {
    std::string p = path.empty() ? k : path + "." + k;
    if (!it->second.count(k))
      Log::Warning(source, ": unknown field '", p, "' is ignored");
    else if (v.is_object())
      ReportUnknown(v, p, known, source);
  }
}

}  // namespace

// Gives each format its own revenue before any file is applied; Apply then replaces just the
// fields the file names.
ServiceSettings::ServiceSettings() {
  ads.format(AdFormat::AppOpen).revenue = 0.003;
  ads.format(AdFormat::Banner).revenue = 0.0002;
  ads.format(AdFormat::Interstitial).revenue = 0.004;
  ads.format(AdFormat::Rewarded).revenue = 0.01;
  ads.format(AdFormat::Native).revenue = 0.001;
  ads.format(AdFormat::Banner).loadLatency = 0.5;
  remoteConfig.serverValues = {};
}

std::string AdNetworkSettings::UnitId(AdFormat f) const {
  // A format without a configured unit gives an empty string, not an error.
  auto it = unitIds.find(std::string(AdFormatKey(f)));
  return it == unitIds.end() ? std::string() : it->second;
}

std::string AdMediationSettings::UnitId(AdFormat f) const {
  auto it = unitIds.find(std::string(AdFormatKey(f)));
  return it == unitIds.end() ? std::string() : it->second;
}

void ServiceSettings::Apply(const std::string& jsonText, const std::string& source) {
  // With exceptions turned off, bad syntax comes back as a discarded value, which the next check
  // catches together with valid JSON that isn't an object.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(source, ": not a JSON object; using the default service settings");
    return;
  }
  KnownFields known;
  FieldReader root(doc, "", source, known);

  FieldReader a = root.Child("ads");
  for (AdFormat f : kAllAdFormats) {
    std::string key(AdFormatKey(f));
    // The reader for "formats" is a temporary, but `r` stays valid: it refers to the document or
    // to the static empty object, and has its own copy of the path.
    FieldReader r = a.Child("formats").Child(key.c_str());
    AdFormatSettings& s = ads.format(f);
    r.Number("fillRate", s.fillRate, 0, 1);
    r.Number("loadLatency", s.loadLatency, 0, 3600);
    r.Int("loadFailuresInARow", s.loadFailuresInARow, 0);
    r.Int("showFailures", s.showFailures, 0);
    r.Int("unpaidShows", s.unpaidShows, 0);
    r.Number("revenue", s.revenue, 0, 1e6);
  }
  a.Number("duration", ads.duration, 0, 3600);
  a.Number("closeDelay", ads.closeDelay, 0, 3600);
  a.Bool("rewardGranted", ads.rewardGranted);
  a.Text("rewardType", ads.rewardType);
  a.Number("rewardAmount", ads.rewardAmount, 0, 1e9);
  a.Bool("autoClose", ads.autoClose);
  a.Text("currency", ads.currency);
  a.OneOf("precision", ads.precision, {"unknown", "estimated", "publisher", "precise"});
  a.Number("bannerHeightDp", ads.bannerHeightDp, 0, 1000);

  FieldReader n = root.Child("adNetwork");
  n.Text("appId", adNetwork.appId);
  n.Number("initLatency", adNetwork.initLatency, 0, 3600);
  n.Text("servingNetwork", adNetwork.servingNetwork);
  n.TextMap("unitIds", adNetwork.unitIds, false);

  FieldReader m = root.Child("mediation");
  m.Text("sdkKey", mediation.sdkKey);
  m.Number("initLatency", mediation.initLatency, 0, 3600);
  m.Text("servingNetwork", mediation.servingNetwork);
  m.TextMap("unitIds", mediation.unitIds, false);

  FieldReader g = root.Child("inGame");
  g.Text("apiKey", inGame.apiKey);
  g.Bool("sandbox", inGame.sandbox);
  g.Bool("childDirected", inGame.childDirected);
  g.Bool("consented", inGame.consented);
  g.Text("consentString", inGame.consentString);
  // The lower bound stays above zero because InGameAds::Tick would count an impression on every
  // step in view if the time were 0.
  g.Number("impressionSeconds", inGame.impressionSeconds, 0.01, 3600);
  g.Number("price", inGame.price, 0, 1e6);
  g.Number("browserSeconds", inGame.browserSeconds, 0, 3600);

  FieldReader an = root.Child("analytics");
  an.Text("dependencyStatus", analytics.dependencyStatus);
  an.Number("checkLatency", analytics.checkLatency, 0, 3600);

  FieldReader rc = root.Child("remoteConfig");
  rc.TextMap("serverValues", remoteConfig.serverValues, true);
  rc.OneOf("fetchResult", remoteConfig.fetchResult, {"success", "failure", "throttled", "pending"});
  rc.Number("fetchLatency", remoteConfig.fetchLatency, 0, 3600);
  rc.Number("throttleSeconds", remoteConfig.throttleSeconds, 0, 1e7);

  FieldReader rv = root.Child("review");
  rv.Text("requestResult", review.requestResult);
  rv.Text("launchResult", review.launchResult);
  rv.Number("latency", review.latency, 0, 3600);
  rv.Number("toastSeconds", review.toastSeconds, 0, 3600);

  // The enum is turned into its text first, so that OneOf has a current value to keep when the
  // field is absent or wrong. The mapping back below must use the same three words, or the setting
  // would change without being asked to.
  std::string net = network == NetworkReachability::NotReachable          ? "none"
                    : network == NetworkReachability::ReachableViaCarrier ? "carrier"
                                                                          : "wifi";
  root.OneOf("network", net, {"wifi", "carrier", "none"});
  network = net == "none"      ? NetworkReachability::NotReachable
            : net == "carrier" ? NetworkReachability::ReachableViaCarrier
                               : NetworkReachability::ReachableViaLocalArea;
  root.Uint64("seed", seed);
  // Has to come after all the reads, since a field not yet asked for would be reported as unknown.
  ReportUnknown(doc, "", known, source);
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
  ServiceSettings s;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(file.string(), ": cannot read the service settings; using the defaults");
    return s;
  }
  std::stringstream text;
  // The whole file is read into memory first, since Apply works on text; its path serves as the
  // source named in messages.
  text << in.rdbuf();
  s.Apply(text.str(), file.string());
  return s;
}

ServiceSettings ServiceSettings::Resolve(const std::optional<std::filesystem::path>& requested,
                                         const std::filesystem::path& dataDir) {
  // A requested file is final: if it can't be read, Load logs that and returns the defaults,
  // without trying the data directory.
  if (requested) return Load(*requested);
  std::error_code ec;
  auto inData = dataDir / "services.json";
  // Having no services.json is normal and gives the defaults without a message. The error_code
  // form keeps a failing file check from throwing.
  if (!dataDir.empty() && std::filesystem::exists(inData, ec)) return Load(inData);
  return ServiceSettings();
}

std::vector<std::string> ServiceSettings::SecretValues() const {
  std::vector<std::string> out = {adNetwork.appId, mediation.sdkKey, inGame.apiKey};
  if (!inGame.consentString.empty()) out.push_back(inGame.consentString);
  for (auto& [k, v] : adNetwork.unitIds) out.push_back(v);
  for (auto& [k, v] : mediation.unitIds) out.push_back(v);
  // Filtering at the end covers the three ids added unconditionally as well as empty unit ids, so
  // callers get only non-empty texts. Duplicates are kept.
  std::erase_if(out, [](const std::string& s) { return s.empty(); });
  return out;
}

}  // namespace engine
