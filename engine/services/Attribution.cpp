/*
 * Writes each ad revenue record as a JSON line shaped like an analytics event, into the same
 * record store, then echoes it to the debug log. User id and properties are not added here.
 */
#include "engine/services/Attribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServiceRecordFile.h"
#include "engine/services/Services.h"
#include "engine/tasks/MainThreadExecutor.h"

namespace engine {

void Attribution::TrackAdRevenue(const AdRevenueRecord& r) {
  nlohmann::ordered_json line;
  line["name"] = kEventName;
  nlohmann::ordered_json p;
  p["source"] = r.source;
  p["revenue"] = r.revenue;
  p["currency"] = r.currency;
  p["network"] = r.network;
  p["unit"] = r.unit;
  p["placement"] = r.placement;
  line["parameters"] = std::move(p);
  line["time"] = services_.Now();
  line["thread"] = services_.mainThread().IsMainThread() ? "main" : "other";
  services_.records().Append(line);
  // Redact masks the configured secrets in the echo only; the record just appended keeps the unit
  // and the other fields as given.
  Log::Debug(services_.analytics().Redact(Log::Join("attribution: ad revenue ", r.revenue, ' ',
                                                    r.currency, " from ", r.source, " (", r.network,
                                                    ", ", r.unit, ", ", r.placement, ")")));
}

}  // namespace engine
