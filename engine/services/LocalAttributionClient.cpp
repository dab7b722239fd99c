/*
 * Turns events and advert revenue into records tagged "attribution" in the log that other services
 * also write to; without a log they are dropped.
 */
#include "engine/services/LocalAttributionClient.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void LocalAttributionClient::TrackEvent(std::string_view name, const Json& parameters) {
  if (name.empty()) {
    Log::Warning("Attribution event without a name is not tracked");
    return;
  }
  Json record = Json::object();
  record["service"] = "attribution";
  record["event"] = std::string(name);
  record["params"] = parameters.is_object() ? parameters : Json::object();
  if (log_) log_->Append(std::move(record));
}

void LocalAttributionClient::TrackAdRevenue(const AdRevenue& revenue) {
  // The finite test is needed as well, since NaN compares false with 0 and would pass the second
  // test.
  if (!std::isfinite(revenue.amount) || revenue.amount <= 0) {
    Log::Warning("Attribution: advert revenue {} is not a positive amount; not tracked", revenue.amount);
    return;
  }
  Json r = Json::object();
  r["source"] = revenue.source;
  r["currency"] = revenue.currency;
  r["amount"] = revenue.amount;
  r["network"] = revenue.networkName;
  r["adUnitId"] = revenue.adUnitId;
  r["placement"] = revenue.placement;
  r["format"] = revenue.format;
  Json record = Json::object();
  record["service"] = "attribution";
  // Revenue has a key of its own and no "event", which is how a reader of the log tells the two
  // kinds of record apart.
  record["adRevenue"] = std::move(r);
  if (log_) log_->Append(std::move(record));
}

}  // namespace engine
