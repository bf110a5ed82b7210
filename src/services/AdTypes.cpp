/*
 * Turns ad formats, consent answers and callback details into text, and checks the simulation's
 * settings before use. Validate() goes through the fields in a fixed order and stops at the first
 * bad one, so a message names one problem even when there are several. Nothing here keeps state.
 */
#include "services/AdTypes.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

namespace {

// Stream formatting gives up to six significant digits without padding: 1.5 stays "1.5". A value
// just past a limit can look valid in a message, as 1.0000001 prints as "1".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// NaN fails both comparisons and is refused.
bool IsProbability(double value) { return value >= 0.0 && value <= 1.0; }

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo: return "rewarded video";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new format is not handled above.
    return "ad";
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::Personalized: return "personalized";
        case ConsentStatus::NonPersonalized: return "non-personalized";
    }
    return "unknown";
}

std::string AdCallbackInfo::ToJson() const {
    const nlohmann::ordered_json info{
        {"placement_id", placementId},       {"network_firm_id", networkFirmId},
        {"network_placement_id", networkPlacementId}, {"show_id", showId},
        {"channel", channel},                {"sub_channel", subChannel}};
    // Compact, on one line, in the order listed above. Invalid UTF-8 in an id or channel becomes a
    // replacement character, where the default handler would throw.
    return info.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AdSimulation::Validate() const {
    const struct {
        const char* field;
        double value;
    } probabilities[] = {
        {"fillProbability", fillProbability},
        {"playFailureProbability", playFailureProbability},
        {"earlyCloseProbability", earlyCloseProbability},
        {"clickProbability", clickProbability},
    };
    for (const auto& [field, value] : probabilities) {
        if (!IsProbability(value)) return std::string(field) + " must be within 0..1, not " + Number(value);
    }
    // Written as a negated comparison so that NaN is refused too; isfinite() then catches
    // infinity.
    if (!(latencySeconds >= 0.0) || !std::isfinite(latencySeconds)) {
        return "latencySeconds must be a finite number of seconds >= 0, not " + Number(latencySeconds);
    }
    // Zero is refused here, unlike for the other durations: the tap and the close are fractions of
    // this length and would fall on the same moment.
    if (!(adLengthSeconds > 0.0) || !std::isfinite(adLengthSeconds)) {
        return "adLengthSeconds must be a finite number of seconds > 0, not " + Number(adLengthSeconds);
    }
    if (!(bannerRefreshSeconds >= 0.0) || !std::isfinite(bannerRefreshSeconds)) {
        return "bannerRefreshSeconds must be a finite number of seconds >= 0, not " + Number(bannerRefreshSeconds);
    }
    if (!(retryAfterNoFillSeconds >= 0.0) || !std::isfinite(retryAfterNoFillSeconds)) {
        return "retryAfterNoFillSeconds must be a finite number of seconds >= 0, not " +
               Number(retryAfterNoFillSeconds);
    }
    if (networkFirmIds.empty()) return "networkFirmIds must name at least one network";
    return {};
}

}  // namespace services
